#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace orv {

class AppState;

// The window's operations the DualSense page is given, in this order.
struct DualSensePageOperations {
    std::function<void()> test_haptic;
    std::function<void()> refresh;
    std::function<void()> save_device;
    std::function<void()> cancel;  // no control on the page calls it
    std::function<void(const QString& name)> select_candidate;
    std::function<void()> real_output_test;
    std::function<void()> real_output_test_stop;
};

// The "Select DualSense Audio Device" page. `developer_row` adds the real
// output test row; the window passes whether the real-output guard allows it.
QWidget* build_dualsense_select_page(const DualSensePageOperations& operations, const AppState& state,
                                     bool developer_row);

}  // namespace orv
