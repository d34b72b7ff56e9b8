#pragma once

#include <string>
#include <vector>

namespace orv {

// The controller's audio device selection and its live trigger input.
struct DualSenseDeviceState {
    std::vector<std::string> candidates;
    std::vector<std::string> registered_candidates;  // newest first
    std::string highlighted_device;
    std::string selected_device;
    std::string last_test_result = "Not tested in this session";
    bool refresh_attempted = false;
    double left_trigger_percent = 0.0;
    double right_trigger_percent = 0.0;
    double last_input_at = 0.0;  // monotonic seconds

    friend bool operator==(const DualSenseDeviceState&, const DualSenseDeviceState&) = default;
};

}  // namespace orv
