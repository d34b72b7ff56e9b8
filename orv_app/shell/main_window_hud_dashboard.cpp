// The HUD dashboard's operations: switch, scale and arrange the HUD windows.
#include "shell/main_window.h"

namespace orv {

PageCallbacks MainWindow::_hud_callbacks()
{
    return {};
}

}  // namespace orv
