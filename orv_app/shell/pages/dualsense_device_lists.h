#pragma once

#include "shell/interface_languages.h"
#include "shell/pages/dualsense_select_page.h"

class QWidget;

namespace orv {

class AppState;

// The DualSense page's two `DeviceList` frames side by side (7 : 3): the
// candidates of the last scan on the left; the registered device and the
// saved history on the right. Each list scrolls, so a scan of any length
// leaves the rest of the page in view.
QWidget* build_dualsense_device_lists(const DualSensePageOperations& operations, const AppState& state,
                                      const InterfaceLanguages& languages);

}  // namespace orv
