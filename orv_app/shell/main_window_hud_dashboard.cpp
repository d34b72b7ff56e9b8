// The HUD dashboard's operations: switch, scale and arrange the HUD windows.
// Every change goes into the state and on to the HUD windows through the
// shell refresh; the page is rebuilt for every change it shows, except a
// single HUD's toggle, which shows its new state itself.
#include "shell/main_window.h"

#include "shell/pages/row_keys.h"
#include "state/state_tables.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orv {

namespace {

constexpr std::int64_t HUD_SCALE_STEP = 25;
constexpr std::int64_t ALL_HUD_SCALE_STEP = 10;
constexpr std::int64_t HUD_OPACITY_STEP = 10;
constexpr std::int64_t SNAP_PIXEL_STEP = 1;

}  // namespace

PageCallbacks MainWindow::_hud_callbacks()
{
    // A state change the page shows: store it, rebuild the page, refresh.
    const auto shown = [this](std::function<void()> change) {
        return [this, change = std::move(change)](const QVariant&) {
            change();
            _render_content();
            refresh_shell_state();
        };
    };
    PageCallbacks callbacks = {
        {QStringLiteral("hud_all_toggle"), shown([this] { state.toggle_hud_all(); })},
        {QStringLiteral("standby_hide_toggle"), shown([this] { state.toggle_standby_hide(); })},
        {QStringLiteral("snap_hud_toggle"), shown([this] { state.toggle_snap_hud(); })},
        {QStringLiteral("snap_pixel_down"), shown([this] { state.adjust_snap_pixel(-SNAP_PIXEL_STEP); })},
        {QStringLiteral("snap_pixel_up"), shown([this] { state.adjust_snap_pixel(SNAP_PIXEL_STEP); })},
        {QStringLiteral("all_hud_scale_down"), shown([this] { state.adjust_all_hud_scale(-ALL_HUD_SCALE_STEP); })},
        {QStringLiteral("all_hud_scale_up"), shown([this] { state.adjust_all_hud_scale(ALL_HUD_SCALE_STEP); })},
        {QStringLiteral("all_hud_scale_reset"), shown([this] { state.reset_all_hud_scale(); })},
        {QStringLiteral("all_hud_opacity_down"), shown([this] { state.adjust_all_hud_opacity(-HUD_OPACITY_STEP); })},
        {QStringLiteral("all_hud_opacity_up"), shown([this] { state.adjust_all_hud_opacity(HUD_OPACITY_STEP); })},
        {QStringLiteral("all_hud_opacity_reset"), shown([this] { state.reset_all_hud_opacity(); })},
        {QStringLiteral("speed_unit_cycle"), shown([this] { state.cycle_speed_unit(); })},
        {QStringLiteral("power_unit_cycle"), shown([this] { state.cycle_power_unit(); })},
        {QStringLiteral("boost_unit_cycle"), shown([this] { state.cycle_boost_unit(); })},
        {QStringLiteral("rpm_style_cycle"), shown([this] { state.cycle_rpm_style(); })},
        // The positions are not shown on the page; the HUD windows move on the refresh.
        {QStringLiteral("hud_location_reset"),
         [this](const QVariant&) {
             state.request_hud_location_reset();
             refresh_shell_state();
         }},
        {QStringLiteral("rpm_style_select"),
         [this](const QVariant& style) {
             state.set_rpm_style(style.toString().toStdString());
             _render_content();
             refresh_shell_state();
         }},
    };
    for (const std::string_view hud_name : HUD_NAMES) {
        const std::string name(hud_name);
        // The row's toggle already shows its new state; a rebuild would only
        // cost the page its place under the pointer.
        callbacks[row_callback_key(name, "toggle")] = [this, name](const QVariant&) {
            state.toggle_hud_item(name);
            refresh_shell_state();
        };
        callbacks[row_callback_key(name, "scale_down")] =
            shown([this, name] { state.adjust_hud_scale(name, -HUD_SCALE_STEP); });
        callbacks[row_callback_key(name, "scale_up")] =
            shown([this, name] { state.adjust_hud_scale(name, HUD_SCALE_STEP); });
        callbacks[row_callback_key(name, "opacity_down")] =
            shown([this, name] { state.adjust_hud_opacity(name, -HUD_OPACITY_STEP); });
        callbacks[row_callback_key(name, "opacity_up")] =
            shown([this, name] { state.adjust_hud_opacity(name, HUD_OPACITY_STEP); });
    }
    return callbacks;
}

}  // namespace orv
