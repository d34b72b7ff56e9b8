/*
 * Draws one line of text, shortened to the label's current width each time it paints, while text()
 * keeps the full string.
 */
#include "shell/widgets/eliding_label.h"

#include <QPainter>
#include <QStyle>

namespace orv {

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent)
{
    // With Ignored the layout disregards the hint's width of 0 and gives the label whatever width
    // is left over.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize ElidingLabel::sizeHint() const
{
    return minimumSizeHint();
}

QSize ElidingLabel::minimumSizeHint() const
{
    // The frame and contents margins, as painting leaves them out.
    const int margins = height() - contentsRect().height();
    return {0, fontMetrics().height() + margins};
}

void ElidingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}

}  // namespace orv
