/*
 * Builds the head of a card, a title and an optional description, in a vertical layout that
 * callers then extend with their own rows.
 */
#include "shell/widgets/option_card.h"

#include <QLabel>

namespace orv {

OptionCard::OptionCard(const QString& title, const QString& description, const QString& tooltip_text,
                       QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("OptionCard"));
    setToolTip(tooltip_text);
    card_layout_ = new QVBoxLayout(this);
    card_layout_->setContentsMargins(12, 10, 12, 10);
    card_layout_->setSpacing(8);

    auto* title_label = new QLabel(title);
    title_label->setObjectName(QStringLiteral("OptionTitle"));
    title_label->setToolTip(tooltip_text);
    card_layout_->addWidget(title_label);
    // An empty description gets no label at all, so it adds no extra gap above the caller's first
    // row.
    if (!description.isEmpty()) {
        auto* description_label = new QLabel(description);
        description_label->setObjectName(QStringLiteral("OptionText"));
        description_label->setWordWrap(true);
        description_label->setToolTip(tooltip_text);
        card_layout_->addWidget(description_label);
    }
}

QVBoxLayout* OptionCard::layout() const
{
    // Set in every construction; rows appended here land below the head.
    return card_layout_;
}

}  // namespace orv
