// The options page's operations: the telemetry relay, the DSX output and its
// audio device, and the entries of the scale, language, shortcut and update
// cards.
#include "shell/main_window.h"

namespace orv {

PageCallbacks MainWindow::_option_callbacks()
{
    return {};
}

}  // namespace orv
