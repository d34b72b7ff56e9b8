// The callback maps of the haptic and trigger pages: every control's change
// goes into the state at once; the page is rebuilt only where its structure
// changes, never while a value slider moves.
#include "shell/main_window.h"

#include "shell/interface_languages.h"
#include "shell/pages/haptic_low_boost_dialog.h"
#include "shell/pages/row_keys.h"
#include "shell/texts/low_boost_texts.h"

#include <QMetaType>
#include <QTimer>
#include <QVariantList>

#include <string>

namespace orv {

namespace {

// A detail key and its value, as the pages pass them.
struct DetailArgument {
    std::string key;
    QVariant value;
};

std::optional<DetailArgument> detail_argument(const QVariant& argument)
{
    const QVariantList pair = argument.toList();
    if (pair.size() != 2) {
        return std::nullopt;
    }
    return DetailArgument{pair.at(0).toString().toStdString(), pair.at(1)};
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
        // The slider that was released belongs to the page being replaced:
        // rebuild once control has left it.
        callbacks[row_callback_key(effect_name, "value_finished")] = [this](const QVariant&) {
            QTimer::singleShot(0, this, [this] { _render_content(); });
        };
    }
    for (const auto& [effect_name, setting] : state.haptic_advanced) {
        callbacks[advanced_value_key(effect_name)] = [this, name = effect_name](const QVariant& value) {
            state.set_haptic_advanced_value(name, value.toDouble());
            refresh_shell_state();
        };
    }
    callbacks[QStringLiteral("haptic_detail_value")] = [this](const QVariant& argument) {
        if (const std::optional<DetailArgument> detail = detail_argument(argument)) {
            state.set_haptic_detail_value(detail->key, detail->value.toDouble());
            refresh_shell_state();
        }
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
        if (!detail) {
            return;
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
