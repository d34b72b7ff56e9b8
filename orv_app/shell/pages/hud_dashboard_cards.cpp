/*
 * Builds the two cards of HUD-wide controls, each an option card with two lines of captions and
 * buttons. A button gets its action by a key looked up in the callbacks, and captions are
 * translated from their English text. The units card reads the HUD state once while it is built
 * and does not follow it afterwards, so a changed unit or style shows when the card is built
 * again.
 */
#include "shell/pages/hud_dashboard_cards.h"

#include "common/qt_text.h"
#include "shell/pages/hud_dashboard_controls.h"
#include "shell/texts/tooltips.h"
#include "shell/texts/ui_texts.h"
#include "shell/widgets/option_card.h"
#include "state/hud_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <string>

namespace orv {

namespace {

constexpr int CONTROL_SPACING = 6;
constexpr int GLOBAL_STEP_WIDTH = 20;
constexpr int SCALE_TO_OPACITY_GAP = 14;
constexpr int RESET_SCALE_WIDTH = 92;
constexpr int RESET_OPACITY_WIDTH = 104;
constexpr int UNIT_BUTTON_WIDTH = 58;
constexpr int RPM_STYLE_WIDTH = 88;

// Each name is used three ways: translated as the button text, sent as the callback's argument and
// compared with hud.rpm_style. The spelling therefore has to match what the state holds.
constexpr std::array<const char*, 3> RPM_STYLES = {"Classic", "Modern", "Digital Bar"};

DashboardButtonStyle option_field(int width)
{
    return {QStringLiteral("OptionField"), width};
}

// Two captions and four steps share half the page: a longer translation
// breaks onto a second line instead of being cut.
QLabel* global_step_caption(const QString& english, const QString& language)
{
    QLabel* caption = option_label(ui_text(english, language));
    caption->setWordWrap(true);
    return caption;
}

// The two empty entries in each key set are the tooltips, so these step buttons are given none.
void add_global_steps(QHBoxLayout* line, const PageCallbacks& callbacks, const InterfaceLanguages& languages)
{
    line->addWidget(global_step_caption(QStringLiteral("All HUD Scale"), languages.main));
    add_step_pair(line, callbacks, {QStringLiteral("all_hud_scale_down"), QStringLiteral("all_hud_scale_up"), {}, {}},
                  GLOBAL_STEP_WIDTH);
    line->addSpacing(SCALE_TO_OPACITY_GAP);
    line->addWidget(global_step_caption(QStringLiteral("All HUD Opacity"), languages.main));
    add_step_pair(line, callbacks,
                  {QStringLiteral("all_hud_opacity_down"), QStringLiteral("all_hud_opacity_up"), {}, {}},
                  GLOBAL_STEP_WIDTH);
    line->addStretch(1);
}

void add_global_resets(QHBoxLayout* line, const PageCallbacks& callbacks, const InterfaceLanguages& languages)
{
    line->addWidget(dashboard_button(ui_text(QStringLiteral("Reset Scale"), languages.main),
                                     option_field(RESET_SCALE_WIDTH),
                                     action_tooltip(QStringLiteral("hud_reset_scale"), languages.tooltip),
                                     dashboard_action(callbacks, QStringLiteral("all_hud_scale_reset"))));
    line->addWidget(dashboard_button(ui_text(QStringLiteral("Reset Opacity"), languages.main),
                                     option_field(RESET_OPACITY_WIDTH),
                                     action_tooltip(QStringLiteral("hud_reset_opacity"), languages.tooltip),
                                     dashboard_action(callbacks, QStringLiteral("all_hud_opacity_reset"))));
    line->addStretch(1);
}

// Describes one unit button. unit points into the caller's HudState and is read while the card is
// built, so a UnitControl must not be kept beyond that call.
struct UnitControl {
    const char* label;
    const std::string* unit;
    const char* callback_key;
    const char* tooltip_key;
};

void add_unit_buttons(QHBoxLayout* line, const PageCallbacks& callbacks, const HudState& hud,
                      const InterfaceLanguages& languages)
{
    const std::array<UnitControl, 3> units = {{
        {"Speed", &hud.speed_unit, "speed_unit_cycle", "hud_unit_speed"},
        {"Power", &hud.power_unit, "power_unit_cycle", "hud_unit_power"},
        {"Boost", &hud.boost_unit, "boost_unit_cycle", "hud_unit_boost"},
    }};
    // The button shows the current unit itself, untranslated. Its callback gets no argument, so
    // the receiver has to work out the next unit.
    for (const UnitControl& unit : units) {
        line->addWidget(option_label(ui_text(QString::fromLatin1(unit.label), languages.main)));
        line->addWidget(dashboard_button(qt_text(*unit.unit), option_field(UNIT_BUTTON_WIDTH),
                                         action_tooltip(QString::fromLatin1(unit.tooltip_key), languages.tooltip),
                                         dashboard_action(callbacks, QString::fromLatin1(unit.callback_key))));
    }
    line->addStretch(1);
}

// The three buttons share one callback key and one tooltip; the style's English name goes along as
// the argument and tells them apart, whatever the interface language.
void add_rpm_styles(QHBoxLayout* line, const PageCallbacks& callbacks, const HudState& hud,
                    const InterfaceLanguages& languages)
{
    line->addWidget(option_label(ui_text(QStringLiteral("RPM Style"), languages.main)));
    const QString tooltip = action_tooltip(QStringLiteral("hud_rpm_style"), languages.tooltip);
    for (const char* style : RPM_STYLES) {
        const QString name = QString::fromLatin1(style);
        QPushButton* button =
            dashboard_button(ui_text(name, languages.main), option_field(RPM_STYLE_WIDTH), tooltip,
                             dashboard_action(callbacks, QStringLiteral("rpm_style_select"), name));
        if (hud.rpm_style == style) {
            // Marked with the text "true"; the other buttons do not get the property at all.
            button->setProperty("active", QStringLiteral("true"));
        }
        line->addWidget(button);
    }
    line->addStretch(1);
}

// The English title does double duty: it is translated for the caption and looks up the card's
// tooltip.
OptionCard* hud_card(const char* title, const InterfaceLanguages& languages)
{
    const QString english = QString::fromLatin1(title);
    return new OptionCard(ui_text(english, languages.main), {}, option_tooltip(english, languages.tooltip));
}

// The line joins the card before it is filled, so calling this twice gives the card two lines in
// call order.
QHBoxLayout* card_line(OptionCard* card)
{
    QHBoxLayout* line = control_row(CONTROL_SPACING);
    card->layout()->addLayout(line);
    return line;
}

}  // namespace

// Takes no HudState because its buttons step or reset and show no current value.
QWidget* build_hud_global_card(const PageCallbacks& callbacks, const InterfaceLanguages& languages)
{
    OptionCard* card = hud_card("HUD Global", languages);
    add_global_steps(card_line(card), callbacks, languages);
    add_global_resets(card_line(card), callbacks, languages);
    return card;
}

QWidget* build_hud_units_card(const PageCallbacks& callbacks, const HudState& hud,
                              const InterfaceLanguages& languages)
{
    OptionCard* card = hud_card("HUD Units", languages);
    add_unit_buttons(card_line(card), callbacks, hud, languages);
    add_rpm_styles(card_line(card), callbacks, hud, languages);
    return card;
}

}  // namespace orv
