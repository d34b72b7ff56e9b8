/*
 * Builds the bar's contents and turns left-button drags on it into moves of the window. A press
 * stores the grab offset, a move subtracts that offset from the pointer position, and a left
 * release clears it, so an empty offset means that no drag is running. The three free functions
 * hold the arithmetic and touch no widget.
 */
#include "shell/title_bar.h"

#include "shell/logo_mark.h"
#include "shell/theme.h"
#include "shell/window_control_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>

namespace orv {
namespace {

// Smaller than the bar's HEIGHT of 34, so a pointer at this depth is still over a bar at the
// window's top edge.
constexpr int RESTORED_GRAB_DEPTH = 24;

}  // namespace

QPoint grab_offset_for_press(const QPoint& press_global, const QPoint& frame_top_left)
{
    return press_global - frame_top_left;
}

QPoint grab_offset_after_restore(int restored_width)
{
    return QPoint(restored_width / 2, RESTORED_GRAB_DEPTH);
}

// Undoes grab_offset_for_press: a press at (500, 310) on a frame at (400, 300) gives the offset
// (100, 10), and moving the pointer to (520, 330) then puts the frame at (420, 320).
QPoint dragged_window_position(const QPoint& pointer_global, const QPoint& grab_offset)
{
    return pointer_global - grab_offset;
}

TitleBar::TitleBar(QMainWindow* window) : QFrame(window), window_(window)
{
    setObjectName(QStringLiteral("TitleBar"));
    setFixedHeight(HEIGHT);
    build_layout();
}

void TitleBar::build_layout()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(11, 0, 8, 0);
    layout->setSpacing(6);

    layout->addWidget(new LogoMark(this));
    auto* title = new QLabel(QString::fromUtf8(APP_TITLE), this);
    title->setObjectName(QStringLiteral("AppName"));
    layout->addWidget(title);
    layout->addStretch(1);
    layout->addSpacing(4);

    auto* minimize = new WindowControlButton(WindowControlButton::Kind::MINIMIZE, this);
    auto* maximize = new WindowControlButton(WindowControlButton::Kind::MAXIMIZE, this);
    auto* close = new WindowControlButton(WindowControlButton::Kind::CLOSE, this);
    connect(minimize, &QPushButton::clicked, window_, &QWidget::showMinimized);
    connect(maximize, &QPushButton::clicked, this, &TitleBar::toggle_maximized);
    connect(close, &QPushButton::clicked, window_, &QWidget::close);
    layout->addWidget(minimize);
    layout->addWidget(maximize);
    layout->addWidget(close);
}

void TitleBar::toggle_maximized()
{
    if (window_->isMaximized()) {
        window_->showNormal();
    } else {
        window_->showMaximized();
    }
}

void TitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        grab_offset_ = grab_offset_for_press(event->globalPosition().toPoint(), window_->frameGeometry().topLeft());
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void TitleBar::mouseMoveEvent(QMouseEvent* event)
{
    // Move events carry the held buttons in buttons(), not button(). Without a stored offset there
    // is nothing to drag by, so the event goes to the base class.
    if (!grab_offset_ || !(event->buttons() & Qt::LeftButton)) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    if (window_->isMaximized()) {
        // The normal geometry is known at once; the window's own size may only
        // follow once the platform has restored it.
        window_->showNormal();
        const QRect normal = window_->normalGeometry();
        // The offset from the press was measured on the maximized frame and can exceed the
        // restored width, which would leave the window beside the pointer. A normal width of 1280
        // gives (640, 24) instead.
        grab_offset_ = grab_offset_after_restore(normal.isValid() ? normal.width() : window_->width());
    }
    window_->move(dragged_window_position(event->globalPosition().toPoint(), *grab_offset_));
    event->accept();
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button leaves a running left-button drag alone.
    if (event->button() == Qt::LeftButton) {
        grab_offset_.reset();
    }
    QFrame::mouseReleaseEvent(event);
}

}  // namespace orv
