/*
 * Builds one effect row in its constructor and wires it to the caller's callbacks. The start value
 * is clamped once and feeds both slider and badge; from then on the slider's change signal keeps
 * the badge in step. The row stores no value of its own, so the slider holds the current one.
 */
#include "shell/widgets/slider_row.h"

#include "shell/theme.h"
#include "shell/widgets/no_wheel_slider.h"
#include "shell/widgets/row_parts.h"
#include "shell/widgets/stable_tooltip.h"
#include "shell/widgets/toggle_button.h"

#include <algorithm>

namespace orv {

SliderRow::SliderRow(const QString& name, int value, bool enabled, std::function<void()> on_toggle,
                     std::function<void(int)> on_value_changed, const QString& tooltip_text,
                     std::function<void()> on_edit_finished, const QString& description_text, QWidget* parent)
    : QWidget(parent), effect_name(name)
{
    QGridLayout* grid = row_grid(this, 0, 2);
    QLabel* name_label = row_name_label(name);

    // A stored 14 shows as 10 and -3 as 0. The signals are connected further down, so this
    // correction is not reported through on_value_changed.
    const int shown_value = std::clamp(value, 0, 10);
    slider = new NoWheelSlider(Qt::Horizontal);
    slider->setRange(0, 10);
    slider->setPageStep(1);
    slider->setValue(shown_value);
    slider->setFixedWidth(SLIDER_WIDTH);
    slider->setEnabled(enabled);
    value_badge = value_badge_label(QString::number(shown_value), QStringLiteral("ValueBadge"), VALUE_WIDTH);
    toggle = new ToggleButton(enabled);
    toggle->setFixedWidth(CONTROL_WIDTH);

    const ControlLine controls = slider_control_line(slider, value_badge, toggle);
    description = place_row_parts(grid, name_label, description_text, controls.widget, 3);

    QLabel* badge = value_badge;
    NoWheelSlider* moved = slider;
    // Dragging from 3 to 6 reports the values passed but no finished edit, because the slider is
    // still down; the release below reports that once. The slider is read after on_value_changed
    // returns, so that callback must not delete the row directly.
    connect(slider, &QSlider::valueChanged, this, [badge, moved, on_value_changed, on_edit_finished](int new_value) {
        badge->setText(QString::number(new_value));
        if (on_value_changed) {
            on_value_changed(new_value);
        }
        // A track click or a key is a whole edit; a drag ends at the release.
        if (on_edit_finished && !moved->isSliderDown()) {
            on_edit_finished();
        }
    });
    if (on_edit_finished) {
        connect(slider, &QSlider::sliderReleased, this, [on_edit_finished] { on_edit_finished(); });
    }
    if (on_toggle) {
        connect(toggle, &QPushButton::clicked, this, [on_toggle] { on_toggle(); });
    }
    // The description is left out of the parts: it is transparent for the mouse, so hovering it
    // reaches the row itself.
    _install_stable_tooltip(this, tooltip_text, {name_label, slider, value_badge, toggle, controls.widget});
}

}  // namespace orv
