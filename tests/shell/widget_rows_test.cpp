/*
 * Tests the rows that make up the settings pages, together with the small helpers they share: the
 * toggle button, text shortening, the common row tooltip, the inline description and the icon
 * loader. Rows are built directly, moved or clicked through their public child widgets, and
 * checked by the values their callbacks receive and by the text the badges and buttons show. Tests
 * about selecting an effect put the row into a frame first and send real mouse events, because
 * there the way a press travels from child to parent is what counts. Tooltip tests send help
 * events in the same way and read the result from QToolTip.
 */
#include "shell/icon_cache.h"
#include "shell/theme.h"
#include "shell/widgets/advanced_row.h"
#include "shell/widgets/bool_row.h"
#include "shell/widgets/elided_button_text.h"
#include "shell/widgets/choice_row.h"
#include "shell/widgets/hud_row.h"
#include "shell/widgets/no_wheel_slider.h"
#include "shell/widgets/row_parts.h"
#include "shell/widgets/slider_row.h"
#include "shell/widgets/stable_tooltip.h"
#include "shell/widgets/toggle_button.h"
#include "shell/widgets/trigger_toggle_row.h"
#include "shell_test_support.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace orv {
namespace {

using testing_support::StyledWidgetTest;

// Groups the row tests in a suite of their own and is the base of RowPressTest further down.
class RowWidgetTest : public StyledWidgetTest {};

TEST_F(RowWidgetTest, ToggleShowsItsNewStateBeforeTheCallbackRuns)
{
    ToggleButton toggle(true);
    EXPECT_EQ(toggle.text(), QStringLiteral("ON"));
    EXPECT_EQ(toggle.objectName(), QStringLiteral("ToggleOn"));
    EXPECT_EQ(toggle.cursor().shape(), Qt::PointingHandCursor);

    QString text_seen_by_callback;
    QString name_seen_by_callback;
    // Text and name are stored inside the callback. Read after click() has returned, they would be
    // right even if the button updated itself too late for its listeners.
    QObject::connect(&toggle, &QPushButton::clicked, &toggle, [&] {
        text_seen_by_callback = toggle.text();
        name_seen_by_callback = toggle.objectName();
    });
    toggle.click();
    EXPECT_EQ(text_seen_by_callback, QStringLiteral("OFF"));
    EXPECT_EQ(name_seen_by_callback, QStringLiteral("ToggleOff"));
    EXPECT_FALSE(ToggleButton(false).isChecked());
}

// The value passed to the row and the one its slider and badge must both show.
struct SliderRowCase {
    int value;
    int shown;
};

TEST_F(RowWidgetTest, SliderRowClampsValuesOutsideItsRange)
{
    // The range is 0 to 10, both ends included. The smallest int is there because arithmetic on it
    // before limiting could overflow.
    const SliderRowCase cases[] = {{-3, 0}, {0, 0}, {7, 7}, {10, 10}, {12, 10}, {std::numeric_limits<int>::min(), 0}};
    for (const SliderRowCase& c : cases) {
        SliderRow row(QStringLiteral("Road Bumps"), c.value, true);
        EXPECT_EQ(row.slider->value(), c.shown) << c.value;
        // The badge must show the limited value: for 12 it reads 10, in step with the slider.
        EXPECT_EQ(row.value_badge->text(), QString::number(c.shown)) << c.value;
    }
}

TEST_F(RowWidgetTest, SliderRowLayoutAndCallbacks)
{
    std::vector<int> values;
    int toggles = 0;
    int edits_finished = 0;
    // The optional arguments after the on/off flag are the toggle callback, the value callback,
    // the tooltip, the callback for a finished edit and the description.
    SliderRow row(QStringLiteral("Road Bumps"), 4, false, [&] { ++toggles; }, [&](int v) { values.push_back(v); },
                  QStringLiteral("Bumps of the road."), [&] { ++edits_finished; }, QStringLiteral("Short text."));
    EXPECT_EQ(row.effect_name, QStringLiteral("Road Bumps"));
    EXPECT_EQ(row.slider->minimum(), 0);
    EXPECT_EQ(row.slider->maximum(), 10);
    EXPECT_EQ(row.slider->minimumWidth(), SLIDER_WIDTH);
    // Disabling only keeps the user's mouse and keys away; the calls on the slider below still
    // change its value.
    EXPECT_FALSE(row.slider->isEnabled());  // the effect is off
    EXPECT_EQ(row.value_badge->objectName(), QStringLiteral("ValueBadge"));
    EXPECT_EQ(row.value_badge->minimumWidth(), VALUE_WIDTH);
    EXPECT_EQ(row.toggle->minimumWidth(), CONTROL_WIDTH);
    EXPECT_EQ(row.toggle->text(), QStringLiteral("OFF"));
    ASSERT_NE(row.description, nullptr);
    EXPECT_EQ(row.description->objectName(), QStringLiteral("InlineDescription"));
    EXPECT_TRUE(row.toolTip().isEmpty());  // the stable tooltip replaces the native one

    // Qt's default page step is 10, which would cross the whole range with one click on the track.
    EXPECT_EQ(row.slider->pageStep(), 1);

    // A change without a drag (a track click, a key) is finished at once; a
    // drag only when the slider is let go.
    row.slider->setValue(8);
    EXPECT_EQ(values, std::vector<int>{8});
    EXPECT_EQ(row.value_badge->text(), QStringLiteral("8"));
    EXPECT_EQ(edits_finished, 1);
    // Starts a drag without a mouse. Each position change while the slider is down reports a value
    // at once, so 6 and 5 both arrive, but the count of finished edits stays at 1 until the
    // release.
    row.slider->setSliderDown(true);
    row.slider->setSliderPosition(6);
    row.slider->setSliderPosition(5);
    EXPECT_EQ(values, (std::vector<int>{8, 6, 5}));
    EXPECT_EQ(edits_finished, 1);
    row.slider->setSliderDown(false);
    EXPECT_EQ(edits_finished, 2);
    row.toggle->click();
    EXPECT_EQ(toggles, 1);
    // The row began switched off, so one click turns it on.
    EXPECT_EQ(row.toggle->text(), QStringLiteral("ON"));
}

// Callbacks are optional in each row kind. Calling an empty std::function throws, so the rows have
// to test it first; each action here would bring a missing test to light.
TEST_F(RowWidgetTest, RowsWithoutCallbacksStayInert)
{
    SliderRow slider_row(QStringLiteral("Gear Shift Bite"), 5, true);
    slider_row.slider->setValue(2);
    slider_row.toggle->click();
    EXPECT_EQ(slider_row.value_badge->text(), QStringLiteral("2"));
    // No description text means no label, so users of this pointer have to check it for null.
    EXPECT_EQ(slider_row.description, nullptr);

    TriggerToggleRow trigger_row(QStringLiteral("Brake Wall"), true);
    trigger_row.toggle->click();
    // The hand cursor promises that a press selects the row, so it must be missing when there is
    // no callback for selecting.
    EXPECT_NE(trigger_row.cursor().shape(), Qt::PointingHandCursor);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // Sent to the row itself, to reach its press handler while no selection callback is set.
    QApplication::sendEvent(&trigger_row, &press);

    AdvancedRow advanced_row(QStringLiteral("Fade"), 3);
    advanced_row.slider->setValue(9);
    EXPECT_EQ(advanced_row.value_badge->text(), QStringLiteral("9"));
    BoolRow bool_row(QStringLiteral("Flag"), true);
    bool_row.toggle->click();
    ChoiceRow choice_row(QStringLiteral("Mode"), QStringLiteral("A"), {QStringLiteral("A"), QStringLiteral("B")});
    // Picks "B", an option other than the current one, so the click is a real change.
    choice_row.option_buttons.at(1)->click();
    HudRow hud_row(QStringLiteral("RPM"), QStringLiteral("100%"), true);
    hud_row.scale_up->click();
}

// The start value is a double, since fractions, NaN and infinity are among the inputs to be
// handled.
struct AdvancedCase {
    const char* label;
    int minimum;
    int maximum;
    bool with_formatter;
    double value;
    const char* badge_object_name;
    int badge_width;
    int slider_value;
    const char* badge_text;
};

TEST_F(RowWidgetTest, AdvancedRowBadgeAndStartValue)
{
    // The narrow ValueBadge, 20 wide, is used without a formatter and with a range inside 0..10. A
    // formatter, a maximum of 40 or 300, or a minimum of -5 leads to the wide DetailValueBadge.
    // For the start value, 2.5 becomes 2 as halves go to the even number, infinity ends at the
    // maximum, and NaN gives 0. In the inverted range 5..2 the minimum wins, so 9 becomes 5.
    const AdvancedCase cases[] = {
        {"percent formatter", 0, 300, true, 150, "DetailValueBadge", 34, 150, "150%"},
        {"plain 0..10", 0, 10, false, 4, "ValueBadge", 20, 4, "4"},
        {"above the range", 0, 10, false, 15, "ValueBadge", 20, 10, "10"},
        {"below the range", 0, 10, false, -2, "ValueBadge", 20, 0, "0"},
        {"wide maximum", 0, 40, false, 25, "DetailValueBadge", 34, 25, "25"},
        {"negative minimum", -5, 5, false, -9, "DetailValueBadge", 34, -5, "-5"},
        {"formatter on 0..10", 0, 10, true, 7, "DetailValueBadge", 34, 7, "7%"},
        {"not a number", 0, 10, false, std::nan(""), "ValueBadge", 20, 0, "0"},
        {"half rounds to even", 0, 10, false, 2.5, "ValueBadge", 20, 2, "2"},
        {"infinite", 0, 300, false, std::numeric_limits<double>::infinity(), "DetailValueBadge", 34, 300, "300"},
        {"inverted range", 5, 2, false, 9, "ValueBadge", 20, 5, "5"},
    };
    // arg() replaces %1 and leaves the last percent sign, so 150 becomes "150%".
    const auto percent = [](int value) { return QStringLiteral("%1%").arg(value); };
    for (const AdvancedCase& c : cases) {
        AdvancedRow row(QStringLiteral("Detail"), c.value, QString(), {}, c.minimum, c.maximum,
                        c.with_formatter ? std::function<QString(int)>(percent) : std::function<QString(int)>());
        EXPECT_EQ(row.value_badge->objectName(), QString::fromUtf8(c.badge_object_name)) << c.label;
        EXPECT_EQ(row.value_badge->minimumWidth(), c.badge_width) << c.label;
        EXPECT_EQ(row.slider->value(), c.slider_value) << c.label;
        EXPECT_EQ(row.value_badge->text(), QString::fromUtf8(c.badge_text)) << c.label;
        EXPECT_EQ(row.slider->pageStep(), 1) << c.label;
    }
}

TEST_F(RowWidgetTest, AdvancedRowReportsMovesThroughItsFormatter)
{
    std::vector<int> values;
    // The start value 100 differs from the 120 set below. Setting a slider to the value it already
    // has emits nothing, and no callback would run.
    AdvancedRow row(QStringLiteral("Gain"), 100, QStringLiteral("hint"), [&](int v) { values.push_back(v); }, 0, 300,
                    [](int v) { return QStringLiteral("%1%").arg(v); });
    row.slider->setValue(120);
    // The callback gets the bare number; the formatter only shapes the text of the badge.
    EXPECT_EQ(values, std::vector<int>{120});
    EXPECT_EQ(row.value_badge->text(), QStringLiteral("120%"));
}

TEST_F(RowWidgetTest, ChoiceRowMarksTheCurrentOptionAndReportsClicks)
{
    std::vector<QString> chosen;
    ChoiceRow row(QStringLiteral("Wave"), QStringLiteral("Sine"),
                  {QStringLiteral("Square"), QStringLiteral("Sine"), QStringLiteral("Saw")},
                  [&](const QString& option) { chosen.push_back(option); });
    // The buttons are indexed below, one for each option in the order given.
    ASSERT_EQ(row.option_buttons.size(), 3u);
    EXPECT_EQ(row.option_buttons[0]->objectName(), QStringLiteral("ChoiceOff"));
    EXPECT_EQ(row.option_buttons[1]->objectName(), QStringLiteral("ChoiceOn"));
    EXPECT_EQ(row.option_buttons[2]->objectName(), QStringLiteral("ChoiceOff"));
    row.option_buttons[2]->click();
    // The option's text is reported, not its index.
    EXPECT_EQ(chosen, std::vector<QString>{QStringLiteral("Saw")});

    // A value that matches no option is accepted and leaves the button unmarked, rather than
    // falling back to the first option.
    ChoiceRow unknown_value(QStringLiteral("Wave"), QStringLiteral("Other"), {QStringLiteral("Sine")});
    EXPECT_EQ(unknown_value.option_buttons[0]->objectName(), QStringLiteral("ChoiceOff"));
}

TEST_F(RowWidgetTest, BoolRowReportsTheNewFlag)
{
    std::vector<bool> flags;
    BoolRow row(QStringLiteral("Reverse"), true, [&](bool flag) { flags.push_back(flag); });
    EXPECT_EQ(row.toggle->minimumWidth(), 42);
    row.toggle->click();
    row.toggle->click();
    // The callback gets the state after the click: the row starts at true, so two clicks report
    // false and then true.
    EXPECT_EQ(flags, (std::vector<bool>{false, true}));
}

TEST_F(RowWidgetTest, HudRowTooltipsJoinTheRowTextWithTheControlText)
{
    // The last argument replaces the standard text of single controls by key. Only "scale" is
    // given, so the other controls keep their standard texts.
    HudRow row(QStringLiteral("RPM"), QStringLiteral("100%"), true, {}, {}, {}, QStringLiteral("80%"), {}, {},
               QStringLiteral("Engine speed."), {{QStringLiteral("scale"), QStringLiteral("Its size.")}});
    EXPECT_EQ(row.toolTip(), QStringLiteral("Engine speed."));
    EXPECT_EQ(row.name_label->toolTip(), QStringLiteral("Engine speed."));
    EXPECT_EQ(row.toggle->toolTip(), QStringLiteral("Engine speed.\nToggle this HUD on or off."));
    EXPECT_EQ(row.scale_label->toolTip(), QStringLiteral("Engine speed.\nIts size."));
    // The step buttons show their own text without the row's in front of it, unlike the toggle and
    // the labels.
    EXPECT_EQ(row.scale_down->toolTip(), QStringLiteral("Decrease this HUD scale."));
    EXPECT_EQ(row.opacity_caption->toolTip(),
              QStringLiteral("Engine speed.\nOpacity controls how transparent the HUD appears."));
    EXPECT_EQ(row.opacity_label->toolTip(), QStringLiteral("Engine speed.\nCurrent HUD opacity."));
    EXPECT_EQ(row.opacity_up->toolTip(), QStringLiteral("Increase this HUD opacity."));
    EXPECT_EQ(row.opacity_label->text(), QStringLiteral("80%"));
    EXPECT_EQ(row.opacity_label->minimumWidth(), 34);
    EXPECT_EQ(row.scale_label->minimumWidth(), 30);
    EXPECT_EQ(row.toggle->minimumWidth(), 24);
    EXPECT_EQ(row.scale_up->objectName(), QStringLiteral("HudStepButton"));

    HudRow plain(QStringLiteral("Pedals"), QStringLiteral("75%"), false);
    // With no row text the control's text stands alone, without an empty first line.
    EXPECT_EQ(plain.toggle->toolTip(), QStringLiteral("Toggle this HUD on or off."));
    // The opacity controls are left out altogether, so code that uses them must allow for null
    // pointers.
    EXPECT_EQ(plain.opacity_label, nullptr);  // no opacity text, no opacity controls
    EXPECT_EQ(plain.opacity_down, nullptr);
}

TEST_F(RowWidgetTest, HudRowButtonsCallTheirOwnCallbacks)
{
    std::vector<QString> calls;
    // Makes a callback that notes its own name. The name is captured by value because the
    // parameter is gone once record() has returned, while calls outlives the row's use of it and
    // is shared by reference.
    const auto record = [&calls](const char* name) { return [&calls, name] { calls.push_back(QString::fromUtf8(name)); }; };
    HudRow row(QStringLiteral("RPM"), QStringLiteral("100%"), true, record("toggle"), record("scale_down"),
               record("scale_up"), QStringLiteral("80%"), record("opacity_down"), record("opacity_up"));
    row.toggle->click();
    row.scale_down->click();
    row.scale_up->click();
    row.opacity_down->click();
    row.opacity_up->click();
    // One entry for each click, in click order, shows that no two buttons are crossed over and
    // that none reports twice.
    EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("toggle"), QStringLiteral("scale_down"),
                                           QStringLiteral("scale_up"), QStringLiteral("opacity_down"),
                                           QStringLiteral("opacity_up")}));
}

// A switch that changes its label (ON/OFF) is shortened again after each
// change: its own tooltip must stay under the current full text only.
TEST_F(RowWidgetTest, ShortenedButtonKeepsItsOwnTooltipAcrossTextChanges)
{
    QPushButton button;
    // A fixed width sets the maximum width too, which is what the loop passes on as the space for
    // the text.
    button.setFixedWidth(40);
    button.setToolTip(QStringLiteral("Switch every HUD."));
    const QString own = button.toolTip();
    const QString long_text = QStringLiteral("Todos los HUD encendidos");

    // The first text comes round again at the end, so leftovers of an earlier round in the tooltip
    // would be noticed.
    for (const QString& text : {long_text, QStringLiteral("Todos los HUD apagados"), long_text}) {
        button.setText(text);
        // Has to follow each setText(), which puts the full text back on the button.
        elide_button_text(&button, button.maximumWidth());
        EXPECT_TRUE(button.text().endsWith(QChar(0x2026))) << button.text().toStdString();
        // The helper must remember which part of the tooltip is the button's own. If it took the
        // whole tooltip of the last round, the texts would pile up with each change.
        EXPECT_EQ(button.toolTip(), text + QStringLiteral("\n\n") + own);
    }

    button.setText(QStringLiteral("On"));
    // The width is passed in and need not be the button's: 200 is ample for "On", so the full text
    // line is dropped again and the button's own tooltip returns.
    elide_button_text(&button, 200);
    EXPECT_EQ(button.text(), QStringLiteral("On"));
    EXPECT_EQ(button.toolTip(), own) << "a text that fits needs no full text in the tooltip";
}

TEST_F(RowWidgetTest, StableTooltipShowsOneTextForTheWholeRow)
{
    QWidget owner;
    auto* part = new QWidget(&owner);
    part->setToolTip(QStringLiteral("native"));
    // Null means that no filter was installed; callers can pass a row's text on without testing
    // whether it is empty.
    EXPECT_EQ(_install_stable_tooltip(&owner, QString(), {part}), nullptr);
    EXPECT_EQ(part->toolTip(), QStringLiteral("native"));  // an empty text installs nothing

    // Null parts in the list are skipped, which lets a row pass optional labels it may not have
    // made.
    StableToolTipFilter* filter = _install_stable_tooltip(&owner, QStringLiteral("Whole row."), {part, nullptr});
    ASSERT_NE(filter, nullptr);
    // Being a child of the owner, the filter is deleted with it and needs no cleanup by the
    // caller.
    EXPECT_EQ(filter->parent(), &owner);
    EXPECT_EQ(filter->owner, &owner);
    // The part's own tooltip is removed so that it cannot appear in place of the row's.
    EXPECT_TRUE(part->toolTip().isEmpty());

    owner.show();
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), part->mapToGlobal(QPoint(1, 1)));
    // The filter reads its text at the time of each request, so changing the field takes effect
    // without installing it again.
    filter->text.clear();
    EXPECT_TRUE(QApplication::sendEvent(part, &help));  // consumed, and nothing shown
    // The tooltip is shared by the whole application and may still hold another text, so the check
    // rules out only this row's.
    EXPECT_NE(QToolTip::text(), QStringLiteral("Whole row."));

    filter->text = QStringLiteral("Whole row.");
    EXPECT_TRUE(QApplication::sendEvent(part, &help));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Whole row."));
    // The owner itself answers as well, not only the parts listed.
    QHelpEvent on_owner(QEvent::ToolTip, QPoint(1, 1), owner.mapToGlobal(QPoint(1, 1)));
    filter->text = QStringLiteral("Again.");
    EXPECT_TRUE(QApplication::sendEvent(&owner, &on_owner));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Again."));
    QToolTip::hideText();
}

// Every part of a row answers a tooltip request with the one row tooltip.
void expect_row_tooltip_everywhere(QWidget& row, const QString& text, const char* label)
{
    // Shown first so that its children are visible and laid out when they are asked.
    row.show();
    std::vector<QWidget*> parts{&row};
    // findChildren() searches all levels, so labels nested inside another widget are tested too.
    for (QWidget* child : row.findChildren<QWidget*>()) {
        parts.push_back(child);
    }
    for (QWidget* part : parts) {
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), part->mapToGlobal(QPoint(1, 1)));
        // A request that a part ignores climbs to its parent. A part may therefore pass through
        // its own filter or through that of the row. The class name in the message tells which
        // part failed.
        EXPECT_TRUE(QApplication::sendEvent(part, &help)) << label << " " << part->metaObject()->className();
        EXPECT_EQ(QToolTip::text(), text) << label << " " << part->metaObject()->className();
    }
    QToolTip::hideText();
    row.hide();
}

TEST_F(RowWidgetTest, EachRowKindShowsItsTooltipOverEveryPart)
{
    // The row kinds after the first add a letter to this text, so a tooltip left over from the row
    // before would not match.
    const QString tip = QStringLiteral("Row tooltip.");
    SliderRow slider_row(QStringLiteral("Bumps"), 3, true, {}, {}, tip, {}, QStringLiteral("Description."));
    expect_row_tooltip_everywhere(slider_row, tip, "slider row");
    AdvancedRow advanced_row(QStringLiteral("Fade"), 3, QString(), {}, 0, 10, {}, tip + QStringLiteral(" A"));
    expect_row_tooltip_everywhere(advanced_row, tip + QStringLiteral(" A"), "advanced row");
    ChoiceRow choice_row(QStringLiteral("Wave"), QStringLiteral("Sine"), {QStringLiteral("Sine"), QStringLiteral("Saw")},
                         {}, tip + QStringLiteral(" C"));
    expect_row_tooltip_everywhere(choice_row, tip + QStringLiteral(" C"), "choice row");
    BoolRow bool_row(QStringLiteral("Flag"), false, {}, tip + QStringLiteral(" B"));
    expect_row_tooltip_everywhere(bool_row, tip + QStringLiteral(" B"), "bool row");
}

// A row frame as the effect pages build it: a press on it selects the effect.
class SelectingFrame : public QFrame {
public:
    // Counts the presses that got as far as the frame because no widget inside it accepted them;
    // the button used makes no difference.
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

class RowPressTest : public RowWidgetTest {
protected:
    void show_in_frame(QWidget* row)
    {
        // Call once in a test, before press_on(): a widget can have only one layout, and a
        // target's position can be mapped only when it lies inside the frame.
        auto* column = new QVBoxLayout(&frame);
        // Adding the row makes it a child of the frame, which deletes it; the tests create rows
        // with new for that reason.
        column->addWidget(row);
        frame.resize(320, 120);
        frame.show();
        // Lets the pending show and layout events run, so that the sizes and positions read
        // afterwards are the final ones.
        QApplication::processEvents();
    }

    // A press as the window delivers it: to the widget under the pointer
    // (widgets transparent for the mouse are passed over), then on to its
    // parents while nobody accepts it.
    void press_on(QWidget* target, Qt::MouseButton button = Qt::LeftButton)
    {
        // The centre of the target, expressed in the frame's coordinates, where the search for the
        // receiver starts.
        const QPoint in_frame = target->mapTo(&frame, target->rect().center());
        QWidget* receiver = frame.childAt(in_frame);
        // childAt() gives null where no child takes the mouse, and the press then belongs to the
        // frame itself.
        if (receiver == nullptr) {
            receiver = &frame;
        }
        const QPoint local = receiver->mapFrom(&frame, in_frame);
        // The receiver may be another widget than the target, so the position is given in its own
        // coordinates.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(receiver->mapToGlobal(local)), button,
                          button, Qt::NoModifier);
        QApplication::sendEvent(receiver, &press);
        // Completes the click on the same receiver. The set of held buttons is empty now, as the
        // released one no longer counts.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(receiver->mapToGlobal(local)),
                            button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(receiver, &release);
    }

    // Lives in the fixture, so it is still there while the rows put into it are in use, and each
    // test starts with presses at 0.
    SelectingFrame frame;
};

TEST_F(RowPressTest, PressOnAHapticRowDescriptionReachesTheRowFrame)
{
    auto* row = new SliderRow(QStringLiteral("Road Bumps"), 5, true, {}, {}, QString(), {},
                              QStringLiteral("A long description of the effect that wraps."));
    show_in_frame(row);
    ASSERT_NE(row->description, nullptr);
    EXPECT_TRUE(row->description->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The label is transparent for the mouse, so the press lands on the row behind it. The slider
    // row does not accept it either, and it climbs to the frame.
    press_on(row->description);
    EXPECT_EQ(frame.presses, 1);
    // Pressing the toggle must not select the effect as well, so the count stays at 1.
    press_on(row->toggle);  // the toggle keeps its own press
    EXPECT_EQ(frame.presses, 1);
}

// Unlike the slider row, this one handles the press itself and calls its selection callback, the
// last constructor argument.
TEST_F(RowPressTest, TriggerRowSelectsOnALeftPressAnywhere)
{
    int selections = 0;
    auto* row = new TriggerToggleRow(QStringLiteral("Brake Wall"), false, {}, QStringLiteral("A wall under L2."),
                                     [&] { ++selections; });
    show_in_frame(row);
    EXPECT_EQ(row->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(row->summary->objectName(), QStringLiteral("TriggerDescription"));
    // The press falls on the summary text, yet the row has to react, so the text must not swallow
    // it.
    press_on(row->summary);
    EXPECT_EQ(selections, 1);
    // Only the left button selects; the count stays at 1 after a right press.
    press_on(row->summary, Qt::RightButton);
    EXPECT_EQ(selections, 1);
}

// The grey of the rows' small texts is a shade of its own, not `muted`.
TEST_F(RowWidgetTest, RowDescriptionsAndTriggerSummariesAreDrawnInTheirOwnGrey)
{
    SliderRow slider_row(QStringLiteral("Road Bumps"), 4, true, {}, {}, {}, {}, QStringLiteral("Short text."));
    TriggerToggleRow trigger_row(QStringLiteral("Kerb Wave"), true, {}, QStringLiteral("Summary."));
    for (QLabel* label : {slider_row.description, trigger_row.summary}) {
        ASSERT_NE(label, nullptr);
        // Qt applies a style sheet to a widget when it is polished, normally on first showing.
        // These rows are never shown, so without this call the palette could still hold the
        // default colour.
        label->ensurePolished();
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0x8f, 0x9b, 0xa7))
            << label->objectName().toStdString();
    }
    // Fails if the two shades become equal, for instance when someone sets the small texts to the
    // muted role.
    EXPECT_NE(testing_support::role("muted"), QColor(0x8f, 0x9b, 0xa7));
}

TEST(InlineDescription, IsASmallLabelTransparentForTheMouse)
{
    // Created without a parent, so the test has to delete it; in a row its parent would do that.
    QLabel* label = _inline_description(QStringLiteral("Text"));
    EXPECT_EQ(label->objectName(), QStringLiteral("InlineDescription"));
    EXPECT_TRUE(label->wordWrap());
    EXPECT_TRUE(label->testAttribute(Qt::WA_TransparentForMouseEvents));
    delete label;
}

TEST(IconFiles, MissingOrBrokenIconFilesRenderAsEmptyImages)
{
    // The folder and its files are removed when this object goes out of scope.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString broken = folder.filePath(QStringLiteral("broken.svg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Starts like an SVG but cannot be parsed, which is a different case from a file that is not
    // there.
    file.write("<svg this is not");
    // Closing writes out the buffered text, so the loader finds the broken content and not an
    // empty file.
    file.close();
    const QString missing = folder.filePath(QStringLiteral("missing.svg"));

    // Callers get a null image rather than an exception, and can test it with isNull().
    EXPECT_TRUE(_svg_pixmap(missing, 16, 16).isNull());
    EXPECT_TRUE(_svg_pixmap(broken, 16, 16).isNull());
    EXPECT_TRUE(_tinted_svg_icon(missing, QColor(Qt::red), 16).isNull());
    // Takes a bare file name instead of a path, and a name that matches no icon gives a null icon
    // as well.
    EXPECT_TRUE(tinted_icon(QStringLiteral("no_such_icon.svg"), QColor(Qt::red), 16).isNull());
    _tinted_svg_icon(broken, QColor(Qt::red), 16);  // loaded plainly; must not throw or crash
}

}  // namespace
}  // namespace orv
