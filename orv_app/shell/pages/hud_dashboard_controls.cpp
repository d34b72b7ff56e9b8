/*
 * Small factories for the buttons, labels and lines that the dashboard's toolbar and cards are
 * made of. A click travels from dashboard_button() through the action made by dashboard_action()
 * to the page's callback, and add_step_pair() joins the two for a "-" and a "+" button.
 */
#include "shell/pages/hud_dashboard_controls.h"

#include "shell/widgets/elided_button_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace orv {

QPushButton* dashboard_button(const QString& text, const DashboardButtonStyle& style, const QString& tooltip,
                              const std::function<void()>& on_click)
{
    auto* button = new QPushButton(text);
    if (!style.object_name.isEmpty()) {
        button->setObjectName(style.object_name);
    }
    button->setFixedWidth(style.width);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tooltip);
    // A longer translation is shortened with an ellipsis, never cut mid-letter.
    elide_button_text(button, style.width);
    if (on_click) {
        QObject::connect(button, &QPushButton::clicked, button, on_click);
    }
    return button;
}

std::function<void()> dashboard_action(const PageCallbacks& callbacks, const QString& key, const QVariant& argument)
{
    const auto found = callbacks.find(key);
    // A key that is present but holds an empty function counts as missing, so dashboard_button()
    // leaves such a button unconnected.
    if (found == callbacks.end() || !found->second) {
        return {};
    }
    // Callback and argument are copied, so the action does not depend on the callbacks map still
    // existing when the click comes.
    return [callback = found->second, argument] { callback(argument); };
}

void add_step_pair(QHBoxLayout* line, const PageCallbacks& callbacks, const StepPairKeys& keys, int width)
{
    const DashboardButtonStyle step{QStringLiteral("HudStepButton"), width};
    line->addWidget(
        dashboard_button(QStringLiteral("-"), step, keys.down_tooltip, dashboard_action(callbacks, keys.down_key)));
    line->addWidget(
        dashboard_button(QStringLiteral("+"), step, keys.up_tooltip, dashboard_action(callbacks, keys.up_key)));
}

QLabel* option_label(const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("OptionLabel"));
    return label;
}

QHBoxLayout* control_row(int spacing)
{
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

}  // namespace orv
