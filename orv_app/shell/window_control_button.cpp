/*
 * Draws a title bar button from two flags instead of the platform style. The mouse handlers set
 * hovered_ and pressed_, request a repaint and then forward the event, so QPushButton still emits
 * its clicks. paintEvent reads the flags through fill_colour and glyph_colour and does not call
 * the base version, so no style background appears.
 */
#include "shell/window_control_button.h"

#include "shell/theme.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace orv {
namespace {

// These values are written as alpha, red, green, blue: 0xffb32645 is opaque with red 0xb3, green
// 0x26 and blue 0x45.
constexpr QRgb CLOSE_HOVER_FILL = 0xffb32645;
constexpr QRgb CLOSE_PRESSED_FILL = 0xff8f1d37;
constexpr double GLYPH_PEN_WIDTH = 1.6;

}  // namespace

WindowControlButton::WindowControlButton(Kind kind, QWidget* parent) : QPushButton(parent), kind_(kind)
{
    setObjectName(kind == Kind::CLOSE ? QStringLiteral("WindowButtonClose") : QStringLiteral("WindowButton"));
    setFixedSize(WIDTH, HEIGHT);
    setCursor(Qt::ArrowCursor);
    // Clicking the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

bool WindowControlButton::event(QEvent* event)
{
    // The base class goes first, so that the size set below comes after its own handling of the
    // style change.
    const bool handled = QPushButton::event(event);
    // The style sheet's minimum width plus padding would widen the button
    // whenever it is (re-)polished; the glyphs are laid out for the fixed size.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
        setFixedSize(WIDTH, HEIGHT);
    }
    return handled;
}

void WindowControlButton::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QPushButton::enterEvent(event);
}

void WindowControlButton::leaveEvent(QEvent* event)
{
    hovered_ = false;
    // Cleared along with the hover, so that re-entering starts with the plain hover fill.
    pressed_ = false;
    update();
    QPushButton::leaveEvent(event);
}

void WindowControlButton::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    update();
    QPushButton::mousePressEvent(event);
}

void WindowControlButton::mouseReleaseEvent(QMouseEvent* event)
{
    pressed_ = false;
    update();
    QPushButton::mouseReleaseEvent(event);
}

void WindowControlButton::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = fill_colour();
    if (fill.isValid()) {
        painter.fillRect(rect(), fill);
    }
    paint_glyph(painter);
}

// An invalid colour tells paintEvent to skip the fill and leave the background visible. Only the
// close button has a separate pressed colour.
QColor WindowControlButton::fill_colour() const
{
    if (!hovered_) {
        return {};
    }
    if (kind_ == Kind::CLOSE) {
        return QColor::fromRgb(pressed_ ? CLOSE_PRESSED_FILL : CLOSE_HOVER_FILL);
    }
    return palette_color(QStringLiteral("surface_3"));
}

QColor WindowControlButton::glyph_colour() const
{
    if (!hovered_) {
        return palette_color(QStringLiteral("muted"));
    }
    return kind_ == Kind::CLOSE ? QColor(Qt::white) : palette_color(QStringLiteral("text"));
}

void WindowControlButton::paint_glyph(QPainter& painter) const
{
    QPen pen(glyph_colour(), GLYPH_PEN_WIDTH);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    // Whole-pixel coordinates keep the thin strokes crisp.
    const int cx = static_cast<int>(width() / 2.0);
    // At the fixed size of 32 by 26 the centre is (16, 13), and the glyphs below are offsets from
    // it.
    const int cy = static_cast<int>(height() / 2.0);
    switch (kind_) {
    case Kind::MINIMIZE:
        painter.drawLine(cx - 5, cy + 4, cx + 5, cy + 4);
        break;
    case Kind::MAXIMIZE:
        // The casts drop the fraction: 11.5 becomes 11 and 8.5 becomes 8, so the outline runs from
        // (11, 8) to (20, 17).
        painter.drawRect(static_cast<int>(cx - 4.5), static_cast<int>(cy - 4.5), 9, 9);
        break;
    case Kind::CLOSE:
        painter.drawLine(cx - 5, cy - 5, cx + 5, cy + 5);
        painter.drawLine(cx + 5, cy - 5, cx - 5, cy + 5);
        break;
    }
}

}  // namespace orv
