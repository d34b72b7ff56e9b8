/*
 * Builds the haptic page's two panels from the application state: a list with one row per effect,
 * and the sliders for the selected effect's details. The selected effect's name links them, as it
 * marks the active row in one panel and picks the details in the other. Controls reach the window
 * through operations looked up by string keys, which for effect rows are made from the effect's
 * name. Small helpers build one line or row each, and the two public functions put them into a
 * panel frame.
 */
#include "shell/pages/haptic_panels.h"

#include "common/qt_text.h"
#include "settings_model/detail_schema.h"
#include "settings_model/detail_tables.h"
#include "shell/interface_languages.h"
#include "shell/pages/panel_frame.h"
#include "shell/pages/row_keys.h"
#include "shell/texts/tooltips.h"
#include "shell/texts/ui_texts.h"
#include "shell/widgets/slider_row.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace orv {

namespace {

constexpr int EQ_BUTTON_GAP = 22;
constexpr int HAPTIC_EFFECT_ROW_SPACING = 2;

QWidget* strength_line(const PageCallbacks& callbacks, const AppState& state, const InterfaceLanguages& languages)
{
    auto* line = new QWidget();
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(strong_line(ui_text(QStringLiteral("Haptic Strength"), languages.main)));
    layout->addStretch(1);
    // The gain is written into the text while the panel is built: a stored gain of 3 reads "EQ
    // BOOST GAIN 3/10".
    auto* eq_button =
        new QPushButton(QStringLiteral("EQ BOOST GAIN %1/10").arg(state.options.haptic_low_boost_gain));
    eq_button->setObjectName(QStringLiteral("PrimaryButton"));
    eq_button->setCursor(Qt::PointingHandCursor);
    eq_button->setToolTip(action_tooltip(QStringLiteral("eq_boost_gain"), languages.tooltip));
    // The connection keeps its own copy of the operation. Without one the button is still shown,
    // but a click does nothing.
    if (const std::function<void()> open = page_action(callbacks, QStringLiteral("eq_boost_gain"))) {
        QObject::connect(eq_button, &QPushButton::clicked, eq_button, open);
    }
    layout->addWidget(eq_button);
    layout->addSpacing(EQ_BUTTON_GAP);
    return line;
}

// A click on the frame uses the "select" key, while the slider row gets "toggle", "value" and
// "value_finished". The keys are plain strings, so a changed suffix compiles here even if the
// window still registers the old one.
QWidget* effect_row(const PageCallbacks& callbacks, const std::string& name, const EffectSetting& setting,
                    bool active, const InterfaceLanguages& languages)
{
    const QString tooltip = effect_tooltip(qt_text(name), languages.tooltip);
    auto* frame = new RowFrame(active, page_action(callbacks, row_callback_key(name, "select")));
    frame->layout()->addWidget(new SliderRow(
        qt_text(name), static_cast<int>(setting.value), setting.enabled,
        page_action(callbacks, row_callback_key(name, "toggle")),
        page_value_action(callbacks, row_callback_key(name, "value")), tooltip,
        page_action(callbacks, row_callback_key(name, "value_finished")), summary_of(tooltip)));
    return frame;
}

void add_detail_rows(QVBoxLayout* canvas, const PageCallbacks& callbacks, const std::string& effect_name,
                     const std::vector<DetailGroupSpec>& groups, const QString& tooltip_language)
{
    for (const DetailGroupSpec& group : groups) {
        canvas->addWidget(detail_group_title(group.title));
        for (const DetailRowSpec& row : group.rows) {
            std::function<void(int)> on_value;
            // A lambda around an empty sender would itself count as set, so `on_value` is filled
            // only when there is a sender. It captures a copy, which stays valid after this loop
            // has moved on.
            if (auto send =
                    detail_value_sender(callbacks, QStringLiteral("haptic_detail_value"), effect_name, row.key)) {
                on_value = [send](int value) { send(value); };
            }
            canvas->addWidget(boxed_row(detail_slider_row(row, on_value, tooltip_language)));
        }
    }
}

}  // namespace

QWidget* build_haptic_panel(const PageCallbacks& callbacks, const AppState& state)
{
    const InterfaceLanguages languages = interface_languages(state);
    PanelFrame frame = make_panel_frame(ui_text(QStringLiteral("Haptic Effects"), languages.main),
                                        QStringLiteral("haptic_effects"));
    frame.header->addWidget(strength_line(callbacks, state, languages));
    frame.canvas->setSpacing(HAPTIC_EFFECT_ROW_SPACING);
    for (const auto& [name, setting] : state.haptic_effects) {
        frame.canvas->addWidget(
            effect_row(callbacks, name, setting, name == state.selected_haptic_effect, languages));
    }
    // The stretch takes up the spare height, so the rows stay together at the top instead of
    // spreading out.
    frame.canvas->addStretch(1);
    return frame.panel;
}

QWidget* build_advanced_panel(const PageCallbacks& callbacks, const AppState& state)
{
    const InterfaceLanguages languages = interface_languages(state);
    const std::string& selected = state.selected_haptic_effect;
    PanelFrame frame =
        make_advanced_panel_frame(languages, QStringLiteral("haptic_advanced"), selected, "HapticDescription");
    const EffectSetting* setting = state.haptic_effects.get(selected);
    // A selected name without a setting yields no groups, just like an effect whose details
    // produce none. Both cases then fall through to the shared settings below, so the panel needs
    // no separate error path.
    const std::vector<DetailGroupSpec> groups = setting != nullptr
                                                    ? grouped_numeric_details(selected, setting->details,
                                                                              DetailGroupMap::HAPTIC)
                                                    : std::vector<DetailGroupSpec>{};
    if (!groups.empty()) {
        add_detail_rows(frame.canvas, callbacks, selected, groups, languages.tooltip);
    } else {
        add_shared_setting_rows(frame.canvas, callbacks, state.haptic_advanced, languages.tooltip);
    }
    frame.canvas->addStretch(1);
    return frame.panel;
}

}  // namespace orv
