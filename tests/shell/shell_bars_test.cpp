/*
 * Checks the status strip, the sidebar and the footer as separate widgets, outside the main
 * window. Most tests follow one path: fill an AppState, build the bar from it, change the state,
 * call the matching apply function, then read texts, properties and rendered pixels through the
 * returned refs. The builders return raw pointers, so a test takes ownership with a unique_ptr or
 * hands the bar to a layout. The tests run under StyledWidgetTest, whose application style sheet
 * supplies the colours that role() names.
 */
#include "shell/footer_bar.h"
#include "shell/nav_button.h"
#include "shell/page_ids.h"
#include "shell/sidebar.h"
#include "shell/status_strip.h"
#include "shell/texts/tooltips.h"
#include "shell/theme.h"
#include "shell_test_support.h"
#include "state/app_state.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orv {
namespace {

using testing_support::render_opaque;
using testing_support::role;
using testing_support::same_colour;
using testing_support::StyledWidgetTest;

// Polishing applies the style sheet to the label. Without it the palette could still hold the
// colours from before styling, and the comparison with role() would say nothing about the style.
QColor text_colour(QLabel* label)
{
    label->ensurePolished();
    return label->palette().color(label->foregroundRole());
}

// Reads the LED's colour from its centre pixel, because the fill is something painted and not a
// value to query. The centre lies farthest from the edges, where smoothing would mix in the
// background.
QColor led_fill(QLabel* led)
{
    return render_opaque(*led).pixelColor(led->width() / 2, led->height() / 2);
}

using StatusStripTest = StyledWidgetTest;

// One packet status with everything the strip should show for it. The two role fields are palette
// names that the test resolves through role(); they are separate because the LED and the label can
// differ, as in the waiting case with "line" and "muted".
struct PacketCase {
    PacketStatus status;
    QString label;
    const char* led_role;
    const char* label_role;
    int weight;
};

TEST_F(StatusStripTest, LedAndPacketLabelSwitchWithThePacketStatus)
{
    AppState state;
    auto [strip, refs] = build_status_strip(state);
    // The strip comes back as a raw pointer without a parent to delete it, so this owner does so
    // when the test ends. The refs must not be used after that.
    const std::unique_ptr<QWidget> owner(strip);

    const PacketCase receiving{PacketStatus::RECEIVING, QStringLiteral("Receiving"), "accent_2", "accent_2", 900};
    const PacketCase waiting{PacketStatus::WAITING, QStringLiteral("Waiting"), "line", "muted", 800};
    // Each status is applied twice, so the switch is checked in both directions and again after a
    // full round. A style that is set once but not refreshed on a later change would fail in the
    // second half.
    for (const PacketCase& test_case : {waiting, receiving, waiting, receiving}) {
        SCOPED_TRACE(test_case.label.toStdString());
        state.packet_status = test_case.status;
        apply_status_strip_state(refs, state);
        EXPECT_EQ(refs.packet_status->text(), test_case.label);
        // The LED is compared with same_colour, which lets each channel differ by 3, since its
        // colour comes from a rendered image. The label's colour is read from the palette and has
        // to match exactly.
        EXPECT_TRUE(same_colour(led_fill(refs.led), role(test_case.led_role)));
        EXPECT_EQ(text_colour(refs.packet_status), role(test_case.label_role));
        EXPECT_EQ(refs.packet_status->font().weight(), test_case.weight);
    }
}

TEST_F(StatusStripTest, ShowsPortDualSenseAndSoundToHapticState)
{
    AppState state;
    state.udp_port = 9101;
    // Port and device status are set before the strip is built, so the first group of checks shows
    // that building alone displays the state, with no apply call.
    state.dualsense_status = DualSenseStatus::NOT_SELECTED;
    auto [strip, refs] = build_status_strip(state);
    const std::unique_ptr<QWidget> owner(strip);

    EXPECT_EQ(refs.udp_port->text(), QStringLiteral("9101"));
    EXPECT_EQ(refs.dualsense_status->text(), QStringLiteral("Select DualSense device"));
    EXPECT_EQ(text_colour(refs.dualsense_status), role("accent_2"));
    EXPECT_EQ(refs.sound_haptic_status->text(), QStringLiteral("Sound To Haptic off"));
    EXPECT_EQ(text_colour(refs.sound_haptic_status), role("muted"));

    state.sound_to_haptic.running = true;
    state.dualsense_status = DualSenseStatus::CONNECTED;
    // The same refs are updated in place. The strip is not rebuilt, so the labels checked below
    // are the ones that showed the earlier state.
    apply_status_strip_state(refs, state);
    EXPECT_EQ(refs.dualsense_status->text(), QStringLiteral("DualSense device connected"));
    EXPECT_EQ(refs.sound_haptic_status->text(), QStringLiteral("Sound To Haptic now ON"));
    EXPECT_EQ(text_colour(refs.sound_haptic_status), role("accent"));
    EXPECT_EQ(refs.sound_haptic_status->font().weight(), 900);
    // The icon file is not shipped beside the test program: no icon, no error.
    EXPECT_TRUE(refs.sound_haptic_icon->pixmap().isNull());
}

TEST_F(StatusStripTest, PortButtonHandsItselfToTheCallback)
{
    AppState state;
    std::vector<QPushButton*> requested;
    auto [strip, refs] = build_status_strip(state, [&requested](QPushButton* button) { requested.push_back(button); });
    const std::unique_ptr<QWidget> owner(strip);

    refs.udp_port->click();
    // Comparing the whole vector checks two things at once: the callback received the port button
    // itself, and it ran exactly once.
    EXPECT_EQ(requested, std::vector<QPushButton*>{refs.udp_port});

    auto [silent_strip, silent_refs] = build_status_strip(state);
    const std::unique_ptr<QWidget> silent_owner(silent_strip);
    silent_refs.udp_port->click();  // no callback: nothing happens
    // The count is still 1, so the click on the second strip did not reach the callback given to
    // the first.
    EXPECT_EQ(requested.size(), 1U);
}

using SidebarTest = StyledWidgetTest;

// Searches all descendants and returns the first button whose text matches exactly, so the caller
// has to use the label of the current interface language. ADD_FAILURE records the miss but does
// not end the test, which is why null can come back.
QPushButton* button_with_text(QWidget* parent, const QString& text)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

TEST_F(SidebarTest, NavigationButtonsFollowThePageOrderAndReportTheirPage)
{
    AppState state;
    std::vector<QString> selected;
    SidebarBuild build = build_sidebar(QStringLiteral("haptic"),
                                       [&selected](const QString& page) { selected.push_back(page); }, state);
    const std::unique_ptr<QWidget> owner(build.sidebar);

    const QList<NavButton*> buttons = build.sidebar->findChildren<NavButton*>();
    // Both sizes are asserted because the loop uses one index for PAGES and for the found buttons;
    // a shorter list would be read past its end.
    ASSERT_EQ(static_cast<std::size_t>(buttons.size()), PAGES.size());
    ASSERT_EQ(build.nav_buttons.size(), PAGES.size());
    for (std::size_t index = 0; index < PAGES.size(); ++index) {
        const QString page_id = QString::fromUtf8(PAGES[index].id);
        NavButton* button = buttons[static_cast<qsizetype>(index)];
        SCOPED_TRACE(page_id.toStdString());
        EXPECT_EQ(button->page_id(), page_id);
        // The map entry and the child found at this position must be the same object, which ties
        // the lookup by page id to the visible order.
        EXPECT_EQ(build.nav_buttons.at(page_id), button);
        EXPECT_EQ(button->text(), QString::fromUtf8(PAGES[index].label));
        EXPECT_EQ(button->property("active").toString(),
                  page_id == QLatin1String("haptic") ? QStringLiteral("true") : QStringLiteral("false"));
        // No icon files beside the test program: the button simply has none.
        EXPECT_TRUE(button->icon().isNull());
    }

    build.nav_buttons.at(QStringLiteral("trigger"))->click();
    build.nav_buttons.at(QStringLiteral("sound_to_haptic"))->click();
    // The vector holds only the two clicked pages, in click order. Building the sidebar with
    // "haptic" active therefore did not count as a selection.
    EXPECT_EQ(selected, (std::vector<QString>{QStringLiteral("trigger"), QStringLiteral("sound_to_haptic")}));
}

TEST_F(SidebarTest, ActiveNavigationButtonIsRestyledAtOnce)
{
    AppState state;
    SidebarBuild build = build_sidebar(QStringLiteral("haptic"), {}, state);
    const std::unique_ptr<QWidget> owner(build.sidebar);
    NavButton* options = build.nav_buttons.at(QStringLiteral("options"));
    // The sidebar is never shown, so the button gets a fixed size here to make the sampled pixel
    // predictable: (3, 15) is close to the left edge, at half of the 30 pixel height.
    options->resize(118, 30);

    // Tolerance 0 makes this negative check strict in the right direction. With the default of 3,
    // an inactive colour merely close to surface_3 would count as the same and fail the test.
    EXPECT_FALSE(same_colour(render_opaque(*options).pixelColor(3, 15), role("surface_3"), 0));
    options->set_active(true);
    EXPECT_TRUE(options->is_active());
    // No events are processed between set_active and this rendering, so the new style has to be in
    // place when the setter returns.
    EXPECT_TRUE(same_colour(render_opaque(*options).pixelColor(3, 15), role("surface_3")));
}

TEST_F(SidebarTest, ActionButtonsHandTheirButtonOrNothingToTheirCallbacks)
{
    AppState state;
    std::vector<std::pair<QString, QPushButton*>> calls;
    // Makes a callback that stores its name next to the button it receives. The name is captured
    // as a pointer, which is fine for string literals; calls is captured by reference and is
    // declared before owner, so it outlives the sidebar that holds the callbacks.
    auto record = [&calls](const char* name) {
        return [&calls, name](QPushButton* button) { calls.emplace_back(QString::fromUtf8(name), button); };
    };
    // The callbacks are told apart by position alone: game, preset, copy, save, backup. The first
    // three take the button that was clicked; the last two take nothing and are recorded with a
    // null pointer.
    SidebarBuild build = build_sidebar(
        QStringLiteral("haptic"), {}, state, record("game"), record("preset"), record("copy"),
        [&calls] { calls.emplace_back(QStringLiteral("save"), nullptr); },
        [&calls] { calls.emplace_back(QStringLiteral("backup"), nullptr); });
    const std::unique_ptr<QWidget> owner(build.sidebar);

    QPushButton* select_game = button_with_text(build.sidebar, QStringLiteral("SELECT GAME"));
    QPushButton* select_preset = button_with_text(build.sidebar, QStringLiteral("SELECT PRESET"));
    QPushButton* copy_preset = button_with_text(build.sidebar, QStringLiteral("COPY PRESET"));
    // A missing button gives null, so the test has to stop here before the buttons are used.
    ASSERT_TRUE(select_game && select_preset && copy_preset);
    EXPECT_EQ(select_game->objectName(), QStringLiteral("PrimaryButton"));

    select_game->click();
    select_preset->click();
    copy_preset->click();
    build.refs.save_button->click();
    button_with_text(build.sidebar, QStringLiteral("LOAD BACKUP"))->click();
    const std::vector<std::pair<QString, QPushButton*>> expected = {
        {QStringLiteral("game"), select_game},    {QStringLiteral("preset"), select_preset},
        {QStringLiteral("copy"), copy_preset},    {QStringLiteral("save"), nullptr},
        {QStringLiteral("backup"), nullptr},
    };
    // Names, buttons and order are compared together, so two swapped callbacks or an extra call
    // would show up.
    EXPECT_EQ(calls, expected);
}

TEST_F(SidebarTest, ButtonsWithoutCallbacksStayInert)
{
    AppState state;
    int saves = 0;
    // Only the save callback is given; the empty ones stand for page selection, game, preset and
    // copy, and the backup argument is left out.
    SidebarBuild build = build_sidebar(QStringLiteral("options"), {}, state, {}, {}, {}, [&saves] { ++saves; });
    const std::unique_ptr<QWidget> owner(build.sidebar);

    for (QPushButton* button : build.sidebar->findChildren<QPushButton*>()) {
        button->click();
    }
    // Exactly one save shows that the loop did reach the working button and that no other button
    // is wired to the same callback.
    EXPECT_EQ(saves, 1);
}

TEST_F(SidebarTest, SaveButtonTurnsYellowWhileSettingsAreUnsaved)
{
    AppState state;
    SidebarBuild build = build_sidebar(QStringLiteral("haptic"), {}, state);
    const std::unique_ptr<QWidget> owner(build.sidebar);
    QPushButton* save = build.refs.save_button;
    // With this size, the pixel sampled below at (6, 13) lies at half height near the left edge,
    // away from the middle of the button.
    save->resize(100, 26);
    EXPECT_EQ(save->text(), QStringLiteral("SAVE"));
    EXPECT_EQ(save->property("unsaved").toString(), QStringLiteral("false"));

    state.set_haptic_effect_value("Road Bumps", 3);
    // The rest of the test needs the edit to have set the unsaved flag, so it stops here if the
    // state did not change.
    ASSERT_TRUE(state.unsaved_changes);
    apply_sidebar_state(build.refs, state);
    EXPECT_EQ(save->text(), QStringLiteral("SAVE *"));
    EXPECT_EQ(save->property("unsaved").toString(), QStringLiteral("true"));
    EXPECT_TRUE(same_colour(render_opaque(*save).pixelColor(6, 13), role("accent_2")));

    // The language changes while the edit is still unsaved. The label must take the new language
    // and keep its star, so the apply function has to combine both on every call.
    state.options.main_ui_language = "ES";
    apply_sidebar_state(build.refs, state);
    EXPECT_EQ(save->text(), QStringLiteral("GUARDAR *"));

    state.options.main_ui_language = "EN";
    // Clearing the flag and applying again has to undo all three signs together: the star, the
    // property and the yellow fill.
    state.mark_settings_saved();
    apply_sidebar_state(build.refs, state);
    EXPECT_EQ(save->text(), QStringLiteral("SAVE"));
    EXPECT_EQ(save->property("unsaved").toString(), QStringLiteral("false"));
    EXPECT_TRUE(same_colour(render_opaque(*save).pixelColor(6, 13), role("surface_3")));
}

TEST_F(SidebarTest, GameAndPresetBoxesFollowTheState)
{
    AppState state;
    SidebarBuild build = build_sidebar(QStringLiteral("haptic"), {}, state);
    const std::unique_ptr<QWidget> owner(build.sidebar);
    EXPECT_EQ(build.refs.selected_game->text(), QStringLiteral("Forza Horizon"));
    EXPECT_EQ(build.refs.selected_preset->text(), QStringLiteral("Base"));

    state.set_game_mode(GameMode::MOTORSPORT);
    // An empty optional is what lets the test go on, so a preset the state did not accept cannot
    // be mistaken for a display error below.
    ASSERT_FALSE(state.set_preset("Soft").has_value());
    apply_sidebar_state(build.refs, state);
    EXPECT_EQ(build.refs.selected_game->text(), QStringLiteral("Forza Motorsport"));
    EXPECT_EQ(build.refs.selected_preset->text(), QStringLiteral("Soft"));
}

// Labels follow the main interface language, tooltips their own language.
TEST_F(SidebarTest, NoButtonLabelIsWiderThanItsButton)
{
    // Spanish is tried as well because its labels can be longer, for example "GUARDAR" where
    // English has "SAVE".
    for (const char* language : {"EN", "ES"}) {
        SCOPED_TRACE(language);
        AppState state;
        state.options.main_ui_language = language;
        SidebarBuild build = build_sidebar(QStringLiteral("haptic"), {}, state);
        const std::unique_ptr<QWidget> owner(build.sidebar);
        build.sidebar->ensurePolished();
        // Gives the unshown sidebar its size after styling, since fonts and padding from the style
        // sheet affect the room that the buttons need.
        build.sidebar->adjustSize();
        for (QPushButton* button : build.sidebar->findChildren<QPushButton*>()) {
            SCOPED_TRACE(button->text().toStdString());
            button->ensurePolished();
            // The size hint includes the text with its padding, so a hint wider than the button
            // means a label that would be cut off.
            EXPECT_LE(button->sizeHint().width(), button->width());
        }
    }
}

TEST_F(SidebarTest, TextsAndTooltipsUseTheirOwnLanguages)
{
    AppState state;
    state.options.main_ui_language = "ES";
    // The two settings are given different languages, so a text taken from the wrong one cannot
    // match by accident.
    state.options.tooltip_language = "KR";
    SidebarBuild build = build_sidebar(QStringLiteral("haptic"), {}, state);
    const std::unique_ptr<QWidget> owner(build.sidebar);

    NavButton* hud = build.nav_buttons.at(QStringLiteral("hud"));
    EXPECT_EQ(hud->text(), QStringLiteral("PANEL HUD"));
    EXPECT_EQ(hud->toolTip(), nav_tooltip(QStringLiteral("hud"), QStringLiteral("KR")));
    // The longest label may be too wide for the fixed sidebar in some fonts:
    // then it is shortened with an ellipsis and leads its tooltip in full.
    NavButton* dualsense = build.nav_buttons.at(QStringLiteral("select_dualsense"));
    const QString full = QStringLiteral("SELECCIONAR DUALSENSE");
    const QString tooltip = nav_tooltip(QStringLiteral("select_dualsense"), QStringLiteral("KR"));
    if (dualsense->text() == full) {
        EXPECT_EQ(dualsense->toolTip(), tooltip);
    } else {
        EXPECT_TRUE(dualsense->text().endsWith(QChar(0x2026)));
        // Dropping the last character removes the ellipsis, and what is left must be the start of
        // the full label. "SELECCIONAR DUAL…" becomes "SELECCIONAR DUAL", which passes.
        EXPECT_TRUE(full.startsWith(dualsense->text().chopped(1)));
        EXPECT_EQ(dualsense->toolTip(), full + QStringLiteral("\n\n") + tooltip);
    }
    EXPECT_EQ(build.refs.save_button->toolTip(), action_tooltip(QStringLiteral("save"), QStringLiteral("KR")));
    // The comparison above would also hold if both tooltips were empty, so this line makes sure
    // there is a text at all.
    EXPECT_FALSE(build.refs.save_button->toolTip().isEmpty());
}

using FooterTest = StyledWidgetTest;

TEST_F(FooterTest, CopiesTheThreeFooterLines)
{
    AppState state;
    auto [footer, refs] = build_footer_bar(state);
    const std::unique_ptr<QWidget> owner(footer);
    EXPECT_EQ(refs.message->text(), QString::fromStdString(state.footer.message));
    EXPECT_EQ(refs.primary->objectName(), QStringLiteral("FooterPrimary"));

    // The values are given in the order primary, message, details, as the three checks below show.
    // Reordering the fields of the footer state would shift the texts without a compile error.
    state.footer = {"DualSense L2 12.0% (30)", "Settings saved", "Path: settings.json"};
    apply_footer_state(refs, state);
    EXPECT_EQ(refs.primary->text(), QStringLiteral("DualSense L2 12.0% (30)"));
    EXPECT_EQ(refs.message->text(), QStringLiteral("Settings saved"));
    EXPECT_EQ(refs.details->text(), QStringLiteral("Path: settings.json"));
    EXPECT_TRUE(same_colour(text_colour(refs.details), QColor(0xb9, 0xd8, 0xf2)));
}

TEST_F(FooterTest, ALongLineNeverWidensTheFooterAndShowsWholeAsItsTooltip)
{
    AppState state;
    state.footer.details = std::string(400, 'x');
    auto [footer, refs] = build_footer_bar(state);
    const std::unique_ptr<QWidget> owner(footer);
    // 400 characters need far more than 200 pixels, so the label must not pass its text width on
    // as a minimum; otherwise one long line would keep the window from being made narrow.
    EXPECT_LT(footer->minimumSizeHint().width(), 200);
    // The label keeps the whole text and does not shorten it, so the tooltip can simply be equal
    // to it.
    EXPECT_EQ(refs.details->text().size(), 400);
    EXPECT_EQ(refs.details->toolTip(), refs.details->text());
}

// Counts the layout requests a widget receives.
class LayoutRequestCounter : public QObject {
public:
    int count = 0;

protected:
    // Sees each event before the watched widget does. The base implementation returns false, so
    // the event is only counted and still reaches the widget.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        count += event->type() == QEvent::LayoutRequest ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(FooterTest, NewTextsDoNotLayTheWindowOutAgainButALargerFontGetsItsRoom)
{
    AppState state;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto [footer, refs] = build_footer_bar(state);
    layout->addWidget(new QLabel(QStringLiteral("page"), &window));
    // Adding the footer to the window's layout makes the window its parent, so the window deletes
    // it and no unique_ptr is needed here.
    layout->addWidget(footer);
    window.resize(600, 200);
    window.show();
    // Lets the first layout pass finish before the counter is installed, so that only requests
    // caused by the refreshes are counted.
    QCoreApplication::processEvents();
    LayoutRequestCounter counter;
    window.installEventFilter(&counter);

    for (int refresh = 0; refresh < 10; ++refresh) {
        state.footer.details = "Packet size: 324 bytes; parsed. speed=" + std::to_string(100 + refresh) + " km/h";
        // The primary line grows from empty to nine characters, so its natural width changes on
        // each pass, while the details line changes its digits from 100 to 109.
        state.footer.primary = std::string(static_cast<std::size_t>(refresh), 'x');
        apply_footer_state(refs, state);
        // Layout requests are posted, not sent directly. Without this call they would still be
        // waiting in the queue and the count would be 0 for the wrong reason.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(refs.details->text().toStdString(), state.footer.details);
    EXPECT_EQ(refs.details->size(), refs.details->parentWidget()->size()) << "the line fills its place";

    const int height = refs.details->height();
    refs.details->setStyleSheet(QStringLiteral("font-size: 30px;"));
    QCoreApplication::processEvents();
    // A second round is run because handling the first layout request can post further ones for
    // the parent widgets.
    QCoreApplication::processEvents();
    EXPECT_GT(refs.details->height(), height) << "a taller line gets its room";
}

}  // namespace
}  // namespace orv
