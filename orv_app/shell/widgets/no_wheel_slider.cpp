#include "shell/widgets/no_wheel_slider.h"

#include <QWheelEvent>

namespace orv {

NoWheelSlider::NoWheelSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

void NoWheelSlider::wheelEvent(QWheelEvent* event)
{
    // Ignored, so Qt passes the event on to the parents up to the scroll area.
    event->ignore();
}

}  // namespace orv
