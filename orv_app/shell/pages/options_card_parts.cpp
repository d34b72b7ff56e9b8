/*
 * Builds the labels, rows and buttons that option cards are made of and ties each button to the
 * operation stored under its key. Labels share one helper for text, name and width; buttons share
 * another for their looks, after which a lookup decides whether a click is connected at all. The
 * pieces are created without a parent, so the caller has to place them in a layout that owns them.
 * Callbacks are copied while a button is built, so a later change to the map does not reach
 * existing buttons.
 */
#include "shell/pages/options_card_parts.h"

#include "shell/texts/tooltips.h"
#include "shell/texts/ui_texts.h"
#include "shell/widgets/option_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVariant>

namespace orv {

namespace {

QLabel* named_label(const QString& text, const char* object_name, int fixed_width)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(object_name));
    // Zero or a negative width leaves the size to the layout.
    if (fixed_width > 0) {
        label->setFixedWidth(fixed_width);
    }
    return label;
}

QPushButton* styled_button(const QString& text, const CardButtonStyle& style, const QString& tooltip)
{
    auto* button = new QPushButton(text);
    if (!style.object_name.isEmpty()) {
        button->setObjectName(style.object_name);
    }
    if (style.width > 0) {
        button->setFixedWidth(style.width);
    }
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tooltip);
    return button;
}

// Gives null both for a missing key and for a key holding an empty function, so callers need one
// test. The pointer leads into the map, which is why the click handlers copy the function instead
// of keeping the pointer.
const std::function<void(const QVariant&)>* callback_under(const PageCallbacks& callbacks, const QString& key)
{
    const auto found = callbacks.find(key);
    return found != callbacks.end() && found->second ? &found->second : nullptr;
}

}  // namespace

OptionCard* titled_card(const QString& title, const QString& description, const InterfaceLanguages& languages)
{
    // The untranslated title is also the tooltip's lookup key, so callers must pass the English
    // text.
    return new OptionCard(ui_text(title, languages.main),
                          description.isEmpty() ? QString() : ui_text(description, languages.main),
                          option_tooltip(title, languages.tooltip));
}

QLabel* card_label(const QString& text, int fixed_width)
{
    return named_label(text, "OptionLabel", fixed_width);
}

QLabel* card_field(const QString& text, int fixed_width)
{
    return named_label(text, "OptionField", fixed_width);
}

QLabel* card_status(const QString& text)
{
    return named_label(text, "OptionStatus", 0);
}

QHBoxLayout* card_row(int spacing)
{
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

QPushButton* card_button(const QString& text, const CardButtonStyle& style, const QString& tooltip,
                         const PageCallbacks& callbacks, const QString& key)
{
    // An invalid QVariant stands for "no argument".
    return card_value_button(text, style, tooltip, callbacks, key, QVariant());
}

QPushButton* card_value_button(const QString& text, const CardButtonStyle& style, const QString& tooltip,
                               const PageCallbacks& callbacks, const QString& key, const QVariant& argument)
{
    QPushButton* button = styled_button(text, style, tooltip);
    if (const auto* callback = callback_under(callbacks, key)) {
        // The operation may rebuild the page; nothing of the button is used
        // after the call.
        QObject::connect(button, &QPushButton::clicked, button,
                         [callback = *callback, argument] { callback(argument); });
    }
    return button;
}

QPushButton* card_menu_button(const QString& text, const CardButtonStyle& style, const QString& tooltip,
                              const PageCallbacks& callbacks, const QString& key)
{
    QPushButton* button = styled_button(text, style, tooltip);
    if (const auto* callback = callback_under(callbacks, key)) {
        QObject::connect(button, &QPushButton::clicked, button, [callback = *callback, button] {
            // Stored explicitly as QWidget*, since a QVariant holding QPushButton* would be
            // another type to the receiver.
            callback(QVariant::fromValue<QWidget*>(button));
        });
    }
    return button;
}

void mark_active(QWidget* widget, bool active)
{
    // Passing false does not clear an earlier "true"; this suits freshly built widgets.
    if (active) {
        widget->setProperty("active", QStringLiteral("true"));
    }
}

}  // namespace orv
