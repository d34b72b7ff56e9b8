/*
 * Answers lookups over small fixed tables: which keys are written together for one edited key,
 * whether a name is in a list, and which interface scale is closest to a request. The tables have
 * static storage and never change, so the spans handed out stay valid for the whole run and the
 * calls share no mutable state.
 */
#include "state/state_tables.h"

#include <algorithm>
#include <cstdlib>

namespace orv {

namespace {

constexpr auto START_PERCENT_KEYS = std::to_array<std::string_view>({"kerb_l_start_percent", "kerb_r_start_percent"});
constexpr auto LOW_HZ_KEYS = std::to_array<std::string_view>({"kerb_low_hz", "kerb_l_low_hz", "kerb_r_low_hz"});
constexpr auto HIGH_HZ_KEYS = std::to_array<std::string_view>({"kerb_high_hz", "kerb_l_high_hz", "kerb_r_high_hz"});
constexpr auto LOW_AMP_KEYS = std::to_array<std::string_view>({"kerb_l_low_amp", "kerb_r_low_amp"});
constexpr auto HIGH_AMP_KEYS = std::to_array<std::string_view>({"kerb_l_high_amp", "kerb_r_high_amp"});

// Matching is on the first key only: editing kerb_l_low_amp writes both low_amp keys, while
// kerb_r_low_amp has no row and so yields an empty span.
constexpr auto MIRROR_ROWS = std::to_array<KerbWaveDetailMirror>({
    {"kerb_l_start_percent", START_PERCENT_KEYS},
    {"kerb_low_hz", LOW_HZ_KEYS},
    {"kerb_high_hz", HIGH_HZ_KEYS},
    {"kerb_l_low_amp", LOW_AMP_KEYS},
    {"kerb_l_high_amp", HIGH_AMP_KEYS},
});

}  // namespace

const std::span<const KerbWaveDetailMirror> KERB_WAVE_SHARED_DETAIL_MIRRORS{MIRROR_ROWS};

std::span<const std::string_view> kerb_wave_mirrored_keys(std::string_view key)
{
    for (const KerbWaveDetailMirror& mirror : KERB_WAVE_SHARED_DETAIL_MIRRORS) {
        if (mirror.edited_key == key) {
            return mirror.written_keys;
        }
    }
    return {};
}

bool contains_name(std::span<const std::string_view> names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool is_preset_name(std::string_view name)
{
    return contains_name(PRESET_NAMES, name);
}

std::int64_t nearest_main_ui_scale(std::int64_t percent)
{
    // Beyond the ends the nearest is the end itself; clamping first keeps the
    // distances small, so a huge value can neither overflow nor lose the
    // precision that tells the entries apart.
    const std::int64_t within = std::clamp(percent, MAIN_UI_SCALES.front(), MAIN_UI_SCALES.back());
    std::int64_t nearest = MAIN_UI_SCALES.front();
    for (const std::int64_t scale : MAIN_UI_SCALES) {
        // The strict comparison over ascending scales keeps the smaller of two equals: for 105,
        // both 100 and 110 are 5 away, so 100 stays.
        if (std::abs(scale - within) < std::abs(nearest - within)) {
            nearest = scale;
        }
    }
    return nearest;
}

}  // namespace orv
