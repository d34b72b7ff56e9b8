// Runs the built Ondrel for real: its event port, journal, status datagrams,
// device listing, settings file, options and its end on request.
#include "builder_events.h"
#include "ondrel_process.h"
#include "status_datagram_rule.h"
#include "support/process_udp_sockets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::ondrel {
namespace {

using namespace std::chrono_literals;
using test::LISTENING;
using test::OndrelProcess;
using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

// A running server with its own ports and a journal in a fresh folder.
class RunningServer {
public:
    // Starts the program but does not wait for it; a test calls ready() first, since a datagram
    // sent before the port is bound is lost. Extra options go after the standard ones.
    explicit RunningServer(const QStringList& extra = {}, const QProcessEnvironment& environment =
                                                              QProcessEnvironment::systemEnvironment())
        : ports_(test::free_udp_ports(2)), journal_(QDir(folder_.path()).filePath("journal.jsonl"))
    {
        QStringList arguments = test::server_arguments(ports_[0], ports_[1]);
        arguments << "--journal" << journal_ << extra;
        process_ = std::make_unique<OndrelProcess>(arguments, QString::fromUtf8(ONDREL_PATH), environment);
    }

    bool ready() { return process_->wait_for_output(LISTENING); }
    std::uint16_t event_port() const { return ports_[0]; }
    const QString& journal() const { return journal_; }
    OndrelProcess& process() { return *process_; }

private:
    // Member order matters. The folder exists before journal_ is built inside it, and on
    // destruction process_ goes first, so the program has been stopped before its folder is
    // removed.
    QTemporaryDir folder_;
    std::vector<std::uint16_t> ports_;
    QString journal_;
    std::unique_ptr<OndrelProcess> process_;
};

// Json is ordered_json, which keeps keys as written in the line, so the pairs come out in the
// journal's order and can be compared directly with the params that were sent. A value that is not
// a string throws.
std::vector<std::pair<std::string, std::string>> params_of(const Json& line)
{
    std::vector<std::pair<std::string, std::string>> params;
    for (const auto& [key, value] : line["params"].items()) {
        params.emplace_back(key, value.get<std::string>());
    }
    return params;
}

TEST(OndrelProcess, JournalsEveryBuilderEventValidAndInOrder)
{
    RunningServer server;
    ASSERT_TRUE(server.ready()) << server.process().standard_error().toStdString();

    const SystemWallClock clock;
    const std::vector<test::BuiltEvent> events = test::every_builder_event(clock);
    std::vector<QByteArray> datagrams;
    for (const test::BuiltEvent& built : events) {
        datagrams.push_back(QByteArray::fromStdString(built.payload.to_message()));
    }
    test::send_datagrams(server.event_port(), datagrams);

    // All datagrams are sent before any line is read, so line n must belong to event n; a missing
    // line stops the test here instead of showing up as a mismatch in each later one.
    const std::vector<std::string> lines = test::wait_for_lines(server.journal(), events.size());
    ASSERT_EQ(lines.size(), events.size());
    double previous_t = 0.0;
    for (std::size_t index = 0; index < events.size(); ++index) {
        const Json line = Json::parse(lines[index]);
        const OutputEventPayload& sent = events[index].payload;
        EXPECT_EQ(line["message"], sent.to_message()) << events[index].label;
        EXPECT_EQ(line["name"], sent.name) << events[index].label;
        EXPECT_EQ(params_of(line), sent.params) << events[index].label;
        EXPECT_EQ(line["valid"], true) << events[index].label << ": " << line["error"];
        EXPECT_EQ(line["error"], "") << events[index].label;
        // Equal times are allowed, since two datagrams may arrive within one tick; going back is
        // not.
        EXPECT_GE(line["t"].get<double>(), previous_t) << events[index].label;
        previous_t = line["t"].get<double>();
    }
    EXPECT_TRUE(server.process().running());
}

TEST(OndrelProcess, MalformedDatagramsAreJournalledAsInvalidAndServingGoesOn)
{
    RunningServer server;
    ASSERT_TRUE(server.ready());

    // Each entry is broken in its own way, from a value that is not a number to a byte that is not
    // UTF-8. The NUL bytes need the explicit length, as a C string would end at the first one, and
    // 60000 bytes is close to the most that one UDP datagram can carry.
    const std::vector<QByteArray> malformed{
        "NOT_AN_EVENT",
        "ROAD_BUMPS|left=abc",
        "ROAD_BUMPS|left",
        "TRIGGER_RESET",
        QByteArray("ROAD_BUMPS|left=\xc3\xa9\xff"),
        QByteArray("\0\0\0", 3),
        QByteArray(60000, '|'),
    };
    // The good event goes last, so its valid line proves that the bad ones before it left the
    // server working.
    std::vector<QByteArray> datagrams = malformed;
    datagrams.push_back("ROAD_BUMPS|left=0.25|right=0.5|hz=65|volume=10");
    test::send_datagrams(server.event_port(), datagrams);

    const std::vector<std::string> lines = test::wait_for_lines(server.journal(), datagrams.size());
    ASSERT_EQ(lines.size(), datagrams.size());
    for (std::size_t index = 0; index < malformed.size(); ++index) {
        const Json line = Json::parse(lines[index]);
        EXPECT_EQ(line["valid"], false) << index;
        EXPECT_FALSE(line["error"].get<std::string>().empty()) << index;
    }
    EXPECT_EQ(Json::parse(lines.back())["valid"], true);
    EXPECT_TRUE(server.process().running());
    // Datagrams are numbered from 1, so the seventh and last bad one is #7. The text is waited for
    // because it may trail the journal.
    EXPECT_TRUE(server.process().wait_for_output("rejected datagram #7"));
}

TEST(OndrelProcess, EndsWithinTwoSecondsOfSigtermReleasingBothTriggers)
{
    RunningServer server;
    ASSERT_TRUE(server.ready());
    test::send_datagrams(server.event_port(), {"TRIGGER_BRAKE|ts=1|force=200", "TRIGGER_THROTTLE|ts=1|force=90"});
    // SIGTERM goes out only after both events are journalled; sent earlier, it could end the
    // program before they are counted in the totals checked below.
    ASSERT_EQ(test::wait_for_lines(server.journal(), 2).size(), 2U);

    const auto asked = Clock::now();
    server.process().process().terminate();
    const bool ended = server.process().wait_for_exit(2s);
    EXPECT_LT(Clock::now() - asked, 2s);
    ASSERT_TRUE(ended);
    // NormalExit means that the program returned by itself instead of being killed by the signal,
    // which would be the default effect of SIGTERM.
    EXPECT_EQ(server.process().process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.process().process().exitCode(), 0);
    const QByteArray output = server.process().standard_output();
    EXPECT_TRUE(output.contains("end requested (SIGTERM): released both triggers")) << output.toStdString();
    EXPECT_TRUE(output.contains("datagrams received 2, applied 2, rejected 0")) << output.toStdString();
}

TEST(OndrelProcess, SimulatedControllerReportsStatusTheApplicationCanRead)
{
    QUdpSocket receiver;
    // Port 0 lets the system choose, and the test keeps the socket open, so the status port it
    // hands to the server cannot be taken by another program.
    ASSERT_TRUE(receiver.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const std::uint16_t event_port = test::free_udp_ports(1).front();
    OndrelProcess server(test::server_arguments(event_port, receiver.localPort()) << "--simulate-input");
    ASSERT_TRUE(server.wait_for_output(LISTENING));

    std::vector<QByteArray> datagrams;
    const auto deadline = Clock::now() + 10s;
    // One wake-up may stand for several datagrams, so the inner loop empties the queue. The short
    // wait lets the outer loop look at the deadline about ten times a second, and more than five
    // datagrams may be collected.
    while (datagrams.size() < 5 && Clock::now() < deadline) {
        if (receiver.waitForReadyRead(100)) {
            while (receiver.hasPendingDatagrams()) {
                datagrams.push_back(receiver.receiveDatagram().data());
            }
        }
    }
    ASSERT_GE(datagrams.size(), 5U);
    for (const QByteArray& datagram : datagrams) {
        EXPECT_LE(datagram.size(), 512);
        const auto fields = test::read_status_datagram(datagram);
        ASSERT_TRUE(fields) << datagram.toStdString();
        for (const char* key : {"leftPct", "rightPct"}) {
            // at() throws on a missing key and std::get on a value that is not a number, so either
            // one fails the test.
            const double travel = std::get<double>(fields->at(key));
            EXPECT_GE(travel, 0.0);
            EXPECT_LE(travel, 100.0);
        }
        for (const char* key : {"left", "right"}) {
            const double raw = std::get<double>(fields->at(key));
            EXPECT_GE(raw, 0.0);
            EXPECT_LE(raw, 255.0);
        }
        for (const char* button : {"touchpad", "ps", "create", "options", "l1", "r1", "l2Button", "r2Button", "l3",
                                   "r3", "square", "cross", "circle", "triangle", "dpadUp", "dpadRight", "dpadDown",
                                   "dpadLeft"}) {
            // Looked up first so that a missing button is reported by name instead of as an
            // exception from at().
            ASSERT_TRUE(fields->contains(button)) << button;
            EXPECT_EQ(std::get<double>(fields->at(button)), 0.0) << button;
        }
    }
}

TEST(OndrelProcess, WithoutSimulationNothingIsReported)
{
    QUdpSocket receiver;
    ASSERT_TRUE(receiver.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const std::uint16_t event_port = test::free_udp_ports(1).front();
    OndrelProcess server(test::server_arguments(event_port, receiver.localPort()));
    ASSERT_TRUE(server.wait_for_output(LISTENING));
    // Silence can only be watched for a while: the test passes when 300 ms go by after startup
    // with no status.
    EXPECT_FALSE(receiver.waitForReadyRead(300));
}

// Ondrel serves this machine only: the port it takes events on and the socket
// it reports the controller's status from are both on the loopback address,
// and the status goes to the loopback address too.
TEST(OndrelProcess, EverySocketItOpensIsOnTheLoopbackAddress)
{
    QUdpSocket receiver;
    ASSERT_TRUE(receiver.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const std::uint16_t event_port = test::free_udp_ports(1).front();
    OndrelProcess server(test::server_arguments(event_port, receiver.localPort()) << "--simulate-input");
    ASSERT_TRUE(server.wait_for_output(LISTENING));
    // Waiting for a first status makes sure that the sending socket is open before the sockets are
    // listed.
    ASSERT_TRUE(receiver.waitForReadyRead(5000)) << "no status arrived";
    EXPECT_EQ(receiver.receiveDatagram().senderAddress(), QHostAddress(QHostAddress::LocalHost));

    const std::optional<std::vector<orv::test::OpenUdpSocket>> sockets =
        orv::test::open_udp_sockets(server.process().processId());
    // The sender address has been checked by now; only the full socket list is left out where the
    // system offers none.
    if (!sockets) {
        GTEST_SKIP() << "this system does not list a program's sockets";
    }
    EXPECT_GE(sockets->size(), 2U) << "the event port and the status sender";
    bool event_port_seen = false;
    for (const orv::test::OpenUdpSocket& socket : *sockets) {
        EXPECT_EQ(socket.address, QHostAddress(QHostAddress::LocalHost)) << socket.text();
        // Seeing the event port in the list shows that the list really belongs to this server;
        // without it, the loop could pass on the wrong sockets.
        event_port_seen = event_port_seen || socket.port == event_port;
    }
    EXPECT_TRUE(event_port_seen);
}

TEST(OndrelProcess, ListsOutputDevicesAndExitsZeroWithinFourSeconds)
{
    OndrelProcess lister({"--list-output-devices"});
    ASSERT_TRUE(lister.wait_for_exit(4s));
    EXPECT_EQ(lister.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(lister.process().exitCode(), 0) << lister.standard_error().toStdString();
    // Whatever the machine has, every line is a name.
    for (const QByteArray& line : lister.standard_output().split('\n')) {
        // A line equal to its trimmed form has no spaces or carriage return around the name. The
        // empty piece after the last newline passes as well.
        EXPECT_EQ(line, line.trimmed());
    }
}

TEST(OndrelProcess, BadOptionsExitWithCodeTwoAndAReason)
{
    // In turn: an unknown option, a missing value, a value that is not a number, a percentage
    // above 100, a value for a switch that takes none and a loose word.
    const std::vector<QStringList> cases{
        {"--bogus"},
        {"--event-port"},
        {"--event-port", "abc"},
        {"--master-gain-percent", "101"},
        {"--no-keys=1"},
        {"stray"},
    };
    for (const QStringList& arguments : cases) {
        OndrelProcess process(arguments);
        ASSERT_TRUE(process.wait_for_exit(5s)) << arguments.join(' ').toStdString();
        EXPECT_EQ(process.process().exitCode(), 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(process.standard_error().startsWith("Ondrel: ")) << arguments.join(' ').toStdString();
    }
    // Help was asked for, so it goes to standard output with code 0; the errors above go to
    // standard error with code 2.
    OndrelProcess help({"--help"});
    ASSERT_TRUE(help.wait_for_exit(5s));
    EXPECT_EQ(help.process().exitCode(), 0);
    EXPECT_TRUE(help.standard_output().startsWith("Usage: Ondrel"));
}

TEST(OndrelProcess, AnEventPortInUseIsAnErrorNotAHang)
{
    // The socket stays bound until the test ends, so the server has no chance of getting the port.
    // Code 1 sets this failure at startup apart from code 2 for bad options.
    QUdpSocket taken;
    ASSERT_TRUE(taken.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const std::uint16_t status_port = test::free_udp_ports(1).front();
    OndrelProcess server(test::server_arguments(taken.localPort(), status_port));
    ASSERT_TRUE(server.wait_for_exit(10s));
    EXPECT_EQ(server.process().exitCode(), 1);
    EXPECT_TRUE(server.standard_error().contains("cannot listen on 127.0.0.1:"));
}

TEST(OndrelProcess, JournalPathMayComeFromTheEnvironment)
{
    const QTemporaryDir folder;
    const QString journal = QDir(folder.path()).filePath("from_environment.jsonl");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The journal option is not given here, so this variable is the one place that names the path.
    // The rest of the environment is passed on unchanged.
    environment.insert("ONDREL_JOURNAL", journal);
    const std::vector<std::uint16_t> ports = test::free_udp_ports(2);
    OndrelProcess server(test::server_arguments(ports[0], ports[1]), QString::fromUtf8(ONDREL_PATH), environment);
    ASSERT_TRUE(server.wait_for_output(LISTENING));
    test::send_datagrams(ports[0], {"HAPTIC_TEST"});
    EXPECT_EQ(test::wait_for_lines(journal, 1).size(), 1U);
}

// Korvane starts Ondrel with its own command line; a virtual controller can
// still be asked for through the environment, and a bad value is named.
TEST(OndrelProcess, VirtualControllerMayComeFromTheEnvironment)
{
    // An unusable value is treated differently from a bad option: the server warns, ignores it and
    // still reaches the listening line.
    const struct {
        const char* value;
        QByteArray in_output;
    } cases[] = {
        {"usb", "controller: virtual, over USB"},
        {"bt", "controller: virtual, over Bluetooth"},
        {"serial", "warning: ONDREL_VIRTUAL_CONTROLLER ignored: --virtual-controller needs usb or bt, not 'serial'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ONDREL_VIRTUAL_CONTROLLER", QString::fromLatin1(c.value));
        const std::vector<std::uint16_t> ports = test::free_udp_ports(2);
        OndrelProcess server(test::server_arguments(ports[0], ports[1]), QString::fromUtf8(ONDREL_PATH), environment);
        ASSERT_TRUE(server.wait_for_output(LISTENING));
        // Looked at without waiting, so the server has to print its controller line no later than
        // the listening line.
        EXPECT_TRUE(server.standard_output().contains(c.in_output)) << server.standard_output().toStdString();
    }
}

// The settings file is read from the program's own folder, so these run a
// copy of the program in a folder of their own.
class ProgramCopy {
public:
    ProgramCopy() : program_(QDir(folder_.path()).filePath(QFileInfo(QString::fromUtf8(ONDREL_PATH)).fileName()))
    {
        // The copy keeps the file name, and QFile::copy carries the permissions over, so it can
        // still be run.
        QFile::copy(QString::fromUtf8(ONDREL_PATH), program_);
    }

    void write_settings(const QByteArray& content) const
    {
        QFile file(QDir(folder_.path()).filePath("quorlin_settings.json"));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(content);
        }
    }

    const QString& program() const { return program_; }

private:
    QTemporaryDir folder_;
    QString program_;
};

TEST(OndrelProcess, SettingsFileBesideTheProgramIsUsedAndOptionsWin)
{
    struct Case {
        const char* label;
        QByteArray settings;  // empty: no file
        QStringList options;
        std::vector<QByteArray> in_output;
        QByteArray in_errors;
    };
    // An option beats the file, and the file beats the default; the text in brackets after a value
    // tells which one won. A malformed file or a value of the wrong type does not stop the server,
    // which falls back to 100%.
    const std::vector<Case> cases{
        {"no file", {}, {}, {"is not present; using defaults", "master gain: 100% (default)"}, {}},
        {"file values",
         R"({"haptic_audio_device": "Headset X", "dsx_audio_volume_percent": 55, "dsx_audio_export_enabled": false,
             "dsx_audio_device": "", "dsx_udp_enabled": true})",
         {},
         {"output device: \"Headset X\" (settings file)", "master gain: 55% (settings file)",
          "trigger HID: off, DSX drives the triggers (settings file)",
          "warning: output device \"Headset X\" is not present"},
         {}},
        {"options win",
         R"({"haptic_audio_device": "Headset X", "dsx_audio_volume_percent": 55})",
         {"--master-gain-percent", "80", "--output-device", "Other"},
         {"output device: \"Other\" (command line)", "master gain: 80% (command line)"},
         {}},
        {"malformed file", "{not json", {}, {"master gain: 100% (default)"}, "is malformed"},
        {"wrong type", R"({"dsx_audio_volume_percent": "loud"})", {},
         {"warning: settings key 'dsx_audio_volume_percent' is not a whole number", "master gain: 100% (default)"},
         {}},
    };
    for (const Case& c : cases) {
        // A new copy per case keeps one case's settings file from reaching the next. It is
        // declared before the server, so the program has ended before its folder is deleted.
        const ProgramCopy copy;
        if (!c.settings.isEmpty()) {
            copy.write_settings(c.settings);
        }
        const std::vector<std::uint16_t> ports = test::free_udp_ports(2);
        OndrelProcess server(test::server_arguments(ports[0], ports[1]) << c.options, copy.program());
        ASSERT_TRUE(server.wait_for_output(LISTENING)) << c.label << server.standard_error().toStdString();
        // The output device is checked after the port is bound, so its lines
        // may follow the listening line.
        for (const QByteArray& expected : c.in_output) {
            EXPECT_TRUE(server.wait_for_output(expected, 10s)) << c.label << ": " << expected.toStdString() << "\n"
                                                                << server.standard_output().toStdString();
        }
        // The malformed file is reported on standard error, unlike the warnings above, which come
        // on standard output. A case without in_errors asks for nothing here.
        EXPECT_TRUE(server.standard_error().contains(c.in_errors)) << c.label;
    }
}

// A system install keeps the hand-off in the player's data location and names
// it on the command line; the file beside the program is then not read.
TEST(OndrelProcess, ASettingsFileNamedOnTheCommandLineIsReadInstead)
{
    const ProgramCopy copy;
    // The two files hold different volumes, so the gain printed at the end tells which was read:
    // 55 from the named file, 20 from the one beside the program.
    copy.write_settings(R"({"dsx_audio_volume_percent": 20})");
    const QTemporaryDir elsewhere;
    const QString named = elsewhere.filePath(QStringLiteral("quorlin_settings.json"));
    QFile file(named);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"dsx_audio_volume_percent": 55})");
    // Closing writes out the buffered text, so that the server finds the whole file.
    file.close();

    const std::vector<std::uint16_t> ports = test::free_udp_ports(2);
    OndrelProcess server(test::server_arguments(ports[0], ports[1]) << QStringLiteral("--settings") << named,
                         copy.program());
    ASSERT_TRUE(server.wait_for_output(LISTENING)) << server.standard_error().toStdString();
    EXPECT_TRUE(server.standard_output().contains("settings file " + named.toUtf8() + " read"))
        << server.standard_output().toStdString();
    EXPECT_TRUE(server.standard_output().contains("master gain: 55% (settings file)"))
        << server.standard_output().toStdString();
}

}  // namespace
}  // namespace orv::ondrel
