/*
 * Holds the haptic schema as constant arrays in three layers: key lists, groups that view those
 * lists, and effect rows that view the groups. Range rows form a parallel branch with its own
 * effect table. Two exported spans at the end are the entry points, and lookups go by effect name
 * first and by key afterwards. Groups and ranges are tied together only by matching text, so a key
 * added to a group needs a range row with the same spelling.
 */
#include "settings_model/detail_tables.h"

// The haptic effects' detail groups and their slider ranges. Every haptic row
// has an explicit range here; the general range rule is only a fallback for
// keys a preset stores outside these groups.

namespace orv {

namespace {

// "balance" is labelled "Up/Down Balance" by the shared label table and is not the left/right key,
// which is "pan". The other four have no label override, so their labels come from the keys.
constexpr auto GEAR_SHIFT_BITE_SHAPE_KEYS = std::to_array<std::string_view>({
    "balance",
    "punch",
    "length",
    "tail",
    "tone",
});
// A group stores a span and not a copy, so the key array must have static storage and be declared
// above its use.
constexpr auto GEAR_SHIFT_BITE_GROUPS = std::to_array<DetailGroupEntry>({
    {"Shape", GEAR_SHIFT_BITE_SHAPE_KEYS},
});
// All five rows repeat the 0 to 10 defaults of DetailRangeEntry, written out so that the scale can
// be read here. Three effects share this array, so a change to one row reaches all of them.
constexpr auto GEAR_SHIFT_BITE_RANGES = std::to_array<DetailRangeEntry>({
    {"balance", 0, 10},
    {"punch", 0, 10},
    {"length", 0, 10},
    {"tail", 0, 10},
    {"tone", 0, 10},
});

constexpr auto REV_LIMIT_RPM_WINDOW_KEYS = std::to_array<std::string_view>({
    "rpm_position",
    "fade_range",
    "vehicle_rpm_scaling",
    "max_gear_limit",
});
constexpr auto REV_LIMIT_FEEL_KEYS = std::to_array<std::string_view>({
    "pan",
    "tone",
    "pulse_rate",
    "punch",
    "downshift_surge",
    "climb_strength",
});
// Spans keep the array order, so callers receive "RPM Window" before "Feel", with the keys inside
// each group in their listed order.
constexpr auto REV_LIMIT_GROUPS = std::to_array<DetailGroupEntry>({
    {"RPM Window", REV_LIMIT_RPM_WINDOW_KEYS},
    {"Feel", REV_LIMIT_FEEL_KEYS},
});
// The first three rows leave the 0 to 10 scale: rpm_position stays within 80 to 99 and so never
// reaches 100, and fade_range starts at 1, which rules out a zero-width fade from this slider.
constexpr auto REV_LIMIT_RANGES = std::to_array<DetailRangeEntry>({
    {"rpm_position", 80, 99},
    {"fade_range", 1, 20},
    {"vehicle_rpm_scaling", 0, 5},
    {"max_gear_limit", 0, 10},
    {"pan", 0, 10},
    {"tone", 0, 10},
    {"pulse_rate", 0, 10},
    {"punch", 0, 10},
    {"downshift_surge", 0, 10},
    {"climb_strength", 0, 10},
});

constexpr auto IMPACTS_DETECTION_KEYS = std::to_array<std::string_view>({
    "speed_drop_threshold",
    "g_force_threshold",
    "slip_influence",
});
constexpr auto IMPACTS_FEEL_KEYS = std::to_array<std::string_view>({
    "impact_punch",
    "impact_length",
    "low_impact_hz",
    "high_impact_hz",
});
constexpr auto IMPACTS_GROUPS = std::to_array<DetailGroupEntry>({
    {"Detection", IMPACTS_DETECTION_KEYS},
    {"Feel", IMPACTS_FEEL_KEYS},
});
// The two thresholds and the two Hz rows start at 1, so zero cannot be chosen for them, while the
// remaining rows allow 0.
constexpr auto IMPACTS_RANGES = std::to_array<DetailRangeEntry>({
    {"speed_drop_threshold", 1, 80},
    {"g_force_threshold", 1, 120},
    {"slip_influence", 0, 10},
    {"impact_punch", 0, 10},
    {"impact_length", 0, 10},
    {"low_impact_hz", 1, 120},
    {"high_impact_hz", 1, 160},
});

constexpr auto IMPACT_SIDE_DETECTION_KEYS = std::to_array<std::string_view>({
    "side_sensitivity",
    "bump_rejection",
});
constexpr auto IMPACT_SIDE_FEEL_KEYS = std::to_array<std::string_view>({"scrape_strength", "side_length"});
constexpr auto IMPACT_SIDE_GROUPS = std::to_array<DetailGroupEntry>({
    {"Detection", IMPACT_SIDE_DETECTION_KEYS},
    {"Feel", IMPACT_SIDE_FEEL_KEYS},
});
// One flat list covers the keys of both groups, since ranges are found by key and do not depend on
// which group shows it. Moving a key between groups therefore needs no change here.
constexpr auto IMPACT_SIDE_RANGES = std::to_array<DetailRangeEntry>({
    {"side_sensitivity", 0, 10},
    {"bump_rejection", 0, 10},
    {"scrape_strength", 0, 10},
    {"side_length", 0, 10},
});

constexpr auto IMPACT_SMASHABLE_DETECTION_KEYS = std::to_array<std::string_view>({
    "smash_sensitivity",
    "repeat_cooldown",
});
constexpr auto IMPACT_SMASHABLE_FEEL_KEYS = std::to_array<std::string_view>({
    "smash_punch",
    "rattle_strength",
    "smash_length",
    "light_object_hz",
    "heavy_object_hz",
});
constexpr auto IMPACT_SMASHABLE_GROUPS = std::to_array<DetailGroupEntry>({
    {"Detection", IMPACT_SMASHABLE_DETECTION_KEYS},
    {"Feel", IMPACT_SMASHABLE_FEEL_KEYS},
});
// repeat_cooldown runs from 20 to 200, so the slider cannot bring it to zero. The light object may
// go up to 180 Hz and the heavy one only to 140.
constexpr auto IMPACT_SMASHABLE_RANGES = std::to_array<DetailRangeEntry>({
    {"smash_sensitivity", 0, 10},
    {"repeat_cooldown", 20, 200},
    {"smash_punch", 0, 10},
    {"rattle_strength", 0, 10},
    {"smash_length", 0, 10},
    {"light_object_hz", 1, 180},
    {"heavy_object_hz", 1, 140},
});

constexpr auto RUMBLE_KERBS_SPEED_RANGE_KEYS = std::to_array<std::string_view>({
    "speed_low_start",
    "speed_high_max",
});
constexpr auto RUMBLE_KERBS_FREQUENCY_KEYS = std::to_array<std::string_view>({
    "low_speed_hz",
    "high_speed_hz",
});
constexpr auto RUMBLE_KERBS_TEXTURE_KEYS = std::to_array<std::string_view>({"bump_sharpness"});
constexpr auto RUMBLE_KERBS_GROUPS = std::to_array<DetailGroupEntry>({
    {"Speed Range", RUMBLE_KERBS_SPEED_RANGE_KEYS},
    {"Frequency", RUMBLE_KERBS_FREQUENCY_KEYS},
    {"Texture", RUMBLE_KERBS_TEXTURE_KEYS},
});
// The two speed ranges overlap from 0 to 200, so this table alone does not order them: 150 for
// speed_low_start and 100 for speed_high_max are both within range.
constexpr auto RUMBLE_KERBS_RANGES = std::to_array<DetailRangeEntry>({
    {"speed_low_start", 0, 200},
    {"speed_high_max", 0, 360},
    {"low_speed_hz", 1, 120},
    {"high_speed_hz", 1, 160},
    {"bump_sharpness", 0, 10},
});

constexpr auto TIRE_LIMIT_LOAD_LOAD_WINDOW_KEYS = std::to_array<std::string_view>({
    "entry_threshold",
    "full_load_point",
});
constexpr auto TIRE_LIMIT_LOAD_FREQUENCY_KEYS = std::to_array<std::string_view>({
    "low_load_hz",
    "high_load_hz",
});
constexpr auto TIRE_LIMIT_LOAD_RESPONSE_KEYS = std::to_array<std::string_view>({"attack"});
constexpr auto TIRE_LIMIT_LOAD_GROUPS = std::to_array<DetailGroupEntry>({
    {"Load Window", TIRE_LIMIT_LOAD_LOAD_WINDOW_KEYS},
    {"Frequency", TIRE_LIMIT_LOAD_FREQUENCY_KEYS},
    {"Response", TIRE_LIMIT_LOAD_RESPONSE_KEYS},
});
// Each row bounds its own key only. entry_threshold ends at 80 and full_load_point starts at 10,
// so the two windows overlap between 10 and 80.
constexpr auto TIRE_LIMIT_LOAD_RANGES = std::to_array<DetailRangeEntry>({
    {"entry_threshold", 0, 80},
    {"full_load_point", 10, 100},
    {"low_load_hz", 1, 120},
    {"high_load_hz", 1, 160},
    {"attack", 0, 10},
});

constexpr auto WHEELSPIN_BUZZ_SLIP_WINDOW_KEYS = std::to_array<std::string_view>({"slip_start_offset"});
constexpr auto WHEELSPIN_BUZZ_FEEL_KEYS = std::to_array<std::string_view>({
    "pan",
    "buzz_hz",
    "noise_range",
    "attack",
});
constexpr auto WHEELSPIN_BUZZ_GROUPS = std::to_array<DetailGroupEntry>({
    {"Slip Window", WHEELSPIN_BUZZ_SLIP_WINDOW_KEYS},
    {"Feel", WHEELSPIN_BUZZ_FEEL_KEYS},
});
// slip_start_offset is the one haptic range that goes below zero, so code that uses these ranges
// must accept a negative minimum. "attack" also appears under other effects; each effect has its
// own row for it, so the ranges can differ.
constexpr auto WHEELSPIN_BUZZ_RANGES = std::to_array<DetailRangeEntry>({
    {"slip_start_offset", -10, 10},
    {"pan", 0, 10},
    {"buzz_hz", 20, 160},
    {"noise_range", 0, 30},
    {"attack", 0, 10},
});

constexpr auto ROAD_BUMPS_DETECTION_KEYS = std::to_array<std::string_view>({
    "bump_sensitivity",
    "low_class_correction",
});
constexpr auto ROAD_BUMPS_STRENGTH_KEYS = std::to_array<std::string_view>({
    "small_bump_strength",
    "large_bump_strength",
});
constexpr auto ROAD_BUMPS_FREQUENCY_KEYS = std::to_array<std::string_view>({"low_bump_hz", "high_bump_hz"});
constexpr auto ROAD_BUMPS_ENVELOPE_KEYS = std::to_array<std::string_view>({"attack", "decay"});
// The eight keys spell the names of HAPTIC_ADVANCED_DEFAULTS in lower case with underscores, for
// example "low_bump_hz" for "Low Bump Hz".
constexpr auto ROAD_BUMPS_GROUPS = std::to_array<DetailGroupEntry>({
    {"Detection", ROAD_BUMPS_DETECTION_KEYS},
    {"Strength", ROAD_BUMPS_STRENGTH_KEYS},
    {"Frequency", ROAD_BUMPS_FREQUENCY_KEYS},
    {"Envelope", ROAD_BUMPS_ENVELOPE_KEYS},
});
// The Hz rows use 1 to 120 and 1 to 160, whereas the advanced settings of similar name are clamped
// to 0 to 10. A number from one scale is not interchangeable with one from the other.
constexpr auto ROAD_BUMPS_RANGES = std::to_array<DetailRangeEntry>({
    {"bump_sensitivity", 0, 10},
    {"low_class_correction", 0, 10},
    {"small_bump_strength", 0, 10},
    {"large_bump_strength", 0, 10},
    {"low_bump_hz", 1, 120},
    {"high_bump_hz", 1, 160},
    {"attack", 0, 10},
    {"decay", 0, 10},
});

// The first two keys have entries in the shared label table, so editing those labels affects this
// effect too. The three haptic_gear keys have none and are labelled from the key.
constexpr auto ACCELERATION_G_PUNCH_HAPTIC_GEAR_SCALING_KEYS = std::to_array<std::string_view>({
    "max_rpm_offset",
    "gear_drop_offset",
    "haptic_gear_1_percent",
    "haptic_gear_2_percent",
    "haptic_gear_3_percent",
});
constexpr auto ACCELERATION_G_PUNCH_HAPTIC_FADE_KEYS = std::to_array<std::string_view>({
    "shift_wall_fade_percent",
    "shift_fade_tail_percent",
});
// "shift_pulse_lock_ms" is a different key from "shift_pulse_boost_ms", which the label table
// shows as "Shift Pulse Lock ms"; lookups compare the key and not the label.
constexpr auto ACCELERATION_G_PUNCH_HAPTIC_PULSE_KEYS = std::to_array<std::string_view>({
    "haptic_strength",
    "shift_delay_ms",
    "shift_pulse_lock_ms",
    "start_hz",
    "end_hz",
});
constexpr auto ACCELERATION_G_PUNCH_HAPTIC_BALANCE_KEYS = std::to_array<std::string_view>({"pan"});
constexpr auto ACCELERATION_G_PUNCH_HAPTIC_GROUPS = std::to_array<DetailGroupEntry>({
    {"Gear Scaling", ACCELERATION_G_PUNCH_HAPTIC_GEAR_SCALING_KEYS},
    {"Fade", ACCELERATION_G_PUNCH_HAPTIC_FADE_KEYS},
    {"Pulse", ACCELERATION_G_PUNCH_HAPTIC_PULSE_KEYS},
    {"Balance", ACCELERATION_G_PUNCH_HAPTIC_BALANCE_KEYS},
});
// The gear percentages reach 150, so they can scale above full strength, while the wall fade stops
// at 90. gear_drop_offset ends at 9, one below max_rpm_offset.
constexpr auto ACCELERATION_G_PUNCH_HAPTIC_RANGES = std::to_array<DetailRangeEntry>({
    {"max_rpm_offset", 0, 10},
    {"gear_drop_offset", 0, 9},
    {"haptic_gear_1_percent", 0, 150},
    {"haptic_gear_2_percent", 0, 150},
    {"haptic_gear_3_percent", 0, 150},
    {"shift_wall_fade_percent", 0, 90},
    {"shift_fade_tail_percent", 0, 100},
    {"haptic_strength", 0, 10},
    {"shift_delay_ms", 0, 200},
    {"shift_pulse_lock_ms", 0, 200},
    {"start_hz", 1, 120},
    {"end_hz", 1, 160},
    {"pan", 0, 10},
});

// Names must equal those in HAPTIC_EFFECT_DEFAULTS letter for letter, since a mismatch produces an
// empty span and no error. The order here differs from the defaults, which does not matter because
// rows are found by name.
constexpr auto HAPTIC_GROUP_ROWS = std::to_array<EffectDetailGroups>({
    {"Gear Shift Bite - Core", GEAR_SHIFT_BITE_GROUPS},
    {"Gear Shift Bite - High Hz", GEAR_SHIFT_BITE_GROUPS},
    {"Gear Shift Bite - Particles", GEAR_SHIFT_BITE_GROUPS},
    {"Rev Limit", REV_LIMIT_GROUPS},
    {"Impacts", IMPACTS_GROUPS},
    {"Impact - Side", IMPACT_SIDE_GROUPS},
    {"Impact - Smashable", IMPACT_SMASHABLE_GROUPS},
    {"Rumble Kerbs", RUMBLE_KERBS_GROUPS},
    {"Tire Limit Load", TIRE_LIMIT_LOAD_GROUPS},
    {"Wheelspin Buzz", WHEELSPIN_BUZZ_GROUPS},
    {"Road Bumps", ROAD_BUMPS_GROUPS},
    {"Acceleration G Punch - Haptic", ACCELERATION_G_PUNCH_HAPTIC_GROUPS},
});

// Carries the same twelve names as the group rows. An effect present in only one of the two tables
// would get groups without overrides, or overrides without groups.
constexpr auto HAPTIC_RANGE_ROWS = std::to_array<EffectDetailRanges>({
    {"Gear Shift Bite - Core", GEAR_SHIFT_BITE_RANGES},
    {"Gear Shift Bite - High Hz", GEAR_SHIFT_BITE_RANGES},
    {"Gear Shift Bite - Particles", GEAR_SHIFT_BITE_RANGES},
    {"Rev Limit", REV_LIMIT_RANGES},
    {"Impacts", IMPACTS_RANGES},
    {"Impact - Side", IMPACT_SIDE_RANGES},
    {"Impact - Smashable", IMPACT_SMASHABLE_RANGES},
    {"Rumble Kerbs", RUMBLE_KERBS_RANGES},
    {"Tire Limit Load", TIRE_LIMIT_LOAD_RANGES},
    {"Wheelspin Buzz", WHEELSPIN_BUZZ_RANGES},
    {"Road Bumps", ROAD_BUMPS_RANGES},
    {"Acceleration G Punch - Haptic", ACCELERATION_G_PUNCH_HAPTIC_RANGES},
});

}  // namespace

// The header's extern declarations give these two constants external linkage; the arrays behind
// them stay private to this source.
constexpr std::span<const EffectDetailGroups> HAPTIC_DETAIL_GROUPS{HAPTIC_GROUP_ROWS};
constexpr std::span<const EffectDetailRanges> HAPTIC_DETAIL_RANGES{HAPTIC_RANGE_ROWS};

}  // namespace orv
