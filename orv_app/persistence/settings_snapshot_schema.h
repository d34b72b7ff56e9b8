#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The format number written as `schema`; documents with another number are
// not applied as they are.
inline constexpr std::int64_t SNAPSHOT_SCHEMA = 1;

// Written as `hud.layout_version`. Older layouts stored HUD scales and
// positions already multiplied by the interface scale.
inline constexpr std::int64_t HUD_LAYOUT_VERSION = 2;

// The slots a user fills; the others hold built-in presets.
inline constexpr std::array<std::string_view, 2> USER_PRESET_NAMES = {"User 1", "User 2"};

// The four maps that make up a preset's content, in the order they are written.
inline constexpr std::array<std::string_view, 4> PRESET_CONTENT_KEYS = {
    "haptic_effects", "haptic_advanced", "trigger_effects", "trigger_advanced",
};

// The result of a structure check of a snapshot.
class SnapshotAudit {
public:
    SnapshotAudit(std::vector<std::string> warnings, std::int64_t game_profile_count,
                  std::int64_t preset_slot_count);

    const std::vector<std::string>& warnings() const { return warnings_; }
    std::int64_t game_profile_count() const { return game_profile_count_; }
    std::int64_t preset_slot_count() const { return preset_slot_count_; }
    bool ok() const { return warnings_.empty(); }
    // "structure ok" or "{n} structure warning(s)", then the two counts.
    std::string summary() const;

private:
    std::vector<std::string> warnings_;
    std::int64_t game_profile_count_ = 0;
    std::int64_t preset_slot_count_ = 0;
};

// -1 when `schema` is missing, not a whole number or older; 0 when equal to
// SNAPSHOT_SCHEMA; 1 when newer.
int compare_snapshot_schema(const nlohmann::ordered_json& snapshot);

SnapshotAudit audit_snapshot_structure(const nlohmann::ordered_json& snapshot);

// One line describing what a snapshot holds, ending with its audit summary.
std::string summarize_snapshot(const nlohmann::ordered_json& snapshot);

bool is_user_preset_name(std::string_view name);

// The member `key` of `object`, or null when `object` is not an object or
// lacks it. Never throws, so damaged documents can be walked freely.
const nlohmann::ordered_json& snapshot_member(const nlohmann::ordered_json& object, std::string_view key);

}  // namespace orv
