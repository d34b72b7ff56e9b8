// User actions of the HUD page and the window geometry. Every one of them
// changes a persisted preference and so marks the settings unsaved.

#include "state/app_state.h"

#include "state/input_conversion.h"
#include "state/state_tables.h"
#include "state/telemetry_card_state.h"
#include "state/telemetry_items.h"

#include <algorithm>
#include <array>
#include <span>

namespace orv {

namespace {

// The order of these tables is the order in which the cycle actions step. `RPM_STYLES` also serves
// as the list of accepted names in `set_rpm_style`.
constexpr std::array<std::string_view, 2> SPEED_UNITS = {"km/h", "mph"};
constexpr std::array<std::string_view, 3> POWER_UNITS = {"PS", "hp", "kW"};
constexpr std::array<std::string_view, 2> BOOST_UNITS = {"bar", "psi"};
constexpr std::array<std::string_view, 3> RPM_STYLES = {"Classic", "Modern", "Digital Bar"};

// Limits for the stored geometry. Negative positions are allowed because a screen left of or above
// the primary one has negative desktop coordinates.
constexpr std::int64_t WINDOW_POSITION_MIN = -4000;
constexpr std::int64_t WINDOW_POSITION_MAX = 8000;
constexpr std::int64_t WINDOW_WIDTH_MIN = 790;
constexpr std::int64_t WINDOW_WIDTH_MAX = 4000;
constexpr std::int64_t WINDOW_HEIGHT_MIN = 544;
constexpr std::int64_t WINDOW_HEIGHT_MAX = 3000;

// The entry after `current`, wrapping; an unknown current value starts over.
std::string next_in_cycle(std::span<const std::string_view> table, std::string_view current)
{
    const auto it = std::find(table.begin(), table.end(), current);
    // The end test must come first, since advancing an end iterator is undefined. For the power
    // units "PS" gives "hp" and "kW" wraps to "PS". `front()` requires a table with at least one
    // entry, which the fixed arrays provide.
    if (it == table.end() || std::next(it) == table.end()) {
        return std::string(table.front());
    }
    return std::string(*std::next(it));
}

// `to_string` writes the minus sign itself, so only the plus is added: 5 gives "+5", -5 gives "-5"
// and 0 stays "0".
std::string signed_delta_text(std::int64_t delta)
{
    return (delta > 0 ? "+" : "") + std::to_string(delta);
}

}  // namespace

// Turns the regular overlays off only when all of them are on; a mixed state turns all of them on.
// With two of three enabled, the first call enables the third and the second call disables all
// three.
void AppState::toggle_hud_all()
{
    // The decision needs a complete pass before anything is changed. Flipping items inside the
    // same loop would let early changes affect the result.
    bool all_regular_enabled = true;
    for (const auto& [name, item] : hud.items) {
        if (!contains_name(DEBUG_HUD_NAMES, name)) {
            all_regular_enabled = all_regular_enabled && item.enabled;
        }
    }
    for (auto& [name, item] : hud.items) {
        if (!contains_name(DEBUG_HUD_NAMES, name)) {
            item.enabled = !all_regular_enabled;
        }
    }
    write_footer("HUD regular overlays " + on_off_text(!all_regular_enabled),
                 "Debug HUD overlays are excluded from HUD ALL and remain individually controlled.");
    mark_unsaved_changes();
}

void AppState::toggle_standby_hide()
{
    hud.standby_hide = !hud.standby_hide;
    write_footer("HUD standby hide " + on_off_text(hud.standby_hide), "HUD standby visibility preference was stored.");
    mark_unsaved_changes();
}

void AppState::toggle_snap_hud()
{
    hud.snap_enabled = !hud.snap_enabled;
    write_footer("HUD snap " + on_off_text(hud.snap_enabled), "Snap pixel: " + std::to_string(hud.snap_pixel));
    mark_unsaved_changes();
}

// The sum is clamped, so steps beyond a limit have no effect on the value. The footer and the
// dirty flag are still written then.
void AppState::adjust_snap_pixel(std::int64_t delta)
{
    hud.snap_pixel = std::clamp(hud.snap_pixel + delta, HUD_SNAP_PIXEL_MIN, HUD_SNAP_PIXEL_MAX);
    write_footer("HUD snap pixel: " + std::to_string(hud.snap_pixel), "HUD snap spacing preference was stored.");
    mark_unsaved_changes();
}

void AppState::request_hud_location_reset()
{
    // Clears the coordinates of every item, debug overlays included. An absent coordinate is what
    // selects the default anchor, so writing 0 instead would pin the HUD to a fixed place.
    for (auto& [name, item] : hud.items) {
        item.x.reset();
        item.y.reset();
    }
    write_footer("HUD location reset requested.", "HUD positions will use the default layout anchors.");
    mark_unsaved_changes();
}

void AppState::toggle_hud_item(std::string_view name)
{
    // An unknown name ends the call before the footer and the dirty flag, here and in the other
    // actions that take a HUD name.
    HudItemState* item = hud.items.get(name);
    if (item == nullptr) {
        return;
    }
    item->enabled = !item->enabled;
    write_footer(std::string(name) + " HUD " + on_off_text(item->enabled), "HUD visibility preference was stored.");
    mark_unsaved_changes();
}

void AppState::adjust_hud_scale(std::string_view name, std::int64_t delta)
{
    HudItemState* item = hud.items.get(name);
    if (item == nullptr) {
        return;
    }
    // Scale is in percent. With the limits of 50 and 200 named in the footer below, 195 plus 10 is
    // stored as 200.
    item->scale = std::clamp(item->scale + delta, HUD_SCALE_MIN, HUD_SCALE_MAX);
    write_footer(std::string(name) + " HUD scale: " + std::to_string(item->scale) + "%",
                 "HUD scale preference was stored.");
    mark_unsaved_changes();
}

void AppState::adjust_all_hud_scale(std::int64_t delta)
{
    for (auto& [name, item] : hud.items) {
        // Each item is clamped on its own, so differences survive only while no item meets a
        // limit. Adding 20 to 190 and 100 gives 200 and 120; taking 20 off again gives 180 and
        // 100.
        item.scale = std::clamp(item.scale + delta, HUD_SCALE_MIN, HUD_SCALE_MAX);
    }
    write_footer("All HUD scale offset: " + signed_delta_text(delta) + "%",
                 "Each HUD keeps its relative scale and is clamped between 50% and 200%.");
    mark_unsaved_changes();
}

void AppState::reset_all_hud_scale()
{
    for (auto& [name, item] : hud.items) {
        item.scale = 100;
    }
    write_footer("All HUD scale reset to 100%", "All HUD scale values now share the same baseline.");
    mark_unsaved_changes();
}

void AppState::adjust_hud_opacity(std::string_view name, std::int64_t delta)
{
    HudItemState* item = hud.items.get(name);
    if (item == nullptr) {
        return;
    }
    item->opacity = std::clamp(item->opacity + delta, HUD_OPACITY_MIN, HUD_OPACITY_MAX);
    write_footer(std::string(name) + " HUD opacity: " + std::to_string(item->opacity) + "%",
                 "HUD opacity preference was stored.");
    mark_unsaved_changes();
}

// Works like the scale offset, item by item, with debug overlays included. At an upper limit of
// 100, raising 95 and 60 by 10 stores 100 and 70.
void AppState::adjust_all_hud_opacity(std::int64_t delta)
{
    for (auto& [name, item] : hud.items) {
        item.opacity = std::clamp(item.opacity + delta, HUD_OPACITY_MIN, HUD_OPACITY_MAX);
    }
    write_footer("All HUD opacity offset: " + signed_delta_text(delta) + "%",
                 "Each HUD keeps its relative opacity and is clamped between 10% and 100%.");
    mark_unsaved_changes();
}

void AppState::reset_all_hud_opacity()
{
    for (auto& [name, item] : hud.items) {
        item.opacity = 100;
    }
    write_footer("All HUD opacity reset to 100%", "All HUD opacity values now share the same baseline.");
    mark_unsaved_changes();
}

// The stored unit may be a text outside the table, for instance from loaded settings; the step
// then lands on the first entry, "km/h".
void AppState::cycle_speed_unit()
{
    hud.speed_unit = next_in_cycle(SPEED_UNITS, hud.speed_unit);
    write_footer("HUD speed unit: " + hud.speed_unit, "HUD speed unit preference was stored.");
    mark_unsaved_changes();
}

void AppState::cycle_power_unit()
{
    hud.power_unit = next_in_cycle(POWER_UNITS, hud.power_unit);
    write_footer("HUD power unit: " + hud.power_unit, "HUD power unit preference was stored.");
    mark_unsaved_changes();
}

void AppState::cycle_boost_unit()
{
    hud.boost_unit = next_in_cycle(BOOST_UNITS, hud.boost_unit);
    write_footer("HUD boost unit: " + hud.boost_unit, "HUD boost unit preference was stored.");
    mark_unsaved_changes();
}

void AppState::set_rpm_style(std::string_view style)
{
    // Choosing the active style again counts as no change, so the settings are not marked unsaved
    // for it.
    if (!contains_name(RPM_STYLES, style) || style == hud.rpm_style) {
        return;
    }
    hud.rpm_style = std::string(style);
    write_footer("RPM HUD style: " + hud.rpm_style, "RPM HUD style preference was stored.");
    mark_unsaved_changes();
}

void AppState::cycle_rpm_style()
{
    // The table has three different entries, so the next one never equals the current style and
    // the setter's equality test does not stop the cycle. An unknown style becomes "Classic".
    set_rpm_style(next_in_cycle(RPM_STYLES, hud.rpm_style));
}

// Written even when unchanged: the window reports every finished drag.
void AppState::set_hud_position(std::string_view name, std::int64_t x, std::int64_t y)
{
    HudItemState* item = hud.items.get(name);
    if (item == nullptr) {
        return;
    }
    // Coordinates are stored as given, without a range limit, and no footer is written, so a drag
    // does not replace the last message.
    item->x = x;
    item->y = y;
    mark_unsaved_changes();
}

// Clamps first and compares afterwards, so a report that ends up at the stored geometry leaves the
// settings unmarked. A width of 500 becomes 790, and if 790 is already stored and the rest
// matches, nothing happens.
void AppState::set_window_geometry(double x, double y, double width, double height)
{
    WindowState limited;
    limited.x = clamp_to_integer_range(x, WINDOW_POSITION_MIN, WINDOW_POSITION_MAX);
    limited.y = clamp_to_integer_range(y, WINDOW_POSITION_MIN, WINDOW_POSITION_MAX);
    limited.width = clamp_to_integer_range(width, WINDOW_WIDTH_MIN, WINDOW_WIDTH_MAX);
    limited.height = clamp_to_integer_range(height, WINDOW_HEIGHT_MIN, WINDOW_HEIGHT_MAX);
    if (limited == window) {
        return;
    }
    window = limited;
    mark_unsaved_changes();
}

void AppState::set_telemetry_card(std::int64_t index, std::string_view name)
{
    // The sign is tested before the cast, because a negative index would turn into a huge unsigned
    // one.
    if (index < 0 || static_cast<std::size_t>(index) >= telemetry.cards.size()) {
        return;
    }
    const auto card_index = static_cast<std::size_t>(index);
    // The output card and the other cards accept separate sets of names. A name from the wrong set
    // is refused silently, leaving the card, the footer and the dirty flag as they were.
    if (card_index == OUTPUT_CARD_INDEX) {
        if (!is_output_graph_item(name)) {
            return;
        }
        telemetry.cards[card_index].name = std::string(name);
        write_footer("Output graph set to " + std::string(name),
                     "The bottom graph now follows the selected haptic or trigger output.");
    } else {
        if (!is_telemetry_item(name)) {
            return;
        }
        telemetry.cards[card_index].name = std::string(name);
        // Cards are counted from 0 in the array and from 1 in the message, so index 0 reads as
        // "Telemetry card 1".
        write_footer("Telemetry card " + std::to_string(index + 1) + " set to " + std::string(name),
                     "Telemetry card selection was stored.");
    }
    mark_unsaved_changes();
}

}  // namespace orv
