#pragma once

#include "common/ordered_map.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

inline constexpr std::int64_t HUD_SCALE_MIN = 50;
inline constexpr std::int64_t HUD_SCALE_MAX = 200;
inline constexpr std::int64_t HUD_OPACITY_MIN = 10;
inline constexpr std::int64_t HUD_OPACITY_MAX = 100;
inline constexpr std::int64_t HUD_SNAP_PIXEL_MIN = 1;
inline constexpr std::int64_t HUD_SNAP_PIXEL_MAX = 50;

// One HUD window's layout. Positions are canonical (unscaled) pixels; no
// position means the HUD sits at its default anchor.
struct HudItemState {
    bool enabled = true;
    std::int64_t scale = 100;  // percent, 50 to 200
    std::int64_t opacity = 100;  // percent, 10 to 100
    std::optional<std::int64_t> x;
    std::optional<std::int64_t> y;

    friend bool operator==(const HudItemState&, const HudItemState&) = default;
};

// The HUD layout and HUD preferences.
struct HudState {
    bool standby_hide = false;
    bool snap_enabled = true;
    std::int64_t snap_pixel = 10;  // 1 to 50
    std::string speed_unit = "km/h";
    std::string power_unit = "PS";
    std::string boost_unit = "bar";
    std::string rpm_style = "Digital Bar";
    bool shortcut_hidden = false;  // not persisted
    OrderedMap<HudItemState> items = default_hud_items();

    // One item per HUD name, all switched off until the user enables them.
    static OrderedMap<HudItemState> default_hud_items();

    friend bool operator==(const HudState&, const HudState&) = default;
};

}  // namespace orv
