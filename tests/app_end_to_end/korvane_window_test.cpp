// The whole program on a private X display: korvane started from a package
// folder with a saved controller, telemetry from korvane-sim, the real output
// server journalling what it received, and a SIGTERM that must close the
// window the normal way.
#include "app_end_to_end/app_package.h"
#include "app_end_to_end/journal_names.h"
#include "app_end_to_end/virtual_display.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace orv::test {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

const QString SCREENSHOT = QStringLiteral(KORVANE_TEST_ARTIFACTS_DIR "/korvane_window.png");

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = SteadyClock::now() + limit;
    while (SteadyClock::now() < deadline) {
        if (done()) {
            return true;
        }
        QThread::msleep(50);
    }
    return done();
}

// Plays one scenario to the telemetry port in real time; true when the
// simulator finished cleanly.
bool send_scenario(const char* scenario, std::uint16_t port)
{
    QProcess sim;
    sim.start(QStringLiteral(KORVANE_SIM_PATH),
              {QStringLiteral("--game"), QStringLiteral("horizon"), QStringLiteral("--scenario"),
               QString::fromLatin1(scenario), QStringLiteral("--send"), QStringLiteral("127.0.0.1:%1").arg(port)});
    return sim.waitForFinished(30000) && sim.exitStatus() == QProcess::NormalExit && sim.exitCode() == 0;
}

// The output server's standard output, wherever the program keeps its logs
// inside the package folder.
QByteArray output_server_log(const QString& package_root)
{
    QDirIterator files(package_root, {QStringLiteral("haptic_server_latest.out.log")}, QDir::Files,
                       QDirIterator::Subdirectories);
    if (!files.hasNext()) {
        return {};
    }
    QFile file(files.next());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int distinct_colours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

class KorvaneWindowRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString error = display_.start(); !error.isEmpty()) {
            GTEST_SKIP() << error.toStdString();
        }
        ports_ = free_app_ports();
        ASSERT_EQ(package_.create(ports_.telemetry_input), "");
        journal_ = package_.file(QStringLiteral("ondrel_journal.jsonl"));
        log_ = package_.file(QStringLiteral("korvane.log"));
        ASSERT_TRUE(runtime_dir_.isValid());
        QFile::setPermissions(runtime_dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void TearDown() override
    {
        if (app_.state() != QProcess::NotRunning) {
            app_.kill();
            app_.waitForFinished(5000);
        }
    }

    void start_app()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display_.name());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_dir_.path());
        // The output server is the program's child and inherits these.
        environment.insert(QStringLiteral("ONDREL_JOURNAL"), journal_);
        environment.insert(QStringLiteral("KORVANE_OUTPUT_EVENT_PORT"), QString::number(ports_.output_events));
        environment.insert(QStringLiteral("KORVANE_DUALSENSE_INPUT_PORT"), QString::number(ports_.dualsense_input));
        app_.setProcessEnvironment(environment);
        app_.setWorkingDirectory(package_.root());
        app_.setProcessChannelMode(QProcess::MergedChannels);
        app_.setStandardOutputFile(log_);
        app_.start(package_.executable(), {});
    }

    std::string app_log() const
    {
        QFile file(log_);
        return file.open(QIODevice::ReadOnly) ? file.readAll().right(4000).toStdString() : std::string();
    }

    VirtualDisplay display_;
    AppPackage package_;
    AppPorts ports_;
    QTemporaryDir runtime_dir_;
    QString journal_;
    QString log_;
    QProcess app_;
};

TEST_F(KorvaneWindowRun, DrivesTheOutputServerFromTelemetryAndResetsTheTriggersOnTerminate)
{
    start_app();
    ASSERT_TRUE(app_.waitForStarted(10000)) << app_.errorString().toStdString();

    // The window asks for the output server shortly after it is built; the
    // server creates its journal as it starts.
    ASSERT_TRUE(wait_until([&] { return QFileInfo::exists(journal_); }, 20s))
        << "the output server never started\n" << app_log();

    // A few kerb strikes: the telemetry road must turn them into rumble and
    // trigger buzz events at the server. A first run may race the server's
    // start, so it is repeated once.
    const auto kerb_events_arrived = [&] {
        const std::vector<std::string> names = journal_names(journal_);
        return has_name_from(names, 0, "RUMBLE_KERBS") && has_name_from(names, 0, "TRIGGER_KERB_BUZZ");
    };
    for (int attempt = 0; attempt < 2 && !kerb_events_arrived(); ++attempt) {
        ASSERT_TRUE(send_scenario("kerbs", ports_.telemetry_input));
        wait_until(kerb_events_arrived, 3s);
    }
    ASSERT_TRUE(kerb_events_arrived()) << "no kerb events in the journal\n" << app_log();

    QDir().mkpath(QFileInfo(SCREENSHOT).absolutePath());
    QProcess grab;
    QProcessEnvironment grab_environment = QProcessEnvironment::systemEnvironment();
    grab_environment.insert(QStringLiteral("DISPLAY"), display_.name());
    grab_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_dir_.path());
    grab.setProcessEnvironment(grab_environment);
    grab.start(QStringLiteral(KORVANE_SCREEN_GRAB_PATH), {SCREENSHOT});
    ASSERT_TRUE(grab.waitForFinished(15000) && grab.exitCode() == 0) << grab.readAllStandardError().toStdString();
    // An empty X screen is one colour; the window brings text and icons.
    EXPECT_GT(distinct_colours(QImage(SCREENSHOT)), 20) << "the window does not show on the screen";

    const std::size_t before_close = journal_names(journal_).size();
    app_.terminate();
    ASSERT_TRUE(app_.waitForFinished(20000)) << "still running after SIGTERM\n" << app_log();
    EXPECT_EQ(app_.exitStatus(), QProcess::NormalExit) << app_log();
    EXPECT_EQ(app_.exitCode(), 0) << app_log();

    // The close sequence releases both triggers, and the release is the last
    // thing the server heard before it was stopped.
    const std::vector<std::string> names = journal_names(journal_);
    ASSERT_TRUE(has_name_from(names, before_close, "TRIGGER_RESET")) << app_log();
    ASSERT_GE(names.size(), 3U);
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"TRIGGER_RESET", "TRIGGER_BRAKE", "TRIGGER_THROTTLE"}));

    // The server was started on the event port the environment asked for,
    // not the standard one another Korvane may hold.
    const QByteArray listening = "listening for events on 127.0.0.1:" + QByteArray::number(ports_.output_events);
    EXPECT_TRUE(output_server_log(package_.root()).contains(listening)) << output_server_log(package_.root()).toStdString();
}

}  // namespace
}  // namespace orv::test
