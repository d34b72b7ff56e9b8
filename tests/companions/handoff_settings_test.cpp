/*
 * Checks how the JSON settings that the application writes are read back. Text goes through
 * parse_handoff_settings and a path through read_handoff_settings, and both return a
 * HandoffSettingsReading with a state, warnings and the settings. The cases keep two kinds of
 * trouble apart: text that is no JSON object makes the reading Malformed, while one bad or unknown
 * key leaves it Read and adds a warning. The first test uses the application's own writer, so both
 * sides must agree on the key names.
 */
#include "ondrel/handoff_settings.h"
#include "output/output_service_settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace orv::ondrel {
namespace {

// The key is searched for with its single quotes, so it cannot match as part of a longer one:
// 'extra' is not found in a warning about 'extra_key'.
bool warned_about(const HandoffSettingsReading& reading, const std::string& key)
{
    return std::any_of(reading.warnings.begin(), reading.warnings.end(),
                       [&key](const std::string& warning) { return warning.find("'" + key + "'") != std::string::npos; });
}

TEST(HandoffSettings, ReadsWhatTheApplicationWrites)
{
    // The name holds non-ASCII letters, which must survive the trip through JSON, and the volume
    // goes in as the double 80.0 but must come back equal to 80.
    const OutputServiceSettingsPayload payload =
        build_output_service_settings_payload("DualSense 무선 컨트롤러", 80.0, true, "Speakers", true);
    const HandoffSettingsReading reading = parse_handoff_settings(output_service_settings_json(payload));
    ASSERT_EQ(reading.state, HandoffFileState::Read) << reading.error;
    EXPECT_TRUE(reading.warnings.empty());
    EXPECT_EQ(reading.settings.haptic_audio_device, payload.haptic_audio_device);
    EXPECT_EQ(reading.settings.dsx_audio_volume_percent, 80);
    EXPECT_EQ(reading.settings.dsx_audio_export_enabled, true);
    EXPECT_EQ(reading.settings.dsx_audio_device, "Speakers");
    EXPECT_EQ(reading.settings.dsx_udp_enabled, true);
}

TEST(HandoffSettings, MalformedTextGivesDefaultsAndAReason)
{
    // After the empty text and the unclosed object come three valid JSON values that are not
    // objects, then a trailing comma and a byte that UTF-8 does not allow.
    for (const char* text : {"", "{", "[1, 2]", "\"text\"", "null", "{\"a\": 1,}", "{\"dev\": \"\xff\"}"}) {
        const HandoffSettingsReading reading = parse_handoff_settings(text);
        EXPECT_EQ(reading.state, HandoffFileState::Malformed) << text;
        EXPECT_FALSE(reading.error.empty()) << text;
        EXPECT_FALSE(reading.settings.haptic_audio_device) << text;
    }
}

TEST(HandoffSettings, WrongTypedKeysAreIgnoredWithAWarning)
{
    struct Case {
        const char* json;
        const char* key;
    };
    // Nothing is converted to fit: "80" is no number, 1 is no boolean, 50.5 is not rounded, and
    // null counts as a wrong type, not as an absent key.
    const Case cases[] = {
        {R"({"haptic_audio_device": 5})", "haptic_audio_device"},
        {R"({"haptic_audio_device": null})", "haptic_audio_device"},
        {R"({"dsx_audio_volume_percent": "80"})", "dsx_audio_volume_percent"},
        {R"({"dsx_audio_volume_percent": 50.5})", "dsx_audio_volume_percent"},
        {R"({"dsx_audio_volume_percent": true})", "dsx_audio_volume_percent"},
        {R"({"dsx_audio_export_enabled": 1})", "dsx_audio_export_enabled"},
        {R"({"dsx_audio_device": ["a"]})", "dsx_audio_device"},
        {R"({"dsx_udp_enabled": "true"})", "dsx_udp_enabled"},
    };
    for (const Case& c : cases) {
        const HandoffSettingsReading reading = parse_handoff_settings(c.json);
        ASSERT_EQ(reading.state, HandoffFileState::Read) << c.json;
        EXPECT_TRUE(warned_about(reading, c.key)) << c.json;
        const HandoffSettings& s = reading.settings;
        EXPECT_FALSE(s.haptic_audio_device || s.dsx_audio_volume_percent || s.dsx_audio_export_enabled ||
                     s.dsx_audio_device || s.dsx_udp_enabled)
            << c.json;
    }
}

TEST(HandoffSettings, VolumeIsAWholeNumberLimitedToPercent)
{
    struct Case {
        const char* json;
        int expected;
        bool warned;
    };
    // A whole value written as 80.0 passes without a warning; 150 and -4 are moved to the nearest
    // limit, 100 and 0, and the change is reported.
    const Case cases[] = {
        {R"({"dsx_audio_volume_percent": 80})", 80, false},
        {R"({"dsx_audio_volume_percent": 80.0})", 80, false},
        {R"({"dsx_audio_volume_percent": 150})", 100, true},
        {R"({"dsx_audio_volume_percent": -4})", 0, true},
    };
    for (const Case& c : cases) {
        const HandoffSettingsReading reading = parse_handoff_settings(c.json);
        EXPECT_EQ(reading.settings.dsx_audio_volume_percent, c.expected) << c.json;
        EXPECT_EQ(warned_about(reading, "dsx_audio_volume_percent"), c.warned) << c.json;
    }
}

TEST(HandoffSettings, UnknownKeysAreNamedAndTheRestIsRead)
{
    const HandoffSettingsReading reading = parse_handoff_settings(R"({"dsx_udp_enabled": false, "extra": 1})");
    EXPECT_EQ(reading.settings.dsx_udp_enabled, false);
    EXPECT_TRUE(warned_about(reading, "extra"));
}

TEST(HandoffSettings, FileMissingReadOrTooLarge)
{
    const QTemporaryDir folder;
    const std::string path = QDir(folder.path()).filePath("quorlin_settings.json").toStdString();
    EXPECT_EQ(read_handoff_settings(path).state, HandoffFileState::Missing);

    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"haptic_audio_device": "Headset"})");
    // Closing flushes the buffered bytes, so the reader below finds the complete text on disk.
    file.close();
    const HandoffSettingsReading reading = read_handoff_settings(path);
    EXPECT_EQ(reading.state, HandoffFileState::Read);
    EXPECT_EQ(reading.settings.haptic_audio_device, "Headset");

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file opened with Truncate holds nothing else, so its size is exactly one byte over the
    // limit.
    file.write(QByteArray(MAX_HANDOFF_FILE_BYTES + 1, ' '));
    file.close();
    EXPECT_EQ(read_handoff_settings(path).state, HandoffFileState::Malformed);
}

}  // namespace
}  // namespace orv::ondrel
