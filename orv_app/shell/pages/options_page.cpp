#include "shell/pages/options_page.h"

#include <QWidget>

namespace orv {

QWidget* build_options_page(const PageCallbacks&, const AppState&)
{
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("PageBody"));
    return page;
}

}  // namespace orv
