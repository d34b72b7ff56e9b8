/*
 * Inspects snapshots without changing them, built on a member lookup that answers null for
 * whatever is absent. The audit runs through a short-lived AuditBuilder, which walks from the top
 * level to the games and their preset slots, gathers warnings and counts, and hands them over as a
 * SnapshotAudit. The summary line counts the entries of the main sections and ends with the text
 * of that audit.
 */
#include "persistence/settings_snapshot_schema.h"

#include "common/game_mode.h"
#include "persistence/settings_snapshot_values.h"
#include "state/state_tables.h"

#include <utility>

namespace orv {

namespace {

using Json = nlohmann::ordered_json;

// The games the audit expects; a mode that is not listed here is not checked.
constexpr std::array<std::string_view, 2> GAME_KEYS = {game_mode_value(GameMode::HORIZON),
                                                       game_mode_value(GameMode::MOTORSPORT)};

// The type test has to come first, since get_ref throws on a value that is not a string.
bool is_preset_name_json(const Json& value)
{
    return value.is_string() && is_preset_name(value.get_ref<const std::string&>());
}

bool is_game_key_json(const Json& value)
{
    return value.is_string() && game_mode_from_value(value.get_ref<const std::string&>()).has_value();
}

// Null and a text that trims to nothing are blank; a number such as 3 counts as a version.
bool is_blank_version(const Json& value)
{
    return value.is_null() || (value.is_string() && trimmed_text(value.get<std::string>()).empty());
}

// Made for one build call: finish moves the warnings out and the counters are not reset.
class AuditBuilder {
public:
    SnapshotAudit build(const Json& snapshot)
    {
        check_top_level(snapshot);
        const Json& profiles = snapshot_member(snapshot, "game_profiles");
        if (!profiles.is_object()) {
            // One warning stands for the whole missing part, and both counts stay 0.
            warnings_.emplace_back("missing game_profiles");
            return finish();
        }
        for (const std::string_view game : GAME_KEYS) {
            check_profile(std::string(game), snapshot_member(profiles, game));
        }
        return finish();
    }

private:
    void check_top_level(const Json& snapshot)
    {
        if (compare_snapshot_schema(snapshot) != 0) {
            warnings_.emplace_back("schema mismatch");
        }
        // The tests must run in this order, because reading an absent key of a const object with
        // the subscript operator is undefined.
        if (!snapshot.is_object() || !snapshot.contains("app_version") || is_blank_version(snapshot["app_version"])) {
            warnings_.emplace_back("missing app version");
        }
        if (!is_game_key_json(snapshot_member(snapshot, "game_mode"))) {
            warnings_.emplace_back("unknown selected game mode");
        }
    }

    void check_profile(const std::string& game, const Json& profile)
    {
        if (!profile.is_object()) {
            warnings_.push_back("missing " + game + " game profile");
            return;
        }
        // Counted as soon as the profile is an object, even if the checks below add warnings.
        ++game_profile_count_;
        if (profile.contains("original_presets")) {
            warnings_.push_back(game + " profile contains original_presets");
        }
        if (!is_preset_name_json(snapshot_member(profile, "selected_preset"))) {
            warnings_.push_back(game + " profile has unknown selected preset");
        }
        const Json& presets = snapshot_member(profile, "presets");
        if (!presets.is_object()) {
            warnings_.push_back(game + " profile missing preset slots");
            return;
        }
        for (const std::string_view slot_name : PRESET_NAMES) {
            check_slot(game, std::string(slot_name), snapshot_member(presets, slot_name));
        }
    }

    void check_slot(const std::string& game, const std::string& slot_name, const Json& slot)
    {
        if (!slot.is_object()) {
            warnings_.push_back(game + " missing " + slot_name + " preset slot");
            return;
        }
        // A slot lacking two of its maps still counts as one slot and adds two warnings.
        ++preset_slot_count_;
        for (const std::string_view key : PRESET_CONTENT_KEYS) {
            if (!snapshot_member(slot, key).is_object()) {
                warnings_.push_back(game + " " + slot_name + " missing " + std::string(key));
            }
        }
    }

    SnapshotAudit finish() { return SnapshotAudit(std::move(warnings_), game_profile_count_, preset_slot_count_); }

    std::vector<std::string> warnings_;
    std::int64_t game_profile_count_ = 0;
    std::int64_t preset_slot_count_ = 0;
};

// The type test matters because size() returns 1 for a plain number or text, which would count a
// damaged section as one entry.
std::size_t object_size(const Json& value)
{
    return value.is_object() ? value.size() : 0;
}

std::size_t array_size(const Json& value)
{
    return value.is_array() ? value.size() : 0;
}

}  // namespace

SnapshotAudit::SnapshotAudit(std::vector<std::string> warnings, std::int64_t game_profile_count,
                             std::int64_t preset_slot_count)
    : warnings_(std::move(warnings)), game_profile_count_(game_profile_count), preset_slot_count_(preset_slot_count)
{
}

// With two warnings, one profile and three slots the text is "2 structure warning(s); 1 game
// profiles, 3 preset slots".
std::string SnapshotAudit::summary() const
{
    const std::string structure =
        ok() ? std::string("structure ok") : std::to_string(warnings_.size()) + " structure warning(s)";
    return structure + "; " + std::to_string(game_profile_count_) + " game profiles, " +
           std::to_string(preset_slot_count_) + " preset slots";
}

const Json& snapshot_member(const Json& object, std::string_view key)
{
    // Static, so that the returned reference stays valid after the call. A found member is a
    // reference into the caller's object instead and lives only as long as that object.
    static const Json null_value;
    if (!object.is_object()) {
        return null_value;
    }
    const auto it = object.find(std::string(key));
    return it == object.end() ? null_value : *it;
}

bool is_user_preset_name(std::string_view name)
{
    return contains_name(USER_PRESET_NAMES, name);
}

int compare_snapshot_schema(const Json& snapshot)
{
    const Json& schema = snapshot_member(snapshot, "schema");
    if (!is_json_integer(schema)) {
        return -1;
    }
    // Whole numbers are integral JSON numbers only, so snapshot_integer
    // cannot misread a boolean or a text here.
    const std::int64_t value = snapshot_integer(schema).value_or(0);
    // With SNAPSHOT_SCHEMA at 1, a schema of 1 gives 0, 2 gives 1 and 0 gives -1. A number that
    // could not be read was turned into 0 above and so counts as older.
    return value == SNAPSHOT_SCHEMA ? 0 : (value > SNAPSHOT_SCHEMA ? 1 : -1);
}

SnapshotAudit audit_snapshot_structure(const Json& snapshot)
{
    return AuditBuilder().build(snapshot);
}

std::string summarize_snapshot(const Json& snapshot)
{
    const Json& version = snapshot_member(snapshot, "app_version");
    // Tests for the key, not its value: a null version goes to snapshot_text, and "unknown" is
    // used only when the key is absent.
    const bool has_version = snapshot.is_object() && snapshot.contains("app_version");
    // Both advanced maps share one figure: 12 haptic and 8 trigger entries are reported as 20.
    const std::size_t advanced = object_size(snapshot_member(snapshot, "haptic_advanced")) +
                                 object_size(snapshot_member(snapshot, "trigger_advanced"));
    const Json& hud = snapshot_member(snapshot, "hud");
    const Json& telemetry = snapshot_member(snapshot, "telemetry");
    return "settings snapshot v" + (has_version ? snapshot_text(version) : std::string("unknown")) +
           " prepared: " + std::to_string(object_size(snapshot_member(snapshot, "haptic_effects"))) +
           " haptic effects, " + std::to_string(object_size(snapshot_member(snapshot, "trigger_effects"))) +
           " trigger effects, " + std::to_string(advanced) + " advanced values, " +
           std::to_string(object_size(snapshot_member(snapshot, "options"))) + " options, " +
           std::to_string(object_size(snapshot_member(hud, "items"))) + " HUD items, " +
           std::to_string(snapshot_member(snapshot, "dualsense_device").is_object() ? 1 : 0) +
           " device selection, " + std::to_string(array_size(snapshot_member(telemetry, "cards"))) +
           " telemetry cards; " + audit_snapshot_structure(snapshot).summary();
}

}  // namespace orv
