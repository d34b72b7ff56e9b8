#include "shell/widgets/telemetry_item_picker.h"

#include "shell/widgets/elided_button_text.h"

#include <QGridLayout>
#include <QVariant>

#include <algorithm>
#include <utility>

namespace orv {

TelemetryItemPicker::TelemetryItemPicker(const QStringList& items, const QString& current_item,
                                         std::function<void(const QString&)> on_chosen)
    : QDialog(nullptr, Qt::Popup | Qt::FramelessWindowHint), on_chosen_(std::move(on_chosen))
{
    setObjectName(QStringLiteral("TelemetryMenu"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(4);

    const int rows = rows_per_column(static_cast<int>(items.size()));
    for (int index = 0; index < items.size(); ++index) {
        const QString item = items.at(index);
        auto* button = new QPushButton(item);
        button->setObjectName(QStringLiteral("TelemetryMenuItem"));
        button->setProperty("active", item == current_item ? QStringLiteral("true") : QStringLiteral("false"));
        button->setFixedWidth(ITEM_WIDTH);
        button->setMinimumHeight(ITEM_MIN_HEIGHT);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, item] { choose(item); });
        grid->addWidget(button, index % rows, index / rows);
        // The longest names (the four suspension travels) outgrow the fixed
        // width. They share their start and differ at the end, so the middle
        // gives way; elided once inside the pop-up, where its style applies.
        elide_button_text(button, ITEM_WIDTH, Qt::ElideMiddle);
        item_buttons.push_back(button);
    }
}

int TelemetryItemPicker::column_count(int item_count)
{
    return item_count > 48 ? 4 : 3;
}

int TelemetryItemPicker::rows_per_column(int item_count)
{
    const int columns = column_count(item_count);
    return std::max(1, (item_count + columns - 1) / columns);
}

QRect TelemetryItemPicker::placed_rect(const QPoint& anchor, const QSize& size, const QRect& available)
{
    const QRect inner = available.adjusted(SCREEN_MARGIN, SCREEN_MARGIN, -SCREEN_MARGIN, -SCREEN_MARGIN);
    // Right and bottom edges first, so a pop-up larger than the screen keeps
    // its top-left corner visible.
    const int x = std::max(inner.left(), std::min(anchor.x(), inner.right() + 1 - size.width()));
    const int y = std::max(inner.top(), std::min(anchor.y(), inner.bottom() + 1 - size.height()));
    return {QPoint(x, y), size};
}

void TelemetryItemPicker::open_at(const QPoint& anchor, const QRect& available)
{
    adjustSize();
    move(placed_rect(anchor, sizeHint().expandedTo(size()), available).topLeft());
    show();
}

void TelemetryItemPicker::choose(const QString& item)
{
    // Copied out first: close() schedules this pop-up's deletion and the
    // callback may rebuild the page that opened it.
    const std::function<void(const QString&)> on_chosen = on_chosen_;
    close();
    if (on_chosen) {
        on_chosen(item);
    }
}

}  // namespace orv
