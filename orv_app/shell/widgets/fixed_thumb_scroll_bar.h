#pragma once

#include <QScrollBar>

namespace orv {

// The pages' vertical scroll bar: 5 pixels wide, with a thumb of constant
// height (44, shrunk to a shorter track but never below 12) painted in the
// accent colour, and no thumb at all when nothing needs scrolling. A press on
// the thumb drags it from where it was grabbed; a press elsewhere on the track
// jumps there and drags from the thumb's middle.
class FixedThumbScrollBar : public QScrollBar {
    Q_OBJECT

public:
    static constexpr int THUMB_HEIGHT = 44;
    static constexpr int MIN_THUMB_HEIGHT = 12;
    static constexpr int WHEEL_STEP = 14;
    static constexpr int PAGE_STEP = 24;
    static constexpr int WIDTH = 5;

    explicit FixedThumbScrollBar(QWidget* parent = nullptr);

    // The thumb's geometry for the current size, range and value.
    int thumb_height() const;
    int thumb_top() const;
    bool has_thumb() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int travel() const;
    void drag_to(int y);

    bool dragging_ = false;
    int drag_offset_ = 0;
};

}  // namespace orv
