/*
 * Finds the groups, slider ranges, option rows and labels of an effect's detail keys by walking
 * constant tables from front to back. The effect lookups share one template that returns a pointer
 * to the matching row or null, and each caller turns null into an empty span. Results are views
 * into the tables, so nothing is allocated or copied beyond the view itself. The label table is
 * defined here, while the effect-keyed tables are reached through the extern spans of the header.
 */
#include "settings_model/detail_tables.h"

#include <algorithm>

namespace orv {

namespace {

// Labels shared by every effect; keys without an entry are labelled from the
// key itself.
constexpr auto LABEL_OVERRIDE_ROWS = std::to_array<DetailLabelEntry>({
    {"balance", "Up/Down Balance"},
    {"curve", "Curve"},
    {"force_percent", "Resistance Strength"},
    {"start_percent", "Resistance Start Position"},
    {"max_percent", "Resistance Max Position"},
    {"wall_percent", "Prediction Strength"},
    {"gate_range", "Gate Range"},
    {"smooth_start_ms", "Smooth Start"},
    {"shift_pulse_boost_ms", "Shift Pulse Lock ms"},
    {"pulse_strength", "Pulse Strength"},
    {"pulse_start_percent", "Pulse Start Position"},
    {"pulse_rate", "Pulse Rate"},
    {"slip_threshold", "Slip Threshold"},
    {"slip_end_threshold", "Slip Off End"},
    {"slip_drop_low_percent", "Slip Drop Low Resistance"},
    {"slip_low_percent", "Slip Low Resistance"},
    {"slip_pulse_start_percent", "Slip Pulse Start Level"},
    {"slip_pulse_end_percent", "Slip Pulse End Level"},
    {"slip_pulse_rate", "Slip Pulse Rate"},
    {"slip_strong_pulse_amplitude", "Strong Pulse Amplitude"},
    {"slip_strong_pulse_rate", "Strong Pulse Rate"},
    {"slip_soft_pulse_amplitude", "Soft Pulse Amplitude"},
    {"slip_soft_pulse_frequency", "Soft Pulse Frequency"},
    {"slip_soft_pulse_start_zone", "Soft Pulse Start Zone"},
    {"max_rpm_offset", "Max RPM Offset"},
    {"gear_drop_offset", "Gear Drop Offset"},
    {"launch_wall_fade_percent", "Launch Wall Fade %"},
    {"shift_wall_fade_percent", "Shift Wall Fade %"},
    {"shift_fade_tail_percent", "Shift Tail %"},
    {"pulse_gear_1_percent", "Pulse Gear 1 %"},
    {"pulse_gear_2_percent", "Pulse Gear 2 %"},
    {"pulse_gear_3_percent", "Pulse Gear 3+ %"},
    {"howl_start_hz", "Start Hz"},
    {"howl_end_hz", "End Hz"},
    {"howl_duration_ms", "Pulse Length ms"},
    {"howl_noise_percent", "Noise"},
    {"howl_amp", "Soft Pulse Amp"},
    {"howl_start_zone", "Soft Pulse Start Zone"},
    {"kick_strong_pulse_strength", "Kick Soft Pulse Strength"},
    {"kick_strong_pulse_hz", "Kick Soft Pulse Hz"},
    {"kick_strong_pulse_duration_ms", "Kick Soft Pulse Length ms"},
    {"upshift_strength_percent", "Upshift Kick Strength"},
    {"upshift_duration_ms", "Upshift Kick Duration"},
    {"downshift_strength_percent", "Downshift Kick Strength"},
    {"downshift_duration_ms", "Downshift Kick Duration"},
    {"early_input_soft_zone", "Early Input Soft Zone"},
    {"kick_late_position", "Kick Late Position"},
    {"kick_softness", "Kick Softness"},
    {"release_duration_ms", "Kick Release Duration"},
    {"kerb_l_start_percent", "Trigger Start Position"},
    {"kerb_r_start_percent", "R2 Trigger Start Position"},
    {"kerb_l_low_hz", "L2 Low Speed Hz"},
    {"kerb_l_high_hz", "L2 High Speed Hz"},
    {"kerb_r_low_hz", "R2 Low Speed Hz"},
    {"kerb_r_high_hz", "R2 High Speed Hz"},
    {"kerb_l_low_amp", "Low Speed Amp"},
    {"kerb_l_high_amp", "High Speed Amp"},
    {"kerb_r_low_amp", "R2 Low Speed Amp"},
    {"kerb_r_high_amp", "R2 High Speed Amp"},
    {"kerb_low_hz", "Low Speed Hz"},
    {"kerb_high_hz", "High Speed Hz"},
    {"condition_strictness", "Condition Strictness"},
    {"wheelspin_buzz", "Wheelspin Buzz"},
    {"throttle_pressure", "Throttle Pressure"},
    {"throttle_traction", "Throttle Traction"},
    {"accel_g_punch", "Acceleration G Punch"},
    {"rpm_rev_limit", "RPM Rev Limit"},
});

// The row of `effect` in an effect-keyed table, or nullptr.
template <typename Row>
const Row* find_effect_row(std::span<const Row> table, std::string_view effect)
{
    // Works for any row type with an `effect` member. The comparison is exact and case-sensitive,
    // so "Impacts" does not match "Impact - Side", and with duplicate names the first row wins.
    const auto found =
        std::find_if(table.begin(), table.end(), [effect](const Row& row) { return row.effect == effect; });
    // `&*found` turns the span iterator into a plain pointer. It points at the table's array
    // rather than at the span parameter, so it stays valid after this function returns.
    return found == table.end() ? nullptr : &*found;
}

}  // namespace

// A namespace-scope constexpr variable normally has internal linkage; the extern declaration in
// the included header gives this one external linkage so that other sources can use it. Being
// constexpr, it is filled before any dynamic initialiser runs.
constexpr std::span<const DetailLabelEntry> DETAIL_LABEL_OVERRIDES{LABEL_OVERRIDE_ROWS};

std::span<const DetailGroupEntry> detail_groups_of(DetailGroupMap group_map, std::string_view effect)
{
    // NONE has to leave here, because the two-way choice below treats everything that is not
    // HAPTIC as TRIGGER.
    if (group_map == DetailGroupMap::NONE) {
        return {};
    }
    // `table` is only a local view. The row found through it lives in the underlying array, so the
    // span returned below does not dangle.
    const auto table = group_map == DetailGroupMap::HAPTIC ? HAPTIC_DETAIL_GROUPS : TRIGGER_DETAIL_GROUPS;
    const EffectDetailGroups* row = find_effect_row(table, effect);
    return row == nullptr ? std::span<const DetailGroupEntry>{} : row->groups;
}

// Takes the same path as detail_groups_of but over the range tables. For HAPTIC and "Wheelspin
// Buzz" it returns five rows, among them slip_start_offset with -10 to 10. An empty result means
// no override, not a range of zero width.
std::span<const DetailRangeEntry> detail_range_overrides_of(DetailGroupMap group_map, std::string_view effect)
{
    if (group_map == DetailGroupMap::NONE) {
        return {};
    }
    const auto table = group_map == DetailGroupMap::HAPTIC ? HAPTIC_DETAIL_RANGES : TRIGGER_DETAIL_RANGES;
    const EffectDetailRanges* row = find_effect_row(table, effect);
    return row == nullptr ? std::span<const DetailRangeEntry>{} : row->ranges;
}

// Takes no group map because there is only a trigger table of option groups; an effect name
// without a row there gives an empty span.
std::span<const DetailOptionGroupEntry> option_groups_of(std::string_view effect)
{
    const EffectOptionGroups* row = find_effect_row(TRIGGER_OPTION_GROUPS, effect);
    return row == nullptr ? std::span<const DetailOptionGroupEntry>{} : row->groups;
}

// The effect is not part of the search, so changing a label changes it for every effect that uses
// the key. "balance" gives "Up/Down Balance", while "tone" has no row and gives nothing, which
// leaves the caller to build the label from the key.
std::optional<std::string_view> detail_label_override(std::string_view key)
{
    const auto found = std::find_if(DETAIL_LABEL_OVERRIDES.begin(), DETAIL_LABEL_OVERRIDES.end(),
                                    [key](const DetailLabelEntry& entry) { return entry.key == key; });
    if (found == DETAIL_LABEL_OVERRIDES.end()) {
        return std::nullopt;
    }
    return found->label;
}

// Matches whole keys only: "slip_threshold" is a tenths key, "slip_low_percent" is not.
bool is_trigger_tenths_key(std::string_view key)
{
    return std::find(TRIGGER_TENTHS_KEYS.begin(), TRIGGER_TENTHS_KEYS.end(), key) != TRIGGER_TENTHS_KEYS.end();
}

}  // namespace orv
