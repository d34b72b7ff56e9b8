/*
 * Checks how settings become a trimmed and clamped payload, how the payload is written to a JSON
 * handoff file, and how it is appended to the server's start command. The payload travels inside a
 * settings plan, and both the writer and the command builder obey that plan's write permission. No
 * process is started: the file tests work in a temporary package, and the command tests only
 * compare argument lists with made-up paths.
 */
#include "output/output_service_command.h"
#include "output/output_service_settings.h"
#include "output_service_test_package.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::TestPackage;

// --- Payload -------------------------------------------------------------------

struct VolumeCase {
    double input;
    int expected;
};

TEST(OutputServiceSettingsPayload, VolumeIsTruncatedAndClamped)
{
    // Fractions are cut, not rounded, so 80.9 gives 80. The limits have to be applied before the
    // conversion to int, because converting NaN or 1e300 is undefined in C++; NaN counts as 0 and
    // 1e300 ends at 100.
    const VolumeCase cases[] = {
        {80.0, 80}, {80.9, 80}, {-0.5, 0}, {-5.0, 0}, {100.0, 100}, {150.0, 100}, {std::nan(""), 0}, {1e300, 100},
    };
    for (const VolumeCase& c : cases) {
        EXPECT_EQ(build_output_service_settings_payload("d", c.input, false, "", false).dsx_audio_volume_percent,
                  c.expected)
            << c.input;
    }
}

TEST(OutputServiceSettingsPayload, NamesAreTrimmedAndEveryFieldCountsForEquality)
{
    const OutputServiceSettingsPayload payload =
        build_output_service_settings_payload("  DualSense \t", 50, true, " Speakers\n", true);
    EXPECT_EQ(payload.haptic_audio_device, "DualSense");
    EXPECT_EQ(payload.dsx_audio_device, "Speakers");
    EXPECT_TRUE(payload.dsx_audio_export_enabled);
    EXPECT_TRUE(payload.dsx_udp_enabled);

    // 50.7 is cut to 50, and the names are already trimmed, so both calls give the same payload.
    EXPECT_EQ(payload, build_output_service_settings_payload("DualSense", 50.7, true, "Speakers", true));
    // Each copy differs from the original in exactly one field, so a field missing from the
    // comparison would make its variant equal. A new payload field needs one more variant here.
    std::vector<OutputServiceSettingsPayload> variants(5, payload);
    variants[0].haptic_audio_device = "Other";
    variants[1].dsx_audio_volume_percent = 51;
    variants[2].dsx_audio_export_enabled = false;
    variants[3].dsx_audio_device = "Other";
    variants[4].dsx_udp_enabled = false;
    for (const OutputServiceSettingsPayload& variant : variants) {
        EXPECT_NE(variant, payload);
    }
}

// --- Handoff file -------------------------------------------------------------

OutputServiceSettingsPlan writable_plan(const QString& path, const OutputServiceSettingsPayload& payload)
{
    // Filled in by hand instead of by discovery, so a test can choose the path freely and then
    // spoil a single field.
    OutputServiceSettingsPlan plan;
    plan.settings_path = TestPackage::native(path);
    plan.payload = payload;
    plan.write_allowed = true;
    plan.reason = "package-local output-service settings are writable";
    return plan;
}

TEST(OutputServiceSettingsWrite, WritesTheExactDocumentCreatingTheFolder)
{
    TestPackage package;
    // Neither "runtime" nor "new" exists yet, so the writer has to create both levels.
    const QString path = package.path(QStringLiteral("runtime/new/quorlin_settings.json"));
    const OutputServiceSettingsPayload payload =
        build_output_service_settings_payload("DualSense ñ 한", 80, true, "Speakers \"A\"", false);

    const OutputServiceSettingsWriteResult result = write_output_service_settings(writable_plan(path, payload));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.path, TestPackage::native(path));
    EXPECT_EQ(TestPackage::read_file(path).toStdString(),
              "{\n"
              "  \"haptic_audio_device\": \"DualSense ñ 한\",\n"
              "  \"dsx_audio_volume_percent\": 80,\n"
              "  \"dsx_audio_export_enabled\": true,\n"
              "  \"dsx_audio_device\": \"Speakers \\\"A\\\"\",\n"
              "  \"dsx_udp_enabled\": false\n"
              "}\n");
}

TEST(OutputServiceSettingsWrite, ALongerOldFileIsReplacedWhole)
{
    TestPackage package;
    const QString path = package.path(QStringLiteral("quorlin_settings.json"));
    // The old file is longer than the new document, so leftovers would remain at the end if it
    // were not emptied. Blanks after a JSON document are still valid JSON, which is why the bytes
    // are compared and not a parsed result.
    ASSERT_TRUE(TestPackage::write_file(path, QByteArray(4096, ' ')));
    const OutputServiceSettingsPayload payload = build_output_service_settings_payload("", 0, false, "", false);
    ASSERT_TRUE(write_output_service_settings(writable_plan(path, payload)).ok);
    EXPECT_EQ(TestPackage::read_file(path).toStdString(), output_service_settings_json(payload));
}

TEST(OutputServiceSettingsWrite, InvalidUtf8InANameDoesNotThrow)
{
    OutputServiceSettingsPayload payload;
    // Four readable bytes are followed by two that never occur in valid UTF-8. The explicit length
    // of 6 covers just these.
    payload.haptic_audio_device = std::string("Pad \xff\xfe", 6);
    // How the bad bytes are written is left open; only the readable beginning has to survive.
    EXPECT_NO_THROW({
        const std::string text = output_service_settings_json(payload);
        EXPECT_NE(text.find("Pad "), std::string::npos);
    });
}

TEST(OutputServiceSettingsWrite, RefusalsAndSystemErrorsComeBackAsResults)
{
    TestPackage package;
    const QString blocker = package.path(QStringLiteral("blocker"));
    ASSERT_TRUE(TestPackage::write_file(blocker));
    const OutputServiceSettingsPayload payload = build_output_service_settings_payload("d", 1, false, "", false);

    // "blocker" is a plain file, so the folder below it cannot be created. The system's error must
    // come back in the result.
    const OutputServiceSettingsWriteResult under_file =
        write_output_service_settings(writable_plan(blocker + "/runtime/quorlin_settings.json", payload));
    EXPECT_FALSE(under_file.ok);
    EXPECT_FALSE(under_file.error.empty());

    // Path and payload are usable here, so the missing permission alone causes the refusal. The
    // plan's reason becomes the error, and nothing is written.
    OutputServiceSettingsPlan refused = writable_plan(package.path(QStringLiteral("x.json")), payload);
    refused.write_allowed = false;
    refused.reason = "output-service assets are missing";
    const OutputServiceSettingsWriteResult refusal = write_output_service_settings(refused);
    EXPECT_FALSE(refusal.ok);
    EXPECT_EQ(refusal.error, "output-service assets are missing");
    EXPECT_FALSE(QFileInfo::exists(package.path(QStringLiteral("x.json"))));

    // Permission without a path is refused as well: the writer may not rely on `write_allowed` to
    // mean that the optional path is set.
    OutputServiceSettingsPlan pathless = writable_plan(package.path(QStringLiteral("x.json")), payload);
    pathless.settings_path.reset();
    EXPECT_FALSE(write_output_service_settings(pathless).ok);
}

// --- Start command with settings ----------------------------------------------

const std::vector<std::string> SERVER_OPTIONS = {"--event-port", "18801", "--no-keys"};

// `head` is taken by value, so the caller's list stays as it was.
std::vector<std::string> with(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

struct CommandCase {
    const char* name;
    std::vector<std::string> start;
    // False passes an empty optional, which is a different case from a plan that is present but
    // may not be written.
    bool plan_present;
    bool write_allowed;
    OutputServiceSettingsPayload payload;
    std::vector<std::string> expected_tail;   // appended to `start`
};

TEST(OutputServiceStartCommand, SettingsAreAppendedOnlyForThePublishedServer)
{
#ifdef Q_OS_WIN
    const std::string executable = "C:\\Korvane\\runtime\\ONDREL.EXE";
#else
    const std::string executable = "/opt/korvane/runtime/Ondrel";
#endif
    const auto dsx_on = build_output_service_settings_payload("DualSense Wireless Controller", 80, false, "", true);
    const auto dsx_off = build_output_service_settings_payload("DualSense Wireless Controller", 80, false, "", false);
    // The blank name is trimmed to nothing, and then the option is left out along with its value,
    // so only the volume remains.
    const auto no_device = build_output_service_settings_payload("  ", 35, false, "", false);
    const std::vector<std::string> full_tail = {"--output-device", "DualSense Wireless Controller",
                                                "--master-gain-percent", "80", "--no-trigger-hid"};
    // Settings go only to the published program or to its dll run through dotnet, whatever the
    // case of the file name. A script, a project build or a file with the same stem but another
    // extension would not get them, nor does the right program when the plan is absent or not
    // writable.
    const CommandCase cases[] = {
        {"executable, DSX on", with({executable}, SERVER_OPTIONS), true, true, dsx_on, full_tail},
        {"executable, DSX off", with({executable}, SERVER_OPTIONS), true, true, dsx_off,
         {"--output-device", "DualSense Wireless Controller", "--master-gain-percent", "80"}},
        {"no device", with({executable}, SERVER_OPTIONS), true, true, no_device, {"--master-gain-percent", "35"}},
        {"dotnet with the dll", with({"dotnet", "/x/ONDREL.DLL"}, SERVER_OPTIONS), true, true, dsx_on, full_tail},
        {"start script", {"powershell", "-NoProfile", "-ExecutionPolicy", "Bypass", "-File", "/x/start_haptic_server.ps1"},
         true, true, dsx_on, {}},
        {"project build", {"dotnet", "build", "/x/Ondrel.csproj", "--nologo", "-v", "minimal"}, true, true, dsx_on, {}},
        {"another program", with({"/x/Ondrel.sh"}, SERVER_OPTIONS), true, true, dsx_on, {}},
        {"handoff not allowed", with({executable}, SERVER_OPTIONS), true, false, dsx_on, {}},
        {"no settings plan", with({executable}, SERVER_OPTIONS), false, false, dsx_on, {}},
    };
    for (const CommandCase& c : cases) {
        std::optional<OutputServiceSettingsPlan> plan;
        if (c.plan_present) {
            plan = OutputServiceSettingsPlan{std::string("/x/quorlin_settings.json"), c.payload, c.write_allowed, ""};
        }
        const OutputServiceCommand start{c.start, "/x"};
        const OutputServiceCommand command = build_start_command_with_settings(start, plan);
        // An empty tail makes the expectation equal to the start command, so this also shows that
        // nothing was removed or reordered.
        EXPECT_EQ(command.command, with(c.start, c.expected_tail)) << c.name;
        EXPECT_EQ(command.working_directory, "/x") << c.name;
    }
}

}  // namespace
}  // namespace orv
