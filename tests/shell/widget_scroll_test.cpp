/*
 * Drives the scroll bar, the scroll area and the slider with synthetic mouse and wheel events and
 * compares thumb geometry, scroll values and painted pixels with worked numbers. Many of those
 * numbers rest on one geometry: a 200-pixel track and a 44-pixel thumb leave 156 pixels of travel,
 * over which the bar's range is spread. The fixtures bring a bar or a filled, visible area into a
 * known state before each test. The two send helpers deliver their events synchronously, so a
 * value can be checked on the very next line.
 */
#include "shell/widgets/compact_scroll_area.h"
#include "shell/widgets/fixed_thumb_scroll_bar.h"
#include "shell/widgets/no_wheel_slider.h"
#include "shell_test_support.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

namespace orv {
namespace {

using testing_support::render_transparent;
using testing_support::role;
using testing_support::same_colour;
using testing_support::StyledWidgetTest;

// x is 2, inside the 5-pixel bar, while y may lie outside the target, as in a drag that leaves it.
// `button` is the one that caused the event and `buttons` the set held after it, so a move passes
// NoButton with the held set and a release passes an empty set.
void send_mouse(QWidget* target, QEvent::Type type, int y, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPointF local(2, y);
    QMouseEvent event(type, local, QPointF(target->mapToGlobal(local.toPoint())), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// The pixel delta is left empty, so the angle delta alone says how far to scroll; 120 is one notch
// of an ordinary wheel.
void send_wheel(QWidget* target, const QPoint& angle_delta)
{
    const QPointF local(5, 5);
    QWheelEvent event(local, QPointF(target->mapToGlobal(local.toPoint())), QPoint(), angle_delta, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

struct ThumbCase {
    int track_height;
    int maximum;
    int value;
    int thumb_height;
    int thumb_top;
};

TEST(FixedThumbScrollBar, ThumbKeepsItsHeightAndMovesOverTheTravel)
{
    // The top is value / maximum of the travel. At track 201 the travel is 157, and rounding its
    // half up would give 79 instead of 78. At track 5 the 12-pixel thumb would leave a travel of
    // -7, so the floor of 1 decides.
    const ThumbCase cases[] = {
        {200, 100, 0, 44, 0},      // top
        {200, 100, 100, 44, 156},  // travel 200 - 44
        {200, 100, 50, 44, 78},
        {200, 3, 1, 44, 52},       // 156 / 3
        {201, 2, 1, 44, 78},       // 78.5 rounds half to even
        {30, 100, 100, 30, 1},     // a short track: the thumb shrinks to it, travel at least 1
        {5, 100, 100, 12, 1},      // never below 12
    };
    for (const ThumbCase& c : cases) {
        FixedThumbScrollBar bar;
        bar.resize(FixedThumbScrollBar::WIDTH, c.track_height);
        // The range must come first because setValue clamps to the current range: under Qt's
        // default maximum of 99, a value of 100 would be stored as 99.
        bar.setRange(0, c.maximum);
        bar.setValue(c.value);
        EXPECT_EQ(bar.thumb_height(), c.thumb_height) << c.track_height << " " << c.value;
        EXPECT_EQ(bar.thumb_top(), c.thumb_top) << c.track_height << " " << c.value;
    }
}

TEST(FixedThumbScrollBar, StepsAndWidthAreFixed)
{
    FixedThumbScrollBar bar;
    // 14 is also what one wheel notch scrolls in the CompactScrollArea tests below.
    EXPECT_EQ(bar.singleStep(), 14);
    EXPECT_EQ(bar.pageStep(), 24);
    EXPECT_EQ(bar.minimumWidth(), 5);
    EXPECT_EQ(bar.maximumWidth(), 5);
    EXPECT_EQ(bar.orientation(), Qt::Vertical);
}

class FixedThumbPaintTest : public StyledWidgetTest {};

TEST_F(FixedThumbPaintTest, PaintsTheAccentThumbOnlyWhenThereIsSomethingToScroll)
{
    FixedThumbScrollBar bar;
    bar.resize(5, 200);
    bar.setRange(0, 100);
    bar.setValue(100);
    QImage image = render_transparent(bar);
    // At the maximum the thumb covers y 156 to 199, so this samples its middle; y 100 is bare
    // track and must stay fully transparent.
    EXPECT_TRUE(same_colour(image.pixelColor(2, 156 + 22), role("accent")));
    EXPECT_EQ(image.pixelColor(2, 100).alpha(), 0);

    bar.setRange(0, 0);
    EXPECT_FALSE(bar.has_thumb());
    image = render_transparent(bar);
    // Steps of 10 rows cannot miss a 44-pixel thumb, wherever it might be drawn.
    for (int y = 0; y < 200; y += 10) {
        EXPECT_EQ(image.pixelColor(2, y).alpha(), 0) << y;
    }
}

class FixedThumbDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar.resize(5, 200);  // travel 156
        // Twice the travel, so each pixel of thumb movement is worth two value steps and the
        // expected values come out whole.
        bar.setRange(0, 312);
        bar.setValue(0);
    }

    FixedThumbScrollBar bar;
};

TEST_F(FixedThumbDragTest, DragOnTheThumbKeepsTheGrabOffset)
{
    // Grabs the thumb 10 pixels below its top. The move to 88 therefore puts the top at 78, and 78
    // * 2 = 156.
    send_mouse(&bar, QEvent::MouseButtonPress, 10, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(bar.value(), 0);  // a press on the thumb does not jump
    send_mouse(&bar, QEvent::MouseMove, 88, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(bar.value(), 156);  // thumb top 78 of 156
    send_mouse(&bar, QEvent::MouseMove, 500, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(bar.value(), 312);  // clamped to the travel
    send_mouse(&bar, QEvent::MouseMove, -40, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(bar.value(), 0);
    send_mouse(&bar, QEvent::MouseButtonRelease, -40, Qt::LeftButton, Qt::NoButton);
    // Were the drag still alive, this move would give (120 - 10) * 2 = 220.
    send_mouse(&bar, QEvent::MouseMove, 120, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(bar.value(), 0);  // released: moves no longer drag
}

TEST_F(FixedThumbDragTest, PressOnTheTrackJumpsWithTheThumbCentredUnderThePointer)
{
    // At value 0 the thumb covers y 0 to 43, so this press lands on the track.
    send_mouse(&bar, QEvent::MouseButtonPress, 100, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(bar.value(), 156);  // (100 - 22) / 156 of 312
    EXPECT_EQ(bar.thumb_top(), 78);
    // The drag goes on after the jump with half the thumb as its grab offset: 61 - 22 = 39, times
    // two is 78.
    send_mouse(&bar, QEvent::MouseMove, 61, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(bar.value(), 78);  // 39 / 156 of 312
}

TEST_F(FixedThumbDragTest, OtherButtonsDoNotStartADrag)
{
    // A left press at this spot would jump to 156.
    send_mouse(&bar, QEvent::MouseButtonPress, 100, Qt::RightButton, Qt::RightButton);
    send_mouse(&bar, QEvent::MouseMove, 150, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(bar.value(), 0);
}

TEST(CompactScrollArea, WheelDeltaBecomesFourteenPixelsPerNotch)
{
    // Pixels are delta * 14 / 120. 30 gives 3.5 and becomes 4, while 90 gives 10.5 and becomes 10:
    // halves go to the even number. 1 gives about 0.12 and scrolls nothing.
    const std::pair<int, int> cases[] = {{120, 14}, {60, 7}, {-120, -14}, {240, 28}, {30, 4}, {90, 10}, {1, 0}};
    for (const auto& [delta, pixels] : cases) {
        EXPECT_EQ(CompactScrollArea::wheel_pixels(delta), pixels) << delta;
    }
}

class CompactScrollAreaTest : public StyledWidgetTest {
protected:
    void SetUp() override
    {
        StyledWidgetTest::SetUp();
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        slider = new NoWheelSlider(Qt::Horizontal);
        slider->setRange(0, 10);
        slider->setValue(5);
        column->addWidget(slider);
        // Makes the content far taller than the 300-pixel area, so there is something to scroll.
        column->addSpacing(2000);
        area.setWidget(content);
        area.resize(300, 300);
        area.show();
        // Lets the pending layout and resize events run, which give the bar its range; without it
        // setValue(100) could be clamped to a smaller value.
        QApplication::processEvents();
        area.verticalScrollBar()->setValue(100);
    }

    CompactScrollArea area;
    // Owned by the content widget, which the area owns, so it dangles once a test replaces that
    // widget.
    NoWheelSlider* slider = nullptr;
};

TEST_F(CompactScrollAreaTest, WheelMovesAnyPageByFixedPixels)
{
    QScrollBar* bar = area.verticalScrollBar();
    // A negative angle delta raises the bar's value: 100 + 14 = 114, then half a notch adds 7.
    send_wheel(area.viewport(), QPoint(0, -120));
    EXPECT_EQ(bar->value(), 114);
    send_wheel(area.viewport(), QPoint(0, -60));
    EXPECT_EQ(bar->value(), 121);
    send_wheel(area.viewport(), QPoint(0, 120));
    EXPECT_EQ(bar->value(), 107);
    send_wheel(area.viewport(), QPoint(-120, 0));  // no vertical delta: no vertical move
    EXPECT_EQ(bar->value(), 107);
}

TEST_F(CompactScrollAreaTest, UsesTheFixedThumbBarWithoutAHorizontalBar)
{
    EXPECT_NE(area.fixed_thumb_bar(), nullptr);
    EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(area.widgetResizable());
}

TEST_F(CompactScrollAreaTest, StepsAreRestoredAfterResizeAndNewContent)
{
    // QScrollArea derives the page step from the viewport height when it is resized or given a new
    // widget, so the fixed steps have to be put back after both.
    area.resize(300, 250);
    QApplication::processEvents();
    EXPECT_EQ(area.verticalScrollBar()->singleStep(), 14);
    EXPECT_EQ(area.verticalScrollBar()->pageStep(), 24);
    area.setWidget(new QWidget);
    QApplication::processEvents();
    EXPECT_EQ(area.verticalScrollBar()->singleStep(), 14);
    EXPECT_EQ(area.verticalScrollBar()->pageStep(), 24);
}

TEST_F(CompactScrollAreaTest, WheelOverASliderScrollsThePageAndLeavesTheValue)
{
    // Marked spontaneous, as a wheel from the window system is, so Qt passes
    // the ignored event on from the slider to the scroll area.
    const QPointF local = slider->rect().center();
    QWheelEvent event(local, QPointF(slider->mapToGlobal(local.toPoint())), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(slider, &event);  // sendEvent would clear the spontaneous mark
    EXPECT_EQ(slider->value(), 5);
    EXPECT_EQ(area.verticalScrollBar()->value(), 114);
}

TEST_F(CompactScrollAreaTest, SliderIgnoresTheWheelItself)
{
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider, &event);
    // A new event starts out accepted, so a cleared flag shows that the slider refused it. That
    // refusal is what lets Qt offer a wheel event to the parent.
    EXPECT_FALSE(event.isAccepted());
    EXPECT_EQ(slider->value(), 5);
}

}  // namespace
}  // namespace orv
