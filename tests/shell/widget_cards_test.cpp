/*
 * Tests the telemetry card with its two parts, the item picker and the graph preview, and the
 * option card. The picker is first built alone to check its grid and its place on the screen, then
 * opened through a card to check that a click reports the item and that the picker is deleted
 * afterwards. The graph preview is checked in three steps: which samples it shows, where a sample
 * lands in the plot, and which pixels are painted. Expected positions are worked out by hand from
 * fixed widget sizes, so a change of margin or spacing shows up as changed numbers here.
 */
#include "shell/widgets/option_card.h"
#include "shell/widgets/telemetry_card.h"
#include "shell/widgets/telemetry_graph_preview.h"
#include "shell/widgets/telemetry_item_picker.h"
#include "shell_test_support.h"
#include "state/telemetry_items.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv {
namespace {

using testing_support::render_opaque;
using testing_support::same_colour;
using testing_support::StyledWidgetTest;

// Numbers from 0, so the text of an entry tells its index in the list: "Item 23" is the 24th.
QStringList numbered_items(int count)
{
    QStringList items;
    for (int index = 0; index < count; ++index) {
        items << QStringLiteral("Item %1").arg(index);
    }
    return items;
}

// The number of items in each grid column of the picker.
std::vector<int> column_lengths(const TelemetryItemPicker& picker)
{
    // Depends on the picker using a QGridLayout; with another layout the cast gives null and the
    // loop below would fail on it.
    auto* grid = qobject_cast<QGridLayout*>(picker.layout());
    // The map is sorted by column number, so the lengths come out from left to right. A column
    // without items gets no entry at all.
    std::map<int, int> per_column;
    for (int index = 0; index < grid->count(); ++index) {
        int row = 0;
        int column = 0;
        int row_span = 0;
        int column_span = 0;
        // The layout reports a position only through all four outputs, so the row and the spans
        // are fetched as well though only the column is counted.
        grid->getItemPosition(index, &row, &column, &row_span, &column_span);
        ++per_column[column];
    }
    std::vector<int> lengths;
    for (const auto& [column, length] : per_column) {
        lengths.push_back(length);
    }
    return lengths;
}

// The columns field lists the expected lengths from left to right.
struct PickerCase {
    int items;
    std::vector<int> columns;
};

TEST(TelemetryItemPicker, ItemsFillColumnsTopToBottom)
{
    // The lengths fit three columns up to 48 items and four from 49, each column as long as the
    // count divided by the columns, rounded up. For 90 items that is 90 / 4, so 23 rows: three
    // full columns take 69 and the last one gets 21. For 2 items the length is 1, so only two of
    // the three columns are used.
    const PickerCase cases[] = {
        {90, {23, 23, 23, 21}},
        {48, {16, 16, 16}},
        {49, {13, 13, 13, 10}},
        {12, {4, 4, 4}},
        {2, {1, 1}},
        {107, {27, 27, 27, 26}},
    };
    for (const PickerCase& c : cases) {
        TelemetryItemPicker picker(numbered_items(c.items), QString(), {});
        EXPECT_EQ(column_lengths(picker), c.columns) << c.items;
    }
}

TEST(TelemetryItemPicker, SecondItemOfAColumnIsTheNextItem)
{
    // With 23 rows a column, the second column starts at Item 23 and the fourth at Item 69, so
    // Item 89 lies in row 20 of column 3.
    TelemetryItemPicker picker(numbered_items(90), QStringLiteral("Item 24"), {});
    auto* grid = qobject_cast<QGridLayout*>(picker.layout());
    // Row and column count from 0. Ask only for filled cells: itemAtPosition() returns null for an
    // empty one.
    const auto text_at = [grid](int row, int column) {
        return qobject_cast<QPushButton*>(grid->itemAtPosition(row, column)->widget())->text();
    };
    EXPECT_EQ(text_at(1, 0), QStringLiteral("Item 1"));
    EXPECT_EQ(text_at(0, 1), QStringLiteral("Item 23"));
    EXPECT_EQ(text_at(20, 3), QStringLiteral("Item 89"));
    // item_buttons follows the order of the list, not the grid, so index 24 is "Item 24", the
    // current item given above. The property holds the words "true" and "false" as text.
    EXPECT_EQ(picker.item_buttons[24]->property("active").toString(), QStringLiteral("true"));
    EXPECT_EQ(picker.item_buttons[23]->property("active").toString(), QStringLiteral("false"));
    EXPECT_EQ(picker.item_buttons[0]->objectName(), QStringLiteral("TelemetryMenuItem"));
    EXPECT_EQ(picker.item_buttons[0]->minimumWidth(), 168);
    EXPECT_EQ(picker.objectName(), QStringLiteral("TelemetryMenu"));
}

TEST(TelemetryItemPicker, StaysInsideTheScreenWithAMargin)
{
    // The margin is 8 on each side. A 300 x 200 picker can thus start at most at x = 1000 - 8 -
    // 300 = 692 and y = 800 - 8 - 200 = 592, and at least at (8, 8). A wish inside these limits is
    // kept.
    const QRect screen(0, 0, 1000, 800);
    const QSize size(300, 200);
    EXPECT_EQ(TelemetryItemPicker::placed_rect(QPoint(100, 100), size, screen).topLeft(), QPoint(100, 100));
    EXPECT_EQ(TelemetryItemPicker::placed_rect(QPoint(900, 700), size, screen).topLeft(), QPoint(692, 592));
    EXPECT_EQ(TelemetryItemPicker::placed_rect(QPoint(-50, 2), size, screen).topLeft(), QPoint(8, 8));
    // Larger than the screen: the top-left corner stays visible.
    EXPECT_EQ(TelemetryItemPicker::placed_rect(QPoint(500, 500), QSize(2000, 2000), screen).topLeft(),
              QPoint(8, 8));
}

class TelemetryCardTest : public StyledWidgetTest {};

// Builds one card with the shortest argument list, which shows the defaults, and one with its
// texts given.
TEST_F(TelemetryCardTest, OffersTheDefaultItemsAndBuildsItsHeader)
{
    TelemetryCard card(QStringLiteral("RPM"), 0, QColor(0xff, 0xd1, 0x19));
    EXPECT_EQ(card.telemetry_items, TelemetryCard::DEFAULT_TELEMETRY_ITEMS);
    EXPECT_EQ(card.telemetry_items.size(), 12);
    EXPECT_EQ(card.objectName(), QStringLiteral("TelemetryCard"));
    EXPECT_EQ(card.minimumHeight(), 104);
    EXPECT_EQ(card.name_button->text(), QStringLiteral("RPM"));
    EXPECT_EQ(card.name_button->minimumWidth(), 142);
    EXPECT_EQ(card.hint_label->text(), QStringLiteral("click name to change telemetry"));
    EXPECT_EQ(card.value_label->toolTip(), QStringLiteral("Current graph value."));
    EXPECT_GE(card.graph_preview->minimumHeight(), 78);

    TelemetryCard with_tooltips(QStringLiteral("Speed"), 1, QColor(Qt::cyan), {}, {QStringLiteral("Speed")},
                                QStringLiteral("120 km/h"), {}, QStringLiteral("Card."),
                                QStringLiteral("click name to choose output effect"), QStringLiteral("Value."));
    // The card's own tooltip comes first and the value's text follows on a new line. The first
    // card has no tooltip of its own, so its value label shows the default text alone.
    EXPECT_EQ(with_tooltips.value_label->toolTip(), QStringLiteral("Card.\nValue."));
    EXPECT_EQ(with_tooltips.hint_label->text(), QStringLiteral("click name to choose output effect"));
    EXPECT_EQ(with_tooltips.value_label->text(), QStringLiteral("120 km/h"));
}

QStringList item_names(std::span<const std::string_view> names)
{
    QStringList items;
    for (const std::string_view name : names) {
        // A string_view need not end with a zero byte, so its length is passed along.
        items.append(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    return items;
}

// The longest field names ("NormalizedSuspensionTravelFrontLeft" and its
// three siblings) outgrow an entry: what each entry shows still names only
// its own item, keeps the end that tells the wheels apart, fits its width,
// and the full name is in its tooltip.
TEST_F(TelemetryCardTest, EveryPickerEntryIsToldApartFromTheOthers)
{
    QStringList output_items;
    for (const std::string& name : output_graph_items()) {
        output_items.append(QString::fromStdString(name));
    }
    const std::pair<const char*, QStringList> lists[] = {
        {"horizon", item_names(telemetry_items_for_game(GameMode::HORIZON))},
        {"motorsport", item_names(telemetry_items_for_game(GameMode::MOTORSPORT))},
        {"output", output_items},
    };
    for (const auto& [list, items] : lists) {
        SCOPED_TRACE(list);
        TelemetryItemPicker picker(items, items.front(), {});
        // The loop pairs button and item by index, so the counts must agree first.
        ASSERT_EQ(picker.item_buttons.size(), static_cast<std::size_t>(items.size()));
        QSet<QString> shown;
        for (std::size_t index = 0; index < picker.item_buttons.size(); ++index) {
            QPushButton* button = picker.item_buttons[index];
            const QString& name = items.at(static_cast<qsizetype>(index));
            // Equal texts fall together in the set, so its size matches the list only when each
            // entry reads differently.
            shown.insert(button->text());
            // The size hint counts what the style adds around the text, so the text alone being
            // narrow enough would not do.
            EXPECT_LE(button->sizeHint().width(), TelemetryItemPicker::ITEM_WIDTH) << name.toStdString();
            if (button->text() != name) {
                EXPECT_EQ(button->toolTip(), name) << name.toStdString();
                // Takes what follows the last ellipsis: a text such as "Norm…FrontLeft" gives
                // "FrontLeft", and the full name must end with it.
                EXPECT_TRUE(name.endsWith(button->text().section(QChar(0x2026), -1))) << button->text().toStdString();
            }
        }
        EXPECT_EQ(shown.size(), items.size()) << "no two entries read alike";
    }
}

TEST_F(TelemetryCardTest, ChoosingAnItemClosesThePickerAndReportsIt)
{
    std::vector<QString> chosen;
    // No item list is given, so the picker offers the default one, where RPM has index 1 and
    // Throttle index 4.
    TelemetryCard card(QStringLiteral("RPM"), 0, QColor(Qt::yellow), [&](const QString& item) { chosen.push_back(item); });
    card.show();
    // The picker deletes itself after use. A QPointer turns null at that moment, where a plain
    // pointer would be left dangling.
    QPointer<TelemetryItemPicker> picker = card.open_item_picker();
    ASSERT_FALSE(picker.isNull());
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->item_buttons[1]->property("active").toString(), QStringLiteral("true"));  // "RPM"
    picker->item_buttons[4]->click();
    EXPECT_EQ(chosen, std::vector<QString>{QStringLiteral("Throttle")});
    // The deletion is only posted by the click. No event loop runs in the test, so the posted
    // deletions are carried out by hand before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(picker.isNull());
}

TEST_F(TelemetryCardTest, ClosingThePickerChoosesNothing)
{
    int choices = 0;
    // Allocated with new because the test deletes the card itself while a picker is still open.
    auto* card = new TelemetryCard(QStringLiteral("RPM"), 0, QColor(Qt::yellow), [&](const QString&) { ++choices; });
    card->show();
    QPointer<TelemetryItemPicker> picker = card->open_item_picker();
    picker->close();
    // Opened before the posted deletions are sent, so closing one picker must not stand in the way
    // of the next.
    QPointer<TelemetryItemPicker> second = card->open_item_picker();
    delete card;  // the open picker goes with its card
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(picker.isNull());
    EXPECT_TRUE(second.isNull());
    // Neither closing a picker nor destroying its card may count as a choice.
    EXPECT_EQ(choices, 0);
}

TEST_F(TelemetryCardTest, LiveDataUpdatesValueAndGraph)
{
    TelemetryCard card(QStringLiteral("RPM"), 2, QColor(Qt::yellow));
    card.update_live_data(QStringLiteral("5400 rpm"), {0.1, 0.2});
    EXPECT_EQ(card.value_label->text(), QStringLiteral("5400 rpm"));
    EXPECT_EQ(card.graph_preview->live_samples, (std::vector<double>{0.1, 0.2}));
    // An empty list of samples is valid input: the text still updates, and the graph falls back to
    // the 11 points of its placeholder instead of drawing nothing.
    card.update_live_data(QStringLiteral("5400 rpm"), {});
    EXPECT_EQ(card.graph_preview->shown_samples().size(), 11u);  // back to the placeholder
}

TEST(TelemetryGraphPreview, ShowsThePlaceholderOfItsPatternWithoutLiveSamples)
{
    // There are four patterns, 0 to 3. Comparing the first sample is enough to tell that the right
    // one was picked.
    for (int pattern = 0; pattern < 4; ++pattern) {
        TelemetryGraphPreview graph(pattern, QColor(Qt::cyan));
        EXPECT_EQ(graph.shown_samples().front(), TelemetryGraphPreview::PLACEHOLDER_PATTERNS[pattern][0]);
    }
    EXPECT_EQ(TelemetryGraphPreview(9, QColor(Qt::cyan)).shown_samples().front(), 0.22);   // clamped to 3
    EXPECT_EQ(TelemetryGraphPreview(-4, QColor(Qt::cyan)).shown_samples().front(), 0.18);  // clamped to 0
}

// Sample number index, counted from 0, out of count samples, and the pixel it must land on.
struct PointCase {
    int index;
    int count;
    double sample;
    QPoint point;
};

TEST(TelemetryGraphPreview, SamplesSpanThePlotAndAreClamped)
{
    TelemetryGraphPreview graph(0, QColor(Qt::cyan));
    graph.resize(204, 104);  // plot 200 x 100 at (2, 2), midline 52
    // x is 2 + 200 * index / (count - 1), cut to a whole pixel: index 1 of 4 gives 68.67, so 68. y
    // is 52 - 48 * sample, so 0.5 gives 28. Samples are first limited to -1..1, which puts 5.0 at
    // y = 4 and -7.0 at y = 100, and NaN is drawn on the midline.
    const PointCase cases[] = {
        {0, 5, 0.0, {2, 52}},
        {4, 5, 1.0, {202, 4}},
        {2, 5, -1.0, {102, 100}},
        {1, 3, 5.0, {102, 4}},
        {1, 3, -7.0, {102, 100}},
        {1, 3, std::numeric_limits<double>::quiet_NaN(), {102, 52}},
        {1, 4, 0.5, {68, 28}},
    };
    for (const PointCase& c : cases) {
        EXPECT_EQ(graph.sample_point(c.index, c.count, c.sample), c.point) << c.index << " " << c.sample;
    }
}

TEST(TelemetryGraphPreview, PaintsThePlotGridAndCurve)
{
    const QColor curve(0x23, 0xb7, 0xff);
    // Three samples of 1.0 make a flat line at y = 4 with dots at x = 2, 102 and 202, so pixel
    // (60, 4) lies on the line between two dots.
    TelemetryGraphPreview graph(0, curve, {1.0, 1.0, 1.0});
    graph.resize(204, 104);
    const QImage image = render_opaque(graph);
    // This point lies between the grid lines and shows the bare background. The plot is 200 wide,
    // so the first vertical line stands at 2 + 200 / 5 = 42.
    EXPECT_TRUE(same_colour(image.pixelColor(10, 30), QColor(0x08, 0x10, 0x17)));
    EXPECT_TRUE(same_colour(image.pixelColor(42, 30), QColor(0x17, 0x23, 0x2d)));  // the first fifth
    EXPECT_TRUE(same_colour(image.pixelColor(10, 52), QColor(0x26, 0x33, 0x3f)));  // the midline
    EXPECT_TRUE(same_colour(image.pixelColor(60, 4), curve, 40));                 // the line at the top
    EXPECT_TRUE(same_colour(image.pixelColor(102, 4), curve, 40));                // a dot

    graph.set_live_samples({0.5});  // one sample: only the grid
    const QImage single = render_opaque(graph);
    EXPECT_TRUE(same_colour(single.pixelColor(60, 4), QColor(0x08, 0x10, 0x17)));
}

TEST(OptionCard, HoldsTitleDescriptionAndTheCallersRows)
{
    OptionCard card(QStringLiteral("Language"), QStringLiteral("Choose languages."), QStringLiteral("Tip."));
    EXPECT_EQ(card.objectName(), QStringLiteral("OptionCard"));
    EXPECT_EQ(card.toolTip(), QStringLiteral("Tip."));
    // Checked first because the rest of the test reads through the layout.
    ASSERT_NE(card.layout(), nullptr);
    EXPECT_EQ(card.layout()->count(), 2);
    EXPECT_EQ(card.layout()->spacing(), 8);
    auto* title = qobject_cast<QLabel*>(card.layout()->itemAt(0)->widget());
    auto* text = qobject_cast<QLabel*>(card.layout()->itemAt(1)->widget());
    EXPECT_EQ(title->objectName(), QStringLiteral("OptionTitle"));
    EXPECT_EQ(text->objectName(), QStringLiteral("OptionText"));
    EXPECT_EQ(text->toolTip(), QStringLiteral("Tip."));
    EXPECT_TRUE(text->wordWrap());
    // Rows added by the caller go below the title and description. Adding the label to the layout
    // makes it a child of the card, which then deletes it.
    card.layout()->addWidget(new QLabel(QStringLiteral("row")));
    EXPECT_EQ(card.layout()->count(), 3);

    // Without a description no empty label is made, so a caller must not count on a second item in
    // the layout.
    OptionCard bare(QStringLiteral("Only a title"));
    EXPECT_EQ(bare.layout()->count(), 1);
}

}  // namespace
}  // namespace orv
