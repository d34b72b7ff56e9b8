/*
 * Runs the settings load, save, close and backup-restore flows against real files in a temporary
 * folder and checks three outcomes: the bytes on disk, the footer text in the shared app state,
 * and the questions the flows asked. A scripted dialog object supplies the answers and keeps what
 * it was shown, while a manually advanced clock makes the time stamps in backup names predictable.
 * A test first puts a settings file in place, or leaves it out, and then loads, because the load
 * decides what the later notice, save and close do. Shared fixtures hold the folder, clock, state,
 * dialogs and flows, and derived fixtures add an older-format file or dated backups.
 */
#include "shell/settings_flows.h"

#include "common/clock.h"
#include "persistence/settings_files.h"
#include "persistence/settings_locations.h"
#include "persistence/settings_snapshot_export.h"
#include "state/app_state.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv {
namespace {

using Json = nlohmann::ordered_json;
using test::qt;
using test::read_bytes;
using test::write_bytes;

// Answers the flows' questions from a script and records what was asked.
class ScriptedDialogs : public SettingsDialogs {
public:
    // The defaults decline: no folder is opened, no recovery accepted, the menu is dismissed and
    // the confirmation is refused. A test that wants a flow to go ahead has to set the matching
    // answer before calling it.
    bool open_newer_settings_folder = false;
    bool accept_recovery = false;
    // Zero-based index into the entries shown, although their labels count from 1, so 0 picks the
    // entry labelled "1."; nullopt stands for a dismissed menu.
    std::optional<int> backup_choice;
    bool confirm_backup = false;
    // Runs when the backup menu is shown, before the choice is returned.
    std::function<void()> while_menu_open;

    // These lists grow with each call, so their sizes tell how often something was asked. The
    // recovery items and backup entries are the exception: they are overwritten and hold the
    // latest call's list.
    QStringList newer_notices;
    QStringList load_failure_warnings;
    QStringList no_preset_notices;
    QStringList recovery_intros;
    QStringList recovery_items;
    QStringList backup_entries;
    QStringList confirmed_backup_names;
    QStringList opened_folders;
    int backup_menus = 0;

    bool ask_open_settings_folder_for_newer_file(const QString& text) override
    {
        newer_notices.push_back(text);
        return open_newer_settings_folder;
    }
    void warn_settings_load_failed(const QString& text) override { load_failure_warnings.push_back(text); }
    void inform_no_user_presets_to_recover(const QString& text) override { no_preset_notices.push_back(text); }
    bool confirm_user_preset_recovery(const QString& intro, const QStringList& items) override
    {
        recovery_intros.push_back(intro);
        recovery_items = items;
        return accept_recovery;
    }
    // The entries are recorded before the hook runs, and the choice is read after it. A test can
    // thus change the disk between the listing and the selection, as when a listed backup vanishes
    // while the menu is open.
    std::optional<int> choose_backup(const QStringList& entries) override
    {
        ++backup_menus;
        backup_entries = entries;
        if (while_menu_open) {
            while_menu_open();
        }
        return backup_choice;
    }
    bool confirm_load_backup(const QString& file_name) override
    {
        confirmed_backup_names.push_back(file_name);
        return confirm_backup;
    }
    bool open_folder(const QString& path) override
    {
        opened_folders.push_back(path);
        return true;
    }
};

// The value of Road Bumps in an effect map, -1 when the map lacks it.
std::int64_t road_bumps(const EffectSettingsMap& effects)
{
    // A missing effect gives a null pointer. EXPECT_NE records the failure but lets the function
    // go on, so the return below still has to test for null before reading the value.
    const EffectSetting* setting = effects.get("Road Bumps");
    EXPECT_NE(setting, nullptr);
    return setting == nullptr ? -1 : setting->value;
}

// With a start position of 0, rfind can match at index 0 and nowhere else, so this is a prefix
// test that doesn't search the rest of the text.
bool starts_with(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

bool ends_with(const std::string& text, const std::string& suffix)
{
    // The size test must come first. For a 2-character text and a 3-character suffix, the unsigned
    // subtraction 2 - 3 would wrap to a huge position and compare would throw std::out_of_range.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Gives each test its own temporary folder and a fresh state, so no file or dirty flag carries
// over from one test to the next. Nothing is loaded here: a test prepares the file first and calls
// load_initial_settings itself.
class SettingsFlowsTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with an
    // invalid folder path.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    std::string root() const { return folder_.path().toStdString(); }
    std::string path() const { return settings_file_path(root()); }
    QString settings_file() const { return qt(path()); }
    QString backups_folder() const { return qt(backup_dir(root())); }

    QStringList backup_names() const
    {
        // Sorting by name also sorts by time, since the names differ just in their yyyyMMdd_HHmmss
        // stamp. A backups folder that doesn't exist gives an empty list, so tests can ask before
        // any backup was made.
        return QDir(backups_folder()).entryList(QDir::Files, QDir::Name);
    }

    // Parsing throws when the file is absent or not JSON, which fails the test, so tests that
    // expect an unreadable file compare raw bytes instead.
    Json read_settings() const { return Json::parse(read_bytes(settings_file()).toStdString()); }
    Json read_backup(const QString& name) const
    {
        return Json::parse(read_bytes(backups_folder() + QLatin1Char('/') + name).toStdString());
    }

    void write_settings(const Json& snapshot) { write_raw(snapshot.dump(2)); }
    void write_raw(const std::string& text)
    {
        // The user data folder doesn't exist in a new temporary folder and has to be made before
        // the write. ASSERT_TRUE returns from this helper alone, not from the calling test, and
        // needs the helper to return void.
        ASSERT_TRUE(QDir().mkpath(qt(user_data_dir(root()))));
        write_bytes(settings_file(), QByteArray::fromStdString(text));
    }

    // A document this version writes, as written by app `version`, with a
    // port that differs from the default so that applying it shows.
    static Json same_format_snapshot(const std::string& version, std::int64_t port)
    {
        // Exports a separate, default-constructed state, so the fixture's own state stays
        // untouched and a later change in it can come from nowhere but the load.
        AppState other;
        Json snapshot = export_app_state(other);
        // Overwrites the version stamp that the export wrote. Passing "1.2.1", the running
        // version, gives a file that needs no upgrade, while "1.2.0" gives one that does.
        snapshot["app_version"] = version;
        snapshot["udp_port"] = port;
        return snapshot;
    }

    std::int64_t road_bumps_in_file() const
    {
        // Reads the top-level effect map, which is the value in use, not the copy that the file
        // also keeps under the game profile's preset.
        return read_settings()["haptic_effects"]["Road Bumps"]["value"].get<std::int64_t>();
    }

    std::string footer_message() const { return state_.footer.message; }
    std::string footer_details() const { return state_.footer.details; }

    // The order of these members matters: they are built from top to bottom, and the initializer
    // of flows_ calls path(), which reads folder_, and takes the state, dialogs and clock declared
    // before it.
    QTemporaryDir folder_;
    // Local time 2025-03-14 21:30:05. Time moves just when a test advances it, so a save made
    // after advancing by 1000 ms stamps its backup 20250314_213006.
    ManualWallClock clock_{test::local_ms(2025, 3, 14, 21, 30, 5)};
    AppState state_;
    ScriptedDialogs dialogs_;
    // Works on the fixture's own state and dialogs, so what a test sets on them after construction
    // is what the next flow sees.
    SettingsFlows flows_{state_, dialogs_, clock_, SettingsFlowsOptions{path()}};
};

// --- saving -----------------------------------------------------------------

TEST_F(SettingsFlowsTest, FirstSaveHasNoBackupAndTheSecondNamesTheBackupItMade)
{
    // With no file on disk this is a first start. There is nothing to restore yet, and the footer
    // says so.
    flows_.load_initial_settings();
    EXPECT_FALSE(flows_.request_load_backup());
    EXPECT_EQ(footer_message(), "No settings backups found.");
    EXPECT_EQ(footer_details(), "Save settings at least twice to create a restorable backup.");

    state_.set_haptic_effect_value("Road Bumps", 3);
    // No file exists yet, so there is nothing to copy and the details end with "first save, no
    // previous backup". Both dirty flags are cleared because the edit is now on disk.
    flows_.request_save();
    EXPECT_EQ(footer_message(), "Settings saved: korvane_settings.json");
    EXPECT_TRUE(starts_with(footer_details(), "settings snapshot v1.2.1 prepared: ")) << footer_details();
    EXPECT_TRUE(ends_with(footer_details(), "; first save, no previous backup")) << footer_details();
    EXPECT_FALSE(state_.unsaved_changes);
    EXPECT_FALSE(state_.preset_unsaved_changes);
    EXPECT_EQ(road_bumps_in_file(), 3);

    // One second on from 21:30:05, so the backup made by the next save is stamped 213006.
    clock_.advance_ms(1000);
    state_.set_haptic_effect_value("Road Bumps", 4);
    flows_.request_save();
    EXPECT_TRUE(ends_with(footer_details(), "; backup: korvane_settings_20250314_213006.json")) << footer_details();
    EXPECT_EQ(backup_names(), QStringList{QStringLiteral("korvane_settings_20250314_213006.json")});
    // The stamp is the time of the second save, but the content is what the first one wrote: the
    // backup holds 3 while the settings file now holds 4.
    EXPECT_EQ(read_backup(QStringLiteral("korvane_settings_20250314_213006.json"))["haptic_effects"]["Road Bumps"]["value"], 3);
    EXPECT_EQ(road_bumps_in_file(), 4);
}

// The language is changed after the load, so the message has to be chosen when the save happens.
// The file name in it is not translated.
TEST_F(SettingsFlowsTest, SaveButtonMessageFollowsTheMainUiLanguage)
{
    flows_.load_initial_settings();
    state_.options.main_ui_language = "ES";
    flows_.request_save();
    EXPECT_EQ(footer_message(), "Ajustes guardados: korvane_settings.json");
}

// Separates two kinds of unsaved change. A preference, here the device, goes to disk at once,
// while an effect edit belongs to a preset and waits for SAVE. A preference save must therefore
// write the effect's last saved value, not the one in memory.
TEST_F(SettingsFlowsTest, PreferenceSaveWritesThePreferenceButNotTheUnsavedEffectEdit)
{
    flows_.load_initial_settings();
    const std::int64_t saved_value = road_bumps(state_.haptic_effects);
    // Picks a value that differs from the saved one whatever the default is: 2 when the default is
    // 9, otherwise 9. Without the difference the checks below couldn't tell the two apart.
    const std::int64_t edited_value = saved_value == 9 ? 2 : 9;

    state_.set_haptic_effect_value("Road Bumps", edited_value);
    state_.dualsense_device.selected_device = "X";
    // The device is set by plain assignment, so the state is marked as changed by a separate call.
    state_.mark_unsaved_changes();
    ASSERT_TRUE(flows_.save_current_settings(QStringLiteral("DualSense device saved to settings"),
                                             QStringLiteral("Device: X.")));

    const Json file = read_settings();
    EXPECT_EQ(file["dualsense_device"]["selected_device"], "X");
    // The file stores the effect twice, once as the value in use and once inside the Base preset.
    // Both must keep the saved value, or the pending edit would have leaked into the file by one
    // of the two ways.
    EXPECT_EQ(file["haptic_effects"]["Road Bumps"]["value"], saved_value);
    EXPECT_EQ(file["game_profiles"]["horizon"]["presets"]["Base"]["haptic_effects"]["Road Bumps"]["value"], saved_value);
    EXPECT_EQ(footer_message(), "DualSense device saved to settings: korvane_settings.json");
    // The caller's own detail text comes first and the store's report follows it.
    EXPECT_TRUE(starts_with(footer_details(), "Device: X. settings snapshot v1.2.1 prepared: ")) << footer_details();
    // The edit is still pending, so SAVE keeps its mark, and the state keeps the edit.
    EXPECT_TRUE(state_.unsaved_changes);
    // Writing the preference must not clear the preset flag, because the effect edit is still
    // missing from the file.
    EXPECT_TRUE(state_.preset_unsaved_changes);
    EXPECT_EQ(road_bumps(state_.haptic_effects), edited_value);

    // Nor does the close write the edit.
    flows_.auto_save_dirty_settings_on_close();
    // The close has a dirty state in front of it and still leaves the edit out, so leaving the app
    // without SAVE drops preset edits.
    EXPECT_EQ(road_bumps_in_file(), saved_value);

    // Only SAVE does.
    flows_.request_save();
    EXPECT_EQ(road_bumps_in_file(), edited_value);
    EXPECT_FALSE(state_.unsaved_changes);
}

TEST_F(SettingsFlowsTest, FailedSaveReportsTheStoreErrorAndKeepsTheDirtyFlags)
{
    // A file where the settings folder should be makes every write fail.
    write_bytes(folder_.filePath(QStringLiteral("blocker")), "not a folder");
    // The path uses "blocker", a regular file, as if it were a folder, so neither user_data nor
    // the settings file can be created below it.
    const std::string blocked = folder_.filePath(QStringLiteral("blocker/user_data/korvane_settings.json")).toStdString();
    // A second flows object with the blocked path but the fixture's state, which is why the footer
    // helpers and the flags read below still apply.
    SettingsFlows flows(state_, dialogs_, clock_, SettingsFlowsOptions{blocked});
    flows.load_initial_settings();
    state_.set_haptic_effect_value("Road Bumps", 2);

    EXPECT_FALSE(flows.save_current_settings(QStringLiteral("Settings saved"), {}, true));
    EXPECT_EQ(footer_message(), "Settings save failed.");
    EXPECT_EQ(footer_details(), "Could not write settings file: " + blocked);
    // The flags may be cleared only after a successful write. If a failed save cleared them, the
    // edit would look stored and nothing would prompt another save.
    EXPECT_TRUE(state_.unsaved_changes);
    EXPECT_TRUE(state_.preset_unsaved_changes);

    // The close swallows the same failure.
    flows.auto_save_dirty_settings_on_close();
    EXPECT_TRUE(state_.unsaved_changes);
}

// --- start-up load ----------------------------------------------------------

TEST_F(SettingsFlowsTest, SameFormatFileOfThisVersionLoadsCleanAndTheCloseLeavesItAlone)
{
    // Same format and same app version, so there is nothing to upgrade. Port 9100 differs from the
    // default 8800, which makes the load visible in the state.
    write_settings(same_format_snapshot("1.2.1", 9100));
    const QByteArray before = read_bytes(settings_file());

    flows_.load_initial_settings();
    EXPECT_EQ(state_.udp_port, 9100);
    EXPECT_EQ(footer_message(), "Settings loaded.");
    EXPECT_TRUE(starts_with(footer_details(), "Loaded ")) << footer_details();
    EXPECT_TRUE(ends_with(footer_details(), " compatible settings from app user_data; structure ok; 2 game profiles, 12 preset slots."))
        << footer_details();
    EXPECT_FALSE(state_.unsaved_changes);
    EXPECT_FALSE(flows_.settings_upgrade_pending());
    EXPECT_FALSE(flows_.pending_settings_notice().has_value());

    flows_.auto_save_dirty_settings_on_close();
    // Compares the raw bytes, so even a rewrite with equal values but other formatting would fail
    // the test.
    EXPECT_EQ(read_bytes(settings_file()), before);
}

TEST_F(SettingsFlowsTest, FileOfAnotherAppVersionIsBackedUpBeforeItsFirstReplacement)
{
    // One way of reaching the first write after loading an older version's file. All of them must
    // copy the file before replacing it.
    struct Case {
        const char* name;
        std::function<void(SettingsFlows&, AppState&)> first_write;
    };
    const std::vector<Case> cases = {
        {"close", [](SettingsFlows& flows, AppState&) { flows.auto_save_dirty_settings_on_close(); }},
        {"preference save",
         [](SettingsFlows& flows, AppState&) {
             flows.save_current_settings(QStringLiteral("Main UI scale saved"),
                                         QStringLiteral("Restarting the app to apply the selected scale."));
         }},
        {"SAVE", [](SettingsFlows& flows, AppState&) { flows.request_save(); }},
    };
    for (const Case& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        // Each case gets a new folder, state and flows object, so the count of one backup below
        // belongs to this case. The clock is shared and just runs on from case to case.
        QTemporaryDir folder;
        const std::string root = folder.path().toStdString();
        const std::string file = settings_file_path(root);
        ASSERT_TRUE(QDir().mkpath(qt(user_data_dir(root))));
        write_bytes(qt(file), QByteArray::fromStdString(same_format_snapshot("1.2.0", 9100).dump(2)));
        AppState state;
        SettingsFlows flows(state, dialogs_, clock_, SettingsFlowsOptions{file});

        flows.load_initial_settings();
        // Loading alone marks the state as changed, though the user edited nothing. That mark is
        // what makes a plain close write the new version stamp.
        EXPECT_TRUE(state.unsaved_changes);
        EXPECT_TRUE(flows.settings_upgrade_pending());
        EXPECT_TRUE(ends_with(state.footer.details, "structure ok; 2 game profiles, 12 preset slots. Compatible app 1.2.0 "
                                                    "settings will be backed up and stamped as 1.2.1 on save or normal exit."))
            << state.footer.details;

        test_case.first_write(flows, state);
        const QStringList backups = QDir(qt(backup_dir(root))).entryList(QDir::Files);
        // ASSERT rather than EXPECT, because the next line reads backups[0], which doesn't exist
        // in an empty list.
        ASSERT_EQ(backups.size(), 1);
        const Json backup = Json::parse(read_bytes(qt(backup_dir(root)) + QLatin1Char('/') + backups[0]).toStdString());
        // The copy keeps the stamp 1.2.0 while the replaced file says 1.2.1. Port 9100 is carried
        // over, so the upgrade changes the stamp without losing the loaded settings.
        EXPECT_EQ(backup["app_version"], "1.2.0");
        const Json written = Json::parse(read_bytes(qt(file)).toStdString());
        EXPECT_EQ(written["app_version"], "1.2.1");
        EXPECT_EQ(written["udp_port"], 9100);
        EXPECT_FALSE(flows.settings_upgrade_pending());
        EXPECT_FALSE(state.unsaved_changes);

        // Once stamped, a close writes in place without another copy.
        clock_.advance_ms(1000);
        // Moves and resizes the window to give the close something to write. The width of 1200
        // found in the file afterwards proves that it did write, so the unchanged backup count
        // isn't due to a skipped save.
        state.set_window_geometry(10, 20, 1200, 800);
        flows.auto_save_dirty_settings_on_close();
        EXPECT_EQ(QDir(qt(backup_dir(root))).entryList(QDir::Files).size(), 1);
        EXPECT_EQ(Json::parse(read_bytes(qt(file)).toStdString())["window"]["width"], 1200);
    }
}

// A device name of megabytes would fail the output server's start; the load
// refuses it and the footer says which names it refused.
TEST_F(SettingsFlowsTest, OverlongDeviceNamesAreRefusedAndNamedInTheFooter)
{
    Json snapshot = same_format_snapshot("1.2.1", 9100);
    snapshot["dualsense_device"]["selected_device"] = std::string(100000, 'x');
    // 513 characters is one more than the limit of 512 and so tests the boundary, while the 100000
    // characters above test a name far past it.
    snapshot["sound_to_haptic"]["capture_device"] = std::string(513, 'y');
    write_settings(snapshot);

    flows_.load_initial_settings();
    EXPECT_EQ(state_.udp_port, 9100);
    // A refused name leaves the field empty and doesn't fail the load: the port from the same file
    // is applied and the message is still "Settings loaded."
    EXPECT_EQ(state_.dualsense_device.selected_device, "");
    EXPECT_EQ(state_.sound_to_haptic.capture_device, "");
    EXPECT_EQ(footer_message(), "Settings loaded.");
    EXPECT_TRUE(ends_with(footer_details(), "structure ok; 2 game profiles, 12 preset slots. Refused device names "
                                            "longer than 512 characters: dualsense_device.selected_device, "
                                            "sound_to_haptic.capture_device."))
        << footer_details();
}

// After a failed load the state holds defaults, not the user's settings. A close that wrote them
// would destroy a file the user might still repair, so replacing it takes an explicit save.
TEST_F(SettingsFlowsTest, UnreadableFileIsReportedAndNeverOverwrittenByTheClose)
{
    write_raw("{ this is not json");
    const QByteArray before = read_bytes(settings_file());

    flows_.load_initial_settings();
    EXPECT_TRUE(flows_.settings_load_failed());
    EXPECT_EQ(footer_message(), "Settings load failed.");
    EXPECT_EQ(footer_details(), "Settings file is not valid JSON: " + path());

    // Gives the close a changed state, so that the untouched file shows a refusal to write and not
    // just a lack of changes.
    state_.set_window_geometry(10, 20, 1200, 800);
    flows_.auto_save_dirty_settings_on_close();
    EXPECT_EQ(read_bytes(settings_file()), before);
    EXPECT_FALSE(QFileInfo::exists(backups_folder()));

    // An explicit SAVE still replaces it, after keeping a copy.
    flows_.request_save();
    ASSERT_EQ(backup_names().size(), 1);
    EXPECT_EQ(read_bytes(backups_folder() + QLatin1Char('/') + backup_names()[0]), before);
    EXPECT_EQ(read_settings()["schema"], 1);
}

// Every save the user asks for, a preference save as much as SAVE, keeps the
// file that failed to load in the backups folder before replacing it.
TEST_F(SettingsFlowsTest, APreferenceSaveAfterAFailedLoadKeepsTheFileInTheBackupsFirst)
{
    // Valid JSON whose root is an array instead of an object, so the load fails at a later check
    // than it does for text that can't be parsed.
    write_raw("[1, 2]");
    const QByteArray before = read_bytes(settings_file());
    flows_.load_initial_settings();
    ASSERT_TRUE(flows_.settings_load_failed());

    state_.dualsense_device.selected_device = "X";
    state_.mark_unsaved_changes();
    ASSERT_TRUE(flows_.save_current_settings(QStringLiteral("DualSense device saved to settings"),
                                             QStringLiteral("Device: X.")));
    ASSERT_EQ(backup_names().size(), 1);
    EXPECT_EQ(read_bytes(backups_folder() + QLatin1Char('/') + backup_names()[0]), before);
    EXPECT_EQ(read_settings()["dualsense_device"]["selected_device"], "X");
}

// A file that fails to load is not left to the footer alone, which the
// receiver's first notice replaces at once: the first pass of the event loop
// warns, naming the file, the reason, that defaults are in use and that the
// close writes nothing. Once.
TEST_F(SettingsFlowsTest, AFileThatFailsToLoadIsWarnedOnceAtTheFirstPass)
{
    // Pairs a file content with the reason expected for it. The reason ends before the path, which
    // the checks append.
    struct Case {
        const char* content;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"{ this is not json", "Settings file is not valid JSON: "},
        {"[1, 2]", "Settings file root must be a JSON object: "},
    };
    for (const Case& c : cases) {
        write_raw(c.content);
        // The warning is given once per flows object, so each case needs its own, along with
        // dialogs whose counts start at zero.
        AppState state;
        ScriptedDialogs dialogs;
        SettingsFlows flows(state, dialogs, clock_, SettingsFlowsOptions{path()});
        flows.load_initial_settings();
        EXPECT_TRUE(dialogs.load_failure_warnings.isEmpty()) << "warned before the event loop runs";

        // The result is false although a warning was shown. Showing a notice doesn't make it true;
        // in these tests that happens when an older file's presets are imported.
        EXPECT_FALSE(flows.show_pending_settings_notice());
        ASSERT_EQ(dialogs.load_failure_warnings.size(), 1) << c.content;
        EXPECT_EQ(dialogs.load_failure_warnings[0],
                  QStringLiteral("The settings file could not be loaded:\n") + qt(c.reason + path()) +
                      QStringLiteral("\n\nDefault settings and the built-in presets are in use for this session. "
                                     "Nothing is written to the settings file at exit.\n\nSaving from the window "
                                     "replaces the file, after copying it to the settings backups folder."));
        EXPECT_EQ(state.footer.message, "Settings load failed.");
        EXPECT_EQ(state.footer.details, c.reason + path());

        // The second call must find nothing pending, otherwise the warning would come back on a
        // later pass of the event loop.
        EXPECT_FALSE(flows.show_pending_settings_notice());
        EXPECT_EQ(dialogs.load_failure_warnings.size(), 1);
        EXPECT_TRUE(dialogs.newer_notices.isEmpty());
        EXPECT_TRUE(dialogs.no_preset_notices.isEmpty());
    }

    // A file that loads warns of nothing.
    write_settings(same_format_snapshot("1.2.1", 9100));
    flows_.load_initial_settings();
    EXPECT_FALSE(flows_.show_pending_settings_notice());
    EXPECT_TRUE(dialogs_.load_failure_warnings.isEmpty());
}

#ifdef Q_OS_UNIX
// A named pipe where the settings file belongs would hold the start-up read
// until some program wrote into it. The load fails at once instead, the close
// leaves it alone, and SAVE stops at the backup it cannot make.
TEST_F(SettingsFlowsTest, APipeInPlaceOfTheFileFailsTheLoadAtOnceAndIsNeverReplaced)
{
    // mkfifo creates the pipe but not its parent folders, so the user data folder has to exist
    // first.
    ASSERT_TRUE(QDir().mkpath(qt(user_data_dir(root()))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(settings_file()).constData(), 0600), 0);

    flows_.load_initial_settings();
    EXPECT_TRUE(flows_.settings_load_failed());
    EXPECT_EQ(footer_message(), "Settings load failed.");
    EXPECT_EQ(footer_details(), "Could not read settings file: " + path());

    state_.set_window_geometry(10, 20, 1200, 800);
    flows_.auto_save_dirty_settings_on_close();
    flows_.request_save();
    EXPECT_EQ(footer_message(), "Settings save failed.");
    const QFileInfo info(settings_file());
    // Something still exists at the path and it is not a regular file, so neither the close nor
    // SAVE put a settings file in the pipe's place.
    EXPECT_TRUE(info.exists() && !info.isFile());
    EXPECT_TRUE(backup_names().isEmpty());
}
#endif

TEST_F(SettingsFlowsTest, NewerFormatIsNotAppliedAndOnlyReplacedAfterABackupCopy)
{
    Json newer = same_format_snapshot("2.0.0", 9100);
    // One above the current format 1, which is enough to make the whole file count as newer. Its
    // content is otherwise what this version writes, so the schema number alone decides.
    newer["schema"] = 2;
    write_settings(newer);
    const QByteArray before = read_bytes(settings_file());

    flows_.load_initial_settings();
    // The default port, not the file's 9100: nothing from a newer format is taken over, not even
    // keys this version knows.
    EXPECT_EQ(state_.udp_port, 8800);
    EXPECT_EQ(footer_message(), "Settings file uses a newer format.");
    EXPECT_EQ(footer_details(), "Current settings format 1; file format 2 from app 2.0.0. Use the latest app version or "
                                "remove the settings file.");
    ASSERT_TRUE(flows_.pending_settings_notice().has_value());

    dialogs_.open_newer_settings_folder = true;
    EXPECT_FALSE(flows_.show_pending_settings_notice());
    ASSERT_EQ(dialogs_.newer_notices.size(), 1);
    EXPECT_EQ(dialogs_.newer_notices[0], QStringLiteral("The settings file uses a newer data format.\n"
                                                        "\n"
                                                        "Current app version: 1.2.1\n"
                                                        "Current settings format: 1\n"
                                                        "File app version: 2.0.0\n"
                                                        "File settings format: 2\n"
                                                        "\n"
                                                        "Use the latest app version, or remove the settings file if "
                                                        "you want a clean start.\n"
                                                        "Open the settings folder now?"));
    // Opens the folder that holds the settings file, not the file itself.
    EXPECT_EQ(dialogs_.opened_folders, QStringList{qt(user_data_dir(root()))});

    // The notice is shown once.
    EXPECT_FALSE(flows_.show_pending_settings_notice());
    EXPECT_EQ(dialogs_.newer_notices.size(), 1);

    state_.set_window_geometry(10, 20, 1200, 800);
    flows_.auto_save_dirty_settings_on_close();
    // Unlike after a failed load, the close does replace a newer file, but first makes an exact
    // copy. The old bytes are then found in the backup and format 1 in the settings file.
    ASSERT_EQ(backup_names().size(), 1);
    EXPECT_EQ(read_bytes(backups_folder() + QLatin1Char('/') + backup_names()[0]), before);
    EXPECT_EQ(read_settings()["schema"], 1);
}

TEST_F(SettingsFlowsTest, DecliningToOpenTheFolderOpensNothing)
{
    // An empty app version is shown as "unknown" in the footer, and format 7 shows that any
    // distance from the current format 1 is reported with its own number.
    Json newer = same_format_snapshot("", 9100);
    newer["schema"] = 7;
    write_settings(newer);
    flows_.load_initial_settings();
    EXPECT_EQ(footer_details(), "Current settings format 1; file format 7 from app unknown. Use the latest app version "
                                "or remove the settings file.");

    EXPECT_FALSE(flows_.show_pending_settings_notice());
    EXPECT_EQ(dialogs_.newer_notices.size(), 1);
    EXPECT_TRUE(dialogs_.opened_folders.isEmpty());
}

// --- older format recovery --------------------------------------------------

TEST_F(SettingsFlowsTest, FileWithoutSchemaIsOlderAndWithoutUserPresetsOnlyInforms)
{
    // Without a schema key the file counts as older, and its format is reported as "unknown". It
    // has no game profiles, so there are no user presets to offer and the user is informed instead
    // of asked.
    write_settings(Json{{"app_version", "1.0.0"}, {"udp_port", 9100}});
    const QByteArray before = read_bytes(settings_file());

    flows_.load_initial_settings();
    EXPECT_EQ(state_.udp_port, 8800);
    EXPECT_EQ(footer_message(), "Older settings format detected.");
    EXPECT_EQ(footer_details(), "Current settings format 1; file format unknown from app 1.0.0. Compatible import "
                                "confirmation will be shown.");

    EXPECT_FALSE(flows_.show_pending_settings_notice());
    EXPECT_EQ(dialogs_.no_preset_notices,
              QStringList{QStringLiteral("The settings file uses an older data format, but no compatible User 1/User 2 "
                                         "preset settings were found.\n\nBuilt-in presets are not imported during "
                                         "version recovery.")});
    EXPECT_TRUE(dialogs_.recovery_intros.isEmpty());
    EXPECT_EQ(footer_message(), "Older settings import skipped.");
    EXPECT_EQ(footer_details(), "No compatible User 1/User 2 preset values were found.");
    // Being told that nothing can be imported must not touch the file, which is still the user's
    // one copy of the old settings.
    EXPECT_EQ(read_bytes(settings_file()), before);
}

// Starts each test with a format 0 file already loaded and its recovery question still pending, so
// a test just sets the answer and calls show_pending_settings_notice.
class OlderFormatRecovery : public SettingsFlowsTest {
protected:
    void SetUp() override
    {
        SettingsFlowsTest::SetUp();
        original_value_ = road_bumps(user_1_haptic_effects());
        // Chooses a value unlike the default, 4 if that is 7 and otherwise 7, so that an import
        // shows and a declined one can be told from it.
        recovered_value_ = original_value_ == 7 ? 4 : 7;
        Json user_1 = {{"haptic_effects", {{"Road Bumps", {{"value", recovered_value_}, {"enabled", true}}}}}};
        write_settings(Json{{"schema", 0},
                            {"app_version", "1.1.0"},
                            {"game_profiles", {{"horizon", {{"presets", {{"User 1", user_1}}}}}}}});
        // The raw bytes are kept so that a later backup can be checked as an exact copy and not
        // merely as equal JSON.
        before_ = read_bytes(settings_file());
        flows_.load_initial_settings();
    }

    const EffectSettingsMap& user_1_haptic_effects() const
    {
        // The function returns a reference, so the fallback for a missing preset must outlive the
        // call. A static empty map does; a local one would be gone when the caller reads it.
        static const EffectSettingsMap none;
        const PresetState* user_1 = state_.game_profiles.at(GameMode::HORIZON).presets.get("User 1");
        EXPECT_NE(user_1, nullptr);
        return user_1 == nullptr ? none : user_1->haptic_effects;
    }

    std::int64_t user_1_road_bumps() const { return road_bumps(user_1_haptic_effects()); }

    std::int64_t original_value_ = 0;
    std::int64_t recovered_value_ = 0;
    QByteArray before_;
};

TEST_F(OlderFormatRecovery, AcceptedRecoveryImportsUserPresetsAndSavesAfterABackup)
{
    dialogs_.accept_recovery = true;
    // Accepting imports the presets and saves at once, in this same call. No separate SAVE is
    // needed, and the dirty flags are already clear afterwards.
    EXPECT_TRUE(flows_.show_pending_settings_notice());

    ASSERT_EQ(dialogs_.recovery_intros.size(), 1);
    EXPECT_EQ(dialogs_.recovery_intros[0], QStringLiteral("The settings file uses an older data format.\n"
                                                          "\n"
                                                          "Current app version: 1.2.1\n"
                                                          "Current settings format: 1\n"
                                                          "File app version: 1.1.0\n"
                                                          "File settings format: 0\n"
                                                          "\n"
                                                          "Only compatible User 1/User 2 preset values will be "
                                                          "imported. Built-in presets are kept from the current app "
                                                          "version."));
    // An item is named by profile, preset, effect group and effect. The file's value and enabled
    // entries for Road Bumps count as one item, which matches "Imported 1" in the footer.
    EXPECT_EQ(dialogs_.recovery_items, QStringList{QStringLiteral("horizon.User 1.haptic_effects.Road Bumps")});
    EXPECT_EQ(user_1_road_bumps(), recovered_value_);
    EXPECT_EQ(footer_message(), "Older User presets imported.");
    EXPECT_TRUE(starts_with(footer_details(), "Imported 1 User 1/User 2 settings; saved as korvane_settings.json; "))
        << footer_details();
    EXPECT_FALSE(state_.unsaved_changes);
    EXPECT_FALSE(flows_.settings_upgrade_pending());

    ASSERT_EQ(backup_names().size(), 1);
    // The import rewrites the file in the current format, so the old one has to be in the backups
    // folder, byte for byte, before that.
    EXPECT_EQ(read_bytes(backups_folder() + QLatin1Char('/') + backup_names()[0]), before_);
    const Json file = read_settings();
    EXPECT_EQ(file["schema"], 1);
    EXPECT_EQ(file["game_profiles"]["horizon"]["presets"]["User 1"]["haptic_effects"]["Road Bumps"]["value"],
              recovered_value_);
}

TEST_F(OlderFormatRecovery, DeclinedRecoveryKeepsDefaultsAndTheCloseCopiesTheFileFirst)
{
    dialogs_.accept_recovery = false;
    EXPECT_FALSE(flows_.show_pending_settings_notice());
    EXPECT_EQ(dialogs_.recovery_intros.size(), 1);
    EXPECT_EQ(user_1_road_bumps(), original_value_);
    EXPECT_EQ(footer_message(), "Older settings import skipped.");
    EXPECT_EQ(footer_details(), "The app is using clean default settings for this session.");
    // Declining writes nothing by itself. The old file is replaced later, by the close below, and
    // by then a copy has been made.
    EXPECT_EQ(read_bytes(settings_file()), before_);

    state_.set_window_geometry(10, 20, 1200, 800);
    flows_.auto_save_dirty_settings_on_close();
    ASSERT_EQ(backup_names().size(), 1);
    EXPECT_EQ(read_bytes(backups_folder() + QLatin1Char('/') + backup_names()[0]), before_);
    EXPECT_EQ(read_settings()["schema"], 1);
}

// --- restoring a backup -----------------------------------------------------

class BackupRestore : public SettingsFlowsTest {
protected:
    // A backup file named for `stamp` with the given content and modification time.
    QString add_backup(const QString& stamp, const QByteArray& content, const QDateTime& modified)
    {
        // EXPECT_TRUE is used because the ASSERT macros return without a value and so can't be
        // used in a function that returns a QString.
        EXPECT_TRUE(QDir().mkpath(backups_folder()));
        const QString name = QStringLiteral("korvane_settings_%1.json").arg(stamp);
        const QString file = backups_folder() + QLatin1Char('/') + name;
        write_bytes(file, content);
        // Has to follow the write, since writing sets the modification time to the present.
        test::set_modification_time(file, modified);
        return name;
    }

    QByteArray backup_with_port(std::int64_t port) const
    {
        return QByteArray::fromStdString(same_format_snapshot("1.2.1", port).dump(2));
    }

    // Exports the whole state, so comparing two snapshots shows a change in any exported setting
    // without naming each one.
    Json state_snapshot() { return export_app_state(state_); }
};

TEST_F(BackupRestore, MenuOffersTheNewestFiveNumberedFromOne)
{
    const QDateTime first(QDate(2025, 3, 1), QTime(9, 5, 7));
    for (int day = 0; day < 7; ++day) {
        // Makes seven backups, more than the menu offers. Day 0 gives the stamp 20250301 and port
        // 9000, day 6 gives 20250307 and port 9006. Modification times follow the stamps, so both
        // put the files in the same order.
        add_backup(QStringLiteral("2025030%1_090507").arg(day + 1), backup_with_port(9000 + day), first.addDays(day));
    }
    flows_.load_initial_settings();

    // The scripted choice is still empty, so the menu is dismissed after its entries were
    // recorded.
    EXPECT_FALSE(flows_.request_load_backup());
    // Of 1 to 7 March, the five latest remain, from the 7th down to the 3rd. The extra parentheses
    // keep the preprocessor from taking the commas in the braces as separators between macro
    // arguments.
    EXPECT_EQ(dialogs_.backup_entries, (QStringList{
                                           QStringLiteral("1. 2025-03-07 09:05:07  korvane_settings_20250307_090507.json"),
                                           QStringLiteral("2. 2025-03-06 09:05:07  korvane_settings_20250306_090507.json"),
                                           QStringLiteral("3. 2025-03-05 09:05:07  korvane_settings_20250305_090507.json"),
                                           QStringLiteral("4. 2025-03-04 09:05:07  korvane_settings_20250304_090507.json"),
                                           QStringLiteral("5. 2025-03-03 09:05:07  korvane_settings_20250303_090507.json"),
                                       }));
}

TEST_F(BackupRestore, CancelledRestoresChangeNothing)
{
    // The two points at which the user can back out, with the footer expected at each and the
    // number of times the confirmation was asked.
    struct Case {
        const char* name;
        std::optional<int> choice;
        bool confirm;
        const char* message;
        const char* details;
        int confirmations;
    };
    const std::vector<Case> cases = {
        {"menu dismissed", std::nullopt, true, "Load backup requested.", "Backup restore cancelled before selection.", 0},
        {"question answered No", 0, false, "Load backup cancelled.", "Current settings were not changed.", 1},
    };
    add_backup(QStringLiteral("20250301_090507"), backup_with_port(9123), QDateTime(QDate(2025, 3, 1), QTime(9, 5, 7)));
    flows_.load_initial_settings();
    // Writes a settings file, so that there is something on disk whose bytes must survive both
    // cancelled restores.
    flows_.request_save();
    const QByteArray file_before = read_bytes(settings_file());

    for (const Case& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        // The dialogs object is shared by the cases, so the names from the previous round must go
        // before they are counted again.
        dialogs_.confirmed_backup_names.clear();
        dialogs_.backup_choice = test_case.choice;
        dialogs_.confirm_backup = test_case.confirm;
        const Json state_before = state_snapshot();

        EXPECT_FALSE(flows_.request_load_backup());
        EXPECT_EQ(footer_message(), test_case.message);
        EXPECT_EQ(footer_details(), test_case.details);
        // Dismissing the menu must end the flow before the confirmation. The first case scripts a
        // Yes for it, so asking anyway would show up both here and in the state.
        EXPECT_EQ(dialogs_.confirmed_backup_names.size(), test_case.confirmations);
        EXPECT_EQ(state_snapshot(), state_before);
        EXPECT_EQ(read_bytes(settings_file()), file_before);
    }
}

TEST_F(BackupRestore, UnusableBackupsAreRefusedAndChangeNothing)
{
    Json newer = same_format_snapshot("2.0.0", 9123);
    newer["schema"] = 2;
    const QString missing_name = QStringLiteral("korvane_settings_20250301_090507.json");
    // Backups that fail at different points: a format this version can't use, text that doesn't
    // parse, and a file removed between listing and loading.
    struct Case {
        const char* name;
        QByteArray content;
        bool delete_before_loading;
        std::string message;
        std::string details;
    };
    const std::vector<Case> cases = {
        {"format 2", QByteArray::fromStdString(newer.dump(2)), false, "Backup format is not compatible yet.",
         "Current settings format 1; backup format 2 from app 2.0.0. Use a compatible backup or start with clean "
         "settings."},
        {"not JSON", "[1, 2", false, "Load backup failed.",
         "Settings file is not valid JSON: " + (backups_folder() + QLatin1Char('/') + missing_name).toStdString()},
        {"gone before loading", backup_with_port(9123), true, "Load backup failed.",
         "Backup file is empty or missing: " + missing_name.toStdString()},
    };
    flows_.load_initial_settings();
    flows_.request_save();
    const QByteArray file_before = read_bytes(settings_file());

    for (const Case& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        // The same stamp gives the same name each round, which is why the expected details can
        // name the file in advance. It is the one backup in the folder, so choice 0 picks it.
        const QString name = add_backup(QStringLiteral("20250301_090507"), test_case.content,
                                        QDateTime(QDate(2030, 3, 1), QTime(9, 5, 7)));
        const QString file = backups_folder() + QLatin1Char('/') + name;
        // The lambda refers to this round's test_case and file, so it has to be set anew in each
        // round before the menu opens.
        dialogs_.while_menu_open = [&] {
            if (test_case.delete_before_loading) {
                QFile::remove(file);
            }
        };
        dialogs_.backup_choice = 0;
        dialogs_.confirm_backup = true;
        const Json state_before = state_snapshot();

        EXPECT_FALSE(flows_.request_load_backup());
        EXPECT_EQ(footer_message(), test_case.message);
        EXPECT_EQ(footer_details(), test_case.details);
        EXPECT_EQ(state_snapshot(), state_before);
        // A refused backup must leave the current settings file alone as well as the state, so the
        // backup has to be checked before anything is replaced.
        EXPECT_EQ(read_bytes(settings_file()), file_before);
        // Clears the folder for the next case. When the hook has already deleted the file, this
        // call just returns false.
        QFile::remove(file);
    }
}

TEST_F(BackupRestore, ChosenBackupIsAppliedAndTheReplacedFileBackedUp)
{
    flows_.load_initial_settings();
    state_.set_udp_port(std::int64_t{9001});
    flows_.request_save();
    // The second save, at 21:30:06, copies the file with port 9001 to the backup stamped 213006
    // and then writes 9002.
    clock_.advance_ms(1000);
    state_.set_udp_port(std::int64_t{9002});
    flows_.request_save();
    ASSERT_EQ(backup_names(), QStringList{QStringLiteral("korvane_settings_20250314_213006.json")});

    clock_.advance_ms(1000);
    // Port 9003 and the effect edit exist in memory alone. The restore has to replace both without
    // storing them anywhere, which leaves 9001 in the state, 9001 in the file and 9002 in the new
    // backup.
    state_.set_udp_port(std::int64_t{9003});
    state_.set_haptic_effect_value("Road Bumps", 1);
    dialogs_.backup_choice = 0;
    dialogs_.confirm_backup = true;
    EXPECT_TRUE(flows_.request_load_backup());

    EXPECT_EQ(dialogs_.confirmed_backup_names, QStringList{QStringLiteral("korvane_settings_20250314_213006.json")});
    EXPECT_EQ(state_.udp_port, 9001);
    EXPECT_EQ(footer_message(), "Backup restored: korvane_settings_20250314_213006.json");
    EXPECT_TRUE(starts_with(footer_details(), "Restored ")) << footer_details();
    EXPECT_TRUE(ends_with(footer_details(), " settings. Current file replaced: korvane_settings.json; structure ok; 2 game "
                                            "profiles, 12 preset slots"))
        << footer_details();
    // The state now matches the restored file, so neither the port change nor the effect edit made
    // before the restore may still count as unsaved.
    EXPECT_FALSE(state_.unsaved_changes);
    EXPECT_FALSE(state_.preset_unsaved_changes);

    // The file it replaced (port 9002) was kept first.
    EXPECT_EQ(backup_names(), (QStringList{QStringLiteral("korvane_settings_20250314_213006.json"),
                                           QStringLiteral("korvane_settings_20250314_213007.json")}));
    // Made at 21:30:07, the time of the restore, so a user who picked the wrong backup can still
    // go back to the settings it replaced.
    EXPECT_EQ(read_backup(QStringLiteral("korvane_settings_20250314_213007.json"))["udp_port"], 9002);
    EXPECT_EQ(read_settings()["udp_port"], 9001);
    // The restored preset content is now the persisted one.
    EXPECT_EQ(flows_.persisted_preset_snapshot(), read_settings());
}

// --- settings folder --------------------------------------------------------

TEST_F(SettingsFlowsTest, OpeningTheSettingsFolderCreatesItFirst)
{
    // Checks the starting point: nothing has been loaded or saved, so the folder is missing and
    // the call below must be what creates it.
    ASSERT_FALSE(QFileInfo::exists(qt(user_data_dir(root()))));
    EXPECT_TRUE(flows_.open_settings_folder());
    EXPECT_TRUE(QFileInfo(qt(user_data_dir(root()))).isDir());
    EXPECT_EQ(dialogs_.opened_folders, QStringList{qt(user_data_dir(root()))});
}

}  // namespace
}  // namespace orv
