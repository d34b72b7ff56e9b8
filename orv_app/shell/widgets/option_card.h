#pragma once

#include <QFrame>
#include <QString>
#include <QVBoxLayout>

namespace orv {

// A card of the options and HUD pages (`OptionCard`): a title, an optional
// word-wrapped description, and whatever rows the caller adds to layout().
// Title and description carry the card's tooltip. No callbacks.
class OptionCard : public QFrame {
    Q_OBJECT

public:
    OptionCard(const QString& title, const QString& description = {}, const QString& tooltip_text = {},
               QWidget* parent = nullptr);

    // The card's vertical layout, for callers to add their rows (hides
    // QWidget::layout only to give the exact layout type).
    QVBoxLayout* layout() const;

private:
    QVBoxLayout* card_layout_ = nullptr;
};

}  // namespace orv
