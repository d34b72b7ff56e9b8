#pragma once

#include "shell/interface_languages.h"
#include "shell/page_callbacks.h"

#include <QString>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace orv {

class OptionCard;

// The small pieces every card of the options page is made of. Names are
// the style sheet's: labels `OptionLabel`, value fields `OptionField`,
// statuses `OptionStatus`.

// A card with its translated English title and description (none when
// empty) and, as tooltip, the card's option tooltip.
OptionCard* titled_card(const QString& title, const QString& description, const InterfaceLanguages& languages);

// A card's label; a `fixed_width` above 0 keeps the rows of a card aligned.
QLabel* card_label(const QString& text, int fixed_width = 0);

// A read-only value field; a `fixed_width` of 0 lets it stretch.
QLabel* card_field(const QString& text, int fixed_width = 0);

// The on/off line at the bottom of a card.
QLabel* card_status(const QString& text);

// A horizontal line of controls without margins.
QHBoxLayout* card_row(int spacing);

// What a card button looks like; an empty object name keeps the plain
// button rule.
struct CardButtonStyle {
    int width = 0;
    QString object_name;
};

// A button with a pointing-hand cursor and the tooltip; a click calls the
// operation under `key` without an argument. Without that key the button
// stays unconnected.
QPushButton* card_button(const QString& text, const CardButtonStyle& style, const QString& tooltip,
                         const PageCallbacks& callbacks, const QString& key);

// As card_button, but the operation receives `argument` (a scale, ...).
QPushButton* card_value_button(const QString& text, const CardButtonStyle& style, const QString& tooltip,
                               const PageCallbacks& callbacks, const QString& key, const QVariant& argument);

// As card_button, but the operation receives the pressed button itself as a
// QVariant holding a QWidget*, so that a menu can open below it.
QPushButton* card_menu_button(const QString& text, const CardButtonStyle& style, const QString& tooltip,
                              const PageCallbacks& callbacks, const QString& key);

// Marks a button or field `active` "true" (the current scale, a running
// capture); inactive ones carry no property, like the other pages' rows.
void mark_active(QWidget* widget, bool active);

}  // namespace orv
