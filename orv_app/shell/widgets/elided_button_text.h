#pragma once

#include <QString>
#include <Qt>

class QPushButton;

namespace orv {

// For a button of fixed width: a label wider than `width` (a long
// translation, a wide fallback font) would be cut mid-letter, so it is
// shortened with an ellipsis instead (at the end, or where `mode` says), and
// its full text leads the tooltip. Call again after every change of the text:
// the button's own tooltip is remembered at the first call.
void elide_button_text(QPushButton* button, int width, Qt::TextElideMode mode = Qt::ElideRight);

// The tooltip of a shortened text: the full text first, then `tooltip`
// after a blank line (the full text alone when there is no tooltip).
QString tooltip_led_by(const QString& full_text, const QString& tooltip);

}  // namespace orv
