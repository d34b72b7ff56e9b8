#pragma once

#include <QSlider>

namespace orv {

// A slider that ignores the mouse wheel: the wheel event goes on to the
// surrounding scroll area, so scrolling a page never changes a value.
class NoWheelSlider : public QSlider {
    Q_OBJECT

public:
    explicit NoWheelSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

}  // namespace orv
