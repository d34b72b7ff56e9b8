#pragma once

#include "settings_model/detail_tables.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The scales the engines read stored detail values on, taken from the detail
// schema, and the checks that keep the built-in preset files on them.

struct DetailScale {
    double minimum = 0.0;
    double maximum = 0.0;
};

// The tenths keys read on 0.1..5.0; else the effect's range override; else
// the general range rule for an in-range value. Where the general rule follows
// the stored value instead (0..10 while it is at most 10, 0..100 above), the
// schema does not say which scale is meant: the percent strengths are read on
// 0..100, and any other such key has no known scale.
std::optional<DetailScale> engine_read_scale(DetailGroupMap group_map, std::string_view effect, std::string_view key);

// Strength keys read on a percent (or byte) scale, whose engine fallbacks sit
// well above 10.
bool is_percent_strength_key(std::string_view key);

// Every numeric detail of one preset file that is off the scale its engine
// reads it on, one readable line per problem; empty when the file is sound.
// The effect's `volume` and `value` mirror the 0..10 slider and are skipped.
std::vector<std::string> preset_file_scale_problems(const nlohmann::ordered_json& preset_file);

}  // namespace orv
