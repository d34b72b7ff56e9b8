#include "shell/widgets/elided_button_text.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QVariant>

namespace orv {
namespace {

// The tooltip the button had before any shortening, kept on the button so a
// later call (after the text changed) does not stack full texts on top.
constexpr const char* OWN_TOOLTIP_PROPERTY = "korvane_own_tooltip";

QString own_tooltip(QPushButton* button)
{
    const QVariant kept = button->property(OWN_TOOLTIP_PROPERTY);
    if (kept.isValid()) {
        return kept.toString();
    }
    button->setProperty(OWN_TOOLTIP_PROPERTY, button->toolTip());
    return button->toolTip();
}

}  // namespace

void elide_button_text(QPushButton* button, int width, Qt::TextElideMode mode)
{
    button->ensurePolished();
    const QString tooltip = own_tooltip(button);
    const int needed = button->sizeHint().width();
    if (needed <= width) {
        button->setToolTip(tooltip);
        return;
    }
    const QFontMetrics metrics = button->fontMetrics();
    const QString full = button->text();
    // What the style adds around the text (padding, borders) stays.
    const int chrome = needed - metrics.horizontalAdvance(full);
    button->setText(metrics.elidedText(full, mode, width - chrome));
    button->setToolTip(tooltip_led_by(full, tooltip));
}

QString tooltip_led_by(const QString& full_text, const QString& tooltip)
{
    return tooltip.isEmpty() ? full_text : full_text + QStringLiteral("\n\n") + tooltip;
}

}  // namespace orv
