/*
 * Builds the toolbar line of the HUD page and holds the rule for what its all-HUD button shows.
 * The button is handed back next to the widget because the page calls show_all_hud_state() again
 * when a regular HUD's toggle changes; the other labels are set once from the state.
 * every_regular_hud_enabled() gives the answer for the first display.
 */
#include "shell/pages/hud_dashboard_toolbar.h"

#include "shell/pages/hud_dashboard_controls.h"
#include "shell/texts/tooltips.h"
#include "shell/texts/ui_texts.h"
#include "shell/theme.h"
#include "shell/widgets/elided_button_text.h"
#include "state/hud_state.h"
#include "state/state_tables.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace orv {

namespace {

constexpr int TOOLBAR_SPACING = 6;
constexpr int ALL_HUD_WIDTH = 88;
constexpr int STANDBY_HIDE_WIDTH = 108;
constexpr int LOCATION_RESET_GAP = 8;
constexpr int LOCATION_RESET_WIDTH = 128;
constexpr int SNAP_GAP = 26;
constexpr int SNAP_HUD_WIDTH = 84;
constexpr int SNAP_PIXEL_BADGE_WIDTH = 28;
constexpr int SNAP_STEP_WIDTH = 20;

// The label names the current state, not what a click would do: with on true, "Snap HUD ON" is
// picked over "Snap HUD OFF" and then translated.
QString on_off_label(const char* english_on, const char* english_off, bool on, const QString& language)
{
    return ui_text(QString::fromLatin1(on ? english_on : english_off), language);
}

QLabel* snap_pixel_caption(const QString& language)
{
    auto* caption = new QLabel(ui_text(QStringLiteral("Snap Pixel"), language));
    caption->setStyleSheet(
        QStringLiteral("color: %1; font-size: 8px; font-weight: 900;").arg(palette_hex(QStringLiteral("muted"))));
    return caption;
}

QLabel* snap_pixel_badge(std::int64_t snap_pixel)
{
    // Shows the number as it was when the toolbar was built; nothing here updates the badge
    // afterwards.
    auto* badge = new QLabel(QString::number(snap_pixel));
    badge->setObjectName(QStringLiteral("ValueBadge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedWidth(SNAP_PIXEL_BADGE_WIDTH);
    return badge;
}

void add_snap_controls(QHBoxLayout* line, const PageCallbacks& callbacks, const HudState& hud,
                       const InterfaceLanguages& languages)
{
    line->addWidget(dashboard_button(
        on_off_label("Snap HUD ON", "Snap HUD OFF", hud.snap_enabled, languages.main),
        {QStringLiteral("PrimaryButton"), SNAP_HUD_WIDTH}, action_tooltip(QStringLiteral("snap_hud"), languages.tooltip),
        dashboard_action(callbacks, QStringLiteral("snap_hud_toggle"))));
    line->addWidget(snap_pixel_caption(languages.main));
    line->addWidget(snap_pixel_badge(hud.snap_pixel));
    // StepPairKeys is filled by position: down key, up key, down tooltip, up tooltip.
    add_step_pair(line, callbacks,
                  {QStringLiteral("snap_pixel_down"), QStringLiteral("snap_pixel_up"),
                   action_tooltip(QStringLiteral("snap_pixel_down"), languages.tooltip),
                   action_tooltip(QStringLiteral("snap_pixel_up"), languages.tooltip)},
                  SNAP_STEP_WIDTH);
}

}  // namespace

HudDashboardToolbar build_hud_dashboard_toolbar(const PageCallbacks& callbacks, const HudState& hud,
                                                const InterfaceLanguages& languages)
{
    HudDashboardToolbar toolbar;
    toolbar.widget = new QWidget();
    auto* line = new QHBoxLayout(toolbar.widget);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(TOOLBAR_SPACING);

    // Made without text, since show_all_hud_state() below sets it and is the one place that words
    // this button.
    toolbar.all_hud_button = dashboard_button(
        {}, {QStringLiteral("PrimaryButton"), ALL_HUD_WIDTH},
        action_tooltip(QStringLiteral("hud_all_toggle"), languages.tooltip),
        dashboard_action(callbacks, QStringLiteral("hud_all_toggle")));
    show_all_hud_state(*toolbar.all_hud_button, every_regular_hud_enabled(hud), languages.main);
    line->addWidget(toolbar.all_hud_button);
    // The empty object name leaves this button to the plain button rule, as for the location reset
    // below.
    line->addWidget(dashboard_button(
        on_off_label("Standby Hide ON", "Standby Hide OFF", hud.standby_hide, languages.main),
        {{}, STANDBY_HIDE_WIDTH}, action_tooltip(QStringLiteral("standby_hide"), languages.tooltip),
        dashboard_action(callbacks, QStringLiteral("standby_hide_toggle"))));
    line->addSpacing(LOCATION_RESET_GAP);
    line->addWidget(dashboard_button(ui_text(QStringLiteral("HUD Location Reset"), languages.main),
                                     {{}, LOCATION_RESET_WIDTH},
                                     action_tooltip(QStringLiteral("hud_location_reset"), languages.tooltip),
                                     dashboard_action(callbacks, QStringLiteral("hud_location_reset"))));
    line->addSpacing(SNAP_GAP);
    add_snap_controls(line, callbacks, hud, languages);
    line->addStretch(1);
    return toolbar;
}

// Disabled debug HUDs do not count, so the switch can read ON while they are off. With no regular
// HUD at all the answer is true.
bool every_regular_hud_enabled(const HudState& hud)
{
    for (const auto& [name, item] : hud.items) {
        if (!item.enabled && !contains_name(DEBUG_HUD_NAMES, name)) {
            return false;
        }
    }
    return true;
}

void show_all_hud_state(QPushButton& button, bool all_on, const QString& main_language)
{
    // The full text goes in first and is then fitted again, as the new label may need a different
    // cut than the last one.
    button.setText(on_off_label("All HUD ON", "All HUD OFF", all_on, main_language));
    // dashboard_button() fixed the width, which also sets the maximum, so for the toolbar's button
    // maximumWidth() gives back ALL_HUD_WIDTH, 88. A button without a fixed width would give Qt's
    // very large default here, and its text would not be fitted to what is visible.
    elide_button_text(&button, button.maximumWidth());
}

}  // namespace orv
