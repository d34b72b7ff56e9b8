// The DualSense page's operations: scan, test, select and register the
// controller's audio device, and the developer's real output test.
#include "shell/main_window.h"

namespace orv {

DualSensePageOperations MainWindow::_dualsense_page_operations()
{
    return {};
}

void MainWindow::_request_dualsense_refresh()
{
    _apply_bridge_result(engine->refresh_dualsense_candidates());
    _render_content();
    refresh_shell_state();
}

bool MainWindow::real_output_row_allowed() const
{
    return false;
}

}  // namespace orv
