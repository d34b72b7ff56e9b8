#include "persistence/settings_store.h"

#include "common/clock.h"
#include "persistence/settings_files.h"
#include "persistence/settings_locations.h"
#include "persistence/settings_store_error.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <string>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace orv {
namespace {

using test::qt;
using test::read_bytes;
using test::write_bytes;

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    std::string root() const { return folder_.path().toStdString(); }
    std::string settings_path() const { return settings_file_path(root()); }
    QString in_folder(const QString& name) const { return folder_.filePath(name); }

    QTemporaryDir folder_;
    ManualWallClock clock_{test::local_ms(2025, 3, 14, 21, 30, 5, 678)};
};

// Expects `action` to throw SettingsStoreError with exactly `text`.
template <typename Action>
void expect_store_error(Action action, const std::string& text)
{
    try {
        action();
        ADD_FAILURE() << "no error; expected: " << text;
    } catch (const SettingsStoreError& error) {
        EXPECT_EQ(error.what(), text);
    }
}

TEST(SettingsLocations, FoldersHangOffTheRootOrTheProgramDirectory)
{
    EXPECT_EQ(user_data_dir("/games/korvane"), "/games/korvane/user_data");
    EXPECT_EQ(settings_file_path("/games/korvane"), "/games/korvane/user_data/korvane_settings.json");
    EXPECT_EQ(backup_dir("/games/korvane/"), "/games/korvane/user_data/settings_backups");

    const std::string program = QCoreApplication::applicationDirPath().toStdString();
    EXPECT_EQ(app_root_dir(), program);
    EXPECT_EQ(settings_file_path(), program + "/user_data/korvane_settings.json");
}

TEST_F(SettingsStore, WritesTheDocumentInItsKeyOrderWithTwoSpaceIndentAndRawUnicode)
{
    nlohmann::ordered_json snapshot;
    snapshot["zeta"] = 1;
    snapshot["alpha"] = {{"device", "DualSense 무선 컨트롤러"}, {"tilde", "ñ"}};
    snapshot["list"] = {1, 2.5, true, nullptr};
    snapshot["empty"] = nlohmann::ordered_json::object();

    const std::string written = save_settings_snapshot(snapshot, settings_path());

    EXPECT_EQ(written, settings_path());
    EXPECT_EQ(read_bytes(qt(written)).toStdString(),
              "{\n"
              "  \"zeta\": 1,\n"
              "  \"alpha\": {\n"
              "    \"device\": \"DualSense 무선 컨트롤러\",\n"
              "    \"tilde\": \"ñ\"\n"
              "  },\n"
              "  \"list\": [\n"
              "    1,\n"
              "    2.5,\n"
              "    true,\n"
              "    null\n"
              "  ],\n"
              "  \"empty\": {}\n"
              "}\n");
    const std::optional<nlohmann::ordered_json> loaded = load_settings_snapshot(settings_path());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, snapshot);  // ordered: equal only in the same key order
}

TEST_F(SettingsStore, TextThatIsNotUtf8IsWrittenWithReplacementCharacters)
{
    const nlohmann::ordered_json snapshot = {{"name", "pad\xff"}};
    save_settings_snapshot(snapshot, settings_path());
    const std::optional<nlohmann::ordered_json> loaded = load_settings_snapshot(settings_path());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ((*loaded)["name"], "pad\xEF\xBF\xBD");
}

TEST_F(SettingsStore, MissingFileLoadsAsAbsent)
{
    EXPECT_FALSE(load_settings_snapshot(settings_path()).has_value());
}

TEST_F(SettingsStore, SaveReplacesTheWholeFileAndLeavesNoTemporaryFiles)
{
    save_settings_snapshot({{"long", std::string(4096, 'x')}}, settings_path());
    save_settings_snapshot({{"short", 1}}, settings_path());

    EXPECT_EQ(read_bytes(qt(settings_path())), QByteArray("{\n  \"short\": 1\n}\n"));
    EXPECT_EQ(QDir(qt(user_data_dir(root()))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("korvane_settings.json")});
}

TEST_F(SettingsStore, MalformedFilesAreRefusedWithTheirOwnText)
{
    const std::string not_json = "Settings file is not valid JSON: " + display_path(settings_path());
    const std::string not_object = "Settings file root must be a JSON object: " + display_path(settings_path());
    struct Case {
        const char* label;
        QByteArray content;
        std::string text;
    };
    const Case cases[] = {
        {"empty file", QByteArray(), not_json},
        {"blanks only", QByteArray(" \n\t"), not_json},
        {"truncated", QByteArray("{\"hud\": {\"scale\": 1"), not_json},
        {"trailing comma", QByteArray("{\"a\": 1,}"), not_json},
        {"two documents", QByteArray("{} {}"), not_json},
        {"invalid byte in text", QByteArray("{\"a\": \"\xff\"}"), not_json},
        {"overlong encoding", QByteArray("{\"a\": \"\xc0\xaf\"}"), not_json},
        {"encoded surrogate", QByteArray("{\"a\": \"\xed\xa0\x80\"}"), not_json},
        {"cut multi-byte character", QByteArray("{\"a\": \"\xea\xb0\"}"), not_json},
        {"invalid byte outside text", QByteArray("{\xff}"), not_json},
        {"number out of range", QByteArray("{\"a\": 1e999}"), not_json},
        {"nested too deep", QByteArray(100000, '[') + QByteArray(100000, ']'), not_json},
        {"objects nested too deep", QByteArray("{\"a\":").repeated(65) + "1" + QByteArray(65, '}'), not_json},
        {"array root", QByteArray("[1, 2]"), not_object},
        {"text root", QByteArray("\"settings\""), not_object},
        {"null root", QByteArray("null"), not_object},
        {"number root", QByteArray("7"), not_object},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.label);
        ASSERT_TRUE(QDir().mkpath(qt(user_data_dir(root()))));
        write_bytes(qt(settings_path()), item.content);
        expect_store_error([this] { load_settings_snapshot(settings_path()); }, item.text);
    }
}

TEST_F(SettingsStore, ToleratedInputsStillLoad)
{
    struct Case {
        const char* label;
        QByteArray content;
        const char* key;
    };
    const Case cases[] = {
        {"byte order mark", QByteArray("\xEF\xBB\xBF{\"a\": 1}"), "a"},
        {"escaped surrogate pair", QByteArray("{\"\\ud83c\\udfae\": 1}"), "\xF0\x9F\x8E\xAE"},
        {"brackets inside text do not count as nesting", "{\"a\": \"" + QByteArray(200, '[') + "\"}", "a"},
        {"nesting at the limit", QByteArray("{\"a\":").repeated(64) + "1" + QByteArray(64, '}'), "a"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.label);
        ASSERT_TRUE(QDir().mkpath(qt(user_data_dir(root()))));
        write_bytes(qt(settings_path()), item.content);
        const std::optional<nlohmann::ordered_json> loaded = load_settings_snapshot(settings_path());
        ASSERT_TRUE(loaded.has_value());
        EXPECT_TRUE(loaded->contains(item.key));
    }
}

TEST_F(SettingsStore, FilesAboveTheSizeLimitAreRefusedUnread)
{
    ASSERT_TRUE(QDir().mkpath(qt(user_data_dir(root()))));
    QByteArray at_limit("{}");
    at_limit.append(SETTINGS_FILE_MAX_BYTES - at_limit.size(), ' ');
    write_bytes(qt(settings_path()), at_limit);
    EXPECT_TRUE(load_settings_snapshot(settings_path()).has_value());

    write_bytes(qt(settings_path()), at_limit + ' ');
    expect_store_error([this] { load_settings_snapshot(settings_path()); },
                       "Could not read settings file: " + display_path(settings_path()));
}

TEST_F(SettingsStore, AFolderInPlaceOfTheFileCannotBeRead)
{
    ASSERT_TRUE(QDir().mkpath(qt(settings_path())));
    expect_store_error([this] { load_settings_snapshot(settings_path()); },
                       "Could not read settings file: " + display_path(settings_path()));
}

TEST_F(SettingsStore, UnwritableTargetsGiveTheWriteText)
{
    write_bytes(in_folder(QStringLiteral("plain_file")), "not a folder");
    ASSERT_TRUE(QDir().mkpath(in_folder(QStringLiteral("occupied/user_data/korvane_settings.json"))));
    const std::string under_a_file = settings_file_path(in_folder(QStringLiteral("plain_file")).toStdString());
    const std::string onto_a_folder = settings_file_path(in_folder(QStringLiteral("occupied")).toStdString());

    for (const std::string& path : {under_a_file, onto_a_folder}) {
        SCOPED_TRACE(path);
        expect_store_error([&path] { save_settings_snapshot({{"a", 1}}, path); },
                           "Could not write settings file: " + display_path(path));
    }
    EXPECT_TRUE(QFileInfo(qt(onto_a_folder)).isDir());
}

#ifdef Q_OS_UNIX
// Limits the size of files this process may write, which makes a write fail
// part-way as a full disk would, even for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previous_handler_)(int) = nullptr;
};

TEST_F(SettingsStore, AWriteFailingPartWayLeavesThePreviousFileWhole)
{
    save_settings_snapshot({{"version", "previous"}}, settings_path());
    const QByteArray previous = read_bytes(qt(settings_path()));

    {
        const FileSizeLimit limit(4096);
        expect_store_error([this] { save_settings_snapshot({{"big", std::string(64 * 1024, 'x')}}, settings_path()); },
                           "Could not write settings file: " + display_path(settings_path()));
    }

    EXPECT_EQ(read_bytes(qt(settings_path())), previous);
    EXPECT_EQ(QDir(qt(user_data_dir(root()))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("korvane_settings.json")});
}
#endif

TEST_F(SettingsStore, FirstSaveHasNoBackupAndTheSecondBacksUpTheFirst)
{
    const SaveResult first = save_settings_snapshot_with_backup(clock_, {{"version", 1}}, settings_path());
    EXPECT_EQ(first.settings_path, settings_path());
    EXPECT_FALSE(first.backup_path.has_value());
    EXPECT_FALSE(QFileInfo::exists(qt(backup_dir(root()))));

    const QByteArray first_content = read_bytes(qt(settings_path()));
    test::set_modification_time(qt(settings_path()), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    clock_.advance_ms(60'000);
    const SaveResult second = save_settings_snapshot_with_backup(clock_, {{"version", 2}}, settings_path());

    ASSERT_TRUE(second.backup_path.has_value());
    EXPECT_EQ(*second.backup_path, backup_dir(root()) + "/korvane_settings_20250314_213105.json");
    EXPECT_EQ(read_bytes(qt(*second.backup_path)), first_content);
    EXPECT_EQ(test::modification_ms(qt(*second.backup_path)), test::local_ms(2024, 1, 2, 3, 4, 5));
    EXPECT_EQ(load_settings_snapshot(settings_path()), nlohmann::ordered_json({{"version", 2}}));
}

TEST_F(SettingsStore, AFailedBackupStopsTheSaveBeforeTheFileIsTouched)
{
    save_settings_snapshot({{"version", 1}}, settings_path());
    const QByteArray before = read_bytes(qt(settings_path()));
    write_bytes(qt(backup_dir(root())), "a file where the backups folder belongs");

    expect_store_error([this] { save_settings_snapshot_with_backup(clock_, {{"version", 2}}, settings_path()); },
                       "Could not create settings backup: " +
                           display_path(backup_dir(root()) + "/korvane_settings_20250314_213005.json"));
    EXPECT_EQ(read_bytes(qt(settings_path())), before);
}

}  // namespace
}  // namespace orv
