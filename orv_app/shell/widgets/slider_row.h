#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>

namespace orv {

class NoWheelSlider;
class ToggleButton;

// A haptic effect row: the name, an optional inline description, then a 0..10
// strength slider (a page step of one), its value badge and an ON/OFF toggle.
// The slider is enabled only while the effect is on; a value outside 0..10
// shows clamped.
// Callbacks (each may be empty, leaving its control unconnected):
//   on_toggle()              the toggle was clicked;
//   on_value_changed(value)  the slider moved (the badge follows);
//   on_edit_finished()       the slider was released after a drag, or its
//                            value changed without a drag (a click on the
//                            track, a key), after on_value_changed.
// One stable tooltip covers the whole row.
class SliderRow : public QWidget {
    Q_OBJECT

public:
    SliderRow(const QString& name, int value, bool enabled, std::function<void()> on_toggle = {},
              std::function<void(int)> on_value_changed = {}, const QString& tooltip_text = {},
              std::function<void()> on_edit_finished = {}, const QString& description_text = {},
              QWidget* parent = nullptr);

    QString effect_name;
    NoWheelSlider* slider = nullptr;
    QLabel* value_badge = nullptr;
    ToggleButton* toggle = nullptr;
    QLabel* description = nullptr;
};

}  // namespace orv
