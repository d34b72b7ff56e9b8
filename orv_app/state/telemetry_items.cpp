/*
 * Backs the telemetry and output graph item names: membership tests, per-game lists, and
 * conversion between names and their parts. Telemetry names are checked against tables fixed at
 * compile time, while output graph names are built once at run time by joining a prefix to each
 * debug effect. Matching is exact, so loosely typed text has to pass through the canonical form
 * before a membership test.
 */
#include "state/telemetry_items.h"

#include "state/debug_effect_names.h"

#include <algorithm>

namespace orv {

namespace {

// Plain comparisons accept negative char values, which std::isspace does not, and ignore the
// locale.
bool is_blank(char character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\r' || character == '\f'
        || character == '\v';
}

// Returns a view into the caller's text, so it must not outlive that text; all-blank input gives
// an empty view.
std::string_view trimmed_item_text(std::string_view text)
{
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Changes only A to Z, leaving the bytes of non-ASCII UTF-8 characters intact.
std::string ascii_lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char character) {
        return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
    });
    return lower;
}

std::vector<std::string> build_output_graph_items()
{
    std::vector<std::string> items;
    items.reserve(HAPTIC_DEBUG_EFFECT_NAMES.size() + TRIGGER_DEBUG_EFFECT_NAMES.size());
    for (const std::string_view effect : HAPTIC_DEBUG_EFFECT_NAMES) {
        items.push_back(haptic_output_item_name(effect));
    }
    for (const std::string_view effect : TRIGGER_DEBUG_EFFECT_NAMES) {
        items.push_back(trigger_output_item_name(effect));
    }
    return items;
}

// Computed from the alias table, so a longer alias raises the limit by itself; "wheel slip"
// currently sets it to 10.
constexpr std::size_t LONGEST_ALIAS_LENGTH = [] {
    std::size_t longest = 0;
    for (const auto& alias : TELEMETRY_NAME_ALIASES) {
        longest = std::max(longest, alias.first.size());
    }
    return longest;
}();

}  // namespace

bool is_telemetry_item(std::string_view name)
{
    return std::find(TELEMETRY_ITEMS.begin(), TELEMETRY_ITEMS.end(), name) != TELEMETRY_ITEMS.end();
}

std::span<const std::string_view> telemetry_items_for_game(GameMode mode)
{
    if (mode == GameMode::MOTORSPORT) {
        return MOTORSPORT_TELEMETRY_ITEMS;
    }
    return HORIZON_TELEMETRY_ITEMS;
}

// " RPM " becomes "CurrentEngineRpm". Text that matches no alias keeps its case and is not
// rejected, so "speed" stays "speed" and fails is_telemetry_item.
std::string canonical_telemetry_name(std::string_view name)
{
    const std::string_view trimmed_name = trimmed_item_text(name);
    // Names longer than every alias cannot be one: they skip the lower-casing,
    // which keeps the per-frame lookups of long Data Out names cheap.
    if (trimmed_name.size() <= LONGEST_ALIAS_LENGTH) {
        const std::string lower = ascii_lower(trimmed_name);
        for (const auto& [alias, target] : TELEMETRY_NAME_ALIASES) {
            if (alias == lower) {
                return std::string(target);
            }
        }
    }
    return std::string(trimmed_name);
}

std::string haptic_output_item_name(std::string_view effect)
{
    return std::string(OUTPUT_ITEM_HAPTIC_PREFIX) + std::string(effect);
}

std::string trigger_output_item_name(std::string_view effect)
{
    return std::string(OUTPUT_ITEM_TRIGGER_PREFIX) + std::string(effect);
}

const std::vector<std::string>& output_graph_items()
{
    // Built on the first call and kept until program exit, so callers may hold the reference.
    static const std::vector<std::string> items = build_output_graph_items();
    return items;
}

std::string_view default_output_graph_item()
{
    // Spells out the haptic prefix, so a change to that constant must be repeated here.
    return "Haptic: Tire Limit Load";
}

bool is_output_graph_item(std::string_view name)
{
    const std::vector<std::string>& items = output_graph_items();
    return std::find(items.begin(), items.end(), name) != items.end();
}

// Checks the prefix alone, not whether the effect exists: "Haptic: X" gives {"haptic", "X"}, and a
// bare prefix gives an empty effect.
std::optional<OutputGraphItemParts> output_graph_item_parts(std::string_view name)
{
    if (name.starts_with(OUTPUT_ITEM_HAPTIC_PREFIX)) {
        return OutputGraphItemParts{"haptic", std::string(name.substr(OUTPUT_ITEM_HAPTIC_PREFIX.size()))};
    }
    if (name.starts_with(OUTPUT_ITEM_TRIGGER_PREFIX)) {
        return OutputGraphItemParts{"trigger", std::string(name.substr(OUTPUT_ITEM_TRIGGER_PREFIX.size()))};
    }
    return std::nullopt;
}

}  // namespace orv
