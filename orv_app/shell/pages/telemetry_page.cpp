#include "shell/pages/telemetry_page.h"

#include <QWidget>

namespace orv {

QWidget* build_telemetry_page(const PageCallbacks&, const AppState&)
{
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("PageBody"));
    return page;
}

}  // namespace orv
