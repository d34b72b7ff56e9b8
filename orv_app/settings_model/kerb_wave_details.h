#pragma once

#include "settings_model/detail_value.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

namespace orv {

inline constexpr std::string_view KERB_WAVE_EFFECT = "Kerb Wave";

// Older presets store the kerb wave per trigger (`kerb_l_low_hz`,
// `kerb_r_low_hz`, ...); the page edits one shared value per row. Each
// fallback names the shown key, the keys it may be read from (the shown key
// first) and the value used when none is stored.
struct KerbWaveFallback {
    std::string_view target;
    std::span<const std::string_view> sources;
    std::variant<bool, std::int64_t> default_value;
};

extern const std::span<const KerbWaveFallback> KERB_WAVE_FALLBACKS;

// A copy of `details` in which every absent shown key is filled from the first
// stored key of its source list, else its default. Display only: the stored
// map keeps its own keys.
DetailsMap complete_kerb_wave_details(const DetailsMap& details);

// The source list that `key` belongs to, so that an edited value can be
// written to every key of it and both triggers and older keys stay in step.
// Empty when the key is not a kerb wave key.
std::span<const std::string_view> kerb_wave_source_keys(std::string_view key);

}  // namespace orv
