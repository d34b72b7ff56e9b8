/*
 * Runs the settings save, load and backup functions against real files in a temporary folder and
 * compares exact bytes, exact error texts and what is left on disk. Most tests take their paths
 * from one fixture, whose hand-driven clock makes backup names predictable. Failures are provoked
 * with real conditions such as a size limit, a full or read-only file system, a pipe, a socket or
 * missing rights. After a refused save the tests check that what stood at the settings path before
 * is still there. The Unix-specific helpers undo their process or folder changes in destructors,
 * so a test that returns early still cleans up.
 */
#include "persistence/settings_store.h"

#include "common/clock.h"
#include "persistence/scratch_file_system.h"
#include "persistence/settings_backup.h"
#include "persistence/settings_files.h"
#include "persistence/settings_locations.h"
#include "persistence/settings_store_error.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#endif

namespace orv {
namespace {

using test::qt;
using test::read_bytes;
using test::write_bytes;

// GoogleTest builds a new fixture object for each test, so no test sees another's files or clock
// position. The folder starts empty: not even user_data exists until a save or an explicit mkpath
// creates it.
class SettingsStore : public ::testing::Test {
protected:
    // A fatal failure in SetUp skips the test body, so no test goes on to write files when the
    // temporary folder could not be made.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    std::string root() const { return folder_.path().toStdString(); }
    std::string settings_path() const { return settings_file_path(root()); }
    QString in_folder(const QString& name) const { return folder_.filePath(name); }

    QTemporaryDir folder_;
    // Starts at 21:30:05.678 local time on 14 March 2025. Backup names carry whole seconds, so a
    // backup taken without advancing the clock is expected to end in 20250314_213005.
    ManualWallClock clock_{test::local_ms(2025, 3, 14, 21, 30, 5, 678)};
};

// Expects `action` to throw SettingsStoreError with exactly `text`.
template <typename Action>
void expect_store_error(Action action, const std::string& text)
{
    try {
        action();
        // Records the failure without leaving the function or throwing, so callers that loop over
        // cases still reach the remaining ones. An exception of another type is not caught here
        // and fails the test through GoogleTest.
        ADD_FAILURE() << "no error; expected: " << text;
    } catch (const SettingsStoreError& error) {
        // The right-hand std::string makes this a comparison of contents, not of pointers.
        EXPECT_EQ(error.what(), text);
    }
}

TEST(SettingsLocations, FoldersHangOffTheRootOrTheProgramDirectory)
{
    EXPECT_EQ(user_data_dir("/games/korvane"), "/games/korvane/user_data");
    EXPECT_EQ(settings_file_path("/games/korvane"), "/games/korvane/user_data/korvane_settings.json");
    // The trailing slash on this root must not show up as a double slash in the result.
    EXPECT_EQ(backup_dir("/games/korvane/"), "/games/korvane/user_data/settings_backups");

    // Qt needs a QCoreApplication object to exist before it can report this directory, so the test
    // program has to create one before running the tests.
    const std::string program = QCoreApplication::applicationDirPath().toStdString();
    EXPECT_EQ(app_root_dir(), program);
    EXPECT_EQ(settings_file_path(), program + "/user_data/korvane_settings.json");
}

TEST_F(SettingsStore, WritesTheDocumentInItsKeyOrderWithTwoSpaceIndentAndRawUnicode)
{
    // The ordered variant keeps insertion order. The keys are deliberately not alphabetical: a
    // sorting container would write alpha before zeta and fail the byte comparison.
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
    // The byte 0xFF never occurs in valid UTF-8, and the JSON library's default dump throws on it.
    // The save must instead succeed and put U+FFFD in its place, whose UTF-8 form is the three
    // bytes EF BF BD checked below.
    const nlohmann::ordered_json snapshot = {{"name", "pad\xff"}};
    save_settings_snapshot(snapshot, settings_path());
    const std::optional<nlohmann::ordered_json> loaded = load_settings_snapshot(settings_path());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ((*loaded)["name"], "pad\xEF\xBF\xBD");
}

TEST_F(SettingsStore, MissingFileLoadsAsAbsent)
{
    // Neither the file nor its parent folder exists here, and both together must still give an
    // empty optional, not an error.
    EXPECT_FALSE(load_settings_snapshot(settings_path()).has_value());
}

TEST_F(SettingsStore, SaveReplacesTheWholeFileAndLeavesNoTemporaryFiles)
{
    // The first document is over 4096 bytes and the second under 20, so a save that overwrote in
    // place without truncating would leave a tail of x characters behind.
    save_settings_snapshot({{"long", std::string(4096, 'x')}}, settings_path());
    save_settings_snapshot({{"short", 1}}, settings_path());

    EXPECT_EQ(read_bytes(qt(settings_path())), QByteArray("{\n  \"short\": 1\n}\n"));
    // Hidden entries are included so that a leftover temporary file with a leading dot would be
    // noticed too.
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
    // The byte cases each break UTF-8 differently: C0 AF is a two-byte spelling of the slash, ED
    // A0 80 encodes the surrogate U+D800, and EA B0 lacks the third byte its lead byte announces.
    // 1e999 is beyond the largest double, about 1.8e308. The 65 nested objects are one level more
    // than the 64 accepted in the next test. The last four are valid JSON, so they must get the
    // other message.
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
        // mkpath also returns true when the folder already exists, so repeating it on every pass
        // is harmless.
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
    // The escaped pair D83C DFAE stands for U+1F3AE: 0x10000 + 0x3C * 0x400 + 0x3AE. Its UTF-8
    // form F0 9F 8E AE is the key looked up afterwards. The 200 brackets would exceed the depth
    // limit if a depth check counted characters inside strings, and 64 nested objects are the
    // deepest input accepted, next to the 65 refused above.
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
    // Two bytes of document plus padding make exactly SETTINGS_FILE_MAX_BYTES. JSON allows
    // trailing blanks, so the content stays valid and its size alone decides the outcome.
    QByteArray at_limit("{}");
    at_limit.append(SETTINGS_FILE_MAX_BYTES - at_limit.size(), ' ');
    write_bytes(qt(settings_path()), at_limit);
    EXPECT_TRUE(load_settings_snapshot(settings_path()).has_value());

    // One more blank gives the limit plus one byte of still valid JSON. The expected text is the
    // one for unreadable files, not the one for malformed JSON.
    write_bytes(qt(settings_path()), at_limit + ' ');
    expect_store_error([this] { load_settings_snapshot(settings_path()); },
                       "Could not read settings file: " + display_path(settings_path()));
}

TEST_F(SettingsStore, AFolderInPlaceOfTheFileCannotBeRead)
{
    // Creates a directory at the settings path itself, not just its parent.
    ASSERT_TRUE(QDir().mkpath(qt(settings_path())));
    expect_store_error([this] { load_settings_snapshot(settings_path()); },
                       "Could not read settings file: " + display_path(settings_path()));
}

TEST_F(SettingsStore, UnwritableTargetsGiveTheWriteText)
{
    // Two different obstacles: below a regular file the user_data folder cannot be created, while
    // in the occupied folder a directory already sits under the settings file's own name.
    write_bytes(in_folder(QStringLiteral("plain_file")), "not a folder");
    ASSERT_TRUE(QDir().mkpath(in_folder(QStringLiteral("occupied/user_data/korvane_settings.json"))));
    const std::string under_a_file = settings_file_path(in_folder(QStringLiteral("plain_file")).toStdString());
    const std::string onto_a_folder = settings_file_path(in_folder(QStringLiteral("occupied")).toStdString());

    for (const std::string& path : {under_a_file, onto_a_folder}) {
        SCOPED_TRACE(path);
        expect_store_error([&path] { save_settings_snapshot({{"a", 1}}, path); },
                           "Could not write settings file: " + display_path(path));
    }
    // The refused save must not have removed the directory to make way for the file.
    EXPECT_TRUE(QFileInfo(qt(onto_a_folder)).isDir());
}

#ifdef Q_OS_UNIX
// Limits the size of files this process may write, which makes a write fail
// part-way as a full disk would, even for root.
class FileSizeLimit {
public:
    // SIGXFSZ would end the process by default, so it is ignored before the limit drops; an
    // oversized write then returns an error instead. Lowering just the soft limit leaves the hard
    // one alone, which lets an ordinary user raise it again in the destructor.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undoes the constructor in an order that keeps the signal ignored until the old limit is
    // back.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_handler_);
    }
    // A copy would restore the limit and handler a second time, possibly while the original is
    // still meant to be in force.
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
        // The document holds 64 KiB of text, so the write runs into the 4 KiB limit part-way. The
        // limit covers the whole process, and the inner block lifts it before the checks that
        // follow.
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
    // With no earlier settings file there is nothing to copy, and the backups folder must not be
    // created either.
    const SaveResult first = save_settings_snapshot_with_backup(clock_, {{"version", 1}}, settings_path());
    EXPECT_EQ(first.settings_path, settings_path());
    EXPECT_FALSE(first.backup_path.has_value());
    EXPECT_FALSE(QFileInfo::exists(qt(backup_dir(root()))));

    const QByteArray first_content = read_bytes(qt(settings_path()));
    // An old modification time, unlike the moment the copy is made, lets the later check tell that
    // the backup keeps the time of the file it was copied from.
    test::set_modification_time(qt(settings_path()), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    // One minute on from 21:30:05 gives 21:31:05, hence 213105 in the expected name. The name
    // follows the clock at the second save, not the file's own time.
    clock_.advance_ms(60'000);
    const SaveResult second = save_settings_snapshot_with_backup(clock_, {{"version", 2}}, settings_path());

    ASSERT_TRUE(second.backup_path.has_value());
    EXPECT_EQ(*second.backup_path, backup_dir(root()) + "/korvane_settings_20250314_213105.json");
    EXPECT_EQ(read_bytes(qt(*second.backup_path)), first_content);
    EXPECT_EQ(test::modification_ms(qt(*second.backup_path)), test::local_ms(2024, 1, 2, 3, 4, 5));
    // An empty optional compares unequal to a document, so this also fails if the file is missing.
    EXPECT_EQ(load_settings_snapshot(settings_path()), nlohmann::ordered_json({{"version", 2}}));
}

TEST_F(SettingsStore, AFailedBackupStopsTheSaveBeforeTheFileIsTouched)
{
    save_settings_snapshot({{"version", 1}}, settings_path());
    const QByteArray before = read_bytes(qt(settings_path()));
    // A regular file in the folder's place makes creating the backup impossible. The settings file
    // itself stays writable, so it would change if the save did not stop at the failed backup.
    write_bytes(qt(backup_dir(root())), "a file where the backups folder belongs");

    expect_store_error([this] { save_settings_snapshot_with_backup(clock_, {{"version", 2}}, settings_path()); },
                       "Could not create settings backup: " +
                           display_path(backup_dir(root()) + "/korvane_settings_20250314_213005.json"));
    EXPECT_EQ(read_bytes(qt(settings_path())), before);
}

// --- the file system refusing the save ---------------------------------------

#ifdef Q_OS_UNIX
QStringList entries_of(const QString& folder)
{
    // System is needed on Unix to list entries such as pipes, sockets and broken links, which Qt
    // otherwise leaves out.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Gives a folder its owner's full rights back, so that the temporary folder
// can be removed after a test made it read-only.
class WritableAgainAtEnd {
public:
    explicit WritableAgainAtEnd(QString folder) : folder_(std::move(folder)) {}
    // Locals are destroyed before the fixture's members, so the rights are back before
    // QTemporaryDir removes its tree, even when a fatal assertion returns early.
    ~WritableAgainAtEnd() { QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
    WritableAgainAtEnd(const WritableAgainAtEnd&) = delete;
    WritableAgainAtEnd& operator=(const WritableAgainAtEnd&) = delete;

private:
    QString folder_;
};

TEST_F(SettingsStore, AFullDiskLeavesThePreviousFileWholeAndNoHalfBackup)
{
    const QString disk = in_folder(QStringLiteral("disk"));
    const test::ScratchFileSystem scratch(disk, 64);
    if (!scratch.mounted()) {
        GTEST_SKIP() << scratch.skip_reason();
    }
    const std::string path = settings_file_path(disk.toStdString());
    save_settings_snapshot({{"version", "previous"}}, path);
    const QByteArray previous = read_bytes(qt(path));
    // The first save has to come before this, while there is still room for it.
    ASSERT_TRUE(test::ScratchFileSystem::fill_up(disk + QStringLiteral("/filler")));

    const nlohmann::ordered_json next = {{"version", "next"}, {"padding", std::string(16 * 1024, 'x')}};
    expect_store_error([&] { save_settings_snapshot(next, path); },
                       "Could not write settings file: " + display_path(path));
    // The backup is attempted first, so the same lack of space now surfaces as the backup error
    // instead of the write error.
    expect_store_error([&] { save_settings_snapshot_with_backup(clock_, next, path); },
                       "Could not create settings backup: " +
                           display_path(backup_dir(disk.toStdString()) + "/korvane_settings_20250314_213005.json"));

    EXPECT_EQ(read_bytes(qt(path)), previous);
    EXPECT_TRUE(list_settings_backups(disk.toStdString()).empty());
    // Looks at the raw folder as well as the backup listing, so a partial file under a name the
    // listing might skip is caught too. A folder that does not exist also yields an empty list.
    EXPECT_TRUE(entries_of(qt(backup_dir(disk.toStdString()))).isEmpty()) << "a cut copy would pass for a backup";
    const QStringList settings_folder = entries_of(qt(user_data_dir(disk.toStdString())));
    // Either outcome is accepted: the failed backup may or may not have managed to create its
    // folder. A temporary file beside them is not accepted.
    EXPECT_TRUE(settings_folder == QStringList{QStringLiteral("korvane_settings.json")} ||
                settings_folder == (QStringList{QStringLiteral("korvane_settings.json"), QStringLiteral("settings_backups")}))
        << settings_folder.join(QLatin1Char(' ')).toStdString();

    // Once there is room again the same save goes through, backup first.
    ASSERT_TRUE(QFile::remove(disk + QStringLiteral("/filler")));
    // The clock has not moved, so this backup gets the same name as the one that failed; a
    // leftover from that attempt would be in its way.
    const SaveResult saved = save_settings_snapshot_with_backup(clock_, next, path);
    ASSERT_TRUE(saved.backup_path.has_value());
    EXPECT_EQ(read_bytes(qt(*saved.backup_path)), previous);
    EXPECT_EQ(load_settings_snapshot(path), next);
}

TEST_F(SettingsStore, AReadOnlyFolderLeavesThePreviousFileWhole)
{
    const QString disk = in_folder(QStringLiteral("disk"));
    const std::string path = settings_file_path(disk.toStdString());
    const QString settings_folder = qt(user_data_dir(disk.toStdString()));
    // Root writes into any folder whatever its permissions, so for root the
    // whole file system turns read-only instead.
    const bool root = test::ScratchFileSystem::running_as_root();
    // An ordinary user works in a plain folder at disk, with the scratch file system pointed at an
    // unrelated path, so a failed mount matters just for root. Inside this test the name root is
    // the flag and hides the fixture's root(), which is why paths are built from disk.
    test::ScratchFileSystem scratch(root ? disk : in_folder(QStringLiteral("unused")), 256);
    if (root && !scratch.mounted()) {
        GTEST_SKIP() << "as root a read-only folder needs a read-only mount: " << scratch.skip_reason();
    }
    save_settings_snapshot({{"version", "previous"}}, path);
    const QByteArray previous = read_bytes(qt(path));
    // Set up before the rights are taken away, so that they are restored on every way out of the
    // test.
    const WritableAgainAtEnd writable_again(settings_folder);
    if (root) {
        ASSERT_TRUE(scratch.make_read_only());
    } else {
        // Execute permission stays because without it the files inside could not be reached, and
        // the previous settings must remain readable for the backup attempt and the final
        // comparison.
        ASSERT_TRUE(QFile::setPermissions(settings_folder, QFile::ReadOwner | QFile::ExeOwner));
    }

    expect_store_error([&] { save_settings_snapshot({{"version", "next"}}, path); },
                       "Could not write settings file: " + display_path(path));
    expect_store_error([&] { save_settings_snapshot_with_backup(clock_, {{"version", "next"}}, path); },
                       "Could not create settings backup: " +
                           display_path(backup_dir(disk.toStdString()) + "/korvane_settings_20250314_213005.json"));
    EXPECT_EQ(read_bytes(qt(path)), previous);
    // Not even an empty backups folder may appear, unlike in the full-disk test.
    EXPECT_EQ(entries_of(settings_folder), QStringList{QStringLiteral("korvane_settings.json")});
}

// --- odd things where the settings file belongs -------------------------------

// A named pipe, which blocks whoever opens it for reading until a writer
// comes. Returns false when the system refuses to make one.
bool make_named_pipe(const QString& path)
{
    // mkfifo fails if the path is already taken, so callers must clear it first.
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A bound local socket: a file that nobody can open, root included. The
// descriptor stays open for the test's duration.
class LocalSocketFile {
public:
    explicit LocalSocketFile(const QString& path) : descriptor_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // The name must be strictly shorter than sun_path to leave room for the terminating zero,
        // which the zero-initialised address supplies. On a failed socket call or a long temporary
        // path, bound_ stays false and the caller has to check it.
        if (descriptor_ < 0 || static_cast<std::size_t>(name.size()) >= sizeof(address.sun_path)) {
            return;
        }
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        bound_ = ::bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    // Closing the descriptor does not delete the socket's file; that stays until it is removed or
    // the temporary folder goes.
    ~LocalSocketFile()
    {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    // Two copies would close the same descriptor twice.
    LocalSocketFile(const LocalSocketFile&) = delete;
    LocalSocketFile& operator=(const LocalSocketFile&) = delete;

    bool bound() const { return bound_; }

private:
    int descriptor_;
    bool bound_ = false;
};

TEST_F(SettingsStore, PipesAndSocketsInPlaceOfTheFileAreRefusedAtOnceAndLeftAlone)
{
    ASSERT_TRUE(QDir().mkpath(qt(user_data_dir(root()))));
    const QString file = qt(settings_path());
    enum class Kind { NamedPipe, LocalSocket };
    for (const Kind kind : {Kind::NamedPipe, Kind::LocalSocket}) {
        SCOPED_TRACE(kind == Kind::NamedPipe ? "named pipe" : "local socket");
        // Clears what the previous pass left, since neither mkfifo nor bind accepts an existing
        // path. On the first pass there is nothing to remove, so the result is not checked.
        QFile::remove(file);
        // Declared outside the branch so that the socket stays open during the checks and is
        // closed at the end of the pass.
        std::unique_ptr<LocalSocketFile> socket;
        if (kind == Kind::NamedPipe) {
            ASSERT_TRUE(make_named_pipe(file));
        } else {
            socket = std::make_unique<LocalSocketFile>(file);
            ASSERT_TRUE(socket->bound());
        }

        // Neither the start-up load nor the backup before a save may wait on it.
        expect_store_error([this] { load_settings_snapshot(settings_path()); },
                           "Could not read settings file: " + display_path(settings_path()));
        expect_store_error([this] { save_settings_snapshot_with_backup(clock_, {{"a", 1}}, settings_path()); },
                           "Could not create settings backup: " +
                               display_path(backup_dir(root()) + "/korvane_settings_20250314_213005.json"));
        // A save that had gone ahead would have left a regular file here, for which isFile() is
        // true.
        const QFileInfo info(file);
        EXPECT_TRUE(info.exists() && !info.isFile()) << "the save must not replace what it could not back up";
    }
}

// A link where the settings file belongs is the user's own arrangement (the
// file kept elsewhere): a link to nothing yet or to itself loads as a first
// start, and a save writes where the link leads, keeping the link.
TEST_F(SettingsStore, LinksToNothingLoadAsAFirstStartAndASaveFollowsThem)
{
    ASSERT_TRUE(QDir().mkpath(qt(user_data_dir(root()))));
    const QString file = qt(settings_path());
    const QString elsewhere = in_folder(QStringLiteral("kept_elsewhere.json"));
    const nlohmann::ordered_json saved = {{"version", 1}};

    // The target comes first and the link's own path second. The target does not exist yet, so the
    // link dangles.
    ASSERT_TRUE(QFile::link(elsewhere, file));
    EXPECT_FALSE(load_settings_snapshot(settings_path()).has_value());
    save_settings_snapshot(saved, settings_path());
    // Both halves matter: the link is still a link, and the document is found when read directly
    // at the target's path.
    EXPECT_TRUE(QFileInfo(file).isSymLink());
    EXPECT_EQ(load_settings_snapshot(elsewhere.toStdString()), saved);
    // Removes the link and not the file it leads to, freeing the path for the next link.
    ASSERT_TRUE(QFile::remove(file));

    ASSERT_TRUE(QFile::link(file, file));
    EXPECT_FALSE(load_settings_snapshot(settings_path()).has_value()) << "a link to itself";
    // This link leads nowhere a file could be written, so the test asks just that the saved
    // document reads back, not that the link survives.
    save_settings_snapshot(saved, settings_path());
    EXPECT_EQ(load_settings_snapshot(settings_path()), saved);
}

TEST_F(SettingsStore, AFileWithoutReadPermissionIsUnreadable)
{
    // Root bypasses permission bits, so the load would succeed and the expected error would never
    // come.
    if (test::ScratchFileSystem::running_as_root()) {
        GTEST_SKIP() << "root reads a file without read permission, so that case cannot be made here";
    }
    ASSERT_TRUE(QDir().mkpath(qt(user_data_dir(root()))));
    const QString file = qt(settings_path());
    write_bytes(file, "{\"a\": 1}");
    // An empty permission set takes away every right, the owner's included. The file still exists,
    // so the load must report an error and not treat it as a first start.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions()));
    expect_store_error([this] { load_settings_snapshot(settings_path()); },
                       "Could not read settings file: " + display_path(settings_path()));
    EXPECT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
}
#endif

}  // namespace
}  // namespace orv
