/*
 * Builds two cards of the options page, one for the telemetry relay and one for the DSX output.
 * Both start with the same part, a switch above a host and a port field, which udp_target_card()
 * makes from a UdpTargetCard description; each public function then appends its own rows to the
 * card's layout. The widgets take their values from the state while they are built, and user input
 * goes out through operations looked up by string keys. Where no operation is found, the control
 * is still shown but reports nothing.
 */
#include "shell/pages/options_output_cards.h"

#include "common/qt_text.h"
#include "shell/interface_languages.h"
#include "shell/pages/options_card_parts.h"
#include "shell/pages/options_line_edit.h"
#include "shell/pages/panel_frame.h"
#include "shell/theme.h"
#include "shell/texts/tooltips.h"
#include "shell/texts/ui_texts.h"
#include "shell/widgets/eliding_label.h"
#include "shell/widgets/no_wheel_slider.h"
#include "shell/widgets/option_card.h"
#include "shell/widgets/toggle_button.h"
#include "state/app_state.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <string>

namespace orv {

namespace {

// The widths are fixed so that the controls keep their size when a translated text beside them is
// longer or shorter.
constexpr int TOGGLE_WIDTH = 48;
constexpr int APPLY_WIDTH = 56;
constexpr int DEVICE_BUTTON_WIDTH = 48;
constexpr int VOLUME_SLIDER_WIDTH = 160;
constexpr int VOLUME_FIELD_WIDTH = 58;
constexpr int LOWEST_VOLUME = 0;
constexpr int HIGHEST_VOLUME = 100;
constexpr int OUTPUT_CARD_ROW_SPACING = 8;
constexpr int GRID_SPACING = 6;

// An ON/OFF toggle calling `key` (also its tooltip's key), with its label
// beside it.
QHBoxLayout* toggle_row(const PageCallbacks& callbacks, bool on, const QString& key, const QString& label,
                        const InterfaceLanguages& languages)
{
    auto* toggle = new ToggleButton(on);
    toggle->setFixedWidth(TOGGLE_WIDTH);
    toggle->setToolTip(action_tooltip(key, languages.tooltip));
    // `clicked` fires for the user's clicks and not when code sets the checked state, so only the
    // user can trigger the operation. It receives no argument, not even the new on/off state.
    if (const std::function<void()> on_click = page_action(callbacks, key)) {
        QObject::connect(toggle, &QPushButton::clicked, toggle, on_click);
    }
    QHBoxLayout* row = card_row(OUTPUT_CARD_ROW_SPACING);
    row->addWidget(toggle);
    row->addWidget(card_label(ui_text(label, languages.main)));
    row->addStretch(1);
    return row;
}

OptionLineEdit* text_field(const PageCallbacks& callbacks, const QString& text, bool port_range, const QString& key,
                           const QString& tooltip)
{
    std::function<void(const QString&)> report;
    // The key may be absent or hold an empty function. In both cases `report` stays empty, and
    // OptionLineEdit checks for that before it reports.
    if (const auto found = callbacks.find(key); found != callbacks.end() && found->second) {
        // The callback is copied into the lambda, so the field does not depend on the map after
        // this call. The wrapper is needed because the field reports a QString while the
        // operations take a general value.
        report = [callback = found->second](const QString& value) { callback(value); };
    }
    auto* field = new OptionLineEdit(text, port_range, std::move(report));
    field->setToolTip(tooltip);
    return field;
}

// What sets the opening rows of the two output cards apart: the card's
// texts, its switch, and the prefix of its field keys (`{prefix}_host_value`
// and `{prefix}_port_value`, tooltips `{prefix}_host` and `{prefix}_port`).
struct UdpTargetCard {
    // Both cards fill this struct by position. Many neighbouring members are QStrings, so swapping
    // two of them, or the values given for them, still compiles and shows up only as a wrong text
    // or a dead control.
    QString title;
    QString description;
    QString toggle_key;
    QString toggle_label;
    bool enabled = false;
    QString field_prefix;
    QString host_label;
    QString port_label;
    std::string host;
    std::int64_t port = 0;
};

QGridLayout* target_grid(const PageCallbacks& callbacks, const UdpTargetCard& target,
                         const InterfaceLanguages& languages)
{
    // One base key serves both lookups: with the prefix "dsx" the host field takes its tooltip
    // from "dsx_host" and reports to "dsx_host_value".
    const QString host_key = target.field_prefix + QStringLiteral("_host");
    const QString port_key = target.field_prefix + QStringLiteral("_port");
    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(OUTPUT_CARD_ROW_SPACING);
    grid->setVerticalSpacing(GRID_SPACING);
    grid->addWidget(card_label(ui_text(target.host_label, languages.main)), 0, 0);
    grid->addWidget(text_field(callbacks, qt_text(target.host), false, host_key + QStringLiteral("_value"),
                               action_tooltip(host_key, languages.tooltip)),
                    0, 1);
    grid->addWidget(card_label(ui_text(target.port_label, languages.main)), 1, 0);
    // QString::number writes no group separators, so 9000 appears as "9000", a form the port
    // field's validator accepts. That validator restrains editing, not the text given at the
    // start, so a stored port outside 1 to 65535 is still shown as it is.
    grid->addWidget(text_field(callbacks, QString::number(target.port), true, port_key + QStringLiteral("_value"),
                               action_tooltip(port_key, languages.tooltip)),
                    1, 1);
    // Only the field column stretches; the labels keep their natural width, and both fields start
    // at the same left edge.
    grid->setColumnStretch(1, 1);
    return grid;
}

// The card with its switch and its host and port fields.
OptionCard* udp_target_card(const PageCallbacks& callbacks, const UdpTargetCard& target,
                            const InterfaceLanguages& languages)
{
    // Returned as an OptionCard and not as a plain QWidget, because the callers go on adding rows
    // through layout(). The order of those calls is the order on the card, so the switch and the
    // fields come first.
    OptionCard* card = titled_card(target.title, target.description, languages);
    card->layout()->addLayout(
        toggle_row(callbacks, target.enabled, target.toggle_key, target.toggle_label, languages));
    card->layout()->addLayout(target_grid(callbacks, target, languages));
    return card;
}

// `key` names both the operation and its tooltip. `status` is the English text, which is
// translated here, so callers must not pass one that is already translated.
QHBoxLayout* apply_and_status_row(const PageCallbacks& callbacks, const QString& key,
                                  const InterfaceLanguages& languages, const QString& status)
{
    QHBoxLayout* row = card_row(OUTPUT_CARD_ROW_SPACING);
    row->addWidget(card_button(ui_text(QStringLiteral("Apply"), languages.main), {APPLY_WIDTH, {}},
                               action_tooltip(key, languages.tooltip), callbacks, key));
    row->addWidget(card_status(ui_text(status, languages.main)));
    row->addStretch(1);
    return row;
}

QFrame* divider()
{
    auto* line = new QFrame();
    // The line is drawn by the background colour alone; a frame of its own would compete for the
    // single pixel of height.
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(palette_hex(QStringLiteral("line"))));
    return line;
}

QLabel* device_heading(const InterfaceLanguages& languages)
{
    auto* heading = new QLabel(ui_text(QStringLiteral("Audio Output Device Select"), languages.main));
    heading->setAlignment(Qt::AlignHCenter);
    heading->setStyleSheet(QStringLiteral("color: %1; font-size: 10px; font-weight: 900;")
                               .arg(palette_hex(QStringLiteral("text"))));
    return heading;
}

QHBoxLayout* device_row(const PageCallbacks& callbacks, const AppState& state, const InterfaceLanguages& languages)
{
    const QString device = qt_text(state.options.dsx_audio_device);
    // Device names can be long; the field shortens them instead of widening
    // the card, and the full name stays in its tooltip.
    auto* field = new ElidingLabel();
    field->setObjectName(QStringLiteral("OptionField"));
    // A name made only of spaces counts as no device, so the field never looks blank. Any other
    // name is shown untrimmed, exactly as stored.
    field->setText(device.trimmed().isEmpty() ? ui_text(QStringLiteral("Not selected"), languages.main) : device);
    field->setToolTip(device);
    // No spacing, so that the "+" button sits directly against the field; the field's stretch
    // gives it the rest of the width.
    QHBoxLayout* row = card_row(0);
    row->addWidget(field, 1);
    row->addWidget(card_menu_button(QStringLiteral("+"), {DEVICE_BUTTON_WIDTH, {}},
                                    action_tooltip(QStringLiteral("dsx_audio_device_select"), languages.tooltip),
                                    callbacks, QStringLiteral("dsx_audio_device_select")));
    return row;
}

// The value is set before the signal is connected, so building the card does not call the
// operation. In the other order a stored 140, shown as 100, would be sent out as if the user had
// moved the slider. The clamp works on the 64-bit value, before it is narrowed to an int.
NoWheelSlider* volume_slider(const PageCallbacks& callbacks, std::int64_t volume, const QString& tooltip)
{
    auto* slider = new NoWheelSlider(Qt::Horizontal);
    slider->setRange(LOWEST_VOLUME, HIGHEST_VOLUME);
    slider->setFixedWidth(VOLUME_SLIDER_WIDTH);
    slider->setToolTip(tooltip);
    // A hand-edited volume outside 0..100 shows at the nearest end.
    slider->setValue(static_cast<int>(std::clamp<std::int64_t>(volume, LOWEST_VOLUME, HIGHEST_VOLUME)));
    if (const std::function<void(int)> on_value =
            page_value_action(callbacks, QStringLiteral("dsx_audio_volume_value"))) {
        // With the slider's default tracking this fires for each new value during a drag, not just
        // at its end, so the operation has to cope with many calls in a row.
        QObject::connect(slider, &QSlider::valueChanged, slider, on_value);
    }
    return slider;
}

// Three related keys are used here: "dsx_audio_volume" for the slider's tooltip,
// "dsx_audio_volume_value" for its changes and "dsx_audio_volume_apply" for the button. The field
// beside the slider is filled from the state while the row is built.
QHBoxLayout* volume_row(const PageCallbacks& callbacks, const AppState& state, const InterfaceLanguages& languages)
{
    QHBoxLayout* row = card_row(OUTPUT_CARD_ROW_SPACING);
    row->addWidget(card_label(ui_text(QStringLiteral("Haptic Audio Volume"), languages.main)));
    row->addWidget(volume_slider(callbacks, state.options.dsx_audio_volume,
                                 action_tooltip(QStringLiteral("dsx_audio_volume"), languages.tooltip)));
    row->addWidget(card_field(QStringLiteral("%1%").arg(state.options.dsx_audio_volume), VOLUME_FIELD_WIDTH));
    row->addWidget(card_button(ui_text(QStringLiteral("Apply"), languages.main), {APPLY_WIDTH, {}},
                               action_tooltip(QStringLiteral("dsx_audio_volume_apply"), languages.tooltip), callbacks,
                               QStringLiteral("dsx_audio_volume_apply")));
    row->addStretch(1);
    return row;
}

}  // namespace

QWidget* telemetry_relay_card(const PageCallbacks& callbacks, const AppState& state)
{
    const InterfaceLanguages languages = interface_languages(state);
    const OptionState& options = state.options;
    // The braces fill a UdpTargetCard in member order. The prefix "telemetry_relay" makes the
    // fields report to "telemetry_relay_host_value" and "telemetry_relay_port_value".
    OptionCard* card = udp_target_card(
        callbacks,
        {QStringLiteral("Telemetry UDP Relay"),
         QStringLiteral("Copies the original Forza Data Out UDP packet to another local app, HUD, or simulator "
                        "device."),
         QStringLiteral("telemetry_relay_toggle"), QStringLiteral("Forward raw Forza telemetry packets"),
         options.telemetry_relay_enabled, QStringLiteral("telemetry_relay"), QStringLiteral("Target Host"),
         QStringLiteral("Target Port"), options.telemetry_relay_host, options.telemetry_relay_port},
        languages);
    QVBoxLayout* layout = card->layout();
    auto* hint = new QLabel(ui_text(
        QStringLiteral("Use a different port from the app input. Example: app listens on 8800, relay sends to 9000."),
        languages.main));
    hint->setObjectName(QStringLiteral("TelemetryHint"));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    // The status text follows the enabled flag as it was when the card was built, not whether
    // packets are arriving.
    layout->addLayout(apply_and_status_row(callbacks, QStringLiteral("telemetry_relay_apply"), languages,
                                           options.telemetry_relay_enabled ? QStringLiteral("Telemetry relay on")
                                                                           : QStringLiteral("Telemetry relay off")));
    return card;
}

QWidget* dsx_output_card(const PageCallbacks& callbacks, const AppState& state)
{
    const InterfaceLanguages languages = interface_languages(state);
    const OptionState& options = state.options;
    // The prefix here is "dsx", while the switch uses its own key, "dsx_bridge_toggle"; the
    // switch's key is not derived from the prefix.
    OptionCard* card = udp_target_card(
        callbacks,
        {QStringLiteral("DSX Output"),
         QStringLiteral("Send adaptive trigger commands over UDP. Audio export sends the selected source to the "
                        "chosen playback device."),
         QStringLiteral("dsx_bridge_toggle"), QStringLiteral("DSX Trigger UDP Bridge"), options.dsx_bridge_enabled,
         QStringLiteral("dsx"), QStringLiteral("Host"), QStringLiteral("Port"), options.dsx_host, options.dsx_port},
        languages);
    QVBoxLayout* layout = card->layout();
    // A second switch, with its own flag and key, separate from the UDP bridge above: either can
    // be on without the other.
    layout->addLayout(toggle_row(callbacks, options.dsx_audio_export_enabled, QStringLiteral("dsx_audio_toggle"),
                                 QStringLiteral("Audio Export Mode"), languages));
    layout->addWidget(divider());
    layout->addWidget(device_heading(languages));
    layout->addLayout(device_row(callbacks, state, languages));
    layout->addLayout(volume_row(callbacks, state, languages));
    // This line reports the UDP bridge alone; the audio export has no part in it.
    layout->addWidget(card_status(ui_text(
        options.dsx_bridge_enabled ? QStringLiteral("DSX UDP on") : QStringLiteral("DSX UDP off"), languages.main)));
    return card;
}

}  // namespace orv
