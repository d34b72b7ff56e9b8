#pragma once

#include "state/debug_output_state.h"

#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace orv {

// One side (left or right) of a haptic effect's last output as a debug row
// shows it, every value bounded whatever the engine reported.
struct HapticDebugChannel {
    QString label;  // "{short name} L" or "... R"
    double level = 0.0;  // percent, 0..100
    // Where the frequency marker sits (0..160 Hz); absent while the side is
    // silent or the effect reported no frequency.
    std::optional<double> marker_hz;
};

// The left channel, then the right.
std::array<HapticDebugChannel, 2> haptic_debug_channels(std::string_view effect, const HapticDebugSpec& spec);

// The level as three zero-padded whole digits: "000" to "100".
QString haptic_debug_level_text(double level);

}  // namespace orv
