/*
 * Checks how a saved interface scale becomes Qt's scale factor, from the settings file through
 * normalization to the text in the environment. Numbers outside the offered range go to its
 * nearest end, while values that are no whole number, and unreadable files, give 100. Settings
 * files are written to a temporary folder.
 */
#include "shell/startup_scale.h"

#include "persistence/settings_store.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace orv {
namespace {

using nlohmann::ordered_json;

struct ScaleCase {
    const char* name;
    // Held as JSON because normalization has to accept any type a settings file can contain.
    ordered_json value;
    std::int64_t expected;
};

TEST(StartupScaleTest, NormalizesToTheNearestOfferedScaleWithTiesGoingDown)
{
    // 118 is 7 away from 125 and 8 from 110, so it goes up. Fractions are cut before the
    // comparison: 105.9 becomes 105, a tie that falls to 100 although 110 was nearer.
    const ScaleCase cases[] = {
        {"exact 90", 90, 90},
        {"exact 125", 125, 125},
        {"tie 95 goes down", 95, 90},
        {"tie 105 goes down", 105, 100},
        {"118 nearer 125", 118, 125},
        {"117 nearer 110", 117, 110},
        {"far above", 400, 125},
        {"negative", -20, 90},
        {"fraction truncated toward zero", 117.9, 110},
        {"fraction just past a tie truncated back to it", 105.9, 100},
        {"whole number text", "118", 125},
        {"text with blanks", " 95 ", 90},
        {"fractional text is not whole", "117.5", 100},
        {"words", "large", 100},
        {"empty text", "", 100},
        {"boolean", true, 100},
        {"null", nullptr, 100},
        {"array", ordered_json::array({110}), 100},
    };
    for (const ScaleCase& scale_case : cases) {
        EXPECT_EQ(normalize_main_ui_scale(scale_case.value), scale_case.expected) << scale_case.name;
    }
}

TEST(StartupScaleTest, ScaleFactorTextHasTwoDecimals)
{
    EXPECT_EQ(qt_scale_factor_text(90), QStringLiteral("0.90"));
    EXPECT_EQ(qt_scale_factor_text(100), QStringLiteral("1.00"));
    EXPECT_EQ(qt_scale_factor_text(110), QStringLiteral("1.10"));
    EXPECT_EQ(qt_scale_factor_text(125), QStringLiteral("1.25"));
}

TEST(StartupScaleTest, ApplyingTheScaleSetsTheEnvironmentForQt)
{
    const QByteArray previous = qgetenv("QT_SCALE_FACTOR");
    // qgetenv returns an empty array both for an unset and for an empty variable, so restoring it
    // correctly needs this separate flag.
    const bool had_previous = qEnvironmentVariableIsSet("QT_SCALE_FACTOR");
    apply_startup_main_ui_scale(110);
    EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.10"));
    if (had_previous) {
        qputenv("QT_SCALE_FACTOR", previous);
    } else {
        qunsetenv("QT_SCALE_FACTOR");
    }
}

class StartupScaleFileTest : public ::testing::Test {
protected:
    std::string settings_path() const { return (folder.path() + QStringLiteral("/korvane_settings.json")).toStdString(); }

    void write_text(const QByteArray& text) const
    {
        QFile file(QString::fromStdString(settings_path()));
        // An open failure ends this helper only; the test goes on with the failure recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir folder;
};

TEST_F(StartupScaleFileTest, ReadsTheSavedScaleFromTheSettingsFile)
{
    // Both saved values need normalizing, which shows that reading includes that step: 95 is a tie
    // and gives 90, and 118 gives 125.
    save_settings_snapshot(ordered_json{{"options", {{"main_ui_scale", 95}}}}, settings_path());
    EXPECT_EQ(read_startup_main_ui_scale(settings_path()), 90);
    save_settings_snapshot(ordered_json{{"options", {{"main_ui_scale", 118}}}}, settings_path());
    EXPECT_EQ(read_startup_main_ui_scale(settings_path()), 125);
}

TEST_F(StartupScaleFileTest, AnythingButAReadableScaleStartsAtOneHundred)
{
    // Runs before anything is written, while the folder is still empty.
    EXPECT_EQ(read_startup_main_ui_scale(settings_path()), 100) << "no file";

    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"not JSON", "{ options"},
        {"root not an object", "[1, 2]"},
        {"options not an object", R"({"options": 110})"},
        {"member absent", R"({"options": {"main_ui_language": "ES"}})"},
        {"member is words", R"({"options": {"main_ui_scale": "big"}})"},
    };
    for (const auto& file_case : cases) {
        // Opening for writing truncates the file, so nothing of the previous case remains.
        write_text(file_case.text);
        EXPECT_EQ(read_startup_main_ui_scale(settings_path()), 100) << file_case.name;
    }
}

}  // namespace
}  // namespace orv
