// The callback maps of the haptic and trigger pages: every control's change
// goes into the state at once; the page is rebuilt only where its structure
// changes, never while a value slider moves.
#include "shell/main_window.h"

#include "common/qt_text.h"
#include "shell/interface_languages.h"
#include "shell/pages/haptic_low_boost_dialog.h"
#include "shell/pages/row_keys.h"
#include "shell/texts/low_boost_texts.h"
#include "shell/widgets/no_wheel_slider.h"
#include "shell/widgets/slider_row.h"

#include <QMetaType>
#include <QTimer>
#include <QVariantList>

#include <memory>
#include <string>

namespace orv {

namespace {

// The effect an advanced panel shows, a detail key and its value, as the
// panels pass them.
struct DetailArgument {
    std::string effect;
    std::string key;
    QVariant value;
};

std::optional<DetailArgument> detail_argument(const QVariant& argument)
{
    const QVariantList parts = argument.toList();
    if (parts.size() != 3) {
        return std::nullopt;
    }
    return DetailArgument{parts.at(0).toString().toStdString(), parts.at(1).toString().toStdString(), parts.at(2)};
}

// The strength slider of `effect_name` when it holds the keyboard focus.
SliderRow* focused_strength_row(const QWidget& window, const std::string& effect_name)
{
    const QString name = qt_text(effect_name);
    for (SliderRow* row : window.findChildren<SliderRow*>()) {
        if (row->effect_name == name && row->slider->hasFocus()) {
            return row;
        }
    }
    return nullptr;
}

void focus_strength_slider(const QWidget& window, const std::string& effect_name)
{
    const QString name = qt_text(effect_name);
    for (SliderRow* row : window.findChildren<SliderRow*>()) {
        if (row->effect_name == name) {
            row->slider->setFocus(Qt::OtherFocusReason);
        }
    }
}

// Flags and texts stay what they are; numbers keep whether they are whole.
DetailValue detail_value_of(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString:
        return value.toString().toStdString();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        return static_cast<std::int64_t>(value.toLongLong());
    }
}

bool is_flag_or_text(const DetailValue& value)
{
    return std::holds_alternative<bool>(value) || std::holds_alternative<std::string>(value);
}

}  // namespace

PageCallbacks MainWindow::_haptic_callbacks()
{
    PageCallbacks callbacks;
    // One rebuild for every edit finished before it runs (several keys, a
    // click that also releases), shared by the sliders of this page.
    const auto rebuild_due = std::make_shared<bool>(false);
    callbacks[QStringLiteral("eq_boost_gain")] = [this](const QVariant&) { _show_haptic_low_boost_dialog(); };
    for (const auto& [effect_name, setting] : state.haptic_effects) {
        callbacks[row_callback_key(effect_name, "select")] = [this, name = effect_name](const QVariant&) {
            state.select_haptic_effect(name);
            _render_content();
            refresh_shell_state();
        };
        callbacks[row_callback_key(effect_name, "toggle")] = [this, name = effect_name](const QVariant&) {
            state.toggle_haptic_effect(name);
            _render_content();
            refresh_shell_state();
        };
        callbacks[row_callback_key(effect_name, "value")] = [this, name = effect_name](const QVariant& value) {
            state.set_haptic_effect_value(name, value.toDouble());
            refresh_shell_state();
        };
        // The slider belongs to the page being replaced: rebuild once control
        // has left it. A slider moved by keys keeps the keyboard on the new page.
        callbacks[row_callback_key(effect_name, "value_finished")] = [this, rebuild_due,
                                                                      name = effect_name](const QVariant&) {
            if (*rebuild_due) {
                return;
            }
            *rebuild_due = true;
            const bool keep_focus = focused_strength_row(*this, name) != nullptr;
            QTimer::singleShot(0, this, [this, name, keep_focus] {
                _render_content();
                if (keep_focus) {
                    focus_strength_slider(*this, name);
                }
            });
        };
    }
    for (const auto& [effect_name, setting] : state.haptic_advanced) {
        callbacks[advanced_value_key(effect_name)] = [this, name = effect_name](const QVariant& value) {
            state.set_haptic_advanced_value(name, value.toDouble());
            refresh_shell_state();
        };
    }
    callbacks[QStringLiteral("haptic_detail_value")] = [this](const QVariant& argument) {
        const std::optional<DetailArgument> detail = detail_argument(argument);
        if (!detail || !state.haptic_effects.contains(detail->effect)) {
            return;
        }
        // The state edits its selected effect: make that the one the panel shows.
        if (state.selected_haptic_effect != detail->effect) {
            state.select_haptic_effect(detail->effect);
        }
        state.set_haptic_detail_value(detail->key, detail->value.toDouble());
        refresh_shell_state();
    };
    return callbacks;
}

PageCallbacks MainWindow::_trigger_callbacks()
{
    PageCallbacks callbacks;
    for (const auto& [effect_name, setting] : state.trigger_effects) {
        callbacks[row_callback_key(effect_name, "select")] = [this, name = effect_name](const QVariant&) {
            state.select_trigger_effect(name);
            _render_content();
            refresh_shell_state();
        };
        callbacks[row_callback_key(effect_name, "toggle")] = [this, name = effect_name](const QVariant&) {
            state.toggle_trigger_effect(name);
            _render_content();
            refresh_shell_state();
        };
    }
    for (const auto& [effect_name, setting] : state.trigger_advanced) {
        callbacks[advanced_value_key(effect_name)] = [this, name = effect_name](const QVariant& value) {
            state.set_trigger_advanced_value(name, value.toDouble());
            refresh_shell_state();
        };
    }
    callbacks[QStringLiteral("trigger_detail_value")] = [this](const QVariant& argument) {
        const std::optional<DetailArgument> detail = detail_argument(argument);
        if (!detail || !state.trigger_effects.contains(detail->effect)) {
            return;
        }
        if (state.selected_trigger_effect != detail->effect) {
            state.select_trigger_effect(detail->effect);
        }
        const DetailValue value = detail_value_of(detail->value);
        state.set_trigger_detail_value(detail->key, value);
        // A switch or a choice can change which rows the panel shows.
        if (is_flag_or_text(value)) {
            _render_content();
        }
        refresh_shell_state();
    };
    return callbacks;
}

HapticLowBoostDialog* MainWindow::_show_haptic_low_boost_dialog()
{
    auto* dialog = new HapticLowBoostDialog(
        state.options.haptic_low_boost_gain, interface_languages(state).tooltip,
        [this](int gain) { return _apply_haptic_low_boost_gain(gain); },
        [this] {
            _render_content();
            refresh_shell_state();
        },
        this);
    dialog->open();
    return dialog;
}

QString MainWindow::_apply_haptic_low_boost_gain(int gain)
{
    state.set_haptic_low_boost_gain(gain);
    const QString gain_text = QString::number(gain);
    const bool saved = _save_current_settings(QStringLiteral("Haptic Low Boost Gain saved"),
                                              QStringLiteral("Gain: ") + gain_text + QStringLiteral("/10."));
    state.apply_haptic_low_boost_gain();
    const BridgeResult result = engine->apply_haptic_low_boost_gain();
    // A failed save keeps its reason in the footer; the gain still reaches
    // the running server for this session.
    if (saved) {
        _apply_bridge_result(result);
    }
    refresh_shell_state();
    const LowBoostApplyOutcome outcome{
        .saved = saved, .server_running = engine->output_runtime().live(), .applied_live = result.changed};
    return low_boost_status_text(outcome, gain, interface_languages(state).tooltip);
}

}  // namespace orv
