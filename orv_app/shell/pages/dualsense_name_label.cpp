/*
 * Shows a device name cut to the label's current width, measuring it again on each resize.
 */
#include "shell/pages/dualsense_name_label.h"

#include "shell/widgets/elided_button_text.h"

#include <QFontMetrics>
#include <QResizeEvent>

namespace orv {

namespace {

constexpr int NAME_LABEL_MINIMUM_WIDTH = 40;

}  // namespace

DeviceNameLabel::DeviceNameLabel(const QString& name, const QString& tooltip)
    : QLabel(name), name_(name), tooltip_(tooltip)
{
    // Plain text: a name holding "<b>" is a name, not markup.
    setTextFormat(Qt::PlainText);
    setToolTip(tooltip_);
}

QSize DeviceNameLabel::minimumSizeHint() const
{
    return {NAME_LABEL_MINIMUM_WIDTH, QLabel::minimumSizeHint().height()};
}

QSize DeviceNameLabel::sizeHint() const
{
    // The width hint does not depend on the text, so shortening the name cannot ask the layout for
    // another width.
    return {NAME_LABEL_MINIMUM_WIDTH, QLabel::sizeHint().height()};
}

void DeviceNameLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit_name_to_width();
}

void DeviceNameLabel::fit_name_to_width()
{
    // Cut from the full name, not from the text on show, so letters come back when the label
    // widens.
    const QString shown = fontMetrics().elidedText(name_, Qt::ElideRight, contentsRect().width());
    if (shown != text()) {
        setText(shown);
    }
    setToolTip(shown != name_ ? tooltip_led_by(name_, tooltip_) : tooltip_);
}

}  // namespace orv
