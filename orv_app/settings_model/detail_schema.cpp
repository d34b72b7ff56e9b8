/*
 * Builds the slider, switch and choice rows of an effect's details page from its stored values and
 * the schema tables. Both public functions walk the schema groups in table order, look each key up
 * in the details and drop groups that end up empty. The kerb wave effect is read from a completed
 * copy of its details, other effects from the caller's map. Sliders also gather balance rows into
 * a leading group and, when the schema yields nothing, fall back to the stored numeric keys.
 */
#include "settings_model/detail_schema.h"

#include "common/numeric.h"
#include "settings_model/detail_lookup.h"
#include "settings_model/kerb_wave_details.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

namespace orv {

namespace {

constexpr std::string_view BALANCE_GROUP_TITLE = "Balance";
constexpr std::string_view ADDITIONAL_GROUP_TITLE = "Additional";

// The kerb wave page shows shared keys that older presets store per trigger.
const DetailsMap& details_for_display(std::string_view effect_name, const DetailsMap& details,
                                      std::optional<DetailsMap>& completed_storage)
{
    if (effect_name != KERB_WAVE_EFFECT) {
        return details;
    }
    // The copy lives in the caller's optional because a reference to it is returned; that optional
    // must outlast the reference.
    completed_storage = complete_kerb_wave_details(details);
    return *completed_storage;
}

std::optional<DetailRange> range_override(std::span<const DetailRangeEntry> overrides, std::string_view key)
{
    const auto found = std::find_if(overrides.begin(), overrides.end(),
                                    [key](const DetailRangeEntry& entry) { return entry.key == key; });
    if (found == overrides.end()) {
        return std::nullopt;
    }
    return DetailRange{found->minimum, found->maximum};
}

// The slider row of one key, or nothing when the stored value is absent or is
// not a finite number (toggles and texts never become sliders).
std::optional<DetailRowSpec> make_detail_row(std::string_view key, const DetailValue* value,
                                             std::span<const DetailRangeEntry> overrides)
{
    const std::optional<double> number = value == nullptr ? std::nullopt : detail_number(*value);
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    DetailRowSpec row{detail_label(key), std::string(key), 0, 0, 10, {}};
    if (is_trigger_tenths_key(key)) {
        // The slider counts tenths: 1.6 becomes 16, and 1..50 stands for 0.1..5.0. The early
        // return leaves range overrides out for these keys.
        row.value = round_half_even_to_int(*number * 10.0);
        row.minimum = 1;
        row.maximum = 50;
        row.display_style = DECIMAL_TENTHS_STYLE;
        return row;
    }
    row.value = round_half_even_to_int(*number);
    // An override is taken as it stands, without the widening that detail_range applies to the
    // value.
    const DetailRange range = range_override(overrides, key).value_or(detail_range(key, row.value));
    row.minimum = range.minimum;
    row.maximum = range.maximum;
    if (is_lr_balance_key(key)) {
        row.display_style = LR_BALANCE_STYLE;
    }
    return row;
}

// Used only when no schema key produced a row, so no key has been shown yet
// and only the mirrored `enabled` and `volume` keys need leaving out.
std::vector<DetailGroupSpec> additional_group(const DetailsMap& details, std::span<const DetailRangeEntry> overrides)
{
    DetailGroupSpec group{std::string(ADDITIONAL_GROUP_TITLE), {}};
    for (const auto& [key, value] : details) {
        if (key == "enabled" || key == "volume") {
            continue;
        }
        if (auto row = make_detail_row(key, &value, overrides)) {
            group.rows.push_back(std::move(*row));
        }
    }
    // Gives an empty result, not an empty group, when the map holds no usable number.
    if (group.rows.empty()) {
        return {};
    }
    return {std::move(group)};
}

DetailOptionSpec make_option_row(const DetailOptionEntry& entry, const DetailValue& value)
{
    DetailOptionSpec row{std::string(entry.label), std::string(entry.key), false, std::string(entry.kind), {}};
    if (entry.kind == TOGGLE_OPTION_KIND) {
        row.value = detail_as_bool(value);
        return row;
    }
    row.options.assign(entry.choices.begin(), entry.choices.end());
    // A stored text that matches none of the choices shows the first one, so the row's value is
    // taken from its options whenever there are any.
    row.value = normalize_choice_value(&value, entry.choices);
    return row;
}

}  // namespace

std::vector<DetailGroupSpec> grouped_numeric_details(std::string_view effect_name, const DetailsMap& details,
                                                     DetailGroupMap group_map)
{
    std::optional<DetailsMap> completed_storage;
    const DetailsMap& shown = details_for_display(effect_name, details, completed_storage);
    const std::span<const DetailRangeEntry> overrides = detail_range_overrides_of(group_map, effect_name);

    std::vector<DetailGroupSpec> groups;
    std::vector<DetailRowSpec> balance_rows;
    for (const DetailGroupEntry& entry : detail_groups_of(group_map, effect_name)) {
        DetailGroupSpec group{std::string(entry.title), {}};
        for (const std::string_view key : entry.keys) {
            auto row = make_detail_row(key, shown.get(key), overrides);
            if (!row) {
                continue;
            }
            // Balance rows are taken out of whichever group lists them, so a group of balance keys
            // alone stays empty and is dropped. The style is read before the row is moved.
            auto& destination = row->display_style == LR_BALANCE_STYLE ? balance_rows : group.rows;
            destination.push_back(std::move(*row));
        }
        if (!group.rows.empty()) {
            groups.push_back(std::move(group));
        }
    }
    if (!balance_rows.empty()) {
        // Inserted after the loop, since balance rows can come from several groups.
        groups.insert(groups.begin(), DetailGroupSpec{std::string(BALANCE_GROUP_TITLE), std::move(balance_rows)});
    }
    if (!groups.empty()) {
        return groups;
    }
    // shown is passed on, so the fallback also sees the completed kerb wave details.
    return additional_group(shown, overrides);
}

std::vector<DetailOptionGroupSpec> grouped_option_details(std::string_view effect_name, const DetailsMap& details)
{
    std::optional<DetailsMap> completed_storage;
    const DetailsMap& shown = details_for_display(effect_name, details, completed_storage);

    std::vector<DetailOptionGroupSpec> groups;
    for (const DetailOptionGroupEntry& entry : option_groups_of(effect_name)) {
        DetailOptionGroupSpec group{std::string(entry.title), {}};
        for (const DetailOptionEntry& option : entry.rows) {
            // Presence alone decides, whatever the stored type: a toggle goes through
            // detail_as_bool and a choice through normalize_choice_value, so neither is dropped
            // for an odd value.
            if (const DetailValue* value = shown.get(option.key)) {
                group.rows.push_back(make_option_row(option, *value));
            }
        }
        if (!group.rows.empty()) {
            groups.push_back(std::move(group));
        }
    }
    return groups;
}

}  // namespace orv
