#include "shell/pages/sound_to_haptic_page.h"

#include <QWidget>

namespace orv {

QWidget* build_sound_to_haptic_page(const PageCallbacks&, const AppState&)
{
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("PageBody"));
    return page;
}

}  // namespace orv
