#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace orv {

// The six preset slots of every game profile, in the order they are shown.
inline constexpr std::array<std::string_view, 6> PRESET_NAMES = {
    "Base", "Soft", "Semi-Strong", "Strong", "User 1", "User 2",
};

inline constexpr std::string_view DEFAULT_PRESET_NAME = "Base";

// The HUD windows, in the order of the HUD page.
inline constexpr std::array<std::string_view, 12> HUD_NAMES = {
    "Preset", "Pedal", "G-force", "Tire", "Steer", "Haptic Viz",
    "RPM", "Engine", "Trigger", "Drift", "Debug Haptic", "Debug Trigger",
};

// Debug HUDs stay out of the "all HUDs" switch: they are diagnostics, not
// part of the driving layout.
inline constexpr std::array<std::string_view, 2> DEBUG_HUD_NAMES = {"Debug Haptic", "Debug Trigger"};

// Brake trigger effects that fight over the same trigger; at most one may be
// enabled. The order decides which one survives when none is preferred.
inline constexpr std::array<std::string_view, 3> BRAKE_TRIGGER_EFFECT_NAMES = {
    "Brake Pressure", "Brake Resistance", "Brake Resistance - Predictive",
};

inline constexpr std::array<std::string_view, 2> MAIN_UI_LANGUAGES = {"EN", "ES"};
inline constexpr std::array<std::string_view, 4> TOOLTIP_LANGUAGES = {"EN", "KR", "CN", "ES"};

// The main window's interface scales, in percent, smallest first.
inline constexpr std::array<std::int64_t, 4> MAIN_UI_SCALES = {90, 100, 110, 125};

// One edited Kerb Wave detail key and every key written with it, so that both
// triggers and the older per-trigger keys stay in step.
struct KerbWaveDetailMirror {
    std::string_view edited_key;
    std::span<const std::string_view> written_keys;
};

extern const std::span<const KerbWaveDetailMirror> KERB_WAVE_SHARED_DETAIL_MIRRORS;

// The keys written for an edit of `key` on the Kerb Wave effect; empty when the
// key is not mirrored.
std::span<const std::string_view> kerb_wave_mirrored_keys(std::string_view key);

bool contains_name(std::span<const std::string_view> names, std::string_view name);

bool is_preset_name(std::string_view name);

// The entry of MAIN_UI_SCALES nearest to `percent`; of two equally near the
// smaller (95 gives 90, 105 gives 100). Any integer is accepted.
std::int64_t nearest_main_ui_scale(std::int64_t percent);

}  // namespace orv
