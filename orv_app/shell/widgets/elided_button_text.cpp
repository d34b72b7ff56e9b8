#include "shell/widgets/elided_button_text.h"

#include <QFontMetrics>
#include <QPushButton>

namespace orv {

void elide_button_text(QPushButton* button, int width)
{
    button->ensurePolished();
    const int needed = button->sizeHint().width();
    if (needed <= width) {
        return;
    }
    const QFontMetrics metrics = button->fontMetrics();
    const QString full = button->text();
    // What the style adds around the text (padding, borders) stays.
    const int chrome = needed - metrics.horizontalAdvance(full);
    button->setText(metrics.elidedText(full, Qt::ElideRight, width - chrome));
    button->setToolTip(tooltip_led_by(full, button->toolTip()));
}

QString tooltip_led_by(const QString& full_text, const QString& tooltip)
{
    return tooltip.isEmpty() ? full_text : full_text + QStringLiteral("\n\n") + tooltip;
}

}  // namespace orv
