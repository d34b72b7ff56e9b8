/*
 * Checks where settings are stored depending on which folders accept writes, using real folders
 * that are made read-only for the length of a test. The fixture offers paths in a temporary folder
 * and collects the locks. Where a lock cannot be set up, the test is skipped with the stated
 * reason instead of failing. The tests go from the plain question of whether a folder is writable
 * to the choice of the settings root and the paths beneath it.
 */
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
    // A path that does not exist is judged by its nearest existing parent: open/not/yet/made by
    // open, locked/not/yet/made by locked. A plain file refuses both for itself and for a path
    // below it.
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
    EXPECT_EQ(writable_or(text("open"), "elsewhere"), text("open"));
    // The fallback comes back as given, whether or not it exists.
    EXPECT_EQ(writable_or(text("locked"), "elsewhere"), "elsewhere");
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
