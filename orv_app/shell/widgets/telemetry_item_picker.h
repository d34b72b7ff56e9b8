#pragma once

#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace orv {

// The pop-up that lists a telemetry card's items (`TelemetryMenu`): the items
// fill columns top to bottom (4 columns above 48 items, else 3), the card's
// current item marked `active`. A name too long for its entry is shortened in
// the middle, so the ends that tell the items apart stay, with the full name
// in the entry's tooltip. Choosing an item closes the pop-up, then calls
// on_chosen(item); a click outside closes it without a choice. It has no
// parent and deletes itself when closed, so the callback may rebuild the page
// that opened it.
class TelemetryItemPicker : public QDialog {
    Q_OBJECT

public:
    static constexpr int ITEM_WIDTH = 168;
    static constexpr int ITEM_MIN_HEIGHT = 22;
    static constexpr int SCREEN_MARGIN = 8;

    TelemetryItemPicker(const QStringList& items, const QString& current_item,
                        std::function<void(const QString&)> on_chosen);

    static int column_count(int item_count);
    static int rows_per_column(int item_count);

    // Shows the pop-up with its top-left corner at `anchor`, moved as needed
    // to stay inside `available` with the screen margin.
    void open_at(const QPoint& anchor, const QRect& available);

    // The rectangle the pop-up takes for its size at `anchor` within `available`.
    static QRect placed_rect(const QPoint& anchor, const QSize& size, const QRect& available);

    std::vector<QPushButton*> item_buttons;

private:
    void choose(const QString& item);

    std::function<void(const QString&)> on_chosen_;
};

}  // namespace orv
