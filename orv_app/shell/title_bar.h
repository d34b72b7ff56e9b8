#pragma once

#include <QFrame>
#include <QPoint>

#include <optional>

class QMainWindow;

namespace orv {

// Where the pointer holds the window while the title bar drags it: the press
// point relative to the window frame's top-left corner.
QPoint grab_offset_for_press(const QPoint& press_global, const QPoint& frame_top_left);

// The grab offset after a maximized window is restored by a drag: the
// restored window hangs centred under the pointer, 24 pixels below its top.
QPoint grab_offset_after_restore(int restored_width);

// The window's top-left corner for the pointer at `pointer_global`.
QPoint dragged_window_position(const QPoint& pointer_global, const QPoint& grab_offset);

// The title bar of the frameless main window: logo, title and the minimize,
// maximize and close buttons. Dragging it with the left button moves the
// window; dragging a maximized window restores it first.
class TitleBar : public QFrame {
    Q_OBJECT

public:
    static constexpr int HEIGHT = 34;

    explicit TitleBar(QMainWindow* window);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void build_layout();
    void toggle_maximized();

    QMainWindow* window_;
    std::optional<QPoint> grab_offset_;
};

}  // namespace orv
