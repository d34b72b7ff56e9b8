#pragma once

#include "output/dualsense_input_event.h"

#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace orv {

// A controller button of a shortcut: its key in the status datagram and the
// label a combination text uses.
struct DualSenseComboButton {
    std::string_view status_key;
    std::string_view label;
};

// The canonical order of the buttons in a combination text: down the left
// column of the controller's buttons, then down the right one.
inline constexpr std::array<DualSenseComboButton, 18> DUALSENSE_COMBO_ORDER = {{
    {"touchpad", "Touchpad"}, {"ps", "PS"},          {"create", "Create"},  {"options", "Options"},
    {"l1", "L1"},             {"r1", "R1"},          {"l2Button", "L2"},    {"r2Button", "R2"},
    {"l3", "L3"},             {"r3", "R3"},          {"square", "Square"},  {"cross", "Cross"},
    {"circle", "Circle"},     {"triangle", "Triangle"}, {"dpadUp", "Dpad Up"}, {"dpadRight", "Dpad Right"},
    {"dpadDown", "Dpad Down"}, {"dpadLeft", "Dpad Left"},
}};

// The labels of the pressed buttons (value at least 0.5) in canonical order,
// joined by "+"; empty when none is pressed.
QString dualsense_combo_from_status(const DualSenseInputValues& status);

// A combination as a person may have written it ("r3 + r1", "D-pad up,
// cross") in canonical form ("R1+R3", "Cross+Dpad Up"); absent, blank or
// "none" gives the empty combination. Pieces that name no button are kept,
// after the known ones, in the order they came.
QString normalize_dualsense_combo_text(const std::optional<QString>& text);

// How many buttons a combination names; 0 for the empty one.
int dualsense_combo_part_count(const QString& combo);

}  // namespace orv
