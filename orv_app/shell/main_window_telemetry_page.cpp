// The telemetry page's operations: the cards' item choices, the live refresh
// in place and the developer's test packet.
#include "shell/main_window.h"

namespace orv {

PageCallbacks MainWindow::_telemetry_callbacks()
{
    return {};
}

void MainWindow::refresh_telemetry_page_in_place()
{
    // The live telemetry page updates itself in place once it exists; until
    // then every refresh is a re-render.
    _render_content();
}

}  // namespace orv
