#pragma once

#include <QScrollArea>

namespace orv {

class FixedThumbScrollBar;

// The pages' scroll area: resizes its content to its width, has no
// horizontal bar and scrolls vertically with a FixedThumbScrollBar. One wheel
// notch (120) moves it 14 pixels whatever the page length, a touchpad delta
// proportionally less. Pages set the dynamic property `scroll_key` to keep its
// position across re-renders.
class CompactScrollArea : public QScrollArea {
    Q_OBJECT

public:
    explicit CompactScrollArea(QWidget* parent = nullptr);

    // QScrollArea::setWidget, then the bar's steps are set again (hides the
    // base operation, which is not virtual).
    void setWidget(QWidget* widget);

    FixedThumbScrollBar* fixed_thumb_bar() const;

    // The pixels one wheel delta moves the page (positive moves it up).
    static int wheel_pixels(int angle_delta_y);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void reapply_steps_later();
};

}  // namespace orv
