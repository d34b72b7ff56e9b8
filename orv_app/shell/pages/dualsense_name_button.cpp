#include "shell/pages/dualsense_name_button.h"

#include "shell/widgets/elided_button_text.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>

namespace orv {

namespace {

constexpr int BUTTON_HEIGHT = 22;
// Enough for the ellipsis and a letter or two; the list gives the rest.
constexpr int NAME_BUTTON_MINIMUM_WIDTH = 40;

// A button reads "&" as the mark of a shortcut letter; in a device name it
// is a plain character.
QString mnemonic_free(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

DeviceNameButton::DeviceNameButton(const QString& name, const QString& tooltip)
    : QPushButton(mnemonic_free(name)), name_(name), tooltip_(tooltip)
{
    setFixedHeight(BUTTON_HEIGHT);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tooltip_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize DeviceNameButton::minimumSizeHint() const
{
    return {NAME_BUTTON_MINIMUM_WIDTH, BUTTON_HEIGHT};
}

QSize DeviceNameButton::sizeHint() const
{
    return {NAME_BUTTON_MINIMUM_WIDTH, BUTTON_HEIGHT};
}

void DeviceNameButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    fit_name_to_width();
}

void DeviceNameButton::fit_name_to_width()
{
    // The style's contents rectangle is the button less its border and
    // padding: the room the text really has.
    QStyleOptionButton option;
    initStyleOption(&option);
    const int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
    const QString shown = fontMetrics().elidedText(name_, Qt::ElideRight, room);
    if (const QString label = mnemonic_free(shown); label != text()) {
        setText(label);
    }
    setToolTip(shown != name_ ? tooltip_led_by(name_, tooltip_) : tooltip_);
}

}  // namespace orv
