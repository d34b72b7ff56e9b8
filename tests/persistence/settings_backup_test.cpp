/*
 * Checks how settings backups are named, placed and listed, using real files in a temporary folder
 * that starts empty for each fixture test. A test writes a settings file, backs it up directly or
 * by saving over it, and compares the resulting paths, bytes or modification times. The fixture's
 * hand-set clock decides the time inside a backup's name, while the files' modification times
 * decide the listing order. The two are independent, so tests that check the order set the
 * modification times themselves.
 */
#include "persistence/settings_backup.h"

#include "common/clock.h"
#include "persistence/settings_files.h"
#include "persistence/settings_locations.h"
#include "persistence/settings_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace orv {
namespace {

using test::qt;
using test::read_bytes;
using test::write_bytes;

TEST(SettingsBackupName, StemLocalTimeSequenceAndExtension)
{
    // The 999 ms must be cut off, not rounded up: 21:30:05.999 still gives 213005.
    const std::int64_t time = test::local_ms(2025, 3, 14, 21, 30, 5, 999);
    struct Case {
        const char* settings_name;
        int sequence;
        const char* expected;
    };
    // The time goes in front of the last dot, so my.settings.json keeps my.settings as its stem,
    // and a name without a dot gets no extension. Sequence 1 adds no suffix; later numbers add _2
    // or _12.
    const Case cases[] = {
        {"korvane_settings.json", 1, "korvane_settings_20250314_213005.json"},
        {"korvane_settings.json", 2, "korvane_settings_20250314_213005_2.json"},
        {"korvane_settings.json", 12, "korvane_settings_20250314_213005_12.json"},
        {"my.settings.json", 1, "my.settings_20250314_213005.json"},
        {"settings", 1, "settings_20250314_213005"},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(settings_backup_file_name(item.settings_name, time, item.sequence), item.expected);
    }
    EXPECT_EQ(settings_backup_file_name("a.json", test::local_ms(2026, 1, 2, 3, 4, 5)), "a_20260102_030405.json");
}

class SettingsBackup : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so nothing runs against an
    // unusable folder.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    std::string root() const { return folder_.path().toStdString(); }
    std::string in_folder(const char* relative) const { return folder_.filePath(QString::fromUtf8(relative)).toStdString(); }

    // Makes the parent folders first, because opening a QFile for writing does not create them. A
    // failed ASSERT returns from this helper only, not from the calling test.
    void write_settings(const std::string& path, const QByteArray& content)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(qt(path)).absolutePath()));
        write_bytes(qt(path), content);
    }

    QTemporaryDir folder_;
    ManualWallClock clock_{test::local_ms(2025, 3, 14, 21, 30, 5, 100)};
};

TEST_F(SettingsBackup, NoSettingsFileMeansNoBackupAndNoFolder)
{
    EXPECT_FALSE(create_settings_backup(clock_, settings_file_path(root())).has_value());
    // Looking for user_data itself, not just the backup folder in it, shows that nothing was
    // created on the way.
    EXPECT_FALSE(QFileInfo::exists(qt(user_data_dir(root()))));
}

TEST_F(SettingsBackup, GoesToTheUserDataFolderBesideTheSettingsFilesFolder)
{
    struct Case {
        const char* settings_path;
        const char* backup_path;
    };
    // The root is the folder two levels above the settings file: Y/elsewhere/b.json gives Y, so
    // its backup lands in Y/user_data although the file lies outside that folder.
    const Case cases[] = {
        {"X/user_data/a.json", "X/user_data/settings_backups/a_20250314_213005.json"},
        {"Y/elsewhere/b.json", "Y/user_data/settings_backups/b_20250314_213005.json"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.settings_path);
        write_settings(in_folder(item.settings_path), "{}");
        const std::optional<std::string> backup = create_settings_backup(clock_, in_folder(item.settings_path));
        ASSERT_TRUE(backup.has_value());
        EXPECT_EQ(*backup, in_folder(item.backup_path));
        EXPECT_EQ(read_bytes(qt(*backup)), QByteArray("{}"));
    }
}

TEST_F(SettingsBackup, KeepsTheSourcesModificationTime)
{
    const std::string settings = settings_file_path(root());
    write_settings(settings, "{\"a\": 1}");
    // A date far from the clock's 2025 tells a kept time apart from one stamped while copying.
    test::set_modification_time(qt(settings), QDateTime(QDate(2023, 6, 7), QTime(8, 9, 10, 250)));

    const std::optional<std::string> backup = create_settings_backup(clock_, settings);

    ASSERT_TRUE(backup.has_value());
    EXPECT_EQ(test::modification_ms(qt(*backup)), test::modification_ms(qt(settings)));
}

// Each save within one second keeps its own copy of the version it replaced.
TEST_F(SettingsBackup, SavesWithinOneSecondNeverOverwriteABackup)
{
    const std::string settings = settings_file_path(root());
    std::vector<std::string> backups;
    for (int version = 1; version <= 4; ++version) {
        // The clock starts at 5.100 s and moves 300 ms per save. Save 1 finds no file and makes no
        // backup; saves 2, 3 and 4 run at 5.400, 5.700 and 6.000 s and back up versions 1, 2 and 3
        // as 05, 05_2 and 06.
        const SaveResult saved = save_settings_snapshot_with_backup(clock_, {{"version", version}}, settings);
        // Dates the versions one second apart. The backup made by the next save inherits this
        // time, so the listing order does not depend on how fast the loop runs.
        test::set_modification_time(qt(settings), QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + version * 1000));
        clock_.advance_ms(300);
        if (saved.backup_path.has_value()) {
            backups.push_back(*saved.backup_path);
        }
    }

    const std::string folder = backup_dir(root()) + "/korvane_settings_20250314_2130";
    EXPECT_EQ(backups, (std::vector<std::string>{folder + "05.json", folder + "05_2.json", folder + "06.json"}));
    for (std::size_t index = 0; index < backups.size(); ++index) {
        const std::optional<nlohmann::ordered_json> held = load_settings_snapshot(backups[index]);
        ASSERT_TRUE(held.has_value());
        EXPECT_EQ((*held)["version"], index + 1);
    }
    EXPECT_EQ(list_settings_backups(root()), (std::vector<std::string>{backups[2], backups[1], backups[0]}));
}

// A wall clock set back (a time sync, a changed date, a dead clock battery)
// names a backup after an earlier moment, perhaps one that already has a
// backup, or one before 1970. No backup is ever replaced, and each keeps the
// version it was made from.
TEST_F(SettingsBackup, AClockSetBackNeverReplacesABackup)
{
    const std::string settings = settings_file_path(root());
    const std::int64_t start = clock_.now_ms();
    struct Save {
        std::int64_t clock_ms;
        int sequence;  // of the backup's name within its second
    };
    // The third save returns to the first moment, whose name is taken, so it gets sequence 2. The
    // others are an hour later, the epoch, a day before the epoch, and the epoch again, which also
    // needs sequence 2.
    const Save saves[] = {{start, 1}, {start + 3'600'000, 1}, {start, 2}, {0, 1}, {-86'400'000, 1}, {0, 2}};
    std::vector<std::string> backups;
    for (std::size_t version = 0; version < std::size(saves); ++version) {
        SCOPED_TRACE(saves[version].clock_ms);
        clock_.set_ms(saves[version].clock_ms);
        write_settings(settings, QByteArray::number(static_cast<qulonglong>(version)));
        const std::optional<std::string> backup = create_settings_backup(clock_, settings);
        ASSERT_TRUE(backup.has_value());
        // The expected name is computed rather than written out, because the local time of the
        // epoch depends on the machine's time zone.
        EXPECT_EQ(QFileInfo(qt(*backup)).fileName().toStdString(),
                  settings_backup_file_name("korvane_settings.json", saves[version].clock_ms, saves[version].sequence));
        backups.push_back(*backup);
    }
    // Reading back after the last save would reveal an earlier backup that a later one had
    // overwritten.
    for (std::size_t version = 0; version < backups.size(); ++version) {
        EXPECT_EQ(read_bytes(qt(backups[version])), QByteArray::number(static_cast<qulonglong>(version)));
    }
    EXPECT_EQ(list_settings_backups(root()).size(), backups.size());
}

TEST_F(SettingsBackup, ListingIsNewestFirstAndOnlyHoldsBackupNames)
{
    EXPECT_TRUE(list_settings_backups(root()).empty());

    const QString folder = qt(backup_dir(root()));
    ASSERT_TRUE(QDir().mkpath(folder));
    // A folder whose name fits the backup pattern must still stay out of the list.
    ASSERT_TRUE(QDir().mkpath(folder + "/korvane_settings_folder.json"));
    struct File {
        const char* name;
        int minute;  // modification time 12:{minute}
    };
    // A listed name starts with korvane_settings_ and ends in .json; the part between may be free
    // text or even empty. The names to be left out carry the latest time, minute 40, so one that
    // slipped in would come first.
    const File files[] = {
        {"korvane_settings_20250101_120000.json", 0},
        {"korvane_settings_hand-made.json", 30},
        {"korvane_settings_20250101_121000.json", 10},
        {"korvane_settings_.json", 5},
        {"korvane_settings.json", 40},
        {"korvane_settings_20250101_120000.txt", 40},
        {"korvane_settingsX_1.json", 40},
        {"other_20250101_120000.json", 40},
    };
    for (const File& file : files) {
        write_bytes(folder + '/' + QString::fromUtf8(file.name), "{}");
        test::set_modification_time(folder + '/' + QString::fromUtf8(file.name),
                                    QDateTime(QDate(2025, 1, 1), QTime(12, file.minute)));
    }

    const std::string prefix = folder.toStdString() + "/korvane_settings_";
    EXPECT_EQ(list_settings_backups(root()),
              (std::vector<std::string>{prefix + "hand-made.json", prefix + "20250101_121000.json", prefix + ".json",
                                        prefix + "20250101_120000.json"}));
}

TEST_F(SettingsBackup, BackupsOfOneMomentListLaterSequenceNumbersFirst)
{
    const QString folder = qt(backup_dir(root()));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QDateTime same_time(QDate(2025, 1, 1), QTime(12, 0));
    // With equal modification times the sequence number decides, compared as a number: 10, 9, 2,
    // then the name without a suffix. Compared as text, _10 would sort next to _2 instead of above
    // _9.
    for (const char* suffix : {"", "_10", "_2", "_9"}) {
        const QString path = folder + "/korvane_settings_20250101_120000" + QString::fromUtf8(suffix) + ".json";
        write_bytes(path, "{}");
        test::set_modification_time(path, same_time);
    }

    const std::string stem = folder.toStdString() + "/korvane_settings_20250101_120000";
    EXPECT_EQ(list_settings_backups(root()), (std::vector<std::string>{stem + "_10.json", stem + "_9.json",
                                                                        stem + "_2.json", stem + ".json"}));
}

}  // namespace
}  // namespace orv
