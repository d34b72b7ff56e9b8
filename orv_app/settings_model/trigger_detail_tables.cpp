/*
 * Constant tables that describe the detail rows of the trigger effects. They are built in layers:
 * key lists go into titled groups, and groups into one row per effect; number ranges and switch or
 * choice options are layered the same way. Three spans at the end publish the finished tables to
 * the rest of the program. The effect name ties the three tables together, and a group title ties
 * options to the group they belong to, so both must be spelled alike wherever they recur. Each
 * layer holds views of the one before, so the arrays must be declared in this order.
 */
#include "settings_model/detail_tables.h"

// The trigger effects' detail groups, the ranges that differ from the general
// range rule, and the switch/choice rows. Keys without an entry in a range
// table take the general rule, which already gives the intended slider for an
// in-range value.

namespace orv {

namespace {

// Groups shared by the slip-aware resistance effects.
constexpr auto SLIP_PULSE_WINDOW_KEYS =
    std::to_array<std::string_view>({"slip_pulse_start_percent", "slip_pulse_end_percent"});
// Used whole by both brake resistance effects, the throttle traction effect and RPM Rev Limit, so
// a key added here enters all four. Impact Tick and Acceleration G Punch have lists of their own.
constexpr auto SOFT_PULSE_KEYS = std::to_array<std::string_view>(
    {"slip_soft_pulse_amplitude", "slip_soft_pulse_frequency", "slip_soft_pulse_start_zone"});
// Shared by the same four effects as the soft pulse list.
constexpr auto STRONG_PULSE_KEYS =
    std::to_array<std::string_view>({"slip_strong_pulse_amplitude", "slip_strong_pulse_rate"});
// Only the two brake resistance effects take this list. The throttle traction effect also has an
// end threshold, so it spells out its own.
constexpr auto SLIP_RELEASE_KEYS = std::to_array<std::string_view>({"slip_threshold", "slip_drop_low_percent"});
// Shared by Brake Pressure and Throttle Pressure. Neither gives these three keys a range of its
// own, so both leave them to the general rule.
constexpr auto PEDAL_RANGE_KEYS = std::to_array<std::string_view>({"start_percent", "max_percent", "force_percent"});

constexpr auto DRIFT_CONDITION_KEYS = std::to_array<std::string_view>({"condition_strictness"});
constexpr auto DRIFT_FADE_AMOUNT_KEYS = std::to_array<std::string_view>(
    {"wheelspin_buzz", "throttle_pressure", "throttle_traction", "accel_g_punch", "rpm_rev_limit"});
constexpr auto DRIFT_RUMBLE_FADE_GROUPS = std::to_array<DetailGroupEntry>({
    {"Condition", DRIFT_CONDITION_KEYS},
    {"Fade Amount", DRIFT_FADE_AMOUNT_KEYS},
});
// An entry is the key, then the lowest and the highest value. Every key of this effect's two
// groups is listed, so none of them falls to the general rule.
constexpr auto DRIFT_RUMBLE_FADE_RANGES = std::to_array<DetailRangeEntry>({
    {"condition_strictness", 0, 10},
    {"wheelspin_buzz", 0, 10},
    {"throttle_pressure", 0, 10},
    {"throttle_traction", 0, 10},
    {"accel_g_punch", 0, 10},
    {"rpm_rev_limit", 0, 10},
});

constexpr auto BRAKE_PRESSURE_GROUPS = std::to_array<DetailGroupEntry>({
    {"Pedal Range", PEDAL_RANGE_KEYS},
});

constexpr auto BRAKE_RESISTANCE_KEYS = std::to_array<std::string_view>({"force_percent", "start_percent"});
// The title "Slip Pulse Window" is repeated in SLIP_PULSE_OPTION_GROUPS, which this effect shares
// with two others. Renaming it in one place only would part the switch and the choice from their
// group.
constexpr auto BRAKE_RESISTANCE_GROUPS = std::to_array<DetailGroupEntry>({
    {"Resistance", BRAKE_RESISTANCE_KEYS},
    {"Slip Release", SLIP_RELEASE_KEYS},
    {"Slip Pulse Window", SLIP_PULSE_WINDOW_KEYS},
    {"Soft Pulse", SOFT_PULSE_KEYS},
    {"Strong Pulse", STRONG_PULSE_KEYS},
});

constexpr auto PREDICTIVE_RESISTANCE_KEYS =
    std::to_array<std::string_view>({"force_percent", "start_percent", "max_percent", "wall_percent"});
constexpr auto BRAKE_PREDICTIVE_GROUPS = std::to_array<DetailGroupEntry>({
    {"Resistance", PREDICTIVE_RESISTANCE_KEYS},
    {"Slip Release", SLIP_RELEASE_KEYS},
    {"Slip Pulse Window", SLIP_PULSE_WINDOW_KEYS},
    {"Soft Pulse", SOFT_PULSE_KEYS},
    {"Strong Pulse", STRONG_PULSE_KEYS},
});
// Ranges belong to one effect, not to a key: start_percent runs from 40 to 100 here, from 80 to 99
// for RPM Rev Limit, and has no entry for Brake Resistance. Of this effect's resistance keys only
// force_percent is left to the general rule.
constexpr auto BRAKE_PREDICTIVE_RANGES = std::to_array<DetailRangeEntry>({
    {"start_percent", 40, 100},
    {"max_percent", 30, 95},
    {"wall_percent", 0, 40},
});

constexpr auto UPSHIFT_KEYS = std::to_array<std::string_view>({"upshift_strength_percent", "upshift_duration_ms"});
constexpr auto DOWNSHIFT_KEYS =
    std::to_array<std::string_view>({"downshift_strength_percent", "downshift_duration_ms"});
constexpr auto RELEASE_SHAPE_KEYS = std::to_array<std::string_view>(
    {"early_input_soft_zone", "kick_late_position", "kick_softness", "release_duration_ms"});
constexpr auto GEAR_SHIFT_KICK_GROUPS = std::to_array<DetailGroupEntry>({
    {"Upshift", UPSHIFT_KEYS},
    {"Downshift", DOWNSHIFT_KEYS},
    {"Release Shape", RELEASE_SHAPE_KEYS},
});
// Both durations and all four release shape keys are listed; the two strength percentages are left
// out and take the general rule.
constexpr auto GEAR_SHIFT_KICK_RANGES = std::to_array<DetailRangeEntry>({
    {"upshift_duration_ms", 20, 180},
    {"downshift_duration_ms", 20, 180},
    {"early_input_soft_zone", 0, 60},
    {"kick_late_position", 0, 100},
    {"kick_softness", 0, 10},
    {"release_duration_ms", 0, 120},
});

constexpr auto COLLISION_KICK_KEYS = std::to_array<std::string_view>({"force_percent", "smooth_start_ms"});
constexpr auto COLLISION_KICK_GROUPS = std::to_array<DetailGroupEntry>({
    {"Kick", COLLISION_KICK_KEYS},
});
// The same key has other limits elsewhere: 0 to 300 for Throttle Pressure and 0 to 200 for
// Acceleration G Punch. A change here touches Collision Kick alone.
constexpr auto COLLISION_KICK_RANGES = std::to_array<DetailRangeEntry>({
    {"smooth_start_ms", 40, 300},
});

// One row stands for both triggers, so the "kerb_l_" keys have no "kerb_r_" partner in this list.
// kerb_wave_source_keys gives the keys an edited value is to be written to. A key renamed here has
// to stay in step with the fallback targets, or it would no longer be filled when absent.
constexpr auto KERB_OUTPUT_KEYS = std::to_array<std::string_view>(
    {"kerb_l_start_percent", "kerb_low_hz", "kerb_high_hz", "kerb_l_low_amp", "kerb_l_high_amp"});
constexpr auto KERB_WAVE_GROUPS = std::to_array<DetailGroupEntry>({
    {"Kerb Output", KERB_OUTPUT_KEYS},
});

constexpr auto THROTTLE_RESPONSE_KEYS = std::to_array<std::string_view>({"smooth_start_ms"});
constexpr auto THROTTLE_PRESSURE_GROUPS = std::to_array<DetailGroupEntry>({
    {"Pedal Range", PEDAL_RANGE_KEYS},
    {"Response", THROTTLE_RESPONSE_KEYS},
});
// Only the response time is listed. Its lower limit is 0 here, while Collision Kick and Impact
// Tick start at 40.
constexpr auto THROTTLE_PRESSURE_RANGES = std::to_array<DetailRangeEntry>({
    {"smooth_start_ms", 0, 300},
});

constexpr auto TRACTION_RESISTANCE_KEYS =
    std::to_array<std::string_view>({"force_percent", "max_percent", "wall_percent"});
constexpr auto TRACTION_SLIP_KEYS =
    std::to_array<std::string_view>({"slip_threshold", "slip_end_threshold", "slip_drop_low_percent"});
constexpr auto THROTTLE_TRACTION_GROUPS = std::to_array<DetailGroupEntry>({
    {"Resistance", TRACTION_RESISTANCE_KEYS},
    {"Traction Slip", TRACTION_SLIP_KEYS},
    {"Slip Pulse Window", SLIP_PULSE_WINDOW_KEYS},
    {"Soft Pulse", SOFT_PULSE_KEYS},
    {"Strong Pulse", STRONG_PULSE_KEYS},
});
// The limits differ from the predictive brake's for the same keys: max_percent may go down to 20
// instead of 30, and wall_percent up to 60 instead of 40.
constexpr auto THROTTLE_TRACTION_RANGES = std::to_array<DetailRangeEntry>({
    {"max_percent", 20, 95},
    {"wall_percent", 0, 60},
});

// The three gear percentages are separate keys with the gear number in the name, so a further gear
// needs a key here and a range entry below.
constexpr auto G_PUNCH_GEAR_SCALING_KEYS = std::to_array<std::string_view>(
    {"max_rpm_offset", "gear_drop_offset", "pulse_gear_1_percent", "pulse_gear_2_percent", "pulse_gear_3_percent"});
constexpr auto G_PUNCH_FADE_KEYS = std::to_array<std::string_view>(
    {"launch_wall_fade_percent", "shift_wall_fade_percent", "shift_fade_tail_percent"});
constexpr auto G_PUNCH_PULSE_TIMING_KEYS =
    std::to_array<std::string_view>({"smooth_start_ms", "shift_pulse_boost_ms", "pulse_strength"});
// Shorter than the shared soft pulse list: there is no amplitude key. The strong pulse list below
// leaves its amplitude out in the same way.
constexpr auto G_PUNCH_SOFT_PULSE_KEYS =
    std::to_array<std::string_view>({"slip_soft_pulse_frequency", "slip_soft_pulse_start_zone"});
constexpr auto G_PUNCH_STRONG_PULSE_KEYS = std::to_array<std::string_view>({"slip_strong_pulse_rate"});
constexpr auto G_PUNCH_GROUPS = std::to_array<DetailGroupEntry>({
    {"Gear Scaling", G_PUNCH_GEAR_SCALING_KEYS},
    {"Fade", G_PUNCH_FADE_KEYS},
    {"Pulse Timing", G_PUNCH_PULSE_TIMING_KEYS},
    {"Soft Pulse", G_PUNCH_SOFT_PULSE_KEYS},
    {"Strong Pulse", G_PUNCH_STRONG_PULSE_KEYS},
});
// Covers every key of the first three groups, eleven in all. The soft and strong pulse keys are
// absent and take the general rule. The gear percentages may pass 100, up to 150, and
// gear_drop_offset ends at 9 where max_rpm_offset ends at 10.
constexpr auto G_PUNCH_RANGES = std::to_array<DetailRangeEntry>({
    {"max_rpm_offset", 0, 10},
    {"gear_drop_offset", 0, 9},
    {"pulse_gear_1_percent", 0, 150},
    {"pulse_gear_2_percent", 0, 150},
    {"pulse_gear_3_percent", 0, 150},
    {"launch_wall_fade_percent", 0, 90},
    {"shift_wall_fade_percent", 0, 90},
    {"shift_fade_tail_percent", 0, 100},
    {"smooth_start_ms", 0, 200},
    {"shift_pulse_boost_ms", 0, 200},
    {"pulse_strength", 0, 100},
});

constexpr auto HOWL_KEYS = std::to_array<std::string_view>(
    {"howl_start_hz", "howl_end_hz", "howl_duration_ms", "howl_noise_percent", "howl_amp", "howl_start_zone"});
constexpr auto KICK_SOFT_PULSE_KEYS = std::to_array<std::string_view>(
    {"kick_strong_pulse_strength", "kick_strong_pulse_hz", "kick_strong_pulse_duration_ms"});
// This effect appears in the group table alone: it has no range row and no option row, so all nine
// of its keys take the general rule.
constexpr auto SHIFT_DOWN_HOWL_GROUPS = std::to_array<DetailGroupEntry>({
    {"Howl", HOWL_KEYS},
    {"Kick Soft Pulse", KICK_SOFT_PULSE_KEYS},
});

constexpr auto RPM_WINDOW_KEYS = std::to_array<std::string_view>({"start_percent"});
constexpr auto RPM_REV_LIMIT_GROUPS = std::to_array<DetailGroupEntry>({
    {"RPM Window", RPM_WINDOW_KEYS},
    {"Soft Pulse", SOFT_PULSE_KEYS},
    {"Strong Pulse", STRONG_PULSE_KEYS},
});
// A narrow window near the top: 80 to 99, so 100 itself cannot be reached with this range.
constexpr auto RPM_REV_LIMIT_RANGES = std::to_array<DetailRangeEntry>({
    {"start_percent", 80, 99},
});

// The shared soft pulse keys plus smooth_start_ms. A key added to SOFT_PULSE_KEYS does not arrive
// here by itself.
constexpr auto SOFT_PULSE_TICK_KEYS = std::to_array<std::string_view>(
    {"slip_soft_pulse_amplitude", "slip_soft_pulse_frequency", "slip_soft_pulse_start_zone", "smooth_start_ms"});
constexpr auto IMPACT_TICK_GROUPS = std::to_array<DetailGroupEntry>({
    {"Soft Pulse Tick", SOFT_PULSE_TICK_KEYS},
});
constexpr auto IMPACT_TICK_RANGES = std::to_array<DetailRangeEntry>({
    {"smooth_start_ms", 40, 300},
});

// One row for each of the thirteen trigger effects. The range and option tables below hold subsets
// of these names, so a renamed effect must be changed in every table that lists it.
constexpr auto TRIGGER_GROUP_ROWS = std::to_array<EffectDetailGroups>({
    {"Drift Rumble Fade", DRIFT_RUMBLE_FADE_GROUPS},
    {"Brake Pressure", BRAKE_PRESSURE_GROUPS},
    {"Brake Resistance", BRAKE_RESISTANCE_GROUPS},
    {"Brake Resistance - Predictive", BRAKE_PREDICTIVE_GROUPS},
    {"Gear Shift Kick", GEAR_SHIFT_KICK_GROUPS},
    {"Collision Kick", COLLISION_KICK_GROUPS},
    {"Kerb Wave", KERB_WAVE_GROUPS},
    {"Throttle Pressure", THROTTLE_PRESSURE_GROUPS},
    {"Throttle Resistance - Traction", THROTTLE_TRACTION_GROUPS},
    {"Acceleration G Punch", G_PUNCH_GROUPS},
    {"Shift Down Howl", SHIFT_DOWN_HOWL_GROUPS},
    {"RPM Rev Limit", RPM_REV_LIMIT_GROUPS},
    {"Impact Tick", IMPACT_TICK_GROUPS},
});

// Brake Pressure, Brake Resistance, Kerb Wave and Shift Down Howl have no row because none of
// their keys departs from the general rule.
constexpr auto TRIGGER_RANGE_ROWS = std::to_array<EffectDetailRanges>({
    {"Drift Rumble Fade", DRIFT_RUMBLE_FADE_RANGES},
    {"Brake Resistance - Predictive", BRAKE_PREDICTIVE_RANGES},
    {"Gear Shift Kick", GEAR_SHIFT_KICK_RANGES},
    {"Collision Kick", COLLISION_KICK_RANGES},
    {"Throttle Pressure", THROTTLE_PRESSURE_RANGES},
    {"Throttle Resistance - Traction", THROTTLE_TRACTION_RANGES},
    {"Acceleration G Punch", G_PUNCH_RANGES},
    {"RPM Rev Limit", RPM_REV_LIMIT_RANGES},
    {"Impact Tick", IMPACT_TICK_RANGES},
});

constexpr auto PULSE_STYLE_CHOICES = std::to_array<std::string_view>({"Soft Pulse", "Strong Pulse"});
constexpr auto SIDE_CHOICES = std::to_array<std::string_view>({"Left", "Right", "Both"});

// An option is its kind, its key, its label and its choices. A switch has no choices, hence the
// empty braces.
constexpr auto KERB_OUTPUT_OPTIONS = std::to_array<DetailOptionEntry>({
    {TOGGLE_OPTION_KIND, "kerb_l_enabled", "L2 ON", {}},
    {TOGGLE_OPTION_KIND, "kerb_r_enabled", "R2 ON", {}},
});
constexpr auto SLIP_PULSE_OPTIONS = std::to_array<DetailOptionEntry>({
    {TOGGLE_OPTION_KIND, "slip_pulse_enabled", "Enable Slip Pulse", {}},
    {CHOICE_OPTION_KIND, "slip_pulse_style", "Pulse Type", PULSE_STYLE_CHOICES},
});
constexpr auto UPSHIFT_OPTIONS = std::to_array<DetailOptionEntry>({
    {CHOICE_OPTION_KIND, "upshift_sides", "Upshift Side", SIDE_CHOICES},
});
constexpr auto DOWNSHIFT_OPTIONS = std::to_array<DetailOptionEntry>({
    {CHOICE_OPTION_KIND, "downshift_sides", "Downshift Side", SIDE_CHOICES},
});
// Same keys as SLIP_PULSE_OPTIONS, but the switch has a different label, so the two lists cannot
// be merged.
constexpr auto PULSE_TIMING_OPTIONS = std::to_array<DetailOptionEntry>({
    {TOGGLE_OPTION_KIND, "slip_pulse_enabled", "Enable Pulse", {}},
    {CHOICE_OPTION_KIND, "slip_pulse_style", "Pulse Type", PULSE_STYLE_CHOICES},
});
// RPM Rev Limit offers the pulse type without an enabling switch.
constexpr auto PULSE_TYPE_OPTIONS = std::to_array<DetailOptionEntry>({
    {CHOICE_OPTION_KIND, "slip_pulse_style", "Pulse Type", PULSE_STYLE_CHOICES},
});

constexpr auto KERB_WAVE_OPTION_GROUPS = std::to_array<DetailOptionGroupEntry>({
    {"Kerb Output", KERB_OUTPUT_OPTIONS},
});
// Shared by three effects, which works because each of them has a group titled "Slip Pulse
// Window".
constexpr auto SLIP_PULSE_OPTION_GROUPS = std::to_array<DetailOptionGroupEntry>({
    {"Slip Pulse Window", SLIP_PULSE_OPTIONS},
});
constexpr auto GEAR_SHIFT_KICK_OPTION_GROUPS = std::to_array<DetailOptionGroupEntry>({
    {"Upshift", UPSHIFT_OPTIONS},
    {"Downshift", DOWNSHIFT_OPTIONS},
});
constexpr auto G_PUNCH_OPTION_GROUPS = std::to_array<DetailOptionGroupEntry>({
    {"Pulse Timing", PULSE_TIMING_OPTIONS},
});
constexpr auto RPM_REV_LIMIT_OPTION_GROUPS = std::to_array<DetailOptionGroupEntry>({
    {"RPM Window", PULSE_TYPE_OPTIONS},
});

// Every group title used by these rows also occurs among the same effect's groups above. Keep that
// true when adding a row.
constexpr auto TRIGGER_OPTION_ROWS = std::to_array<EffectOptionGroups>({
    {"Kerb Wave", KERB_WAVE_OPTION_GROUPS},
    {"Brake Resistance", SLIP_PULSE_OPTION_GROUPS},
    {"Brake Resistance - Predictive", SLIP_PULSE_OPTION_GROUPS},
    {"Throttle Resistance - Traction", SLIP_PULSE_OPTION_GROUPS},
    {"Gear Shift Kick", GEAR_SHIFT_KICK_OPTION_GROUPS},
    {"Acceleration G Punch", G_PUNCH_OPTION_GROUPS},
    {"RPM Rev Limit", RPM_REV_LIMIT_OPTION_GROUPS},
});

}  // namespace

// A constexpr variable at namespace scope is private to its source file unless an extern
// declaration has been seen first, so other files can link to these spans only through such a
// declaration in an included header. The spans own nothing; the arrays behind them live as long as
// the program.
constexpr std::span<const EffectDetailGroups> TRIGGER_DETAIL_GROUPS{TRIGGER_GROUP_ROWS};
constexpr std::span<const EffectDetailRanges> TRIGGER_DETAIL_RANGES{TRIGGER_RANGE_ROWS};
constexpr std::span<const EffectOptionGroups> TRIGGER_OPTION_GROUPS{TRIGGER_OPTION_ROWS};

}  // namespace orv
