#include "persistence/settings_locations.h"

#include "common/writable_location.h"
#include "persistence/read_only_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace orv {
namespace {

class WritableFolders : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QString path(const char* relative) const { return folder_.filePath(QString::fromUtf8(relative)); }
    // Cleaned so that the text can be compared with returned paths character by character.
    std::string text(const char* relative) const { return QDir::cleanPath(path(relative)).toStdString(); }

    // Makes `relative` read-only until the test ends, or says why it cannot.
    bool lock(const char* relative)
    {
        locks_.push_back(std::make_unique<test::ReadOnlyFolder>(path(relative)));
        if (!locks_.back()->ready()) {
            skip_reason_ = locks_.back()->skip_reason();
            return false;
        }
        return true;
    }

    QTemporaryDir folder_;
    // Declared after folder_ and so destroyed before it: the locks are gone by the time the
    // temporary folder is removed.
    std::vector<std::unique_ptr<test::ReadOnlyFolder>> locks_;
    std::string skip_reason_;
};

TEST_F(WritableFolders, AFolderAcceptsWritesWhenItOrItsNearestExistingParentDoes)
{
    ASSERT_TRUE(QDir().mkpath(path("open")));
    QFile plain(path("plain.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    if (!lock("locked")) {
        GTEST_SKIP() << skip_reason_;
    }
    struct Case {
        const char* folder;
        bool accepts;
    };
    const Case cases[] = {
        {"open", true},
        {"open/not/yet/made", true},
        {"locked", false},
        {"locked/not/yet/made", false},
        {"plain.txt", false},
        {"plain.txt/below", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(folder_accepts_writes(text(c.folder)), c.accepts) << c.folder;
    }
    // The question leaves nothing behind.
    EXPECT_TRUE(QDir(path("open")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(portable_folder_accepts_writes(text("open")));
    EXPECT_FALSE(portable_folder_accepts_writes(text("locked")));
}

// A portable install keeps user_data/ beside the program; a folder the player
// cannot write, or a user_data/ in it that cannot be written, sends the
// settings to the player's data location.
TEST_F(WritableFolders, TheSettingsStayBesideTheProgramWhileTheyCanBeWrittenThere)
{
    struct Case {
        const char* label;
        const char* program;
        const char* locked;  // nullptr: nothing
        bool beside_program;
    };
    // Each case has its own program folder because locks last until the test ends. In the third
    // one program_c itself stays writable and just its user_data is locked, which is enough to
    // move the settings away.
    const Case cases[] = {
        {"writable program folder", "program_a", nullptr, true},
        {"read-only program folder", "program_b", "program_b", false},
        {"read-only user_data", "program_c", "program_c/user_data", false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(QDir().mkpath(path(c.program)));
        if (c.locked != nullptr && !lock(c.locked)) {
            GTEST_SKIP() << skip_reason_;
        }
        const std::string program = text(c.program);
        EXPECT_EQ(settings_root_for(program), c.beside_program ? program : user_data_location()) << c.label;
    }
}

// Tests and tools name their own root and get exactly that layout.
TEST_F(WritableFolders, AGivenRootIsUsedAsItIs)
{
    // The root is locked on purpose: an explicit root must not be swapped for the player's data
    // location even when it refuses writes.
    if (!lock("tool_root")) {
        GTEST_SKIP() << skip_reason_;
    }
    const std::string root = text("tool_root");
    EXPECT_EQ(settings_file_path(root), root + "/user_data/korvane_settings.json");
    EXPECT_EQ(backup_dir(root), root + "/user_data/settings_backups");
}

// Whole path components after "." and ".." are resolved; letter case and
// backslashes count only by Windows' rules, which the tests apply on every
// platform.
TEST(SystemInstall, IsAFolderAtOrBelowASystemPrefix)
{
    const SystemPrefixes posix{{"/usr", "/opt/"}, false};
    const SystemPrefixes windows{{"C:\\Program Files\\", "C:/Program Files (x86)"}, true};
    struct Case {
        const SystemPrefixes& prefixes;
        const char* folder;
        bool system;
    };
    const Case cases[] = {
        {posix, "/usr/lib/korvane", true},
        {posix, "/usr/local/lib/korvane", true},
        {posix, "/opt/korvane/lib/korvane/", true},
        {posix, "/usr", true},
        {posix, "/usr/", true},
        {posix, "/opt", true},
        {posix, "/usr//lib/./korvane", true},
        {posix, "/home/x/../../usr/lib/korvane", true},
        {posix, "/usr2/lib/korvane", false},
        {posix, "/usrlocal/lib/korvane", false},
        {posix, "/optional/korvane", false},
        {posix, "/home/x/korvane-1.2.3-Linux/lib/korvane", false},
        {posix, "/home/x/usr/lib/korvane", false},
        {posix, "/usr/../home/x/korvane", false},
        {posix, "/work/main/build/package", false},
        {posix, "/USR/lib/korvane", false},
        {posix, "/usr\\lib\\korvane", false},  // one name in / on POSIX
        {posix, "usr/lib/korvane", false},
        {posix, "/", false},
        {posix, "", false},
        {windows, "C:\\Program Files\\Korvane", true},
        {windows, "c:/program files/korvane/", true},
        {windows, "C:\\PROGRAM FILES (X86)\\Korvane", true},
        {windows, "C:\\Program Files", true},
        {windows, "C:\\Program Files Extra\\Korvane", false},
        {windows, "C:\\Program FilesKorvane", false},
        {windows, "D:\\Program Files\\Korvane", false},
        {windows, "C:\\Users\\x\\korvane-1.2.3\\", false},
        {windows, "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(in_system_install(c.folder, c.prefixes), c.system)
            << (c.prefixes.windows_paths ? "windows: " : "posix: ") << c.folder;
    }
}

// An administrator (root) can write into a system install, yet its settings
// still go to the data location: a package's folder belongs to every user
// and to the package manager.
TEST(SystemInstall, KeepsTheSettingsInThePlayersDataLocation)
{
    std::vector<std::string> programs;
    for (const std::string& prefix : host_system_prefixes().folders) {
        programs.push_back(QDir(QString::fromStdString(prefix)).filePath(QStringLiteral("Korvane")).toStdString());
    }
#ifndef Q_OS_WIN
    programs.insert(programs.end(), {"/usr/lib/korvane", "/usr/local/lib/korvane", "/opt/korvane/lib/korvane"});
#endif
    ASSERT_FALSE(programs.empty());
    for (const std::string& program : programs) {
        EXPECT_EQ(settings_root_for(program), user_data_location()) << program;
    }
}

TEST(UserDataLocation, IsNamedForKorvaneUnderTheSystemsDataFolder)
{
    const QString location = QString::fromStdString(user_data_location());
    // The folders in front of the last one differ between systems, so the test fixes just an
    // absolute path and its ending.
    EXPECT_TRUE(QDir::isAbsolutePath(location)) << location.toStdString();
    EXPECT_TRUE(location.endsWith(QStringLiteral("/korvane"))) << location.toStdString();
}

}  // namespace
}  // namespace orv
