#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>

namespace orv {

class NoWheelSlider;

// A tuning row of the advanced panels, laid out like SliderRow but without a
// toggle (an empty label of the toggle's width keeps the sliders of both row
// kinds aligned). The slider runs from `minimum` to `maximum` (a page step of
// one) and starts at the value clamped into that range. The badge shows `value_formatter(value)`,
// or the plain number without a formatter; it is the wide `DetailValueBadge`
// when a formatter is given or the range leaves 0..10, else a `ValueBadge`.
// The hint is accepted for the callers' convenience and not shown.
// Callback (may be empty): on_value_changed(value) when the slider moves.
class AdvancedRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int DETAIL_BADGE_WIDTH = 34;

    AdvancedRow(const QString& name, double value, const QString& hint = {},
                std::function<void(int)> on_value_changed = {}, int minimum = 0, int maximum = 10,
                std::function<QString(int)> value_formatter = {}, const QString& tooltip_text = {},
                const QString& description_text = {}, QWidget* parent = nullptr);

    NoWheelSlider* slider = nullptr;
    QLabel* value_badge = nullptr;
    QLabel* description = nullptr;
};

}  // namespace orv
