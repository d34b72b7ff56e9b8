#include "common/platform_paths.h"
#include "output/child_output_decoding.h"
#include "output/device_scan.h"
#include "output/device_scan_names.h"
#include "output/portaudio_library.h"
#include "output/system_audio_listing.h"
#include "output_service_test_package.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>
#include <QtGlobal>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::TestPackage;
using Names = std::vector<std::string>;

// ---------------------------------------------------------------------------
// Names

TEST(DeviceScanNames, DedupeKeepsTheFirstSpellingAndTheOrder)
{
    struct Case {
        Names input;
        Names expected;
    };
    // Names are trimmed before they are compared, and blank ones vanish. In the second row "
    // Speakers  " becomes "Speakers", the two blanks go, and "SPEAKERS" is a repeat of the first,
    // which leaves two names. The ÉCRAN row shows that case folding has to reach beyond ASCII.
    const std::vector<Case> cases = {
        {{"DualSense Wireless Controller", "dualsense wireless controller"}, {"DualSense Wireless Controller"}},
        {{"  Speakers  ", "", "   ", "Headset", "SPEAKERS"}, {"Speakers", "Headset"}},
        {{"B", "a", "b", "A"}, {"B", "a"}},
        {{"스피커", "스피커 "}, {"스피커"}},
        {{"ÉCRAN", "écran"}, {"ÉCRAN"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dedupe_candidates(c.input), c.expected);
    }
}

TEST(DeviceScanNames, DualSenseCandidatesMatchAnyKeywordIgnoringCase)
{
    // Keywords match inside a longer name, as "Headset (DUAL SENSE)" shows. "Wireless Controller"
    // is enough without a brand, so unrelated devices with that name count too, while "DualShock
    // 4" has to stay out.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"DualSense Wireless Controller", true},
        {"Headset (DUAL SENSE)", true},
        {"Wireless Controller", true},
        {"PlayStation(R) Audio", true},
        {"  Sony Interactive Entertainment  ", true},
        {"Speakers (Realtek Audio)", false},
        {"DualShock 4", false},
        {"", false},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(is_dualsense_candidate(name), expected) << name;
    }
}

TEST(DeviceScanNames, PreviewShowsAtMostFourNames)
{
    EXPECT_EQ(preview_device_names({}), "none");
    // Four is the boundary: four names appear in full, and a fifth is replaced by "..." instead of
    // being named or counted.
    EXPECT_EQ(preview_device_names({"A", "B", "C", "D"}), "A, B, C, D");
    EXPECT_EQ(preview_device_names({"A", "B", "C", "D", "E"}), "A, B, C, D, ...");
}

TEST(DeviceScanNames, LinesAreTrimmedAndEmptyOnesDropped)
{
    // Covers Windows and Unix line ends in one text. The "\r" is trimmed away with the other white
    // space, and the line holding a lone tab counts as empty.
    EXPECT_EQ(trimmed_non_empty_lines("Speakers\r\n\r\n  Headset \n\t\nLast"),
              (Names{"Speakers", "Headset", "Last"}));
    EXPECT_TRUE(trimmed_non_empty_lines("").empty());
}

// ---------------------------------------------------------------------------
// Decoding a child's output

TEST(ChildOutputDecoding, FirstCleanDecodingWinsThenFirstSuccessThenReplacement)
{
    // Written as bytes so that the encoding of this source cannot alter them. The first byte, b5,
    // cannot start a UTF-8 character, so the UTF-8 attempt is sure to fail.
    const QByteArray cp949_name("\xb5\xf0\xc1\xf6\xc5\xd0");   // "디지털" in code page 949
    // In UTF-8 e9 opens a three-byte character, and here nothing follows it. It is also an
    // incomplete pair in code page 949, while ISO-8859-1 reads it as é.
    const QByteArray latin1_name("Caf\xe9");
    // Valid UTF-8 whose decoded text already contains U+FFFD. The decoder reports no error, yet
    // the result is not clean, which separates "succeeded" from "clean" in the rows below.
    const QByteArray literal_replacement("\xef\xbf\xbd ok");    // U+FFFD spelled in UTF-8
    struct Case {
        const char* label;
        QByteArray bytes;
        Names encodings;
        std::string expected;
    };
    // The order of the encodings decides. ISO-8859-1 accepts any byte, so in the western row CP949
    // behind it is not reached. With "nothing decodes" the bad byte turns into U+FFFD and "Caf"
    // survives. In the U+FFFD row UTF-8 succeeds without being clean, CP949 does no better, and
    // the first success is used.
    const std::vector<Case> cases = {
        {"utf-8 first", QByteArray("스피커"), {"UTF-8", "CP949"}, "스피커"},
        {"949 after utf-8 fails", cp949_name, {"UTF-8", "CP949"}, "디지털"},
        {"a western code page", latin1_name, {"UTF-8", "ISO-8859-1", "CP949"}, "Café"},
        {"nothing decodes", latin1_name, {"UTF-8", "CP949"}, "Caf\uFFFD"},
        {"only a decoding with U+FFFD", literal_replacement, {"UTF-8", "CP949"}, "\uFFFD ok"},
        {"unknown encodings are skipped", cp949_name, {"no-such-codec", "CP949"}, "디지털"},
        {"empty output", QByteArray(), {"UTF-8"}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode_child_output(c.bytes, c.encodings), c.expected) << c.label;
    }
}

TEST(ChildOutputDecoding, DefaultOrderIsUtf8SystemCodePageThenCodePage949)
{
    // The middle entry is a label for whatever the machine uses, not a codec name, so the list
    // reads the same on every system.
    EXPECT_EQ(default_child_output_encodings(), (Names{"UTF-8", "system code page", "CP949"}));
    // Valid UTF-8 wins at the first step, so this result does not depend on the machine's code
    // page.
    EXPECT_EQ(decode_child_output(QByteArray("DualSense 무선 컨트롤러")), "DualSense 무선 컨트롤러");
}

// ---------------------------------------------------------------------------
// Stand-ins for the sources behind the output server

struct FakeSources {
    // By default both sources fail, so a test that sets neither answer sees the scan end at the
    // saved names, with "libportaudio missing" at the end of the details.
    AudioDeviceQuery library_answer{AudioDeviceQueryStatus::LIBRARY_UNAVAILABLE, {}, "libportaudio missing"};
    SystemAudioListing system_answer{false, {}, "Windows audio-device fallback failed: no listing"};
    // The counters let a test prove that a source was not consulted, which the result alone might
    // not reveal.
    int library_calls = 0;
    int system_calls = 0;

    // The order is positional: the library query first, the system listing second. Both lambdas
    // hold `this`, so the object must stay in place until the scan is over. They read the answers
    // when called, so a test may replace an answer between scans.
    DeviceScanSources sources()
    {
        return {[this] {
                    ++library_calls;
                    return library_answer;
                },
                [this] {
                    ++system_calls;
                    return system_answer;
                }};
    }
};

// Makes the stand-in child behave like an output server that prints, fails or
// hangs, for every child started while it lives.
class StandInServerBehaviour {
public:
    // The settings reach the child through the environment it inherits from this process. Create
    // the object before the scan and keep it in a named variable; a temporary would clear the
    // settings at the end of its statement.
    StandInServerBehaviour(const QByteArray& output, const QByteArray& errors = {}, int exit_code = 0,
                           int delay_ms = 0)
    {
        set("KORVANE_STAND_IN_MODE", "print-exit");
        set("KORVANE_STAND_IN_STDOUT", output);
        set("KORVANE_STAND_IN_STDERR", errors);
        set("KORVANE_STAND_IN_EXIT_CODE", QByteArray::number(exit_code));
        set("KORVANE_STAND_IN_DELAY_MS", QByteArray::number(delay_ms));
    }
    // Removes the variables instead of restoring earlier values, so two of these must not overlap:
    // the end of one would strip the settings of the other. Loops that create one per case are
    // fine, as each is destroyed before the next is made.
    ~StandInServerBehaviour()
    {
        for (const char* name : NAMES) {
            qunsetenv(name);
        }
    }
    // A copy would clear the variables in its own destructor while the first object still relies
    // on them.
    StandInServerBehaviour(const StandInServerBehaviour&) = delete;
    StandInServerBehaviour& operator=(const StandInServerBehaviour&) = delete;

private:
    static void set(const char* name, const QByteArray& value) { qputenv(name, value); }
    // Must name each variable the constructor sets. One left out would outlive its test and steer
    // the children of later tests.
    static constexpr const char* NAMES[] = {"KORVANE_STAND_IN_MODE", "KORVANE_STAND_IN_STDOUT",
                                            "KORVANE_STAND_IN_STDERR", "KORVANE_STAND_IN_EXIT_CODE",
                                            "KORVANE_STAND_IN_DELAY_MS"};
};

// GoogleTest builds a new fixture object for each test, so the package folder, the answers and the
// call counters do not carry over from one test to the next.
struct DeviceScanFixture : ::testing::Test {
    TestPackage package;
    FakeSources fakes;

    QString server_path(const QString& folder = QStringLiteral("runtime")) const
    {
        return package.path(folder + QStringLiteral("/") + QString::fromStdString(executable_file_name("Ondrel")));
    }

    void install_server(const QString& path)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVANE_STAND_IN_CHILD_PATH), path));
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner));
    }

    void install_server() { install_server(server_path()); }

    // Hands the scan the fixture's package and fakes, so neither the machine's real devices nor an
    // installed audio library can influence the result. The child process is the part that really
    // runs.
    DeviceScanResult scan_dualsense(const Names& fallback = {})
    {
        return scan_dualsense_audio_candidates(fallback, package.root(), fakes.sources());
    }

    DeviceScanResult scan_outputs(const Names& fallback = {})
    {
        return scan_audio_output_devices(fallback, package.root(), fakes.sources());
    }
};

// ---------------------------------------------------------------------------
// The output server's listing

TEST_F(DeviceScanFixture, ServerListingGivesTheDualSenseCandidates)
{
    install_server();
    // Four lines hold text or blanks around three names, and two of those differ only in case and
    // spacing. That is why the details speak of two devices, although the server printed three
    // names.
    const StandInServerBehaviour server(
        "Speakers (Realtek Audio)\r\nDualSense Wireless Controller\n\n  dualsense wireless controller \n");

    const DeviceScanResult result = scan_dualsense({"Saved Headset"});

    // The saved headset is absent: once the server supplies a candidate, saved names are not mixed
    // into this scan's result.
    EXPECT_EQ(result, (DeviceScanResult{{"DualSense Wireless Controller"},
                                        "output-service",
                                        "Output-service found 1 DualSense candidate(s) from 2 active playback "
                                        "device(s)."}));
    EXPECT_EQ(fakes.library_calls, 0);
}

TEST_F(DeviceScanFixture, ServerListingWithoutDualSenseIsFinalAndNamesTheDevices)
{
    install_server();
    struct Case {
        QByteArray output;
        std::string details;
    };
    // The preview of five names ends in "..." and the sentence adds its own full stop, hence the
    // four dots. Empty output with exit code 0 is a valid listing of zero devices, not a failure.
    const std::vector<Case> cases = {
        {"A\nB\nC\nD\nE\n",
         "Output-service listed 5 active playback device(s), but no DualSense candidate matched. "
         "Devices: A, B, C, D, ...."},
        {"", "Output-service listed 0 active playback device(s), but no DualSense candidate matched. "
             "Devices: none."},
    };
    for (const Case& c : cases) {
        const StandInServerBehaviour server(c.output);
        const DeviceScanResult result = scan_dualsense({"Saved DualSense"});
        // The saved name is not brought back. A server that answered settles the question, even
        // when its answer is that no such device is active.
        EXPECT_TRUE(result.candidates.empty());
        EXPECT_EQ(result.details, c.details);
    }
    EXPECT_EQ(fakes.library_calls, 0);
}

TEST_F(DeviceScanFixture, ServerFailuresAreNamedBeforeTheLibraryOutcome)
{
    install_server();
    struct Case {
        const char* label;
        QByteArray output;
        QByteArray errors;
        std::string server_details;
    };
    // The reason is the first text that is not blank: error output, then normal output, then the
    // exit code. The texts are trimmed first, so " \n" on the error stream counts as nothing and
    // the last row reports "exit code 3". A partial list from a failed run is not used as a
    // listing.
    const std::vector<Case> cases = {
        {"error output wins", "partial list\n", "  no audio endpoint  \n",
         "Output-service device scan failed: no audio endpoint"},
        {"else the output", "  only output \n", "", "Output-service device scan failed: only output"},
        {"else the exit code", "", " \n", "Output-service device scan failed: exit code 3"},
    };
    for (const Case& c : cases) {
        const StandInServerBehaviour server(c.output, c.errors, 3);
        const DeviceScanResult result = scan_dualsense({"Saved DualSense", "saved dualsense"});
        // The two saved spellings collapse into one, so the text says 1 candidate. The details run
        // in the order of the attempts: the server's failure, the library's outcome, then the
        // library's own error.
        EXPECT_EQ(result, (DeviceScanResult{{"Saved DualSense"},
                                            "fallback",
                                            c.server_details +
                                                " PortAudio is not available; kept 1 saved candidate(s). "
                                                "libportaudio missing"}))
            << c.label;
    }
}

TEST_F(DeviceScanFixture, PackagesThatMayNotListExplainWhy)
{
    struct Case {
        const char* label;
        QString file;
        bool executable;
        std::string server_details;
    };
    // Relative to the package root, so this path climbs out of the package into a neighbouring
    // folder. A server found there is recognised but not run.
    const QString sibling = QStringLiteral("../Korvane/") + QString::fromStdString(executable_file_name("Ondrel"));
    const std::vector<Case> cases = {
        {"nothing found", QString(), false, "Output-service assets were not found. No list command is available."},
        {"only the start script", QStringLiteral("runtime/start_haptic_server.ps1"), false,
         "Output-service assets found from package runtime folder. No list command is available."},
        {"only the DLL", QStringLiteral("runtime/Ondrel.dll"), false,
         "Output-service assets found from package runtime folder. Output runtime is not the self-contained x64 "
         "build; a package-local .NET runtime is required."},
        {"another installation's server", sibling, true,
         "Output-service assets found from stable Tavisk sibling folder. Output runtime is reference-only; "
         "package-local runtime is required."},
    };
    // A new package per row is needed because a file left by an earlier row could be found in a
    // later one and change the explanation.
    for (const Case& c : cases) {
        TestPackage fresh;
        if (!c.file.isEmpty()) {
            // One byte of content is enough: the expected texts are settled by which files exist,
            // and none of these rows reaches the point of launching a server.
            ASSERT_TRUE(TestPackage::write_file(fresh.path(c.file), "x", c.executable));
        }
        FakeSources fakes_for_case;
        fakes_for_case.library_answer = {AudioDeviceQueryStatus::QUERY_FAILED, {}, "Host error"};
        const DeviceScanResult result =
            scan_dualsense_audio_candidates({}, fresh.root(), fakes_for_case.sources());
        EXPECT_EQ(result.details,
                  c.server_details + " PortAudio query failed; kept 0 saved candidate(s). Host error")
            << c.label;
        EXPECT_EQ(result.source, "fallback") << c.label;
    }
}

TEST_F(DeviceScanFixture, AServerThatCannotBeLaunchedIsAScanFailure)
{
    // An executable file that is no program: the audit passes, the launch fails.
    ASSERT_TRUE(TestPackage::write_file(server_path(), "not a program", true));
    // The library works but knows no devices. That differs from an unavailable library: the source
    // is then "PortAudio" and not "fallback", even though the one candidate is the saved name.
    fakes.library_answer = {AudioDeviceQueryStatus::OK, {}, {}};

    const DeviceScanResult result = scan_dualsense({"Saved"});

    // rfind with position 0 can match only at the start, so this is a prefix check. The launch
    // error that follows is worded by the system and cannot be compared exactly.
    EXPECT_EQ(result.details.rfind("Output-service device scan failed: ", 0), 0U) << result.details;
    EXPECT_GT(result.details.size(), std::string("Output-service device scan failed: ").size() + 1);
    EXPECT_NE(result.details.find("PortAudio found no DualSense playback candidates; kept 1 saved candidate(s)."),
              std::string::npos);
    EXPECT_EQ(result.candidates, Names{"Saved"});
    EXPECT_EQ(result.source, "PortAudio");
}

TEST_F(DeviceScanFixture, AServerThatHangsIsStoppedAfterFourSeconds)
{
    install_server();
    // The 20 s delay lies far beyond both the scan's limit and the 8 s bound below, so a scan that
    // waited for the child to end by itself would fail the test.
    const StandInServerBehaviour server("DualSense Wireless Controller\n", {}, 0, 20000);
    const auto started = std::chrono::steady_clock::now();

    const DeviceScanResult result = scan_dualsense();

    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The lower bound sits slightly under four seconds to allow for timer inaccuracy, and the
    // upper one leaves a slow machine time to stop the child.
    EXPECT_GE(elapsed, 3.9);
    EXPECT_LT(elapsed, 8.0);
    EXPECT_EQ(result.details.rfind("Output-service device scan timed out. PortAudio is not available;", 0), 0U)
        << result.details;
}

TEST_F(DeviceScanFixture, ServerOutputInCodePage949IsDecoded)
{
    // The space after \xd0 matters: a hex escape takes in as many hex digits as follow, so a "D"
    // directly behind it would become part of the number.
    const QByteArray cp949_output("\xb5\xf0\xc1\xf6\xc5\xd0 DualSense\r\n");
    QStringDecoder system_decoder(QStringConverter::System);
    // The decoder converts when its result is turned into a QString, so this assignment has to
    // come before hasError() is asked.
    const QString decoded = system_decoder.decode(cp949_output);
    // The system code page is tried before code page 949. Where it reads these bytes without
    // error, perhaps as other characters, the scan rightly stops there and the expected name
    // cannot appear.
    if (!system_decoder.hasError()) {
        GTEST_SKIP() << "the system code page accepts these bytes, so it wins before code page 949";
    }
    install_server();
    const StandInServerBehaviour server(cp949_output);

    EXPECT_EQ(scan_dualsense().candidates, Names{"디지털 DualSense"});
}

// ---------------------------------------------------------------------------
// The library behind the server

TEST_F(DeviceScanFixture, LibraryRecordsNeedOutputChannelsUnlessPlainNames)
{
    // A record needs a positive channel count or no count at all. The microphone with 0 and the
    // record with -1 drop out, the plain name without a count stays, the lower-case repeat merges
    // into the first spelling despite its 4 channels, and the empty name disappears.
    fakes.library_answer = {AudioDeviceQueryStatus::OK,
                            {{"DualSense Wireless Controller Mic", 0},
                             {"DualSense Wireless Controller", 2},
                             {"Wireless Controller (plain name)", std::nullopt},
                             {"dualsense wireless controller", 4},
                             {"Speakers", 2},
                             {"PlayStation broken", -1},
                             {"", 2}},
                            {}};

    const DeviceScanResult dualsense = scan_dualsense({"Saved"});
    EXPECT_EQ(dualsense.candidates, (Names{"DualSense Wireless Controller", "Wireless Controller (plain name)"}));
    EXPECT_EQ(dualsense.source, "PortAudio");
    EXPECT_EQ(dualsense.details, "Output-service assets were not found. No list command is available. "
                                 "PortAudio found 2 DualSense playback candidate(s).");

    const DeviceScanResult outputs = scan_outputs();
    // The same records without the keyword filter: "Speakers" joins the two controllers, giving
    // three.
    EXPECT_EQ(outputs.candidates,
              (Names{"DualSense Wireless Controller", "Wireless Controller (plain name)", "Speakers"}));
    EXPECT_EQ(outputs.details, "Output-service assets were not found. No list command is available. "
                               "PortAudio found 3 active playback device(s).");
}

// ---------------------------------------------------------------------------
// The output-device scan and its fallback merging

TEST_F(DeviceScanFixture, ServerDevicesAreMergedWithTheSavedOnes)
{
    install_server();
    struct Case {
        Names saved;
        Names expected;
        std::string details;
    };
    const std::string listed = "Output-service listed 1 active playback device(s).";
    // Saved names come first and their spelling wins, so "SPEAKERS" replaces the listed
    // "Speakers". The "Included" sentence appears where the merged list differs from the listed
    // one, even by spelling alone, and counts the names added: 1 for "Headset", 0 for "SPEAKERS".
    // " Speakers " is equal after trimming, so that row has no sentence.
    const std::vector<Case> cases = {
        {{"Headset"}, {"Headset", "Speakers"}, listed + " Included 1 saved fallback device(s)."},
        {{"SPEAKERS"}, {"SPEAKERS"}, listed + " Included 0 saved fallback device(s)."},
        {{" Speakers ", ""}, {"Speakers"}, listed},
        {{}, {"Speakers"}, listed},
    };
    const StandInServerBehaviour server("Speakers\n");
    for (const Case& c : cases) {
        const DeviceScanResult result = scan_outputs(c.saved);
        EXPECT_EQ(result, (DeviceScanResult{c.expected, "output-service", c.details}));
    }
    EXPECT_EQ(fakes.library_calls, 0);
}

TEST_F(DeviceScanFixture, AnEmptyServerListingMovesOnToTheLibrary)
{
    install_server();
    // The child succeeds but prints blank lines, which makes zero devices. The DualSense scan
    // would stop at such a listing, while this scan goes on and keeps the server's sentence at the
    // front of the details.
    const StandInServerBehaviour server("\n \n");
    fakes.library_answer = {AudioDeviceQueryStatus::OK, {{"Speakers", 2}}, {}};

    const DeviceScanResult result = scan_outputs({"Headset"});

    EXPECT_EQ(result, (DeviceScanResult{{"Headset", "Speakers"},
                                        "PortAudio",
                                        "Output-service listed 0 active playback device(s). PortAudio found 1 "
                                        "active playback device(s). Included 1 saved fallback device(s)."}));
}

TEST_F(DeviceScanFixture, LibraryFailuresFallToTheSystemListing)
{
    // No server is installed in this test, so each row starts from this sentence. It shows up in
    // the rows that end at the saved names and is dropped where the system listing supplies
    // devices.
    const std::string server = "Output-service assets were not found. No list command is available.";
    const SystemAudioListing system_failed{false, {}, "Windows audio-device fallback failed: pactl missing"};
    const SystemAudioListing system_empty{true, {}, "Windows fallback listed 0 active playback device(s)."};
    const SystemAudioListing system_names{true, {"Speakers"}, "Windows fallback listed 1 active playback device(s)."};
    struct Case {
        const char* label;
        AudioDeviceQuery library;
        SystemAudioListing system;
        DeviceScanResult expected;
    };
    // The system listing is asked when the library is unavailable, when its query fails and when
    // it has no usable output, such as a microphone with 0 channels. If names come back, the
    // library's trouble is not mentioned. If not, the system's text precedes the library's, except
    // in the last row, where one sentence covers both empty answers.
    const std::vector<Case> cases = {
        {"unavailable, system names",
         {AudioDeviceQueryStatus::LIBRARY_UNAVAILABLE, {}, "not found"},
         system_names,
         {{"Headset", "Speakers"},
          "windows",
          "Windows fallback listed 1 active playback device(s). Included 1 saved fallback device(s)."}},
        {"unavailable, system failed",
         {AudioDeviceQueryStatus::LIBRARY_UNAVAILABLE, {}, "not found"},
         system_failed,
         {{"Headset"},
          "fallback",
          server + " Windows audio-device fallback failed: pactl missing PortAudio is not available; kept 1 saved "
                   "device(s). not found"}},
        {"query failed, system empty",
         {AudioDeviceQueryStatus::QUERY_FAILED, {}, "Unanticipated host error"},
         system_empty,
         {{"Headset"},
          "fallback",
          server + " Windows fallback listed 0 active playback device(s). PortAudio query failed; kept 1 saved "
                   "device(s). Unanticipated host error"}},
        {"no devices, system names",
         {AudioDeviceQueryStatus::OK, {{"Microphone", 0}}, {}},
         system_names,
         {{"Headset", "Speakers"},
          "windows",
          "Windows fallback listed 1 active playback device(s). Included 1 saved fallback device(s)."}},
        {"no devices, system empty",
         {AudioDeviceQueryStatus::OK, {}, {}},
         system_empty,
         {{"Headset"},
          "fallback",
          server + " PortAudio and Windows fallback found no active playback devices; kept 1 saved device(s)."}},
    };
    for (const Case& c : cases) {
        fakes.library_answer = c.library;
        fakes.system_answer = c.system;
        // The saved pair differs only in case, so it counts as one device in the expected texts.
        EXPECT_EQ(scan_outputs({"Headset", "headset"}), c.expected) << c.label;
    }
}

TEST_F(DeviceScanFixture, TheDualSenseScanNeverAsksTheSystemListing)
{
    // The system's answer holds a name that would match, so asking it by mistake would change the
    // candidates as well as the counter.
    fakes.system_answer = {true, {"DualSense Wireless Controller"}, "Windows fallback listed 1 active playback "
                                                                    "device(s)."};
    fakes.library_answer = {AudioDeviceQueryStatus::OK, {{"Speakers", 2}}, {}};

    const DeviceScanResult result = scan_dualsense({"Saved"});

    EXPECT_EQ(result.candidates, Names{"Saved"});
    EXPECT_EQ(result.details, "Output-service assets were not found. No list command is available. PortAudio "
                              "found no DualSense playback candidates; kept 1 saved candidate(s).");
    EXPECT_EQ(fakes.system_calls, 0);
}

// ---------------------------------------------------------------------------
// The system's listing

TEST(SystemAudioListing, WindowsPowerShellComesFromTheSystemRoot)
{
    // The file check is passed in, so the path choice can be tested on a machine without Windows
    // or PowerShell.
    const auto exists = [](const std::string&) { return true; };
    const auto missing = [](const std::string&) { return false; };
    EXPECT_EQ(windows_powershell_program(std::string("D:\\Win"), exists),
              "D:\\Win\\System32\\WindowsPowerShell\\v1.0\\powershell.exe");
    // Without a system root the usual C:\WINDOWS is assumed.
    EXPECT_EQ(windows_powershell_program(std::nullopt, exists),
              "C:\\WINDOWS\\System32\\WindowsPowerShell\\v1.0\\powershell.exe");
    EXPECT_EQ(windows_powershell_program(std::string(), exists),
              "C:\\WINDOWS\\System32\\WindowsPowerShell\\v1.0\\powershell.exe");
    // If the full path does not exist, the bare program name leaves the search to the system.
    EXPECT_EQ(windows_powershell_program(std::string("D:\\Win"), missing), "powershell");
}

TEST(SystemAudioListing, CommandIsAnArgumentListForThePlatform)
{
    const ChildProcessLaunch command = system_audio_listing_command();
#ifdef Q_OS_WIN
    // A fatal check, because the lines below index up to element 4 and would read past the end of
    // a shorter list.
    ASSERT_EQ(command.arguments.size(), 5U);
    EXPECT_EQ(Names(command.arguments.begin(), command.arguments.begin() + 4),
              (Names{"-NoProfile", "-ExecutionPolicy", "Bypass", "-Command"}));
    EXPECT_EQ(command.arguments[4], windows_audio_listing_script());
#else
    EXPECT_EQ(command.program, "pactl");
    EXPECT_EQ(command.arguments, (Names{"list", "short", "sinks"}));
#endif
    // The script text is available on each platform, so its content is checked outside the
    // platform branch. It is searched for key parts and not run.
    const std::string_view script = windows_audio_listing_script();
    for (const char* part : {"MMDevices\\Audio\\Render", "DeviceState", "{a45c254e-df1c-4efd-8020-67d146a850e0},2",
                             "{b3f8fa53-0004-438e-9003-51a46e139bfc},6", "Win32_SoundDevice"}) {
        EXPECT_NE(script.find(part), std::string_view::npos) << part;
    }
}

#ifndef Q_OS_WIN
TEST(SystemAudioListing, SoundServerSinksAreNamedByTheirSecondColumn)
{
    // Fields are separated by tabs, and the name is the second one. A line without tabs yields an
    // empty name instead of being skipped, so the parser returns one entry per line and leaves
    // cleaning to its caller.
    const std::string output =
        "0\talsa_output.pci-0000_00_1f.3.analog-stereo\tmodule-alsa-card.c\ts16le 2ch 48000Hz\tSUSPENDED\n"
        "57\talsa_output.usb-Sony_Interactive_Entertainment_DualSense-00.analog-surround-40\tPipeWire\t"
        "s16le 4ch 48000Hz\tRUNNING\n"
        "odd line without tabs\n";
    EXPECT_EQ(parse_system_audio_listing(output),
              (Names{"alsa_output.pci-0000_00_1f.3.analog-stereo",
                     "alsa_output.usb-Sony_Interactive_Entertainment_DualSense-00.analog-surround-40", ""}));
}
#endif

TEST(SystemAudioListing, RunsBecomeResultsWithTheFallbackTexts)
{
    struct Case {
        DeviceListingRun run;
        SystemAudioListing expected;
    };
    // The first two outcomes bring their own error text. A timeout has none, so the limit of 6.0 s
    // is stated instead. The texts say "Windows" on every platform, since they are fixed wording.
    const std::vector<Case> cases = {
        {{DeviceListingOutcome::LAUNCH_FAILED, {}, "Process failed to start"},
         {false, {}, "Windows audio-device fallback failed: Process failed to start"}},
        {{DeviceListingOutcome::EXIT_FAILED, {}, "exit code 1"},
         {false, {}, "Windows audio-device fallback failed: exit code 1"}},
        {{DeviceListingOutcome::TIMED_OUT, {}, {}},
         {false, {}, "Windows audio-device fallback failed: timed out after 6.0 s"}},
    };
    for (const Case& c : cases) {
        const SystemAudioListing listing = system_audio_listing_from_run(c.run);
        EXPECT_EQ(listing.listed, c.expected.listed);
        EXPECT_EQ(listing.names, c.expected.names);
        EXPECT_EQ(listing.details, c.expected.details);
    }
}

TEST(SystemAudioListing, AListingProgramIsRunAndItsNamesDeduped)
{
#ifdef Q_OS_WIN
    const QByteArray output = "Speakers\r\nspeakers\r\nHeadset\r\n";
#else
    // Elsewhere than on Windows the output has to look like a sink table, because the names are
    // taken from its second column. Three rows with one repeat in capitals leave two names.
    const QByteArray output = "1\tspeakers_sink\tx\n2\tSPEAKERS_SINK\tx\n3\theadset_sink\tx\n";
#endif
    const StandInServerBehaviour listing(output);
    const SystemAudioListing result = list_system_audio_devices({KORVANE_STAND_IN_CHILD_PATH, {}, {}, {}, {}});
    EXPECT_TRUE(result.listed);
    EXPECT_EQ(result.names.size(), 2U);
    EXPECT_EQ(result.details, "Windows fallback listed 2 active playback device(s).");
}

TEST(SystemAudioListing, AFailingListingProgramIsReported)
{
    // With exit code 1 the error output becomes the reason, and its final line break is trimmed
    // before it joins the message.
    const StandInServerBehaviour listing("", "Connection failure: Connection refused\n", 1);
    const SystemAudioListing result = list_system_audio_devices({KORVANE_STAND_IN_CHILD_PATH, {}, {}, {}, {}});
    EXPECT_FALSE(result.listed);
    EXPECT_EQ(result.details, "Windows audio-device fallback failed: Connection failure: Connection refused");
}

// ---------------------------------------------------------------------------
// PortAudio itself, where it is installed

TEST(PortAudioLibrary, AQueryAnswersWithDevicesOrAReason)
{
    // Uses the real library, so the outcome depends on the machine. Both outcomes pass as long as
    // they are complete, and an OK answer may hold no devices at all.
    const AudioDeviceQuery query = PortAudioLibrary().query_devices();
    if (query.status == AudioDeviceQueryStatus::OK) {
        for (const AudioDeviceRecord& device : query.devices) {
            // Records from the real library must carry a channel count. A missing count would pass
            // the scan's output filter as a plain name and let input devices through.
            EXPECT_TRUE(device.max_output_channels.has_value());
        }
    } else {
        // The scans put this text at the end of their details, so an empty one would leave the
        // user without a reason.
        EXPECT_FALSE(query.error.empty());
    }
}

}  // namespace
}  // namespace orv
