/*
 * Checks the custom title bar by sending mouse events straight to the widgets and reading back
 * window geometry and painted pixels. The drag rule is tested first as plain arithmetic: a press
 * fixes the offset between pointer and window corner, and each move subtracts that offset from the
 * pointer position. The fixture then runs the same rule on a real frameless window, and the last
 * tests read the colours of the window buttons and the logo from rendered images.
 */
#include "shell/logo_mark.h"
#include "shell/theme.h"
#include "shell/title_bar.h"
#include "shell/window_control_button.h"
#include "shell_test_support.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMainWindow>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <vector>

namespace orv {
namespace {

using testing_support::render_transparent;
using testing_support::role;
using testing_support::same_colour;
using testing_support::StyledWidgetTest;

TEST(TitleBarDrag, GrabOffsetIsThePressPointWithinTheWindow)
{
    // 500 - 100 = 400 and 300 - 50 = 250. The next line goes the other way: 900 - 400 = 500 and
    // 700 - 250 = 450.
    EXPECT_EQ(grab_offset_for_press(QPoint(500, 300), QPoint(100, 50)), QPoint(400, 250));
    EXPECT_EQ(dragged_window_position(QPoint(900, 700), QPoint(400, 250)), QPoint(500, 450));
}

TEST(TitleBarDrag, RestoredWindowHangsCentredUnderThePointer)
{
    // Half the restored width, rounded down, so 1280 and 1281 both give 640; the vertical offset
    // is fixed at 24. For a width of 800 the window goes to 700 - 400 = 300 and 300 - 24 = 276.
    EXPECT_EQ(grab_offset_after_restore(1280), QPoint(640, 24));
    EXPECT_EQ(grab_offset_after_restore(1281), QPoint(640, 24));
    EXPECT_EQ(dragged_window_position(QPoint(700, 300), grab_offset_after_restore(800)), QPoint(300, 276));
}

// The local position is worked out from the global one at the time of sending. This matters during
// a drag, because the window moves and the same global point then falls elsewhere in the widget.
void send_mouse(QWidget* target, QEvent::Type type, const QPoint& global, Qt::MouseButton button,
                Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

class TitleBarTest : public StyledWidgetTest {
protected:
    void SetUp() override
    {
        StyledWidgetTest::SetUp();
        window.setWindowFlag(Qt::FramelessWindowHint);
        title_bar = new TitleBar(&window);
        // The main window takes ownership of the title bar, so the raw pointer stays valid as long
        // as the window member lives.
        window.setCentralWidget(title_bar);
        // Fixed geometry, because the drag tests calculate their expected positions from the
        // corner (100, 50) and the width 800.
        window.setGeometry(100, 50, 800, 600);
        window.show();
    }

    void drag(const QPoint& from, const QPoint& to)
    {
        send_mouse(title_bar, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A move names no button as its cause but still lists the left one as held, as Qt reports
        // it during a drag.
        send_mouse(title_bar, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send_mouse(title_bar, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    // Gives null when the title bar has no button of this kind; callers check before they use it.
    WindowControlButton* button(WindowControlButton::Kind kind)
    {
        for (WindowControlButton* candidate : title_bar->findChildren<WindowControlButton*>()) {
            if (candidate->kind() == kind) {
                return candidate;
            }
        }
        return nullptr;
    }

    QMainWindow window;
    TitleBar* title_bar = nullptr;
};

TEST_F(TitleBarTest, DraggingMovesTheWindowWithThePointer)
{
    const QPoint press = window.frameGeometry().topLeft() + QPoint(60, 10);
    // The press is 60, 10 inside the window, and that offset must stay constant, so the window
    // moves by exactly the pointer's 250, 140, from (100, 50) to (350, 190).
    drag(press, press + QPoint(250, 140));
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(100, 50) + QPoint(250, 140));

    // After release, moves no longer drag the window.
    send_mouse(title_bar, QEvent::MouseMove, press, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(350, 190));
}

TEST_F(TitleBarTest, DraggingAMaximizedWindowRestoresItUnderThePointer)
{
    window.showMaximized();
    ASSERT_TRUE(window.isMaximized());
    drag(QPoint(500, 10), QPoint(700, 300));
    EXPECT_FALSE(window.isMaximized());
    // The offset comes from the restored width, 800 / 2 = 400, and not from where the maximized
    // window was pressed.
    EXPECT_EQ(window.pos(), QPoint(700 - 400, 300 - 24));
}

TEST_F(TitleBarTest, WindowButtonsMaximizeRestoreAndClose)
{
    WindowControlButton* maximize = button(WindowControlButton::Kind::MAXIMIZE);
    WindowControlButton* close = button(WindowControlButton::Kind::CLOSE);
    ASSERT_TRUE(maximize && close && button(WindowControlButton::Kind::MINIMIZE));
    EXPECT_EQ(close->objectName(), QStringLiteral("WindowButtonClose"));
    EXPECT_EQ(maximize->objectName(), QStringLiteral("WindowButton"));
    EXPECT_EQ(maximize->focusPolicy(), Qt::NoFocus);
    // The style sheet's minimum width must not widen the painted buttons, also
    // after the sheet is set again for a new accent.
    apply_game_accent(QStringLiteral("motorsport"));
    qApp->setStyleSheet(stylesheet());
    EXPECT_EQ(close->size(), QSize(32, 26));
    EXPECT_EQ(maximize->size(), QSize(32, 26));

    // The same button toggles: the first click maximizes, the second restores.
    maximize->click();
    EXPECT_TRUE(window.isMaximized());
    maximize->click();
    EXPECT_FALSE(window.isMaximized());
    close->click();
    EXPECT_FALSE(window.isVisible());
}

// Sends the event directly, so hover can be tested without moving the real pointer.
void send_enter(QWidget* widget)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(widget, &event);
}

void send_leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// The most opaque pixel: the middle of a glyph stroke.
QColor strongest_pixel(const QImage& image)
{
    // Starts fully transparent and replaces only on a strictly higher alpha, so an empty image
    // gives a transparent colour and the first of equal pixels wins.
    QColor strongest(Qt::transparent);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.alpha() > strongest.alpha()) {
                strongest = colour;
            }
        }
    }
    return strongest;
}

using WindowControlButtonTest = StyledWidgetTest;

TEST_F(WindowControlButtonTest, FillAndGlyphFollowHoverAndPress)
{
    WindowControlButton close(WindowControlButton::Kind::CLOSE);
    WindowControlButton minimize(WindowControlButton::Kind::MINIMIZE);
    close.ensurePolished();
    ASSERT_EQ(close.size(), QSize(32, 26));

    const QImage idle = render_transparent(close);
    // The corner pixel lies outside the glyph, so it shows the fill alone: none when idle, then
    // the hover and press colours below.
    EXPECT_EQ(idle.pixelColor(1, 1).alpha(), 0);
    // The glyph's edges are blended, so its colour is read from the most opaque pixel and with
    // some tolerance.
    EXPECT_TRUE(same_colour(strongest_pixel(idle), role("muted"), 8));

    send_enter(&close);
    const QImage hovered = render_transparent(close);
    EXPECT_TRUE(same_colour(hovered.pixelColor(1, 1), QColor(0xb3, 0x26, 0x45)));
    // The white cross crosses the centre.
    EXPECT_TRUE(same_colour(hovered.pixelColor(16, 13), Qt::white, 40));

    send_mouse(&close, QEvent::MouseButtonPress, close.mapToGlobal(QPoint(3, 3)), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(same_colour(render_transparent(close).pixelColor(1, 1), QColor(0x8f, 0x1d, 0x37)));
    // Released inside the button, so the fill returns to the hover colour and not to the idle
    // state.
    send_mouse(&close, QEvent::MouseButtonRelease, close.mapToGlobal(QPoint(3, 3)), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(same_colour(render_transparent(close).pixelColor(1, 1), QColor(0xb3, 0x26, 0x45)));

    send_leave(&close);
    EXPECT_EQ(render_transparent(close).pixelColor(1, 1).alpha(), 0);

    send_enter(&minimize);
    const QImage minimize_hovered = render_transparent(minimize);
    EXPECT_TRUE(same_colour(minimize_hovered.pixelColor(1, 1), role("surface_3")));
    // A horizontal bar 4 pixels below the centre, nothing at the centre.
    EXPECT_TRUE(same_colour(minimize_hovered.pixelColor(16, 13), role("surface_3")));
    // Only a difference from the fill is required, since the bar's edge may be blended with it.
    EXPECT_FALSE(same_colour(minimize_hovered.pixelColor(16, 17), role("surface_3"), 20));
}

TEST_F(WindowControlButtonTest, LogoFallsBackToTheInitialsWhenTheFileIsMissing)
{
    LogoMark logo;
    ASSERT_EQ(logo.size(), QSize(25, 25));
    const QImage image = render_transparent(logo);
    bool has_accent = false;
    for (int y = 0; y < image.height() && !has_accent; ++y) {
        for (int x = 0; x < image.width() && !has_accent; ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Skips weakly covered edge pixels and accepts any solid pixel near the accent colour.
            // One is enough to show that something was drawn in place of the file.
            has_accent = colour.alpha() > 200 && same_colour(colour, role("accent"), 12);
        }
    }
    EXPECT_TRUE(has_accent);
}

}  // namespace
}  // namespace orv
