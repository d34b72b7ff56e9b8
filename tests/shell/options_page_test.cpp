/*
 * Checks the options page from two sides: the window operations behind its keys, and the widgets
 * that are meant to call those keys. The first tests open a real window through OptionsWindow,
 * call entries of _option_callbacks(), the device request or live fields, and then read the state,
 * the footer, the recorded menus and the number of page builds. The later ones build the page
 * alone from an AppState through BuiltPage, whose callbacks only write down key and argument.
 * OPTION_KEYS joins both sides, because the window's map must equal it and the recording map is
 * made from it.
 */
#include "main_window_fixture.h"

#include "shell/pages/options_page.h"
#include "shell/texts/tooltips.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QHostAddress>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QUdpSocket>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::MainWindowHarness;
using test::process_events_for;

// Every key the options page calls, and nothing else.
const std::set<QString> OPTION_KEYS = {
    QStringLiteral("language_main"),          QStringLiteral("language_tooltip"),
    QStringLiteral("main_ui_scale_value"),    QStringLiteral("preset_shortcut_capture"),
    QStringLiteral("preset_shortcut_apply"),  QStringLiteral("preset_shortcut_delete"),
    QStringLiteral("hud_shortcut_capture"),   QStringLiteral("hud_shortcut_apply"),
    QStringLiteral("hud_shortcut_delete"),    QStringLiteral("telemetry_relay_toggle"),
    QStringLiteral("telemetry_relay_host_value"), QStringLiteral("telemetry_relay_port_value"),
    QStringLiteral("telemetry_relay_apply"),  QStringLiteral("dsx_bridge_toggle"),
    QStringLiteral("dsx_host_value"),         QStringLiteral("dsx_port_value"),
    QStringLiteral("dsx_audio_toggle"),       QStringLiteral("dsx_audio_device_select"),
    QStringLiteral("dsx_audio_volume_value"), QStringLiteral("dsx_audio_volume_apply"),
    QStringLiteral("update_check"),
};

// Stands in for the system's audio device scan, so the device tests do not depend on the hardware
// at hand. An empty list gives a query without devices, which is how the NoDevices case is made.
AudioDeviceQuery devices_found(const std::vector<std::string>& names)
{
    AudioDeviceQuery query;
    for (const std::string& name : names) {
        query.devices.push_back({name, 2});
    }
    return query;
}

// The screen position a menu should open at for a button. QRect::bottomLeft() is the last row
// inside the rectangle, so a button 30 pixels high gives its own row 29, not 30.
QPoint below(const QWidget& button)
{
    return button.mapToGlobal(button.rect().bottomLeft());
}

// A shortened button label leads its tooltip (how much is shortened depends
// on the fonts at hand), so the tooltip text is matched at the end.
template <typename Widget>
Widget* with_tooltip(QWidget& root, const QString& tooltip)
{
    for (Widget* widget : root.findChildren<Widget*>()) {
        // The blank line in front of the suffix is part of the match, so "Save now" does not match
        // a search for "now", while "Save now\n\nnow" does. An empty search text is compared for
        // equality only; without that guard a tooltip ending in a blank line would match it too.
        if (widget->toolTip() == tooltip || (!tooltip.isEmpty() && widget->toolTip().endsWith(QStringLiteral("\n\n") + tooltip))) {
            return widget;
        }
    }
    return nullptr;
}

// Goes from a tooltip key to its text and from there to the first widget showing it, or null.
// Tooltip keys can differ from callback keys: the port field is found under telemetry_relay_port,
// while its operation is telemetry_relay_port_value.
template <typename Widget>
Widget* control(QWidget& root, const char* tooltip_key)
{
    return with_tooltip<Widget>(root, action_tooltip(QString::fromLatin1(tooltip_key)));
}

// Compares the whole text, so it suits short labels such as "125%" that are not shortened to fit.
// Gives null when nothing matches.
QPushButton* button_with_text(QWidget& root, const QString& text)
{
    for (QPushButton* button : root.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

// Searches labels at any depth below the root, and the text must match in full.
bool has_label(QWidget& root, const QString& text)
{
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        if (label->text() == text) {
            return true;
        }
    }
    return false;
}

// Callbacks that remember which key was called with what.
struct RecordedCall {
    QString key;
    // Depends on the control: a menu button passes itself as a QWidget*, a scale button passes its
    // percentage as a number.
    QVariant argument;
};

// Fills every key in OPTION_KEYS, so whichever of these keys a control calls leaves a record. The
// vector is held by reference and must outlive the page that owns the callbacks.
PageCallbacks recording_callbacks(std::vector<RecordedCall>& calls)
{
    PageCallbacks callbacks;
    for (const QString& key : OPTION_KEYS) {
        // The key is copied into each closure while the vector is shared, so calls from different
        // controls end up in one list in the order they happened.
        callbacks[key] = [&calls, key](const QVariant& argument) { calls.push_back({key, argument}); };
    }
    return callbacks;
}

// sendEvent() delivers the key press before it returns, so the caller can check the state on the
// very next line without running the event loop.
void finish_by_return(QLineEdit& edit)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&edit, &press);
}

// Sends the focus event directly, so the field need not really hold the focus. The reason matters:
// QLineEdit does not finish editing when focus goes to a popup or another window, but it does for
// Tab.
void finish_by_leaving(QLineEdit& edit)
{
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &leave);
}

// insert() replaces the selection and runs the result past the field's validator, if it has one,
// much as typed text would be. It does not finish the edit; one of the two helpers above has to
// follow.
void type_over(QLineEdit& edit, const QString& text)
{
    edit.selectAll();
    edit.insert(text);
}

// ---------------------------------------------------------------------------
// The window's operations behind the keys.

// A fresh window per case, counting how often its page is built.
struct OptionsWindow {
    // The order is fixed: the build counter and the prepare step must be in place before create(),
    // because saved state and window options are only used while the window is being made. The
    // options page is opened last, so it is live when the test body starts.
    explicit OptionsWindow(const std::function<void(MainWindowHarness&)>& prepare = {})
    {
        // Returning null leaves the building to the window, so the real page still appears and its
        // fields can be found. The closure holds this, so the object must stay where it was
        // constructed.
        harness.page_builder = [this](const QString&) -> QWidget* {
            ++builds;
            return nullptr;
        };
        // Calling an empty std::function would throw, and most cases pass none.
        if (prepare) {
            prepare(harness);
        }
        harness.create();
        window()._set_page(QStringLiteral("options"));
    }
    MainWindow& window() { return harness.window(); }
    AppState& state() { return harness.window().state; }

    MainWindowHarness harness;
    // Initialised before the constructor body runs, so builds made while the window opens are
    // counted as well. Tests therefore keep a copy and compare with it instead of expecting a
    // fixed number.
    int builds = 0;
};

TEST(OptionCallbacks, TheMapHoldsExactlyThePagesKeys)
{
    OptionsWindow options;
    std::set<QString> keys;
    for (const auto& [key, callback] : options.window()._option_callbacks()) {
        EXPECT_TRUE(callback) << key.toStdString();
        keys.insert(key);
    }
    // Equality works in both directions: a key missing from the window's map fails, and so does
    // one that OPTION_KEYS does not know. Adding or removing an option means changing both.
    EXPECT_EQ(keys, OPTION_KEYS);
}

// Calls each operation directly with the kind of argument its control passes, without touching a
// widget. The update check has its own test below, because its answer arrives only after events
// have been processed.
TEST(OptionCallbacks, EveryKeyReachesItsOperation)
{
    struct Case {
        QString key;
        QVariant argument;  // a null QWidget* stands for "the pressed button"
        std::string footer;  // expected footer message; empty: not checked
        // Whether the operation must build the page again. Switching the relay on does, for
        // example, while storing a host or port does not.
        bool rerenders;
        std::function<void(OptionsWindow&)> check;
    };
    // A valid variant holding a null widget pointer, which is not the same as the empty variant {}
    // used for operations that take no argument.
    const QVariant pressed = QVariant::fromValue<QWidget*>(nullptr);
    // Makes a check that exactly one menu was opened and that its first entry is the given
    // heading. The size is asserted first, since indexing an empty list would be undefined; a
    // failed ASSERT leaves only this closure, not the whole test.
    const auto menu_header = [](const char* header) {
        return [header](OptionsWindow& options) {
            const auto& menus = options.harness.window_dialogs.menus;
            ASSERT_EQ(menus.size(), 1U);
            EXPECT_EQ(menus[0].entries.value(0), QString::fromLatin1(header));
        };
    };
    const std::vector<Case> cases = {
        {QStringLiteral("language_main"), pressed, "", false, menu_header("Main UI Language")},
        {QStringLiteral("language_tooltip"), pressed, "", false, menu_header("Tooltip Language")},
        {QStringLiteral("main_ui_scale_value"), qint64{100}, "Main UI scale is already 100%.", false, {}},
        {QStringLiteral("preset_shortcut_capture"), {}, "Preset shortcut capture is waiting.", true,
         [](OptionsWindow& o) { EXPECT_TRUE(o.state().options.preset_shortcut_capture_active); }},
        {QStringLiteral("preset_shortcut_apply"), {}, "", true,
         [](OptionsWindow& o) { EXPECT_EQ(o.state().options.preset_shortcut_combo, "R1+R3"); }},
        {QStringLiteral("preset_shortcut_delete"), {}, "", true,
         [](OptionsWindow& o) { EXPECT_EQ(o.state().options.preset_shortcut_combo, ""); }},
        {QStringLiteral("hud_shortcut_capture"), {}, "HUD ON/OFF shortcut capture is waiting.", true, {}},
        {QStringLiteral("hud_shortcut_apply"), {}, "HUD ON/OFF shortcut was not changed.", false, {}},
        {QStringLiteral("hud_shortcut_delete"), {}, "", true,
         [](OptionsWindow& o) { EXPECT_EQ(o.state().footer.details.rfind("Shortcut: None.", 0), 0U); }},
        {QStringLiteral("telemetry_relay_toggle"), {}, "Telemetry UDP relay enabled.", true,
         [](OptionsWindow& o) { EXPECT_TRUE(o.state().options.telemetry_relay_enabled); }},
        {QStringLiteral("telemetry_relay_host_value"), QStringLiteral(" 10.0.0.9 "),
         "Telemetry UDP relay host updated.", false,
         [](OptionsWindow& o) { EXPECT_EQ(o.state().options.telemetry_relay_host, "10.0.0.9"); }},
        {QStringLiteral("telemetry_relay_port_value"), QStringLiteral("9100"), "Telemetry UDP relay port updated.",
         false, [](OptionsWindow& o) { EXPECT_EQ(o.state().options.telemetry_relay_port, 9100); }},
        {QStringLiteral("telemetry_relay_apply"), {}, "Telemetry UDP relay disabled.", false,
         [](OptionsWindow& o) { EXPECT_EQ(o.state().footer.details, "Target: 127.0.0.1:9000"); }},
        {QStringLiteral("dsx_bridge_toggle"), {}, "External output settings prepared.", true,
         [](OptionsWindow& o) { EXPECT_TRUE(o.state().options.dsx_bridge_enabled); }},
        {QStringLiteral("dsx_host_value"), QStringLiteral("10.0.0.7"), "DSX UDP host updated.", false,
         [](OptionsWindow& o) { EXPECT_EQ(o.state().options.dsx_host, "10.0.0.7"); }},
        {QStringLiteral("dsx_port_value"), QStringLiteral("7000"), "DSX UDP port updated.", false,
         [](OptionsWindow& o) { EXPECT_EQ(o.state().options.dsx_port, 7000); }},
        {QStringLiteral("dsx_audio_toggle"), {}, "External output settings prepared.", true,
         [](OptionsWindow& o) { EXPECT_TRUE(o.state().options.dsx_audio_export_enabled); }},
        {QStringLiteral("dsx_audio_device_select"), pressed, "No audio output devices found.", false,
         [](OptionsWindow& o) { EXPECT_TRUE(o.harness.window_dialogs.menus.empty()); }},
        {QStringLiteral("dsx_audio_volume_value"), 40, "DSX audio volume adjusted: 40%", false,
         [](OptionsWindow& o) { EXPECT_EQ(o.state().options.dsx_audio_volume, 40); }},
        {QStringLiteral("dsx_audio_volume_apply"), {}, "External output settings prepared.", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        // A new window for each row, so a toggle or message left by one operation cannot decide
        // the result of the next.
        OptionsWindow options;
        const int builds = options.builds;
        options.window()._option_callbacks().at(c.key)(c.argument);
        if (!c.footer.empty()) {
            EXPECT_EQ(options.state().footer.message, c.footer);
        }
        EXPECT_EQ(options.builds > builds, c.rerenders);
        if (c.check) {
            c.check(options);
        }
    }
}

TEST(OptionCallbacks, UpdateCheckReachesTheReleaseService)
{
    OptionsWindow options([](MainWindowHarness& harness) {
        // Nobody listens there: the check fails quickly and says so.
        const int closed_port = test::free_udp_port();
        // The port is captured by value because this closure runs when the window is created,
        // after the prepare function and its local variable are gone.
        harness.adjust_options = [closed_port](MainWindowOptions& window_options) {
            window_options.release_url = QUrl(QStringLiteral("http://127.0.0.1:%1/latest").arg(closed_port));
        };
    });
    options.window()._option_callbacks().at(QStringLiteral("update_check"))({});
    auto& boxes = options.harness.window_dialogs.boxes;
    // The reply comes through the event loop, so it is polled in 20 ms steps for up to 5000 ms, at
    // most 250 rounds. The loop ends as soon as a box appears, so the full time is spent only when
    // none does.
    for (int waited = 0; waited < 5000 && boxes.empty(); waited += 20) {
        process_events_for(20);
    }
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Update Check Failed"));
}

TEST(OptionCallbacks, PressedButtonsPlaceTheirMenusBelowThemselves)
{
    OptionsWindow options;
    options.window().show();
    // Declared after the window, so it is destroyed first and takes itself off its parent's list.
    // The other way round, the window would try to delete a child that lives on the stack.
    QPushButton anchor(QStringLiteral("[EN]"), &options.window());
    // Moved away from the corner, so a menu placed at the window's origin would not pass by
    // chance.
    anchor.move(40, 60);
    // The scripted answer for the next menu: nullopt closes it without a choice, since only the
    // position is of interest here.
    options.harness.window_dialogs.menu_choices = {std::nullopt};
    options.window()._option_callbacks().at(QStringLiteral("language_main"))(QVariant::fromValue<QWidget*>(&anchor));
    ASSERT_EQ(options.harness.window_dialogs.menus.size(), 1U);
    EXPECT_EQ(options.harness.window_dialogs.menus[0].position, below(anchor));
}

// Turning DSX off must reach DSX before the bridge stops talking to it.
TEST(OptionCallbacks, TurningDsxOffReleasesTheTriggersThroughDsxFirst)
{
    // A real local socket plays DSX. Binding to port 0 lets the system pick a free port, which is
    // then written into the saved state before the window is created.
    QUdpSocket dsx;
    ASSERT_TRUE(dsx.bind(QHostAddress::LocalHost, 0));
    OptionsWindow options([&dsx](MainWindowHarness& harness) {
        harness.saved_state().options.dsx_bridge_enabled = true;
        harness.saved_state().options.dsx_port = dsx.localPort();
    });
    // Kept as a copy because it is called twice, first to switch the bridge off and then on again.
    const auto toggle = options.window()._option_callbacks().at(QStringLiteral("dsx_bridge_toggle"));
    const int builds = options.builds;
    toggle({});
    EXPECT_FALSE(options.state().options.dsx_bridge_enabled);
    // Exactly one datagram, sent during the switch itself. The socket check that follows shows
    // that it also arrived at the configured port, with up to two seconds allowed.
    EXPECT_EQ(options.window().engine->dsx_bridge().total_sent(), 1);
    EXPECT_TRUE(dsx.waitForReadyRead(2000)) << "no release datagram reached DSX";
    EXPECT_EQ(options.state().footer.message, "External output settings prepared.");
    EXPECT_NE(options.state().footer.details.find("DSX bridge=off"), std::string::npos)
        << options.state().footer.details;
    EXPECT_GT(options.builds, builds);

    // Turning it on again releases nothing.
    toggle({});
    EXPECT_TRUE(options.state().options.dsx_bridge_enabled);
    EXPECT_EQ(options.window().engine->dsx_bridge().total_sent(), 1);
}

// ---------------------------------------------------------------------------
// The DSX audio device menu.

struct DeviceMenuCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only letters, digits and underscores.
    const char* name;
    std::vector<std::string> found;
    // The device in the saved state before the menu opens; empty means none was chosen.
    std::string stored;
    // The menu text as shown, so an ampersand is written twice. nullopt means the menu was closed
    // without a choice.
    std::optional<QString> choice;
    std::string expected_device;
    std::string footer_message;
    // Only the beginning is compared. An empty string is a prefix of everything, so such a row
    // says nothing about the details.
    std::string footer_details_start;
    bool menu_shown;
    bool rerenders;
};

class DeviceMenuTest : public ::testing::TestWithParam<DeviceMenuCase> {};

// Runs one request from scan to footer for each row: the scan result and stored device are put in
// place before the window exists, the menu's answer is scripted, and then state, messages, cursor
// and menu contents are compared.
TEST_P(DeviceMenuTest, ChoosesSetsAndApplies)
{
    const DeviceMenuCase& c = GetParam();
    OptionsWindow options([&c](MainWindowHarness& harness) {
        harness.saved_state().options.dsx_audio_device = c.stored;
        // The names are copied twice, into this closure and into the query, because the query runs
        // only when the menu is requested.
        harness.adjust_options = [found = c.found](MainWindowOptions& window_options) {
            window_options.bridge.scan_sources->query_audio_library = [found] { return devices_found(found); };
        };
    });
    options.window().show();
    auto& dialogs = options.harness.window_dialogs;
    dialogs.menu_choices = {c.choice};
    const int builds = options.builds;
    // No button is given, so the menu has nothing to open below and must use the centre of the
    // window, as checked at the end.
    options.window()._request_dsx_audio_device_select(nullptr);

    EXPECT_EQ(options.state().options.dsx_audio_device, c.expected_device);
    EXPECT_EQ(options.state().footer.message, c.footer_message);
    EXPECT_EQ(options.state().footer.details.rfind(c.footer_details_start, 0), 0U) << options.state().footer.details;
    EXPECT_EQ(options.builds > builds, c.rerenders);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor must be restored";
    // Asserted before the first menu is read. When nothing was found no menu may open, and the
    // scripted choice stays unused.
    ASSERT_EQ(dialogs.menus.size(), c.menu_shown ? 1U : 0U);
    if (c.menu_shown) {
        const auto& menu = dialogs.menus[0];
        EXPECT_EQ(menu.entries.value(0), QStringLiteral("Audio Output Device Select"));
        EXPECT_EQ(menu.entries.value(1), QString());
        // The heading and one empty entry come before the devices, so two devices make four
        // entries. The count also proves that the empty entry exists, as value(1) would give an
        // empty string for a missing one too.
        EXPECT_EQ(menu.entries.size(), 2 + static_cast<qsizetype>(c.found.size()));
        // The heading is listed like an entry but must not be selectable as a device.
        EXPECT_TRUE(menu.disabled.contains(QStringLiteral("Audio Output Device Select")));
        EXPECT_EQ(menu.position, options.window().mapToGlobal(options.window().rect().center()));
    }
}

// AnotherDevice covers the ampersand: Qt menus read a single & as a shortcut mark, so "Mic &
// Phones" is shown as "Mic && Phones", and the choice must be turned back before it is stored.
// SameDevice builds the page again although the device stays the same. Dismissed stores nothing
// and reports only that the list was refreshed.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceMenuTest,
    ::testing::Values(
        DeviceMenuCase{"NoDevices", {}, "", QStringLiteral("Speakers"), "", "No audio output devices found.", "",
                       false, false},
        DeviceMenuCase{"SameDevice", {"Speakers", "Headset"}, "Speakers", QStringLiteral("Speakers"), "Speakers",
                       "DSX audio output device unchanged.", "Output device: Speakers", true, true},
        DeviceMenuCase{"AnotherDevice", {"Speakers", "Mic & Phones"}, "Speakers", QStringLiteral("Mic && Phones"),
                       "Mic & Phones", "External output settings prepared.",
                       "DSX target: 127.0.0.1:6969; audio device: Mic & Phones", true, true},
        DeviceMenuCase{"Dismissed", {"Speakers"}, "", std::nullopt, "", "Audio output devices refreshed.", "", true,
                       false}),
    [](const ::testing::TestParamInfo<DeviceMenuCase>& case_info) { return std::string(case_info.param.name); });

TEST(DeviceMenu, TheStoredDeviceIsChecked)
{
    OptionsWindow options([](MainWindowHarness& harness) {
        harness.saved_state().options.dsx_audio_device = "Headset";
        harness.adjust_options = [](MainWindowOptions& window_options) {
            window_options.bridge.scan_sources->query_audio_library = [] {
                return devices_found({"Speakers", "Headset"});
            };
        };
    });
    options.window()._request_dsx_audio_device_select(nullptr);
    ASSERT_EQ(options.harness.window_dialogs.menus.size(), 1U);
    // The whole list is compared, so a second checked device would fail as well as a missing one.
    EXPECT_EQ(options.harness.window_dialogs.menus[0].checked, QStringList{QStringLiteral("Headset")});
}

// ---------------------------------------------------------------------------
// The relay fields report on Return or when left, never per keystroke.

TEST(OptionFields, ARelayPortIsStoredOnlyWhenEditingFinishes)
{
    OptionsWindow options;
    options.window().show();
    auto* port = control<QLineEdit>(options.window(), "telemetry_relay_port");
    ASSERT_NE(port, nullptr);
    // Kept so that typing can be shown to leave the message alone, whatever opening the page wrote
    // there.
    const std::string footer = options.state().footer.message;

    type_over(*port, QStringLiteral("9100"));
    EXPECT_EQ(options.state().options.telemetry_relay_port, 9000) << "typing alone changes nothing";
    EXPECT_EQ(options.state().footer.message, footer);
    EXPECT_FALSE(options.state().unsaved_changes);

    finish_by_leaving(*port);
    EXPECT_EQ(options.state().options.telemetry_relay_port, 9100);
    EXPECT_EQ(options.state().footer.message, "Telemetry UDP relay port updated.");

    // Leaving again without a change writes nothing.
    options.state().footer.message = "untouched";
    // The marker text set just before would be overwritten by any new store, so its survival shows
    // that leaving an unchanged field does nothing.
    finish_by_leaving(*port);
    EXPECT_EQ(options.state().footer.message, "untouched");

    // Out of range never reaches the state; Return stores a valid one.
    type_over(*port, QStringLiteral("0"));
    finish_by_return(*port);
    // Both ways of finishing are tried on the refused 0, and the port must still be 9100 after
    // them.
    finish_by_leaving(*port);
    EXPECT_EQ(options.state().options.telemetry_relay_port, 9100);
    // type_over() selects everything first, so it does not matter what the refused entry left in
    // the field.
    type_over(*port, QStringLiteral("9200"));
    finish_by_return(*port);
    EXPECT_EQ(options.state().options.telemetry_relay_port, 9200);
}

TEST(OptionFields, TheDsxHostIsStoredWhenLeft)
{
    OptionsWindow options;
    options.window().show();
    auto* host = control<QLineEdit>(options.window(), "dsx_host");
    ASSERT_NE(host, nullptr);
    type_over(*host, QStringLiteral("192.168.1.20"));
    // Still the default, since typing alone must not reach the state. Only the focus event below
    // stores the new host.
    EXPECT_EQ(options.state().options.dsx_host, "127.0.0.1");
    finish_by_leaving(*host);
    EXPECT_EQ(options.state().options.dsx_host, "192.168.1.20");
}

// ---------------------------------------------------------------------------
// The page built from a state, with recording callbacks.

struct BuiltPage {
    // Members are initialised in declaration order, so calls already exists when the page's
    // callbacks take a reference to it.
    explicit BuiltPage(const AppState& state) : page(build_options_page(recording_callbacks(calls), state)) {}
    // Must stay declared before page: it is then destroyed after it, and no callback can outlive
    // the list it writes to.
    std::vector<RecordedCall> calls;
    std::unique_ptr<QWidget> page;
};

TEST(OptionsPage, HasItsScrollAreaWithoutAScrollKeyAndItsCards)
{
    AppState state;
    BuiltPage built(state);
    auto* scroll = built.page->findChild<QScrollArea*>(QStringLiteral("OptionsScroll"));
    ASSERT_NE(scroll, nullptr);
    // An invalid variant means the property was never set, which is different from being set to an
    // empty value.
    EXPECT_FALSE(scroll->property("scroll_key").isValid());
    EXPECT_EQ(scroll->viewport()->objectName(), QStringLiteral("OptionsViewport"));
    EXPECT_EQ(scroll->widget()->objectName(), QStringLiteral("OptionsCanvas"));
    // Card titles come first, then values taken from a default state, such as both outputs off, no
    // audio device and a scale of 100%. The version is written out here, so this list has to
    // change along with the version shown.
    for (const char* title : {"Options", "Window Scale", "Language", "Gamepad Shortcut", "Telemetry UDP Relay",
                              "DSX Output", "App Version", "Telemetry relay off", "DSX UDP off", "Not selected",
                              "100%", "1.2.1"}) {
        EXPECT_TRUE(has_label(*built.page, QString::fromLatin1(title))) << title;
    }
}

TEST(OptionsPage, SpanishTextsFollowTheMainLanguage)
{
    AppState state;
    // The builder takes the language from the state it is given, so no window or global setting is
    // needed to see the Spanish page.
    state.options.main_ui_language = "ES";
    BuiltPage built(state);
    EXPECT_TRUE(has_label(*built.page, QStringLiteral("Opciones")));
    EXPECT_TRUE(has_label(*built.page, QStringLiteral("Escala de ventana")));
    EXPECT_NE(button_with_text(*built.page, QStringLiteral("Buscar actualizaciones")), nullptr);
}

TEST(OptionsPage, EveryControlCallsItsKey)
{
    struct Case {
        const char* tooltip_key;
        QString key;
    };
    const Case cases[] = {
        {"preset_shortcut_capture", QStringLiteral("preset_shortcut_capture")},
        {"preset_shortcut_apply", QStringLiteral("preset_shortcut_apply")},
        {"preset_shortcut_delete", QStringLiteral("preset_shortcut_delete")},
        {"hud_shortcut_capture", QStringLiteral("hud_shortcut_capture")},
        {"hud_shortcut_apply", QStringLiteral("hud_shortcut_apply")},
        {"hud_shortcut_delete", QStringLiteral("hud_shortcut_delete")},
        {"telemetry_relay_toggle", QStringLiteral("telemetry_relay_toggle")},
        {"telemetry_relay_apply", QStringLiteral("telemetry_relay_apply")},
        {"dsx_bridge_toggle", QStringLiteral("dsx_bridge_toggle")},
        {"dsx_audio_toggle", QStringLiteral("dsx_audio_toggle")},
        {"dsx_audio_volume_apply", QStringLiteral("dsx_audio_volume_apply")},
        {"update_check", QStringLiteral("update_check")},
    };
    AppState state;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tooltip_key);
        // A new page for each row keeps the record empty before the click. Exactly one call
        // afterwards shows that the button reached its own key and set off nothing else.
        BuiltPage built(state);
        QPushButton* button = control<QPushButton>(*built.page, c.tooltip_key);
        ASSERT_NE(button, nullptr);
        button->click();
        ASSERT_EQ(built.calls.size(), 1U);
        EXPECT_EQ(built.calls[0].key, c.key);
    }
}

TEST(OptionsPage, MenuButtonsPassThemselves)
{
    AppState state;
    for (const char* tooltip_key : {"main_ui_language", "tooltip_language", "dsx_audio_device_select"}) {
        SCOPED_TRACE(tooltip_key);
        BuiltPage built(state);
        QPushButton* button = control<QPushButton>(*built.page, tooltip_key);
        ASSERT_NE(button, nullptr);
        button->click();
        ASSERT_EQ(built.calls.size(), 1U);
        // The operation places its menu below the widget it receives, so the argument must be this
        // very button and not just any non-null widget.
        EXPECT_EQ(built.calls[0].argument.value<QWidget*>(), button);
    }
}

TEST(OptionsPage, TheScaleButtonsMarkTheCurrentScaleAndPassTheirOwn)
{
    struct Case {
        std::int64_t stored;
        const char* active;  // nullptr: none
    };
    // 95 and -4 belong to no button, so all four must be unmarked; the nearest scale is not marked
    // in their place.
    for (const Case& c : {Case{110, "110%"}, Case{90, "90%"}, Case{95, nullptr}, Case{-4, nullptr}}) {
        SCOPED_TRACE(c.stored);
        AppState state;
        state.options.main_ui_scale = c.stored;
        BuiltPage built(state);
        for (const char* text : {"90%", "100%", "110%", "125%"}) {
            QPushButton* button = button_with_text(*built.page, QString::fromLatin1(text));
            ASSERT_NE(button, nullptr) << text;
            // QLatin1String compares the characters. Comparing the two pointers would depend on
            // whether equal literals share storage.
            const bool active = c.active != nullptr && QLatin1String(text) == QLatin1String(c.active);
            // Read as text, so a property that was never set gives an empty string and counts as
            // not active.
            EXPECT_EQ(button->property("active").toString() == QStringLiteral("true"), active) << text;
        }
    }
    AppState state;
    BuiltPage built(state);
    // The default scale is 100, so 125 can only come from the button that was clicked and not from
    // the state.
    button_with_text(*built.page, QStringLiteral("125%"))->click();
    ASSERT_EQ(built.calls.size(), 1U);
    EXPECT_EQ(built.calls[0].key, QStringLiteral("main_ui_scale_value"));
    EXPECT_EQ(built.calls[0].argument.toLongLong(), 125);
}

TEST(OptionsPage, TheShortcutFieldShowsPendingThenStoredThenNone)
{
    struct Case {
        std::string pending;
        std::string stored;
        bool capturing;
        std::string language;
        QString shown;
    };
    // The order is pending, then stored, then "None". Blanks do not count as pending: two spaces
    // with nothing stored show "None". That word stays the same on the Spanish page.
    const Case cases[] = {
        {"L1 ...", "R1+R3", false, "EN", QStringLiteral("L1 ...")},
        {"", "R1+R3", false, "EN", QStringLiteral("R1+R3")},
        {"  ", "", false, "EN", QStringLiteral("None")},
        {"", "", false, "ES", QStringLiteral("None")},
        {"Hold DualSense shortcut...", "R1+R3", true, "EN", QStringLiteral("Hold DualSense shortcut...")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pending + " / " + c.stored);
        AppState state;
        state.options.main_ui_language = c.language;
        state.options.hud_shortcut_pending_combo = c.pending;
        state.options.hud_shortcut_combo = c.stored;
        state.options.hud_shortcut_capture_active = c.capturing;
        BuiltPage built(state);
        QPushButton* field = nullptr;
        // The loop goes on after a match and so keeps the last button whose tooltip ends with the
        // capture text, whereas control() would stop at the first.
        for (QPushButton* button : built.page->findChildren<QPushButton*>()) {
            if (button->toolTip().endsWith(action_tooltip(QStringLiteral("hud_shortcut_capture")))) {
                field = button;
            }
        }
        ASSERT_NE(field, nullptr);
        // A text too wide for the field is shortened; what shows is its start.
        EXPECT_TRUE(c.shown.startsWith(field->text().remove(QChar(0x2026)))) << field->text().toStdString();
        EXPECT_EQ(field->property("active").toString() == QStringLiteral("true"), c.capturing);
    }
}

TEST(OptionsPage, OddStateValuesStillBuildAPage)
{
    // Every value here lies outside what the page offers or is far too long for its field, as a
    // damaged or hand-edited state might hold. The builder must cope without refusing or calling
    // back.
    AppState state;
    OptionState& options = state.options;
    options.main_ui_scale = 100000;
    options.main_ui_language = "zz-unknown-language";
    options.tooltip_language = "";
    options.telemetry_relay_port = 99999;
    options.telemetry_relay_host = std::string(400, 'h');
    options.dsx_port = -5;
    options.dsx_host = "";
    options.dsx_audio_volume = 500;
    options.dsx_audio_device = std::string(600, 'd') + "\n&\t";
    options.preset_shortcut_pending_combo = "Touchpad+PS+Create+Options+L1+R1+L2+R2+L3+R3+Square+Cross";
    options.hud_shortcut_capture_active = true;
    BuiltPage built(state);
    auto* slider = built.page->findChild<QSlider*>();
    ASSERT_NE(slider, nullptr);
    // The slider stops at its upper end while the label below keeps the stored 500, so showing an
    // odd volume does not silently correct it.
    EXPECT_EQ(slider->value(), 100);
    EXPECT_TRUE(has_label(*built.page, QStringLiteral("500%")));
    // Filling the slider and fields changes their values, and those changes must not be reported
    // as if the user had made them.
    EXPECT_TRUE(built.calls.empty()) << "building must not call anything";

    // A page without callbacks is inert.
    const std::unique_ptr<QWidget> inert(build_options_page({}, state));
    for (QPushButton* button : inert->findChildren<QPushButton*>()) {
        button->click();
    }
    // The slider stood at 100, so 3 is a real change and sends its signal, which must find no
    // callback without failing.
    inert->findChild<QSlider*>()->setValue(3);
}

}  // namespace
}  // namespace orv
