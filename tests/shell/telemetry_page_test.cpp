/*
 * Runs the telemetry page inside a window made by the harness and compares its widgets with the
 * window's state. A test usually creates the window, changes the state or presses a control, then
 * fetches the page and its cards again, because a render may have replaced them. The question
 * asked most often is whether a change was taken over in place, leaving the same page widget, or
 * needed a rebuild, giving a new one. Saved state and options have to be set before the window is
 * created. Packets come in through the receiver and a stepped clock, or through the developer
 * button, and the last tests feed extreme values to the same refresh.
 */
#include "main_window_fixture.h"

#include "runtime/developer_guard.h"
#include "shell/page_ids.h"
#include "shell/pages/telemetry_page.h"
#include "shell/pages/telemetry_page_test_packet.h"
#include "shell/theme.h"
#include "shell/widgets/telemetry_card.h"
#include "shell/widgets/telemetry_graph_preview.h"
#include "shell/widgets/telemetry_item_picker.h"
#include "state/telemetry_items.h"
#include "telemetry/packet_router.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLayoutItem>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::MainWindowHarness;

// Answers "1" for the developer mode variable and nothing for other names, so the result does not
// depend on the environment the tests are run in.
GuardEnvironment developer_guard()
{
    return GuardEnvironment{[](std::string_view name) -> std::optional<std::string> {
                                if (name == DEVELOPER_MODE_ENV) {
                                    return std::string("1");
                                }
                                return std::nullopt;
                            },
                            [] { return false; }};
}

// One telemetry tick that finds a packet, late enough for the page refresh.
void tick_with_packet(MainWindowHarness& harness)
{
    // Static, so the count runs on across tests and harnesses in one process. Two ticks never send
    // the same frame number, but which number a test gets depends on what ran before it; do not
    // assert exact values from these packets.
    static std::int64_t frame = 0;
    // Queued before the poll below, which is the call that picks it up. The packet is a Horizon
    // one whatever game the window has selected.
    harness.window().telemetry_receiver->push_test_packet(test_telemetry_datagram(GameMode::HORIZON, frame++));
    harness.clock.advance_seconds(0.1);
    harness.window()._poll_telemetry_receiver();
}

// Keeps the order of the names, since the tests compare whole lists with the items a card offers.
// The explicit std::string lets it take string views as well as C strings.
QStringList qt_names(const auto& names)
{
    QStringList list;
    for (const auto& name : names) {
        list.append(QString::fromUtf8(std::string(name)));
    }
    return list;
}

// A window showing the telemetry page, in or out of developer mode.
class TelemetryPageTest : public ::testing::Test {
protected:
    // The options hook is installed first, because the guard is handed over while the window is
    // being created; setting it afterwards would leave the window outside developer mode. The
    // telemetry page is selected last, once there is a window.
    void create(bool developer = false)
    {
        if (developer) {
            harness.adjust_options = [](MainWindowOptions& options) { options.bridge.guard = developer_guard(); };
        }
        harness.create();
        window()._set_page(QString::fromLatin1(PAGE_TELEMETRY));
    }

    MainWindow& window() { return harness.window(); }
    AppState& state() { return window().state; }

    // Gives null unless the content layout holds exactly one item, so an old page left beside a
    // new one is not mistaken for the current page. Fetch it again after anything that may render.
    QWidget* page()
    {
        QVBoxLayout* content = window().content_layout;
        return content->count() == 1 ? content->itemAt(0)->widget() : nullptr;
    }

    // Tests match these by index with the cards in the state, so they rely on the page creating
    // its cards in the state's order. Needs a page to be showing.
    std::vector<TelemetryCard*> cards()
    {
        std::vector<TelemetryCard*> found;
        for (TelemetryCard* card : page()->findChildren<TelemetryCard*>()) {
            found.push_back(card);
        }
        return found;
    }

    // Found by object name, and null when the page has no such button, which the developer mode
    // tests use as their answer.
    QPushButton* inject_button() { return page()->findChild<QPushButton*>(QStringLiteral("DangerButton")); }

    // Runs a page callback by its key, as the page itself would, without going through a widget.
    // The map is fetched anew for each call. A missing key fails the assertion and leaves this
    // helper before at() can throw, but the calling test carries on.
    void call(const QString& key, const QVariant& argument = {})
    {
        const PageCallbacks callbacks = window()._telemetry_callbacks();
        ASSERT_EQ(callbacks.count(key), 1u) << key.toStdString();
        callbacks.at(key)(argument);
    }

    MainWindowHarness harness;
};

// Both games run in one window: the mode is changed in the state and an explicit render then
// builds the cards for it.
TEST_F(TelemetryPageTest, TheCardsFollowTheStateAndOfferTheSelectedGamesItems)
{
    struct Case {
        GameMode game;
        QStringList telemetry_items;
    };
    const Case cases[] = {
        {GameMode::HORIZON, qt_names(HORIZON_TELEMETRY_ITEMS)},
        {GameMode::MOTORSPORT, qt_names(MOTORSPORT_TELEMETRY_ITEMS)},
    };
    create();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(game_mode_value(c.game)));
        state().set_game_mode(c.game);
        window()._render_content();
        // Fetched after the render, since cards taken earlier could belong to the page it
        // replaced.
        const std::vector<TelemetryCard*> shown = cards();
        ASSERT_EQ(shown.size(), state().telemetry.cards.size());
        // Leaves out the last card, which shows an output effect and is checked separately below.
        // Writing index + 1 < size() avoids subtracting from an unsigned size, which would wrap
        // around for an empty list; with four cards the loop visits 0, 1 and 2.
        for (std::size_t index = 0; index + 1 < shown.size(); ++index) {
            const TelemetryCardState& stored = state().telemetry.cards[index];
            EXPECT_EQ(shown[index]->telemetry_name, QString::fromStdString(stored.name));
            EXPECT_EQ(shown[index]->telemetry_items, c.telemetry_items);
            EXPECT_EQ(shown[index]->hint_label->text(), QStringLiteral("click name to change telemetry"));
            EXPECT_EQ(shown[index]->value_label->text(),
                      QString::fromStdString(state().telemetry.display_value_for(stored.name)));
            EXPECT_EQ(shown[index]->graph_preview->color,
                      palette_color(QString::fromStdString(stored.color_key)));
            EXPECT_EQ(shown[index]->graph_preview->pattern, stored.pattern);
        }
        TelemetryCard* output = shown.back();
        EXPECT_EQ(output->telemetry_name, QStringLiteral("Haptic: Tire Limit Load"));
        EXPECT_EQ(output->telemetry_items, qt_names(output_graph_items()));
        EXPECT_EQ(output->hint_label->text(), QStringLiteral("click name to choose output effect"));
        EXPECT_EQ(output->value_label->text(), QStringLiteral("0%")) << "an effect that has not run yet";
        // The output graph is compared with a fixed colour, while the cards above take theirs from
        // the stored colour key.
        EXPECT_EQ(output->graph_preview->color, QColor(0xf5, 0xf7, 0xfa));
    }
}

TEST_F(TelemetryPageTest, HeaderAndHintsFollowTheMainLanguage)
{
    // Written to the saved state ahead of create(), so the page is built in Spanish from the start
    // and no language switch is involved.
    harness.saved_state().options.main_ui_language = "ES";
    create();
    EXPECT_NE(page()->findChild<QLabel*>(QStringLiteral("PanelTitle")), nullptr);
    EXPECT_EQ(page()->findChild<QLabel*>(QStringLiteral("PanelTitle"))->text(), QStringLiteral("Telemetría"));
    EXPECT_EQ(cards().front()->hint_label->text(), QStringLiteral("clic en el nombre para cambiar la telemetría"));
    QScrollArea* scroll = page()->findChild<QScrollArea*>(QStringLiteral("PanelScroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->property("scroll_key").toString(), QStringLiteral("telemetry_cards"));
}

// The rows share one window and build on each other. Card 3 refuses "Speed" and keeps the
// "Trigger: Brake Pressure" of the row before; card 0 refuses the unknown name and keeps the
// "Speed" of the first row. Reordering the rows changes what the refused ones should find.
TEST_F(TelemetryPageTest, EachCardsSelectStoresItsItemAndRebuilds)
{
    struct Case {
        std::size_t index;
        QString item;
        QString stored;  // what the card holds afterwards
    };
    const Case cases[] = {
        {0, QStringLiteral("Speed"), QStringLiteral("Speed")},
        {1, QStringLiteral("Gear"), QStringLiteral("Gear")},
        {2, QStringLiteral("Tire"), QStringLiteral("Tire")},
        {3, QStringLiteral("Trigger: Brake Pressure"), QStringLiteral("Trigger: Brake Pressure")},
        {3, QStringLiteral("Speed"), QStringLiteral("Trigger: Brake Pressure")},  // no output item
        {0, QStringLiteral("No Such Field"), QStringLiteral("Speed")},
    };
    create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.toStdString() + " at " + std::to_string(c.index));
        // A QPointer turns null when the old page is deleted. A raw pointer could equal the new
        // page by chance if the allocator reused the address, and the check below would then fail
        // for no reason.
        const QPointer<QWidget> before = page();
        call(telemetry_card_select_key(c.index), c.item);
        EXPECT_EQ(QString::fromStdString(state().telemetry.cards[c.index].name), c.stored);
        // Holds for the refused rows too: the page is rendered again even when the stored item
        // stays as it was.
        EXPECT_NE(page(), before.data()) << "re-rendered";
        EXPECT_EQ(cards()[c.index]->telemetry_name, c.stored);
    }
    EXPECT_TRUE(state().unsaved_changes);
}

// Goes the whole way from a click in the picker to the state and back to a new card, where the
// test above calls the callback directly.
TEST_F(TelemetryPageTest, ChoosingInTheItemPickerReachesTheState)
{
    create();
    TelemetryItemPicker* picker = cards()[1]->open_item_picker();
    ASSERT_NE(picker, nullptr);
    // The button is found by its visible text, so the test does not depend on the order of the
    // items in the picker.
    const auto boost = std::find_if(picker->item_buttons.begin(), picker->item_buttons.end(),
                                    [](QPushButton* item) { return item->text() == QStringLiteral("Boost"); });
    ASSERT_NE(boost, picker->item_buttons.end());
    (*boost)->click();
    EXPECT_EQ(state().telemetry.cards[1].name, "Boost");
    // The card is looked up again because the choice may have rebuilt the page, which would leave
    // the earlier card and its picker stale.
    EXPECT_EQ(cards()[1]->telemetry_name, QStringLiteral("Boost"));
}

TEST_F(TelemetryPageTest, AnOutputCardHoldingATelemetryItemIsResetWhenThePageIsBuilt)
{
    // The settings loader accepts any telemetry item for the last card.
    harness.saved_state().telemetry.cards.back().name = "Speed";
    create();
    EXPECT_EQ(state().telemetry.cards.back().name, "Haptic: Tire Limit Load");
    EXPECT_EQ(cards().back()->telemetry_name, QStringLiteral("Haptic: Tire Limit Load"));
    EXPECT_FALSE(state().unsaved_changes) << "a repair, not a user change";

    // Built straight from a state the window has not put right, the page
    // shows the default output without touching the state.
    AppState stale;
    stale.telemetry.cards.back().name = "Gear";
    // The page has no parent here, so the unique_ptr has to delete it. It is built with an empty
    // callback map, which shows that building does not need the callbacks to be there.
    const std::unique_ptr<QWidget> built(build_telemetry_page({}, stale, false));
    EXPECT_EQ(built->findChildren<TelemetryCard*>().back()->telemetry_name, QStringLiteral("Haptic: Tire Limit Load"));
    EXPECT_EQ(stale.telemetry.cards.back().name, "Gear");
    // The card shows the default effect while the state still says "Gear". Because the two differ,
    // the refresh must refuse, or the mismatch would stay on screen unnoticed.
    EXPECT_FALSE(refresh_telemetry_page(built.get(), stale)) << "the state still needs the window's repair";
}

// Each row gets its own harness, so one change cannot affect the next row.
TEST_F(TelemetryPageTest, TheInPlaceRefreshAnswersFalseWhenThePageNoLongerMatchesTheState)
{
    struct Case {
        const char* name;
        std::function<void(AppState&)> change;
        bool in_place;
    };
    // The first two rows leave the number and the names of the cards alone and can be refreshed in
    // place. The others alter one or both, which needs new widgets. Erasing the first card keeps
    // an output effect in last place, so that row is not refused merely for a wrong output card.
    const std::vector<Case> cases = {
        {"nothing changed", [](AppState&) {}, true},
        {"new samples only", [](AppState& s) { s.telemetry.histories["RPM"].append(0.5F); }, true},
        {"a card's name", [](AppState& s) { s.telemetry.cards[1].name = "Gear"; }, false},
        {"the output card's name", [](AppState& s) { s.telemetry.cards[3].name = "Trigger: Brake Pressure"; }, false},
        {"a telemetry item on the output card", [](AppState& s) { s.telemetry.cards[3].name = "Speed"; }, false},
        {"a card more", [](AppState& s) { s.telemetry.cards.push_back({"Haptic: Road Bumps", 0, "accent"}); },
         false},
        {"a card fewer", [](AppState& s) { s.telemetry.cards.erase(s.telemetry.cards.begin()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowHarness local;
        local.create();
        MainWindow& shown = local.window();
        shown._set_page(QString::fromLatin1(PAGE_TELEMETRY));
        QWidget* built = shown.content_layout->itemAt(0)->widget();
        c.change(shown.state);
        // The refresh function is asked directly first; the tick below then sends the same state
        // through the window's own poll. A false answer has to end in a rebuild there, a true one
        // in the same widget.
        EXPECT_EQ(refresh_telemetry_page(built, shown.state), c.in_place);

        const QPointer<QWidget> before = built;
        tick_with_packet(local);
        EXPECT_EQ(shown.content_layout->itemAt(0)->widget() == before.data(), c.in_place);
    }
}

// The refresh must recognise a page that is not its own and also accept null, answering false both
// times so that the caller knows to build a page.
TEST_F(TelemetryPageTest, ANonTelemetryPageCannotBeRefreshedInPlace)
{
    QWidget plain;
    const AppState state_without_page;
    EXPECT_FALSE(refresh_telemetry_page(&plain, state_without_page));
    EXPECT_FALSE(refresh_telemetry_page(nullptr, state_without_page));

    // A page built elsewhere stands in the content area: the window rebuilds it.
    int builds = 0;
    // Set before create(), so the window gets bare widgets instead of real pages from the start
    // and each build is counted.
    harness.page_builder = [&builds](const QString&) {
        ++builds;
        return new QWidget();
    };
    create();
    // Only the difference counts, since create() can already have built more than one page.
    const int before = builds;
    tick_with_packet(harness);
    EXPECT_EQ(builds, before + 1);

    window()._set_page(QString::fromLatin1(PAGE_OPTIONS));
    const int on_options = builds;
    tick_with_packet(harness);
    EXPECT_EQ(builds, on_options) << "only the telemetry page is refreshed";
}

// An item known to one game may be stored while the other is selected. The card then shows a name
// missing from its own list of choices, and that alone must not force a rebuild on each packet. A
// name known to neither game is refused, as the selection test shows.
TEST_F(TelemetryPageTest, ACardHoldingAnItemOfTheOtherGameStillShowsAndRefreshes)
{
    create();
    // The case only means something while Horizon is selected, because the item stored next
    // belongs to Motorsport.
    ASSERT_EQ(state().game_mode, GameMode::HORIZON);
    call(telemetry_card_select_key(0), QStringLiteral("TireWearFrontLeft"));  // Motorsport only
    ASSERT_EQ(state().telemetry.cards[0].name, "TireWearFrontLeft");
    TelemetryCard* card = cards()[0];
    EXPECT_EQ(card->telemetry_name, QStringLiteral("TireWearFrontLeft"));
    EXPECT_FALSE(card->telemetry_items.contains(QStringLiteral("TireWearFrontLeft")));
    const QPointer<QWidget> before = page();
    EXPECT_TRUE(refresh_telemetry_page(page(), state()));
    tick_with_packet(harness);
    EXPECT_EQ(page(), before.data());
}

// One click is followed from the button to the parsed state and the card. The game comes from the
// saved state, and the expected parser name and packet size show that the datagram was built for
// that game.
TEST_F(TelemetryPageTest, TheTestPacketArrivesAsARealDatagramOfTheSelectedGame)
{
    struct Case {
        GameMode game;
        std::string_view parser;
        std::int64_t size;
    };
    const Case cases[] = {
        {GameMode::HORIZON, HORIZON_PARSER_NAME, FORZA_HORIZON_PACKET_SIZE},
        {GameMode::MOTORSPORT, MOTORSPORT_PARSER_NAME, FORZA_MOTORSPORT_DASH_PACKET_SIZE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parser));
        MainWindowHarness local;
        local.saved_state().game_mode = c.game;
        local.adjust_options = [](MainWindowOptions& options) { options.bridge.guard = developer_guard(); };
        local.create();
        MainWindow& shown = local.window();
        shown._set_page(QString::fromLatin1(PAGE_TELEMETRY));
        QWidget* built = shown.content_layout->itemAt(0)->widget();
        QPushButton* inject = built->findChild<QPushButton*>(QStringLiteral("DangerButton"));
        ASSERT_NE(inject, nullptr);
        EXPECT_EQ(inject->text(), QStringLiteral("Inject Test Packet"));

        inject->click();
        // A reference to the live state, so the checks after the second click see the new values.
        // The first speed is copied out for the same reason.
        const TelemetryState& telemetry = shown.state.telemetry;
        EXPECT_EQ(telemetry.packet_count, 1);
        EXPECT_EQ(telemetry.last_parser_name, c.parser);
        EXPECT_EQ(telemetry.last_packet_size, c.size);
        EXPECT_TRUE(telemetry.last_parsed);
        EXPECT_EQ(shown.state.packet_status, PacketStatus::RECEIVING);
        ASSERT_TRUE(telemetry.last_speed.has_value());
        const float first_speed = *telemetry.last_speed;
        EXPECT_GT(first_speed, 30.0F) << "a car on the move, not an empty frame";
        // The button and the card are used again below through pointers into this page, which is
        // only valid because the page was not rebuilt.
        EXPECT_EQ(shown.content_layout->itemAt(0)->widget(), built) << "updated in place";
        TelemetryCard* rpm_card = built->findChildren<TelemetryCard*>().front();
        EXPECT_EQ(rpm_card->value_label->text(),
                  QString::fromStdString(telemetry.display_value_for(telemetry.cards[0].name)));

        // Time moves on between the clicks, as it does between ticks, so the second packet does
        // not arrive at the same instant as the first.
        local.clock.advance_seconds(0.1);
        inject->click();
        EXPECT_EQ(telemetry.packet_count, 2);
        EXPECT_EQ(shown._test_packet_tick, 2);
        ASSERT_TRUE(telemetry.last_speed.has_value());
        EXPECT_NE(*telemetry.last_speed, first_speed) << "each tick is a later frame";
    }
}

// Feeds the generated datagrams straight to the router, with no window or receiver, so a failure
// here points at the generator or the parser.
TEST(TelemetryTestDatagram, ConsecutiveTicksParseAsMovingFramesOfTheirGame)
{
    for (const GameMode game : {GameMode::HORIZON, GameMode::MOTORSPORT}) {
        SCOPED_TRACE(std::string(game_mode_value(game)));
        const TelemetryRouteResult first = route_telemetry_packet(game, test_telemetry_datagram(game, 0));
        const TelemetryRouteResult later = route_telemetry_packet(game, test_telemetry_datagram(game, 120));
        // Parsing is asserted before the frames are read; the optional values below would have
        // nothing in them after a failed parse.
        ASSERT_TRUE(first.parsed) << first.details;
        ASSERT_TRUE(later.parsed) << later.details;
        EXPECT_EQ(first.frame.is_race_on, true);
        // Ticks 0 and 120 must differ in each of these fields. One that stayed constant would
        // leave its graph flat while test packets are being sent.
        for (const char* field : {"speed", "rpm", "throttle", "steer", "accel_x", "position_x", "timestamp_ms"}) {
            EXPECT_NE(telemetry_field_value(first.frame, field), telemetry_field_value(later.frame, field)) << field;
        }
        EXPECT_GE(*later.frame.gear, 1);
        EXPECT_LE(*later.frame.rpm, *later.frame.max_rpm);
    }
}

TEST_F(TelemetryPageTest, TheDeveloperPartsAreAbsentOutsideDeveloperMode)
{
    create();
    EXPECT_EQ(inject_button(), nullptr);
    const PageCallbacks callbacks = window()._telemetry_callbacks();
    EXPECT_EQ(callbacks.count(QStringLiteral("inject_test_packet")), 0u);
    // One select callback per card and nothing else.
    EXPECT_EQ(callbacks.size(), state().telemetry.cards.size());

    // Called directly although there is no button, because the method has to refuse by itself.
    // Neither the packet count nor the tick may move.
    window()._inject_test_telemetry_packet();
    EXPECT_EQ(state().telemetry.packet_count, 0) << "no made-up telemetry in a normal session";
    EXPECT_EQ(window()._test_packet_tick, 0);
}

TEST_F(TelemetryPageTest, DeveloperModeAddsTheInjectKey)
{
    create(true);
    EXPECT_NE(inject_button(), nullptr);
    const PageCallbacks callbacks = window()._telemetry_callbacks();
    EXPECT_EQ(callbacks.count(QStringLiteral("inject_test_packet")), 1u);
    // One more than in a normal session: four cards give five callbacks.
    EXPECT_EQ(callbacks.size(), state().telemetry.cards.size() + 1);
}

TEST_F(TelemetryPageTest, OddStoredValuesNeitherCrashNorBreakTheRefresh)
{
    create();
    // Refers to an element of the state's card vector, so no card may be added or removed while it
    // is in use.
    TelemetryCardState& odd = state().telemetry.cards[0];
    odd.color_key = "no such colour";
    odd.pattern = 99;
    constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
    // The gaps leave each real sample standing alone and one of them is negative, so the graph has
    // no two neighbouring points to join.
    for (const float sample : {0.2F, NOT_A_NUMBER, -0.4F, NOT_A_NUMBER}) {
        // Telemetry and output samples live in separate histories, so both kinds of card get the
        // same odd series.
        state().telemetry.histories[odd.name].append(sample);
        state().telemetry.output_histories[state().telemetry.cards[3].name].append(sample);
    }
    window()._render_content();
    window().show();
    // An unknown colour key gives the same colour as accent_2.
    EXPECT_EQ(cards()[0]->graph_preview->color, palette_color(QStringLiteral("accent_2")));
    // grab() makes the widgets paint, which is where a bad pattern or a NaN sample would do harm;
    // building the page alone would not show it.
    EXPECT_FALSE(page()->grab().isNull());
    // Added after the page was built, so the in-place refresh has to cope with NaN as well as the
    // first render.
    state().telemetry.histories[odd.name].append(NOT_A_NUMBER);
    EXPECT_TRUE(refresh_telemetry_page(page(), state()));
    EXPECT_FALSE(page()->grab().isNull());
}

// A frame from a broken or hostile sender: every number huge or negative,
// the gear 255.
TelemetryFrame absurd_frame(float number)
{
    // Starts from a frame that really parses, so the fields not overwritten below keep ordinary
    // values.
    TelemetryFrame frame = route_telemetry_packet(GameMode::HORIZON, test_telemetry_datagram(GameMode::HORIZON, 0))
                               .frame;
    // The braced list only compiles while the listed members share one type, so a field of another
    // type needs its own assignment, as gear has.
    for (auto member : {&TelemetryFrame::speed, &TelemetryFrame::rpm, &TelemetryFrame::max_rpm,
             &TelemetryFrame::torque, &TelemetryFrame::boost, &TelemetryFrame::power, &TelemetryFrame::accel_x,
             &TelemetryFrame::accel_z, &TelemetryFrame::position_x, &TelemetryFrame::tire_temp_fl}) {
        frame.*member = number;
    }
    frame.gear = 255;
    return frame;
}

TEST_F(TelemetryPageTest, AbsurdTelemetryTextsFitTheirCards)
{
    create();
    TelemetryState& telemetry = state().telemetry;
    const char* widest_items[] = {"Boost / Torque", "CurrentEngineRpm", "G-force", "Torque", "Speed", "Gear",
        "PositionX", "TireTempFrontLeft", "Power"};
    // Shown before anything is measured, because the layout of a hidden window need not be up to
    // date.
    window().show();
    for (const char* item : widest_items) {
        telemetry.cards[0].name = item;
        // Rendered once per item, so the page matches the new card name and the refreshes in the
        // inner loop can work in place.
        window()._render_content();
        // Covers a huge negative number, a huge positive one, infinity, and a value just under a
        // million, which gains a seventh digit if it is rounded to a whole number.
        for (const float number : {-2.8806878e34F, 1e30F, std::numeric_limits<float>::infinity(), 999999.9F}) {
            telemetry.record_frame(absurd_frame(number));
            ASSERT_TRUE(refresh_telemetry_page(page(), state()));
            // Lets pending layout events run, so the widths below belong to the new text and not
            // to the previous one.
            QCoreApplication::processEvents();
            const QLabel* value = cards()[0]->value_label;
            const QString text = value->text();
            SCOPED_TRACE(std::string(item) + " with " + std::to_string(number) + ": " + text.toStdString());
            EXPECT_FALSE(text.contains(QStringLiteral("nan")) || text.contains(QStringLiteral("inf")));
            // The text has to fit the label without being cut off, and the next check requires the
            // label to lie within its card. geometry() is in the parent's coordinates, which
            // matches the card's rect() when the label is a direct child of the card.
            EXPECT_GE(value->contentsRect().width(), value->fontMetrics().horizontalAdvance(text));
            EXPECT_TRUE(cards()[0]->rect().contains(value->geometry()));
        }
    }
}

}  // namespace
}  // namespace orv
