#include "shell/widgets/compact_scroll_area.h"

#include "common/numeric.h"
#include "shell/widgets/fixed_thumb_scroll_bar.h"

#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

namespace orv {

CompactScrollArea::CompactScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new FixedThumbScrollBar);
    reapply_steps_later();
}

void CompactScrollArea::setWidget(QWidget* widget)
{
    QScrollArea::setWidget(widget);
    reapply_steps_later();
}

FixedThumbScrollBar* CompactScrollArea::fixed_thumb_bar() const
{
    return qobject_cast<FixedThumbScrollBar*>(verticalScrollBar());
}

int CompactScrollArea::wheel_pixels(int angle_delta_y)
{
    const double notches = angle_delta_y / 120.0;
    return static_cast<int>(round_half_even_to_int(notches * FixedThumbScrollBar::WHEEL_STEP));
}

void CompactScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    reapply_steps_later();
}

void CompactScrollArea::wheelEvent(QWheelEvent* event)
{
    const int delta_y = event->angleDelta().y();
    if (delta_y == 0) {
        QScrollArea::wheelEvent(event);
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() - wheel_pixels(delta_y));
    event->accept();
}

// Qt's own scroll bar update (on every resize and new content) resets the
// steps to its defaults after this call returns, so they are set again on the
// next pass of the event loop.
void CompactScrollArea::reapply_steps_later()
{
    QPointer<QScrollBar> bar = verticalScrollBar();
    QTimer::singleShot(0, this, [bar] {
        if (bar.isNull()) {
            return;
        }
        bar->setSingleStep(FixedThumbScrollBar::WHEEL_STEP);
        bar->setPageStep(FixedThumbScrollBar::PAGE_STEP);
    });
}

}  // namespace orv
