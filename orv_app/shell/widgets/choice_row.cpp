/*
 * Builds a row of buttons from a list of texts and reports the clicked text. The marking is set
 * once here; a click does not change it.
 */
#include "shell/widgets/choice_row.h"

#include "shell/theme.h"
#include "shell/widgets/row_parts.h"
#include "shell/widgets/stable_tooltip.h"

namespace orv {

ChoiceRow::ChoiceRow(const QString& name, const QString& value, const QStringList& options,
                     std::function<void(const QString&)> on_value_changed, const QString& tooltip_text,
                     const QString& description_text, QWidget* parent)
    : QWidget(parent)
{
    QGridLayout* grid = row_grid(this, 0, 2);
    QLabel* name_label = row_name_label(name);

    const ControlLine controls = control_line(4);
    controls.layout->addSpacing(ROW_GAP);
    std::vector<QWidget*> tooltip_parts{name_label, controls.widget};
    for (const QString& option : options) {
        auto* button = new QPushButton(option);
        // A value that matches no option leaves every button as ChoiceOff.
        button->setObjectName(option == value ? QStringLiteral("ChoiceOn") : QStringLiteral("ChoiceOff"));
        button->setCursor(Qt::PointingHandCursor);
        if (on_value_changed) {
            // The option is captured by copy, since the loop variable refers into the caller's
            // list, which may be gone by the time of a click.
            connect(button, &QPushButton::clicked, this, [on_value_changed, option] { on_value_changed(option); });
        }
        controls.layout->addWidget(button);
        // Buttons are added in list order, so option_buttons[i] belongs to options[i].
        option_buttons.push_back(button);
        tooltip_parts.push_back(button);
    }
    controls.layout->addStretch(1);
    place_row_parts(grid, name_label, description_text, controls.widget, 1);
    _install_stable_tooltip(this, tooltip_text, tooltip_parts);
}

}  // namespace orv
