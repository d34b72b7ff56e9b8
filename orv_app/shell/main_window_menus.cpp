// The sidebar's game, preset and copy-preset menus and their confirmations.
#include "shell/main_window.h"

namespace orv {

}  // namespace orv
