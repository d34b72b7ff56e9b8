/*
 * Maps the scroll bar's value to the top of a thumb, and a dragged thumb back to a value. Painting
 * and hit testing work out the thumb's place afresh from height, range and value, so there is no
 * cached geometry to keep in step. Only the drag flag and the grab offset last from one mouse
 * event to the next: a left press sets them and the moves use them until the left button is
 * released.
 */
#include "shell/widgets/fixed_thumb_scroll_bar.h"

#include "common/numeric.h"
#include "shell/theme.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace orv {

FixedThumbScrollBar::FixedThumbScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent)
{
    setFixedWidth(WIDTH);
    setSingleStep(WHEEL_STEP);
    setPageStep(PAGE_STEP);
}

int FixedThumbScrollBar::thumb_height() const
{
    return std::max(MIN_THUMB_HEIGHT, std::min(THUMB_HEIGHT, height()));
}

int FixedThumbScrollBar::travel() const
{
    // At least 1, because drag_to divides by it: a track of 44 pixels or less leaves the thumb no
    // room.
    return std::max(1, height() - thumb_height());
}

int FixedThumbScrollBar::thumb_top() const
{
    const double range = std::max(1, maximum() - minimum());
    const double fraction = static_cast<double>(value() - minimum()) / range;
    // In a track 244 high the travel is 200, so value 25 of 0 to 100 puts the thumb's top at 50.
    return static_cast<int>(round_half_even_to_int(fraction * travel()));
}

bool FixedThumbScrollBar::has_thumb() const
{
    return maximum() > minimum();
}

void FixedThumbScrollBar::paintEvent(QPaintEvent* /*event*/)
{
    if (!has_thumb()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette_color(QStringLiteral("accent")));
    painter.drawRoundedRect(QRect(0, thumb_top(), width(), thumb_height()), 3, 3);
}

void FixedThumbScrollBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QScrollBar::mousePressEvent(event);
        return;
    }
    const int y = event->position().toPoint().y();
    const int top = thumb_top();
    dragging_ = true;
    if (y >= top && y < top + thumb_height()) {
        drag_offset_ = y - top;
    } else {
        drag_offset_ = THUMB_HEIGHT / 2;
        drag_to(y);
    }
    event->accept();
}

void FixedThumbScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) {
        QScrollBar::mouseMoveEvent(event);
        return;
    }
    drag_to(event->position().toPoint().y());
    event->accept();
}

void FixedThumbScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button during a drag leaves the drag running.
    if (!dragging_ || event->button() != Qt::LeftButton) {
        QScrollBar::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
    event->accept();
}

// The value whose thumb top sits at `y` minus the grab offset.
void FixedThumbScrollBar::drag_to(int y)
{
    // The clamp keeps the fraction within 0 to 1, so a pointer past the track's end cannot ask for
    // more than the range.
    const int thumb_position = std::clamp(y - drag_offset_, 0, travel());
    const double range = maximum() - minimum();
    const double fraction = static_cast<double>(thumb_position) / travel();
    setValue(minimum() + static_cast<int>(round_half_even_to_int(fraction * range)));
}

}  // namespace orv
