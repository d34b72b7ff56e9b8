#include "shell/pages/dualsense_select_page.h"

#include <QWidget>

namespace orv {

QWidget* build_dualsense_select_page(const DualSensePageOperations&, const AppState&, bool)
{
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("PageBody"));
    return page;
}

}  // namespace orv
