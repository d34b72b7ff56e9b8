/*
 * Builds two panels around the selected trigger effect: a list with a row for each known effect,
 * and an advanced panel with that effect's own details or, if it has none, the shared settings.
 * The effect name ties everything together, as the same text finds the state entry, the tooltip
 * and the callback keys. The state is only read. Each edit leaves through a callback, and detail
 * values are wrapped in a QVariant on the way, whatever row they come from.
 */
#include "shell/pages/trigger_panels.h"

#include "common/qt_text.h"
#include "settings_model/detail_format.h"
#include "settings_model/detail_schema.h"
#include "settings_model/detail_tables.h"
#include "shell/interface_languages.h"
#include "shell/pages/panel_frame.h"
#include "shell/pages/row_keys.h"
#include "shell/texts/tooltips.h"
#include "shell/texts/ui_texts.h"
#include "shell/widgets/bool_row.h"
#include "shell/widgets/choice_row.h"
#include "shell/widgets/trigger_toggle_row.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include <array>
#include <set>
#include <string_view>

namespace orv {

namespace {

constexpr int TRIGGER_EFFECT_ROW_SPACING = 2;

// The array has room for the largest group. A shorter group leaves empty names at its end, so
// count must be the number of names really given: too high draws lookups for empty names, too low
// hides effects.
struct TriggerGroup {
    const char* label;
    std::array<std::string_view, 6> effects;
    std::size_t count;
};

// Drawn above the first group heading because it belongs to none of the three groups. The names
// here and below must match the state's spelling exactly, or their rows are left out.
constexpr std::string_view LEADING_EFFECT = "Drift Rumble Fade";
constexpr std::array<TriggerGroup, 3> TRIGGER_GROUPS = {{
    {"L2 Triggers", {"Brake Pressure", "Brake Resistance", "Brake Resistance - Predictive"}, 3},
    {"L2R2 Triggers", {"Gear Shift Kick", "Collision Kick", "Kerb Wave"}, 3},
    {"R2 Triggers",
     {"Throttle Pressure", "Throttle Resistance - Traction", "Acceleration G Punch", "Shift Down Howl",
      "RPM Rev Limit", "Impact Tick"},
     6},
}};

QLabel* labelled(const QString& text, const char* object_name)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(object_name));
    return label;
}

// One effect row; an effect the state does not hold gets no row.
void add_effect_row(QVBoxLayout* canvas, const PageCallbacks& callbacks, const AppState& state,
                    std::string_view name, const QString& tooltip_language)
{
    const EffectSetting* setting = state.trigger_effects.get(name);
    if (setting == nullptr) {
        return;
    }
    auto* frame = new RowFrame(name == state.selected_trigger_effect, {});
    // The toggle and select keys both start from the effect name. By the rule of row_key, "Brake
    // Resistance - Predictive" gives "brake_resistance__predictive", with two underscores because
    // the blanks on both sides of the removed dash remain.
    frame->layout()->addWidget(new TriggerToggleRow(
        qt_text(name), setting->enabled, page_action(callbacks, row_callback_key(name, "toggle")),
        summary_of(effect_tooltip(qt_text(name), tooltip_language)),
        page_action(callbacks, row_callback_key(name, "select"))));
    canvas->addWidget(frame);
}

// Turns a stored detail value into a QVariant of the matching type, so that a switch arrives as a
// bool and a whole number as an integer instead of both becoming a double.
QVariant variant_of(const DetailValue& value)
{
    if (const auto* flag = std::get_if<bool>(&value)) {
        return *flag;
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return qt_text(*text);
    }
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        // The cast picks a type QVariant can be built from on every platform, as std::int64_t may
        // be a plain long, for which it has no constructor.
        return static_cast<qlonglong>(*integer);
    }
    // Reached by the remaining kinds of value. If no number can be read from one, 0.0 is sent.
    return detail_number(value).value_or(0.0);
}

// Adds a switch for each bool value and a choice list for the others. A row that is not a bool
// must hold a string, since std::get throws on any other type.
void add_option_rows(QVBoxLayout* canvas, const PageCallbacks& callbacks, const std::string& effect_name,
                     const DetailOptionGroupSpec& group, const QString& tooltip_language)
{
    for (const DetailOptionSpec& row : group.rows) {
        // All details share one callback key. The effect name and the row key handed over here are
        // what tell the receiver which value changed.
        const std::function<void(const QVariant&)> send =
            detail_value_sender(callbacks, QStringLiteral("trigger_detail_value"), effect_name, row.key);
        const QString description = detail_tooltip(qt_text(row.key), tooltip_language);
        if (const auto* flag = std::get_if<bool>(&row.value)) {
            std::function<void(bool)> on_value;
            // Wrapped only when there is a sender. A lambda around an empty function would itself
            // look callable, and would throw at the first change.
            if (send) {
                on_value = [send](bool value) { send(value); };
            }
            canvas->addWidget(boxed_row(new BoolRow(qt_text(row.label), *flag, on_value, description, description)));
            continue;
        }
        QStringList options;
        for (const std::string& option : row.options) {
            options.append(qt_text(option));
        }
        std::function<void(const QString&)> on_value;
        if (send) {
            on_value = [send](const QString& value) { send(value); };
        }
        canvas->addWidget(boxed_row(new ChoiceRow(qt_text(row.label), qt_text(std::get<std::string>(row.value)),
                                                  options, on_value, description, description)));
    }
}

void add_numeric_rows(QVBoxLayout* canvas, const PageCallbacks& callbacks, const std::string& effect_name,
                      const DetailGroupSpec& group, const QString& tooltip_language)
{
    for (const DetailRowSpec& row : group.rows) {
        std::function<void(int)> on_value;
        if (auto send = detail_value_sender(callbacks, QStringLiteral("trigger_detail_value"), effect_name, row.key)) {
            // The slider's position becomes the stored value (tenths as decimals).
            on_value = [send, style = row.display_style](int slider_value) {
                send(variant_of(detail_value_from_slider(style, slider_value)));
            };
        }
        canvas->addWidget(boxed_row(detail_slider_row(row, on_value, tooltip_language)));
    }
}

// The numeric groups in order, each led by the switch and choice group of
// the same title; then the switch and choice groups no numeric group named.
void add_detail_groups(QVBoxLayout* canvas, const PageCallbacks& callbacks, const std::string& effect_name,
                       const std::vector<DetailGroupSpec>& numeric, const std::vector<DetailOptionGroupSpec>& options,
                       const QString& tooltip_language)
{
    // Remembers which option groups have been drawn. With numeric groups A and B and option groups
    // B and C, the order is A's sliders, B's options, B's sliders, then C's options under a
    // heading of their own.
    std::set<std::string> placed_option_titles;
    for (const DetailGroupSpec& group : numeric) {
        canvas->addWidget(detail_group_title(group.title));
        for (const DetailOptionGroupSpec& option_group : options) {
            // The title test must come first, because insert marks the title as placed. The other
            // way round, groups would count as drawn without being shown. insert also reports
            // false the second time, so a repeated numeric title does not repeat the options.
            if (option_group.title == group.title && placed_option_titles.insert(option_group.title).second) {
                add_option_rows(canvas, callbacks, effect_name, option_group, tooltip_language);
            }
        }
        add_numeric_rows(canvas, callbacks, effect_name, group, tooltip_language);
    }
    for (const DetailOptionGroupSpec& option_group : options) {
        if (placed_option_titles.count(option_group.title) == 0) {
            canvas->addWidget(detail_group_title(option_group.title));
            add_option_rows(canvas, callbacks, effect_name, option_group, tooltip_language);
        }
    }
}

}  // namespace

QWidget* build_trigger_panel(const PageCallbacks& callbacks, const AppState& state)
{
    const InterfaceLanguages languages = interface_languages(state);
    PanelFrame frame = make_panel_frame(ui_text(QStringLiteral("Trigger Effects"), languages.main),
                                        QStringLiteral("trigger_effects"));
    frame.canvas->setSpacing(TRIGGER_EFFECT_ROW_SPACING);
    add_effect_row(frame.canvas, callbacks, state, LEADING_EFFECT, languages.tooltip);
    for (const TriggerGroup& group : TRIGGER_GROUPS) {
        frame.canvas->addWidget(labelled(QString::fromLatin1(group.label), "TriggerGroup"));
        // Runs to count and not to the array's size, which would include the empty names of the
        // shorter groups.
        for (std::size_t index = 0; index < group.count; ++index) {
            add_effect_row(frame.canvas, callbacks, state, group.effects[index], languages.tooltip);
        }
    }
    frame.canvas->addStretch(1);
    return frame.panel;
}

QWidget* build_trigger_advanced_panel(const PageCallbacks& callbacks, const AppState& state)
{
    const InterfaceLanguages languages = interface_languages(state);
    const std::string& selected = state.selected_trigger_effect;
    PanelFrame frame =
        make_advanced_panel_frame(languages, QStringLiteral("trigger_advanced"), selected, "TriggerDescription");
    const EffectSetting* setting = state.trigger_effects.get(selected);
    std::vector<DetailGroupSpec> numeric;
    std::vector<DetailOptionGroupSpec> options;
    // A selected name that the state does not hold leaves both lists empty, which leads to the
    // shared settings below instead of a blank panel.
    if (setting != nullptr) {
        numeric = grouped_numeric_details(selected, setting->details, DetailGroupMap::TRIGGER);
        options = grouped_option_details(selected, setting->details);
    }
    // One kind of detail is enough to show the effect's own rows. The shared settings appear only
    // when there are neither sliders nor switches and choices.
    if (!numeric.empty() || !options.empty()) {
        add_detail_groups(frame.canvas, callbacks, selected, numeric, options, languages.tooltip);
    } else {
        add_shared_setting_rows(frame.canvas, callbacks, state.trigger_advanced, languages.tooltip);
    }
    // Added last in both cases, so that the rows stay at the top when they do not fill the panel.
    frame.canvas->addStretch(1);
    return frame.panel;
}

}  // namespace orv
