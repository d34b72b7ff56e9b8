#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Colour keys a telemetry card may use: keys of the theme's palette.
inline constexpr std::array<std::string_view, 4> TELEMETRY_COLORS = {"accent_2", "cyan", "green", "accent"};

// The last card always shows an output graph item.
inline constexpr std::size_t OUTPUT_CARD_INDEX = 3;

// One graph card of the telemetry page.
struct TelemetryCardState {
    std::string name;  // a telemetry item, or an output graph item for the last card
    int pattern = 0;  // background pattern, 0 to 3
    std::string color_key = "accent_2";  // one of TELEMETRY_COLORS

    friend bool operator==(const TelemetryCardState&, const TelemetryCardState&) = default;
};

inline std::vector<TelemetryCardState> default_telemetry_cards()
{
    return {
        {"RPM", 0, "accent_2"},
        {"Speed", 1, "cyan"},
        {"Boost / Torque", 2, "green"},
        {"Haptic: Tire Limit Load", 3, "accent"},
    };
}

}  // namespace orv
