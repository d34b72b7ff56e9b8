#include "shell/pages/hud_dashboard_page.h"

#include <QWidget>

namespace orv {

QWidget* build_hud_dashboard_page(const PageCallbacks&, const AppState&)
{
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("PageBody"));
    return page;
}

}  // namespace orv
