/*
 * Builds a labelled slider row entirely in its constructor. The incoming value is turned into a
 * slider position, the badge text is made from that position, and the shared row helpers place the
 * parts. After that the slider is the only source of change: each new position goes first to the
 * badge, then to the caller's callback.
 */
#include "shell/widgets/advanced_row.h"

#include "common/numeric.h"
#include "shell/theme.h"
#include "shell/widgets/no_wheel_slider.h"
#include "shell/widgets/row_parts.h"
#include "shell/widgets/stable_tooltip.h"

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

// The slider position for a value from a file or the state: clamped into the
// range, with NaN at the minimum.
int starting_position(double value, int minimum, int maximum)
{
    // std::clamp would hand NaN straight back, since its comparisons are all false, and NaN has no
    // valid conversion to int.
    if (std::isnan(value)) {
        return minimum;
    }
    const double clamped = std::clamp(value, static_cast<double>(minimum), static_cast<double>(maximum));
    // Clamping before the cast keeps the result within int: 14.2 in 0..10 becomes 10.
    return static_cast<int>(round_half_even_to_int(clamped));
}

}  // namespace

AdvancedRow::AdvancedRow(const QString& name, double value, const QString& /*hint*/,
                         std::function<void(int)> on_value_changed, int minimum, int maximum,
                         std::function<QString(int)> value_formatter, const QString& tooltip_text,
                         const QString& description_text, QWidget* parent)
    : QWidget(parent)
{
    // std::clamp needs its lower bound not above the upper one, so a maximum below the minimum
    // collapses the range: 5 and 3 give 5..5.
    maximum = std::max(minimum, maximum);
    QGridLayout* grid = row_grid(this, 0, 2);
    QLabel* name_label = row_name_label(name);

    const auto badge_text = [value_formatter](int position) {
        return value_formatter ? value_formatter(position) : QString::number(position);
    };
    const int position = starting_position(value, minimum, maximum);
    slider = new NoWheelSlider(Qt::Horizontal);
    slider->setRange(minimum, maximum);
    // A click on the track moves one step, as on the strength sliders.
    slider->setPageStep(1);
    // Set after the range, which would otherwise limit it, and before the connection below, so
    // building the row never calls on_value_changed.
    slider->setValue(position);
    slider->setFixedWidth(SLIDER_WIDTH);

    // A range of -5..5 or 0..20 gets the wide badge even without a formatter, while 0..10 gets it
    // only with one.
    const bool detail_badge = static_cast<bool>(value_formatter) || maximum > 10 || minimum < 0;
    value_badge = detail_badge
                      ? value_badge_label(badge_text(position), QStringLiteral("DetailValueBadge"), DETAIL_BADGE_WIDTH)
                      : value_badge_label(badge_text(position), QStringLiteral("ValueBadge"), VALUE_WIDTH);
    auto* toggle_space = new QLabel;
    toggle_space->setFixedWidth(CONTROL_WIDTH);

    const ControlLine controls = slider_control_line(slider, value_badge, toggle_space);
    description = place_row_parts(grid, name_label, description_text, controls.widget, 3);

    QLabel* badge = value_badge;
    connect(slider, &QSlider::valueChanged, this, [badge, badge_text, on_value_changed](int new_value) {
        badge->setText(badge_text(new_value));
        if (on_value_changed) {
            on_value_changed(new_value);
        }
    });
    _install_stable_tooltip(this, tooltip_text, {name_label, slider, value_badge, controls.widget});
}

}  // namespace orv
