/*
 * Fills in missing kerb wave details from related keys that a preset may hold, and from fixed
 * defaults when it holds none. One table drives both the completion and the reverse lookup from a
 * key to its related keys. The input map is left unchanged, and values already stored under a
 * target key are kept.
 */
#include "settings_model/kerb_wave_details.h"

#include <algorithm>
#include <array>

namespace orv {

namespace {

constexpr auto L_ENABLED_SOURCES = std::to_array<std::string_view>({"kerb_l_enabled"});
constexpr auto R_ENABLED_SOURCES = std::to_array<std::string_view>({"kerb_r_enabled"});
// Order is priority: the first stored key wins, so the left value is preferred over the right one.
constexpr auto START_PERCENT_SOURCES = std::to_array<std::string_view>({"kerb_l_start_percent", "kerb_r_start_percent"});
constexpr auto LOW_HZ_SOURCES = std::to_array<std::string_view>({"kerb_low_hz", "kerb_l_low_hz", "kerb_r_low_hz"});
constexpr auto HIGH_HZ_SOURCES = std::to_array<std::string_view>({"kerb_high_hz", "kerb_l_high_hz", "kerb_r_high_hz"});
constexpr auto LOW_AMP_SOURCES = std::to_array<std::string_view>({"kerb_l_low_amp", "kerb_r_low_amp"});
constexpr auto HIGH_AMP_SOURCES = std::to_array<std::string_view>({"kerb_l_high_amp", "kerb_r_high_amp"});

// Each target is also the first of its own sources. The source lists share no key, so a key
// belongs to one row at most.
constexpr auto FALLBACK_ROWS = std::to_array<KerbWaveFallback>({
    {"kerb_l_enabled", L_ENABLED_SOURCES, true},
    {"kerb_r_enabled", R_ENABLED_SOURCES, true},
    {"kerb_l_start_percent", START_PERCENT_SOURCES, std::int64_t{20}},
    {"kerb_low_hz", LOW_HZ_SOURCES, std::int64_t{10}},
    {"kerb_high_hz", HIGH_HZ_SOURCES, std::int64_t{40}},
    {"kerb_l_low_amp", LOW_AMP_SOURCES, std::int64_t{1}},
    {"kerb_l_high_amp", HIGH_AMP_SOURCES, std::int64_t{8}},
});

DetailValue fallback_default(const KerbWaveFallback& fallback)
{
    // The default sits in a variant of its own, so visit rewraps the held value; a bool stays a
    // bool and an int64 stays an integer.
    return std::visit([](auto held) { return DetailValue{held}; }, fallback.default_value);
}

DetailValue first_stored_source(const DetailsMap& details, const KerbWaveFallback& fallback)
{
    for (const std::string_view source : fallback.sources) {
        if (const DetailValue* stored = details.get(source)) {
            // Copied with its stored type, without conversion or range check.
            return *stored;
        }
    }
    return fallback_default(fallback);
}

}  // namespace

constexpr std::span<const KerbWaveFallback> KERB_WAVE_FALLBACKS{FALLBACK_ROWS};

DetailsMap complete_kerb_wave_details(const DetailsMap& details)
{
    DetailsMap completed = details;
    for (const KerbWaveFallback& fallback : KERB_WAVE_FALLBACKS) {
        if (!completed.contains(fallback.target)) {
            // Sources are read from the untouched input, so filled values never feed later rows.
            // With only kerb_r_low_amp = 3 stored, kerb_l_low_amp becomes 3; with neither stored
            // it becomes 1.
            completed.insert_or_assign(fallback.target, first_stored_source(details, fallback));
        }
    }
    return completed;
}

// Returns the whole list, including `key` itself: "kerb_r_low_hz" gives all three low Hz keys. A
// key outside the table gives an empty span.
std::span<const std::string_view> kerb_wave_source_keys(std::string_view key)
{
    for (const KerbWaveFallback& fallback : KERB_WAVE_FALLBACKS) {
        if (std::find(fallback.sources.begin(), fallback.sources.end(), key) != fallback.sources.end()) {
            return fallback.sources;
        }
    }
    return {};
}

}  // namespace orv
