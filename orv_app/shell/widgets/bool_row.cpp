/*
 * Builds a row around one toggle and passes the user's clicks on to the callback.
 */
#include "shell/widgets/bool_row.h"

#include "shell/theme.h"
#include "shell/widgets/row_parts.h"
#include "shell/widgets/stable_tooltip.h"
#include "shell/widgets/toggle_button.h"

namespace orv {

BoolRow::BoolRow(const QString& name, bool value, std::function<void(bool)> on_value_changed,
                 const QString& tooltip_text, const QString& description_text, QWidget* parent)
    : QWidget(parent)
{
    QGridLayout* grid = row_grid(this, 0, 2);
    QLabel* name_label = row_name_label(name);

    toggle = new ToggleButton(value);
    toggle->setFixedWidth(TOGGLE_WIDTH);
    // An empty std::function throws when called, so without a callback nothing is connected. The
    // clicked signal, unlike toggled, does not fire when code calls setChecked, so only clicks are
    // reported.
    if (on_value_changed) {
        connect(toggle, &QPushButton::clicked, this, [on_value_changed](bool checked) { on_value_changed(checked); });
    }
    const ControlLine controls = control_line(0);
    controls.layout->addSpacing(ROW_GAP);
    controls.layout->addWidget(toggle);
    controls.layout->addStretch(1);
    place_row_parts(grid, name_label, description_text, controls.widget, 1);
    _install_stable_tooltip(this, tooltip_text, {name_label, toggle, controls.widget});
}

}  // namespace orv
