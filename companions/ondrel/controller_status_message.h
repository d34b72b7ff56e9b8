#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace orv::ondrel {

// The buttons a status datagram reports, in the order they are sent.
inline constexpr std::array<std::string_view, 18> DUALSENSE_BUTTON_KEYS = {
    "touchpad", "ps",     "create", "options",  "l1",     "r1",        "l2Button",  "r2Button", "l3",
    "r3",       "square", "cross",  "circle",   "triangle", "dpadUp", "dpadRight", "dpadDown", "dpadLeft",
};

// The application reads at most this many bytes of a status datagram.
inline constexpr std::size_t MAX_STATUS_DATAGRAM_BYTES = 512;

// One reading of the controller. Threading: a plain value.
struct ControllerStatus {
    double left_pct = 0.0;   // L2 travel, 0..100
    double right_pct = 0.0;  // R2 travel, 0..100
    int left_raw = 0;        // L2 raw, 0..255
    int right_raw = 0;       // R2 raw, 0..255
    std::array<bool, DUALSENSE_BUTTON_KEYS.size()> buttons{};  // pressed, by DUALSENSE_BUTTON_KEYS
};

// "DUALSENSE_INPUT|leftPct=..|rightPct=..|left=..|right=..", then every
// button as "|key=1" when pressed and "|key=0" when not. Values are limited
// to their ranges; the text always fits MAX_STATUS_DATAGRAM_BYTES.
// Threading: a pure function.
std::string controller_status_message(const ControllerStatus& status);

}  // namespace orv::ondrel
