/*
 * Checks the tooltip texts at three levels: the English table against key lists kept here, the
 * assembly of a translation from its JSON layers, and the shipped translations against the English
 * table. A table maps a category to its keys, and each key to a text. The expected keys are partly
 * written out by hand and partly taken from the pages and effect defaults the program itself uses,
 * so a new page or effect without a tooltip fails too. The translation tests work together: fixed
 * sizes, named gaps and the rule that a key must exist in English leave little room for an
 * unnoticed change.
 */
#include "shell/texts/tooltip_tables.h"

#include "settings_model/effect_defaults.h"
#include "shell/page_ids.h"

#include <gtest/gtest.h>

#include <QSet>

#include <string>

namespace orv {
namespace {

// Has to match the English action category key for key. Adding or removing such a tooltip means
// changing this list and the expected size of 75 together, and usually the size expected of the
// translations.
const char* const ACTION_KEYS[] = {
    "inject_test_packet", "select_game", "save", "load_backup", "select_preset", "copy_preset", "log_rec",
    "udp_port", "packet_status", "dualsense_status", "test_haptic", "refresh_devices", "save_device",
    "device_current_candidate", "device_registered_candidate", "saved_device", "real_output_test",
    "real_output_stop", "eq_boost_gain", "main_ui_language", "tooltip_language", "window_scale",
    "preset_shortcut_capture", "preset_shortcut_apply", "preset_shortcut_delete", "hud_shortcut_capture",
    "hud_shortcut_apply", "hud_shortcut_delete", "update_check", "telemetry_relay_toggle",
    "telemetry_relay_host", "telemetry_relay_port", "telemetry_relay_apply", "dsx_bridge_toggle", "dsx_host",
    "dsx_port", "dsx_audio_toggle", "dsx_audio_device_select", "dsx_audio_volume", "dsx_audio_volume_apply",
    "hud_reset_scale", "hud_reset_opacity", "hud_unit_speed", "hud_unit_power", "hud_unit_boost",
    "hud_rpm_style", "hud_all_toggle", "standby_hide", "hud_location_reset", "snap_hud", "snap_pixel_down",
    "snap_pixel_up", "hud_row_toggle", "hud_row_scale", "hud_row_scale_down", "hud_row_scale_up",
    "hud_row_opacity", "hud_row_opacity_value", "hud_row_opacity_down", "hud_row_opacity_up",
    "telemetry_note", "telemetry_output_graph", "telemetry_current_value", "telemetry_hint_change",
    "telemetry_hint_output", "sound_haptic_capture_device", "sound_haptic_refresh",
    "sound_haptic_save_capture", "sound_haptic_start", "sound_haptic_stop", "sound_haptic_apply",
    "sound_haptic_master_gain", "sound_haptic_low_volume_cut", "sound_haptic_high_cut_hz",
    "sound_haptic_dynamic_boost",
};

// Detail texts are looked up by setting name alone, with no effect name in the key, so effects
// that share a setting such as "punch" share its text.
const char* const DETAIL_KEYS[] = {
    "balance", "pan", "punch", "length", "tail", "tone", "rpm_position", "fade_range", "pulse_rate",
    "vehicle_rpm_scaling", "max_gear_limit", "downshift_surge", "climb_strength", "speed_low_start",
    "speed_high_max", "low_speed_hz", "high_speed_hz", "bump_sharpness", "entry_threshold",
    "full_load_point", "low_load_hz", "high_load_hz", "attack", "decay", "slip_start_offset", "buzz_hz",
    "noise_range", "bump_sensitivity", "low_class_correction", "small_bump_strength", "large_bump_strength",
    "low_bump_hz", "high_bump_hz", "speed_drop_threshold", "g_force_threshold", "slip_influence",
    "impact_punch", "impact_length", "low_impact_hz", "high_impact_hz", "side_sensitivity", "bump_rejection",
    "scrape_strength", "side_length", "smash_sensitivity", "repeat_cooldown", "smash_punch",
    "rattle_strength", "smash_length", "light_object_hz", "heavy_object_hz", "curve", "force_percent",
    "start_percent", "max_percent", "wall_percent", "smooth_start_ms", "pulse_strength",
    "pulse_start_percent", "pulse_timing_offset", "slip_threshold", "slip_end_threshold", "upshift_sides",
    "downshift_sides", "slip_drop_low_percent", "slip_low_percent", "slip_pulse_start_percent",
    "slip_pulse_end_percent", "slip_pulse_rate", "slip_strong_pulse_amplitude", "slip_strong_pulse_rate",
    "slip_soft_pulse_amplitude", "slip_soft_pulse_frequency", "slip_soft_pulse_start_zone",
    "condition_strictness", "wheelspin_buzz", "throttle_pressure", "throttle_traction", "accel_g_punch",
    "rpm_rev_limit", "max_rpm_offset", "gear_drop_offset", "launch_wall_fade_percent",
    "shift_wall_fade_percent", "shift_fade_tail_percent", "pulse_gear_1_percent", "pulse_gear_2_percent",
    "pulse_gear_3_percent", "haptic_gear_1_percent", "haptic_gear_2_percent", "haptic_gear_3_percent",
    "haptic_strength", "shift_delay_ms", "shift_pulse_lock_ms", "shift_pulse_boost_ms", "start_hz", "end_hz",
    "howl_start_hz", "howl_end_hz", "howl_duration_ms", "howl_noise_percent", "howl_amp", "howl_start_zone",
    "kick_strong_pulse_strength", "kick_strong_pulse_hz", "kick_strong_pulse_duration_ms",
    "upshift_strength_percent", "upshift_duration_ms", "downshift_strength_percent", "downshift_duration_ms",
    "early_input_soft_zone", "kick_late_position", "kick_softness", "release_duration_ms", "kerb_l_enabled",
    "kerb_r_enabled", "kerb_l_start_percent", "kerb_r_start_percent", "kerb_l_low_hz", "kerb_l_high_hz",
    "kerb_r_low_hz", "kerb_r_high_hz", "kerb_l_low_amp", "kerb_l_high_amp", "kerb_r_low_amp",
    "kerb_r_high_amp", "kerb_low_hz", "kerb_high_hz", "slip_pulse_style", "slip_pulse_enabled",
};

// These keys are names with capitals and spaces, unlike the identifiers in the lists above, and
// they are compared exactly, including case.
const char* const HUD_NAMES[] = {
    "Pedal", "G-force", "Tire", "Steer", "Haptic Viz", "RPM", "Engine", "Trigger", "Preset", "Drift",
    "Debug Haptic", "Debug Trigger",
};

const char* const OPTION_CARDS[] = {
    "Language", "Gamepad Shortcut", "Preset Shortcut", "Telemetry UDP Relay", "DSX Output", "App Version",
    "Window Scale", "HUD Global", "HUD Units", "Sound To Haptic",
};

// Collecting into a set drops the order and merges duplicates. A key listed twice therefore shows
// up as a set smaller than the expected size.
template <typename Range>
QSet<QString> names_of(const Range& names)
{
    QSet<QString> set;
    for (const char* name : names) {
        set.insert(QString::fromUtf8(name));
    }
    return set;
}

// Takes the names from the effect defaults, so this list cannot drift away from the effects
// themselves. The length is passed along because a view's data need not end in a null character.
template <typename Rows>
QSet<QString> effect_names(const Rows& rows)
{
    QSet<QString> set;
    for (const auto& row : rows) {
        set.insert(QString::fromUtf8(row.name.data(), static_cast<qsizetype>(row.name.size())));
    }
    return set;
}

// Built from the program's own page list, so a page added there without a navigation tooltip fails
// the key comparison.
QSet<QString> page_ids()
{
    QSet<QString> set;
    for (const auto& page : PAGES) {
        set.insert(QString::fromLatin1(page.id));
    }
    return set;
}

// Leaves the texts behind, so two categories can be compared by their keys alone.
QSet<QString> keys_of(const TooltipCategory& category)
{
    return QSet<QString>(category.keyBegin(), category.keyEnd());
}

// Returns a reference into the loaded table. For an unknown category it returns an empty one
// instead, so the caller reports a wrong size or missing keys rather than crashing.
const TooltipCategory& english(const char* category)
{
    // Static, because the function returns a reference to it, which must outlive the call.
    static const TooltipCategory none;
    const auto& table = tooltip_tables().english;
    const auto found = table.constFind(QString::fromLatin1(category));
    return found == table.constEnd() ? none : *found;
}

// The sizes are written out as well as the keys because some key sets come from program tables. If
// a page and its tooltip were both removed, the two sets would still agree, and only the number
// would show the change.
TEST(EnglishTooltipTables, HoldExactlyTheKnownKeysOfEveryCategory)
{
    const struct {
        const char* category;
        QSet<QString> keys;
        qsizetype size;
    } cases[] = {
        {TOOLTIP_NAV, page_ids(), 7},
        {TOOLTIP_ACTION, names_of(ACTION_KEYS), 75},
        {TOOLTIP_HAPTIC, effect_names(HAPTIC_EFFECT_DEFAULTS), 12},
        {TOOLTIP_TRIGGER, effect_names(TRIGGER_EFFECT_DEFAULTS), 13},
        {TOOLTIP_HUD, names_of(HUD_NAMES), 12},
        {TOOLTIP_OPTION, names_of(OPTION_CARDS), 10},
        {TOOLTIP_DETAIL, names_of(DETAIL_KEYS), 130},
    };
    // One category for each row above, so an extra category that no row mentions is noticed here.
    EXPECT_EQ(tooltip_tables().english.size(), 7);
    for (const auto& c : cases) {
        const TooltipCategory& table = english(c.category);
        // Checks the expectation itself before the table: a duplicate or forgotten entry in a list
        // above fails on this line, which separates a mistake in the test data from one in the
        // tooltips.
        EXPECT_EQ(c.keys.size(), c.size) << c.category;
        EXPECT_EQ(table.size(), c.size) << c.category;
        EXPECT_EQ(keys_of(table), c.keys) << c.category;
    }
}

TEST(EnglishTooltipTables, HaveNoBlankTextsOrBlankLines)
{
    for (auto category = tooltip_tables().english.cbegin(); category != tooltip_tables().english.cend(); ++category) {
        for (auto it = category->cbegin(); it != category->cend(); ++it) {
            const std::string where = category.key().toStdString() + "/" + it.key().toStdString();
            EXPECT_FALSE(it.value().trimmed().isEmpty()) << where;
            // Splitting keeps empty parts, so "a\n\nb" gives "a", "" and "b" and fails on the
            // middle one. A newline at the very end fails as well, since it leaves an empty last
            // part.
            for (const QString& line : it.value().split(QLatin1Char('\n'))) {
                EXPECT_FALSE(line.trimmed().isEmpty()) << where;
            }
        }
    }
}

// A sample from each of the seven categories, compared character by character including the line
// breaks, so a change of wording has to be made here too.
TEST(EnglishTooltipTables, KeepTheFixedTextsWordForWord)
{
    const struct {
        const char* category;
        const char* key;
        const char* text;
    } cases[] = {
        {TOOLTIP_ACTION, "udp_port",
         "The UDP port this app listens to for Forza Data Out telemetry.\n"
         "Click the number to open the port settings popup."},
        {TOOLTIP_DETAIL, "slip_threshold",
         "Slip level where response starts (0.1-5.0, in 0.1 steps).\n"
         "Lower values react earlier. Higher values require more slip."},
        {TOOLTIP_DETAIL, "upshift_sides",
         "Trigger side used for the upshift kick.\nLeft uses L2, Right uses R2, and Both uses both triggers."},
        {TOOLTIP_NAV, "hud", "Control HUD overlays, scale, opacity, units, snapping, and reset locations."},
        {TOOLTIP_HAPTIC, "Acceleration G Punch - Haptic",
         "Adds a forward-push rumble during launch and acceleration.\n"
         "As the punch fades near the shift point, the silence itself can help you feel when to shift.\n"
         "It can overlap with Rev Limit feedback, so it is usually clearer to use one of them as the main "
         "shift-timing cue."},
        {TOOLTIP_TRIGGER, "Shift Down Howl",
         "Describes the lock-in feel of a downshift and flywheel-like rotational resonance.\n"
         "When enabled, Gear Shift Kick's downshift trigger effect is disabled."},
        {TOOLTIP_HUD, "G-force", "Shows lateral and longitudinal G movement."},
        {TOOLTIP_OPTION, "Window Scale", "Adjust the main interface scale. Applying a new value requires an app restart."},
    };
    for (const auto& c : cases) {
        // value() gives an empty string for a missing key, so a lost entry is reported as a text
        // mismatch under its key.
        EXPECT_EQ(english(c.category).value(QString::fromUtf8(c.key)).toStdString(), c.text) << c.key;
    }
}

// Each detail key is present in a different number of layers. "tail" is only literal and stays,
// "tone" is replaced by the detail translation, and "punch" is in all three, where the addition
// wins. Swapping any two layers would change one of the results.
TEST(TooltipTranslationAssembly, LayersLiteralThenDetailTranslationsThenAdditions)
{
    // The detail translations map keys straight to texts, with no category level, and end up in
    // "detail". The other two layers name their categories, and an addition may bring in one, such
    // as "option", that the literal layer lacks.
    const auto document = nlohmann::json::parse(R"({
        "literal": {"nav": {"haptic": "literal nav"},
                    "detail": {"tone": "literal tone", "punch": "literal punch", "tail": "literal tail"}},
        "detail_translations": {"tone": "translated tone", "punch": "translated punch"},
        "additions": {"detail": {"punch": "added punch"}, "option": {"App Version": "added option"}}
    })");
    const TooltipTable table = assemble_tooltip_translation(document);
    const auto detail = table.value(QStringLiteral("detail"));
    EXPECT_EQ(detail.value(QStringLiteral("tail")), QStringLiteral("literal tail"));
    EXPECT_EQ(detail.value(QStringLiteral("tone")), QStringLiteral("translated tone"));
    EXPECT_EQ(detail.value(QStringLiteral("punch")), QStringLiteral("added punch"));
    EXPECT_EQ(table.value(QStringLiteral("nav")).value(QStringLiteral("haptic")), QStringLiteral("literal nav"));
    EXPECT_EQ(table.value(QStringLiteral("option")).value(QStringLiteral("App Version")), QStringLiteral("added option"));
}

// A document with only one layer still gives that layer's texts. One whose root is an array, and
// so has no named layers at all, gives empty categories instead of throwing.
TEST(TooltipTranslationAssembly, ToleratesMissingLayers)
{
    const TooltipTable only_details =
        assemble_tooltip_translation(nlohmann::json::parse(R"({"detail_translations": {"tone": "t"}})"));
    EXPECT_EQ(only_details.value(QStringLiteral("detail")).value(QStringLiteral("tone")), QStringLiteral("t"));
    EXPECT_TRUE(assemble_tooltip_translation(nlohmann::json::array()).value(QStringLiteral("nav")).isEmpty());
}

// The shipped translations, as assembled at run time. A language whose table
// is not part of the build is skipped (its tooltips fall back to English).
class ShippedTooltipTranslation : public ::testing::TestWithParam<const char*> {
protected:
    // Null means the build has no table for this language, which the tests turn into a skip.
    // Otherwise the pointer refers to the loaded tables and is not owned by the caller.
    const TooltipTable* table() const
    {
        const auto& translations = tooltip_tables().translations;
        const auto found = translations.constFind(QString::fromLatin1(GetParam()));
        return found == translations.constEnd() ? nullptr : &*found;
    }
};

// The sizes follow from the English ones. Navigation lacks one of 7 keys and details lack 4 of
// 130. Actions lack the test packet key and the ten sound_haptic_ keys but have one of their own:
// 75 - 11 + 1 = 65.
TEST_P(ShippedTooltipTranslation, HasTheExpectedCoverage)
{
    const TooltipTable* translated = table();
    if (translated == nullptr) {
        GTEST_SKIP() << "no tooltip table for " << GetParam();
    }
    // Spanish is the one language here that translates the "Sound To Haptic" option card, so it
    // has all 10 option texts and the others have 9.
    const bool spanish = QString::fromLatin1(GetParam()) == QLatin1String("ES");
    const struct {
        const char* category;
        qsizetype size;
    } sizes[] = {
        {TOOLTIP_NAV, 6}, {TOOLTIP_ACTION, 65}, {TOOLTIP_HAPTIC, 12}, {TOOLTIP_TRIGGER, 13},
        {TOOLTIP_HUD, 12}, {TOOLTIP_OPTION, spanish ? 10 : 9}, {TOOLTIP_DETAIL, 126},
    };
    for (const auto& s : sizes) {
        EXPECT_EQ(translated->value(QString::fromLatin1(s.category)).size(), s.size) << s.category;
    }
    // This key exists only in the translations; it accounts for the + 1 in the action count and is
    // exempted from the English lookup further down.
    EXPECT_TRUE(translated->value(QString::fromLatin1(TOOLTIP_ACTION)).contains(QStringLiteral("preset_shortcut_toggle")));
    EXPECT_EQ(translated->value(QString::fromLatin1(TOOLTIP_OPTION)).contains(QStringLiteral("Sound To Haptic")), spanish);
}

// Names the gaps that the sizes above only count. Together with the rule that other keys must
// exist in English, this fixes the set of keys: 130 details less these four leaves the 126
// expected.
TEST_P(ShippedTooltipTranslation, LeavesOutExactlyTheUntranslatedKeys)
{
    const TooltipTable* translated = table();
    if (translated == nullptr) {
        GTEST_SKIP() << "no tooltip table for " << GetParam();
    }
    const auto& nav = translated->value(QString::fromLatin1(TOOLTIP_NAV));
    const auto& actions = translated->value(QString::fromLatin1(TOOLTIP_ACTION));
    const auto& details = translated->value(QString::fromLatin1(TOOLTIP_DETAIL));
    EXPECT_FALSE(nav.contains(QStringLiteral("sound_to_haptic")));
    EXPECT_FALSE(actions.contains(QStringLiteral("inject_test_packet")));
    // The whole group is checked by prefix, so a single translated sound haptic action fails here,
    // even if another missing key kept the total at 65.
    for (const QString& key : actions.keys()) {
        EXPECT_FALSE(key.startsWith(QStringLiteral("sound_haptic_"))) << key.toStdString();
    }
    for (const char* key : {"kerb_r_high_amp", "kerb_r_low_amp", "kerb_r_start_percent", "pulse_timing_offset"}) {
        EXPECT_FALSE(details.contains(QString::fromLatin1(key))) << key;
    }
}

TEST_P(ShippedTooltipTranslation, TranslatesOnlyKnownKeysAndNeverWithABlank)
{
    const TooltipTable* translated = table();
    if (translated == nullptr) {
        GTEST_SKIP() << "no tooltip table for " << GetParam();
    }
    for (auto category = translated->cbegin(); category != translated->cend(); ++category) {
        // The temporary byte array lives until the end of this statement, which is long enough
        // because english() uses the name only during the call. A category unknown in English
        // gives the empty table, so each of its keys is then reported below.
        const TooltipCategory& english_category = english(category.key().toLatin1().constData());
        for (auto it = category->cbegin(); it != category->cend(); ++it) {
            const std::string where = category.key().toStdString() + "/" + it.key().toStdString();
            EXPECT_FALSE(it.value().trimmed().isEmpty()) << where;
            // The one key that is allowed without an English text. Its translation must still not
            // be blank.
            if (it.key() != QLatin1String("preset_shortcut_toggle")) {
                EXPECT_TRUE(english_category.contains(it.key())) << "no English entry for " << where;
            }
        }
    }
}

// A language added here is held to the same sizes as the others, with the Spanish exception
// decided by its code.
INSTANTIATE_TEST_SUITE_P(Languages, ShippedTooltipTranslation, ::testing::Values("KR", "CN", "ES"),
                         [](const ::testing::TestParamInfo<const char*>& language) {
                             // Uses the language code as the test name suffix, so results end in
                             // /KR, /CN or /ES instead of an index. GoogleTest accepts only
                             // letters, digits and underscores here, so a code with a hyphen would
                             // have to be converted.
                             return std::string(language.param);
                         });

}  // namespace
}  // namespace orv
