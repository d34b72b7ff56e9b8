/*
 * Checks the telemetry simulator from the inside and as a finished program. Inside, packets are
 * built from a scenario name, a seed and a rate, encoded for one game and passed to the router,
 * and the frames that come back are searched for the moments that mark the scenario. Other tests
 * cover the command line options and the repeatability of captures. The program tests run the
 * executable and compare its capture file or its live datagrams with packets built here from the
 * same scenario and rate.
 */
#include "capture/capture_reader.h"
#include "program_run.h"
#include "korvane-sim/scenarios.h"
#include "korvane-sim/sim_options.h"
#include "korvane-sim/sim_output.h"
#include "telemetry/packet_router.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace orv::sim {
namespace {

// The same scenario packets are encoded differently for each game, so the scenario tests go
// through both.
constexpr GameMode GAMES[] = {GameMode::HORIZON, GameMode::MOTORSPORT};

// Writes a capture at 60 Hz and returns the whole file. The bytes are read before the temporary
// folder is deleted, which happens when the function returns.
QByteArray capture_bytes(const std::string& scenario, std::uint32_t seed, GameMode game)
{
    QTemporaryDir directory;
    const QString path = directory.filePath("sim.pcap");
    EXPECT_EQ(write_sim_capture(path, build_scenario_packets(scenario, seed, 60.0), game), "");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(SimDeterminism, SameSeedGivesTheSameCaptureAndAnotherSeedDoesNot)
{
    for (const GameMode game : GAMES) {
        SCOPED_TRACE(std::string(game_mode_value(game)));
        const QByteArray first = capture_bytes("all", 7, game);
        // Two captures that both failed to be written would be equal, so an empty one is ruled out
        // first.
        EXPECT_FALSE(first.isEmpty());
        // The whole file is compared, record time stamps included, so these have to come from the
        // scenario and not from the clock.
        EXPECT_EQ(first, capture_bytes("all", 7, game));
        EXPECT_NE(first, capture_bytes("all", 8, game));
    }
}

using Routed = std::vector<TelemetryRouteResult>;

// Takes a scenario through encoding and routing with seed 3, the seed for which the signature
// limits below have to hold. Results that did not parse stay in the list at their place.
std::vector<TelemetryRouteResult> route_scenario(const std::string& scenario, GameMode game)
{
    Routed routed;
    for (const SimPacket& packet : build_scenario_packets(scenario, 3, 60.0)) {
        routed.push_back(route_telemetry_packet(game, encode_sim_packet(packet, game)));
    }
    return routed;
}

// A missing field becomes NaN. The comparisons <, >, <=, >= and == with NaN are false, so a limit
// tested on a missing field is not met, whereas 0 in its place could meet one by accident.
double value(const std::optional<float>& field)
{
    return static_cast<double>(field.value_or(std::nanf("")));
}

bool any_frame(const Routed& routed, const std::function<bool(const TelemetryFrame&)>& test)
{
    return std::ranges::any_of(routed, [&](const TelemetryRouteResult& r) { return r.parsed && test(r.frame); });
}

// Any two consecutive parsed frames satisfying `test(previous, current)`.
bool any_pair(const Routed& routed, const std::function<bool(const TelemetryFrame&, const TelemetryFrame&)>& test)
{
    // Starts at 1 so that there is a previous frame; a list of none or one gives false. A packet
    // that did not parse breaks the chain: the frames on either side of it are not compared with
    // each other.
    for (std::size_t index = 1; index < routed.size(); ++index) {
        if (routed[index - 1].parsed && routed[index].parsed && test(routed[index - 1].frame, routed[index].frame)) {
            return true;
        }
    }
    return false;
}

// The car stands still in the first frame, later reaches at least fourth gear, and at some point
// spins its rear left wheel at full throttle. The list must not be empty because front() is read;
// the calling test asserts that first.
bool launch_signature(const Routed& routed, GameMode)
{
    return value(routed.front().frame.speed) == 0.0
           && any_frame(routed, [](const TelemetryFrame& f) { return f.gear >= 4; })
           && any_frame(routed, [](const TelemetryFrame& f) {
                  return f.throttle == 255.0F && value(f.tire_slip_ratio_rl) > 1.3;
              });
}

bool braking_signature(const Routed& routed, GameMode)
{
    // Everything has to hold in one frame: a front wheel that does not turn while the car still
    // does over 40 is locked, not parked. Forward acceleration is negative when slowing down.
    const bool locked = any_frame(routed, [](const TelemetryFrame& f) {
        return f.brake == 255.0F && value(f.speed) > 40.0 && std::abs(value(f.tire_slip_ratio_fl)) >= 1.6
               && std::abs(value(f.tire_slip_ratio_fr)) >= 1.6 && value(f.wheel_rotation_speed_fl) == 0.0
               && value(f.accel_z) < -9.0;
    });
    // The engine speed must jump by more than 300 in the very frame in which the gear drops, so
    // 4000 rpm in one frame needs more than 4300 in the next.
    const bool downshift = any_pair(routed, [](const TelemetryFrame& a, const TelemetryFrame& b) {
        return *b.gear < *a.gear && value(b.rpm) > value(a.rpm) + 300.0;
    });
    return locked && downshift;
}

bool kerbs_signature(const Routed& routed, GameMode)
{
    // The rumble must be near a set value: from 0.21 to 0.25 on the left and, with the wider
    // margin, from 0.21 to 0.29 on the right.
    const auto on_fl = [](const TelemetryFrame& f) {
        return f.wheel_on_rumble_strip_fl == 1 && std::abs(value(f.surface_rumble_fl) - 0.23) < 0.02;
    };
    const auto on_fr = [](const TelemetryFrame& f) {
        return f.wheel_on_rumble_strip_fr == 1 && std::abs(value(f.surface_rumble_fr) - 0.25) < 0.04;
    };
    // Two different moments are needed: both front wheels on the kerb while moving, and the right
    // one alone. Wheels that switched on and off together would fail the second part.
    return any_frame(routed, [&](const TelemetryFrame& f) { return on_fl(f) && on_fr(f) && value(f.speed) > 5; })
           && any_frame(routed, [&](const TelemetryFrame& f) { return !on_fl(f) && on_fr(f); });
}

bool drift_signature(const Routed& routed, GameMode)
{
    // The turning rate may have either sign, but the rear slip angles and the sideways velocity
    // must be positive, so the car has to slide to one particular side.
    return any_frame(routed, [](const TelemetryFrame& f) {
        return std::abs(value(f.angular_velocity_y)) >= 1.1 && value(f.tire_slip_angle_rl) >= 0.95
               && value(f.tire_slip_angle_rr) >= 0.95 && value(f.tire_slip_ratio_rl) >= 1.95
               && f.throttle > 200.0F && value(f.speed) > 55.0 && value(f.velocity_x) > 5.0;
    });
}

bool wall_signature(const Routed& routed, GameMode)
{
    // A crash is a loss of at least 18 in speed from one frame to the next, for example from 60 to
    // 42. The length of the acceleration vector is used, so the direction of the blow does not
    // matter.
    return any_pair(routed, [](const TelemetryFrame& a, const TelemetryFrame& b) {
        const double accel = std::hypot(value(b.accel_x), value(b.accel_y), value(b.accel_z));
        return value(a.speed) >= 15.0 && value(a.speed) - value(b.speed) >= 18.0 && accel >= 35.0;
    });
}

bool scrape_signature(const Routed& routed, GameMode)
{
    // A sudden sideways push with a change in turning rate. The vertical acceleration must change
    // by less than 2 so that a bump does not count, and the brake must be nearly off so that the
    // push does not come from braking.
    const bool jolt = any_pair(routed, [](const TelemetryFrame& a, const TelemetryFrame& b) {
        return std::abs(value(b.accel_x)) >= 5.8 && std::abs(value(b.accel_x) - value(a.accel_x)) >= 3.8
               && std::abs(value(b.angular_velocity_y) - value(a.angular_velocity_y)) >= 0.12
               && std::abs(value(b.accel_y) - value(a.accel_y)) < 2.0 && b.brake < 20.0F
               && std::abs(value(b.steer)) >= 14.0 && value(b.speed) >= 12.0;
    });
    // A scrape, not a crash: the speed never falls off a cliff.
    const bool crash = any_pair(routed, [](const TelemetryFrame& a, const TelemetryFrame& b) {
        return value(a.speed) - value(b.speed) >= 18.0;
    });
    return jolt && !crash;
}

bool smash_signature(const Routed& routed, GameMode game)
{
    // Fields that are absent turn into NaN and so give false, which is the result wanted for
    // Motorsport.
    const bool smashed = any_frame(routed, [](const TelemetryFrame& f) {
        return value(f.smashable_vel_diff) > 0.1 && value(f.smashable_mass) > 0.0;
    });
    // Motorsport reports nothing for smashables: only Horizon carries a smash.
    return game == GameMode::HORIZON ? smashed : !smashed;
}

bool rev_limit_signature(const Routed& routed, GameMode)
{
    // Counts frames with the engine speed exactly at its maximum in sixth gear at full throttle.
    // They need not follow one another; 60 of them are one second at 60 Hz.
    const auto limited = std::ranges::count_if(routed, [](const TelemetryRouteResult& r) {
        return r.frame.gear == 6 && r.frame.rpm == r.frame.max_rpm && r.frame.throttle == 255.0F;
    });
    return limited >= 60;
}

bool pause_signature(const Routed& routed, GameMode)
{
    // Finds the first parsed frame with the race off. It may not be the very first packet, and the
    // race has to be on again later, so a scenario that merely ends in a pause fails.
    const auto off = std::ranges::find_if(routed, [](const auto& r) { return r.parsed && r.frame.is_race_on == false; });
    return off != routed.begin() && off != routed.end()
           && std::any_of(off, routed.end(), [](const auto& r) { return r.parsed && r.frame.is_race_on == true; });
}

bool wrong_size_signature(const Routed& routed, GameMode)
{
    // A packet must both have the size and be refused by the router; the scenario has to contain
    // one of each size.
    const auto sized = [&](std::int64_t size) {
        return std::ranges::any_of(routed, [&](const auto& r) { return r.packet_size == size && !r.parsed; });
    };
    return sized(232) && sized(100);
}

TEST(SimScenarios, EveryScenarioParsesAndCarriesItsSignature)
{
    const struct {
        const char* name;
        bool (*signature)(const Routed&, GameMode);
    } cases[] = {
        {"launch", launch_signature}, {"braking", braking_signature},     {"kerbs", kerbs_signature},
        {"drift", drift_signature},   {"wall", wall_signature},           {"scrape", scrape_signature},
        {"smash", smash_signature},   {"rev-limit", rev_limit_signature}, {"pause", pause_signature},
        {"wrong-size", wrong_size_signature},
    };
    // A scenario added to the simulator makes the counts differ, so it needs a signature function
    // and a line in the table.
    ASSERT_EQ(std::size(cases), scenarios().size()) << "a scenario without a signature check";
    for (const auto& scenario : cases) {
        for (const GameMode game : GAMES) {
            SCOPED_TRACE(std::string(scenario.name) + " " + std::string(game_mode_value(game)));
            const Routed routed = route_scenario(scenario.name, game);
            ASSERT_FALSE(routed.empty());
            for (const TelemetryRouteResult& result : routed) {
                // Packets of these two sizes are the ones expected to fail; a packet of another
                // size that does not parse is an error in whichever scenario it appears.
                const bool wrong_size = result.packet_size == 232 || result.packet_size == 100;
                EXPECT_EQ(result.parsed, !wrong_size) << result.details;
            }
            EXPECT_TRUE(scenario.signature(routed, game));
        }
    }
}

// Whatever a scenario does, the car stays physically coherent.
TEST(SimScenarios, FramesStayCoherent)
{
    for (const GameMode game : GAMES) {
        const Routed routed = route_scenario("all", game);
        // Kept across the whole run, so time may not restart when one scenario gives way to the
        // next. Starting at -1 lets the first stamp be 0.
        std::int64_t previous_timestamp = -1;
        for (const TelemetryRouteResult& result : routed) {
            // Packets that did not parse and frames with the race off are passed over, so the
            // rules below do not apply to them.
            if (!result.parsed || result.frame.is_race_on != true) {
                continue;
            }
            const TelemetryFrame& f = result.frame;
            EXPECT_GT(*f.timestamp_ms, previous_timestamp);
            previous_timestamp = *f.timestamp_ms;
            EXPECT_GE(value(f.rpm), value(f.idle_rpm));
            EXPECT_LE(value(f.rpm), value(f.max_rpm));
            EXPECT_GE(value(f.speed), 0.0);
            // Speed is the forward velocity alone, times 3.6 as from m/s to km/h: 10 gives 36.
            // Sideways velocity does not add to it.
            EXPECT_NEAR(value(f.velocity_z) * 3.6, value(f.speed), 0.01);
            EXPECT_TRUE(*f.gear >= 1 && *f.gear <= 6);
            for (const auto& travel : {f.norm_suspension_travel_fl, f.norm_suspension_travel_rr}) {
                EXPECT_TRUE(value(travel) >= 0.0 && value(travel) <= 1.0);
            }
        }
    }
}

TEST(SimScenarios, AllPlaysEveryScenarioInOrder)
{
    std::vector<std::string> order;
    // Notes a name only when it differs from the one before, so a scenario split into two parts
    // would appear twice and fail the comparison.
    for (const SimPacket& packet : build_scenario_packets("all", 1, 60.0)) {
        if (order.empty() || order.back() != packet.scenario) {
            order.push_back(packet.scenario);
        }
    }
    std::vector<std::string> expected;
    for (const Scenario& scenario : scenarios()) {
        expected.emplace_back(scenario.name);
    }
    EXPECT_EQ(order, expected);
}

TEST(SimOptionsParsing, AcceptsTheDocumentedFormsAndRejectsTheRest)
{
    // 4294967295 is the largest 32-bit unsigned number and must still be accepted; one more is
    // refused below. The rate 30.5 has an exact binary form, so it can be compared with ==.
    const auto good = parse_sim_options({"--game", "motorsport", "--scenario", "all", "--seed", "4294967295",
                                         "--rate", "30.5", "--send", "127.0.0.1:5300"});
    EXPECT_EQ(good.error, "");
    EXPECT_EQ(good.options.game, GameMode::MOTORSPORT);
    EXPECT_EQ(good.options.seed, 4294967295U);
    EXPECT_EQ(good.options.rate_hz, 30.5);
    EXPECT_EQ(good.options.send_host, "127.0.0.1");
    EXPECT_EQ(good.options.send_port, 5300);
    // The brackets separate the colons of an IPv6 address from the one before the port and are not
    // part of the host.
    EXPECT_EQ(parse_sim_options({"--game", "horizon", "--scenario", "all", "--send", "[::1]:5300"}).options.send_host,
              "::1");
    const auto defaults = parse_sim_options({"--scenario", "wall", "--game", "horizon", "--out", "x.pcap"});
    EXPECT_EQ(defaults.error, "");
    EXPECT_EQ(defaults.options.rate_hz, 60.0);
    EXPECT_EQ(defaults.options.out_path, "x.pcap");
    EXPECT_EQ(parse_sim_options({"--game", "horizon", "--scenario", "all", "--send", "127.0.0.1:5300", "--stamps",
                                 "sent.txt"})
                  .options.stamps_path,
              "sent.txt");

    // A run needs a game, a scenario and exactly one of --out and --send; --stamps belongs to
    // --send, and --list stands alone. Numbers must be complete and in range, so "60hz", "nan" and
    // port 70000 are refused. The host has to be a numeric address, not a name to look up.
    const std::vector<std::vector<std::string>> bad{
        {},
        {"--list", "--game", "horizon"},
        {"--game", "gt7", "--scenario", "all", "--out", "x"},
        {"--game", "horizon", "--scenario", "nope", "--out", "x"},
        {"--game", "horizon", "--out", "x"},
        {"--game", "horizon", "--scenario", "all"},
        {"--game", "horizon", "--scenario", "all", "--out", "x", "--send", "127.0.0.1:1"},
        {"--game", "horizon", "--scenario", "all", "--out"},
        {"--game", "horizon", "--game", "horizon", "--scenario", "all", "--out", "x"},
        {"--game", "horizon", "--scenario", "all", "--seed", "-1", "--out", "x"},
        {"--game", "horizon", "--scenario", "all", "--seed", "4294967296", "--out", "x"},
        {"--game", "horizon", "--scenario", "all", "--rate", "0", "--out", "x"},
        {"--game", "horizon", "--scenario", "all", "--rate", "nan", "--out", "x"},
        {"--game", "horizon", "--scenario", "all", "--rate", "60hz", "--out", "x"},
        {"--game", "horizon", "--scenario", "all", "--send", "127.0.0.1"},
        {"--game", "horizon", "--scenario", "all", "--send", "127.0.0.1:0"},
        {"--game", "horizon", "--scenario", "all", "--send", ":5300"},
        {"--game", "horizon", "--scenario", "all", "--send", "127.0.0.1:70000"},
        {"--game", "horizon", "--scenario", "all", "--send", "game.example:5300"},
        {"--game", "horizon", "--scenario", "all", "--out", "x", "--verbose"},
        {"--game", "horizon", "--scenario", "all", "--out", "x", "--stamps", "sent.txt"},
        {"--game", "horizon", "--scenario", "all", "--send", "127.0.0.1:5300", "--stamps", ""},
    };
    for (const auto& arguments : bad) {
        EXPECT_NE(parse_sim_options(arguments).error, "") << ::testing::PrintToString(arguments);
    }
}

test::ProgramRun run_sim_program(const QStringList& arguments)
{
    // QStringLiteral works on a literal at compile time, so KORVANE_SIM_PATH has to be defined as
    // a quoted string.
    return test::run_program_to_end(QStringLiteral(KORVANE_SIM_PATH), arguments);
}

TEST(SimProgram, ListsTheScenarios)
{
    const test::ProgramRun result = run_sim_program({"--list"});
    EXPECT_EQ(result.exit_code, 0);
    // Trimming removes the final newline, which would otherwise add an empty line and upset the
    // count.
    const QList<QByteArray> lines = result.out.trimmed().split('\n');
    ASSERT_EQ(static_cast<std::size_t>(lines.size()), scenarios().size());
    for (std::size_t index = 0; index < scenarios().size(); ++index) {
        // The length is passed along, so the name need not end in a zero byte.
        const QByteArray name(scenarios()[index].name.data(), static_cast<qsizetype>(scenarios()[index].name.size()));
        // The space after the name keeps a longer name with the same beginning from matching.
        EXPECT_TRUE(lines[static_cast<qsizetype>(index)].startsWith(name + ' '));
    }
}

TEST(SimProgram, WritesACaptureStampedAtTheRate)
{
    QTemporaryDir directory;
    const QString path = directory.filePath("wall.pcap");
    const test::ProgramRun result =
        run_sim_program({"--game", "motorsport", "--scenario", "wall", "--rate", "50", "--out", path});
    ASSERT_EQ(result.exit_code, 0) << result.err.toStdString();
    // The program gets no --seed, so its default seed has to be 1 for the payloads to match.
    const auto expected = build_scenario_packets("wall", 1, 50.0);
    CaptureReader reader;
    ASSERT_TRUE(reader.open(path).ok());
    std::size_t count = 0;
    std::int64_t first_ns = 0;
    // A read error ends the loop just as the end of the file does; the count after the loop then
    // shows that packets are missing.
    for (CaptureReadStep step = reader.next(); step.datagram; step = reader.next(), ++count) {
        ASSERT_LT(count, expected.size());
        first_ns = count == 0 ? step.datagram->timestamp_ns : first_ns;
        // At 50 Hz a packet comes every 20 ms, so packet 3 is 60,000,000 ns after the first. That
        // is a whole number of microseconds, which is why no tolerance is needed here.
        EXPECT_EQ(step.datagram->timestamp_ns - first_ns, static_cast<std::int64_t>(count) * 20'000'000);
        EXPECT_EQ(step.datagram->payload, encode_sim_packet(expected[count], GameMode::MOTORSPORT));
    }
    EXPECT_EQ(count, expected.size());
}

TEST(SimProgram, BadOptionsExitWithTwoAndUsage)
{
    QTemporaryDir directory;
    const QString out = directory.filePath("x.pcap");
    const QStringList cases[] = {
        {},
        {"--game", "horizon", "--scenario", "missing", "--out", out},
        {"--game", "horizon", "--scenario", "all", "--rate", "-5", "--out", out},
        {"--game", "horizon", "--scenario", "all", "--send", "not-a-host-port"},
    };
    for (const QStringList& arguments : cases) {
        const test::ProgramRun result = run_sim_program(arguments);
        EXPECT_EQ(result.exit_code, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains("usage: korvane-sim"));
        EXPECT_TRUE(result.out.isEmpty());
    }
    // Two of the cases name this file, so it would exist if the program opened its output before
    // it had checked the options.
    EXPECT_FALSE(QFile::exists(out));
}

TEST(SimProgram, SendsLiveDatagramsToALocalSocket)
{
    QUdpSocket receiver;
    // Port 0 lets the system choose a free port. Binding comes before the program is started,
    // because its arguments need the port number and datagrams sent to an unbound port are lost.
    ASSERT_TRUE(receiver.bind(QHostAddress::LocalHost, 0));
    const auto expected = build_scenario_packets("smash", 1, 60.0);
    QTemporaryDir folder;
    const QString stamps_path = folder.filePath(QStringLiteral("sent.txt"));
    QProcess process;
    process.start(QStringLiteral(KORVANE_SIM_PATH),
                  {"--game", "horizon", "--scenario", "smash", "--send",
                   QStringLiteral("127.0.0.1:%1").arg(receiver.localPort()), "--stamps", stamps_path});
    std::vector<QByteArray> received;
    QElapsedTimer timer;
    timer.start();
    // Ends when the expected number has arrived or after 20 seconds, so lost datagrams make the
    // test fail instead of hang. The wait inside is short so that the time limit is looked at
    // often.
    while (received.size() < expected.size() && timer.elapsed() < 20000) {
        receiver.waitForReadyRead(100);
        // Several datagrams may be waiting after one wake-up, so the queue is emptied before
        // waiting again.
        while (receiver.hasPendingDatagrams()) {
            received.push_back(receiver.receiveDatagram().data());
        }
    }
    // The stamps file is read further down, after the program has ended and can write no more to
    // it.
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    ASSERT_EQ(received.size(), expected.size());
    EXPECT_EQ(received.front(), encode_sim_packet(expected.front(), GameMode::HORIZON));
    EXPECT_EQ(received.back(), encode_sim_packet(expected.back(), GameMode::HORIZON));
    // Real time: about two seconds of driving take about two seconds.
    EXPECT_GE(timer.elapsed(), static_cast<qint64>(expected.back().time_s * 1000.0 * 0.9));

    // One steady-clock stamp per datagram, in sending order, spread over the run.
    QFile stamps(stamps_path);
    ASSERT_TRUE(stamps.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = stamps.readAll().trimmed().split('\n');
    ASSERT_EQ(static_cast<std::size_t>(lines.size()), expected.size());
    // Compared as numbers, because as text "10" would sort before "9". Two equal stamps in a row
    // are accepted.
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end(),
                               [](const QByteArray& a, const QByteArray& b) { return a.toLongLong() < b.toLongLong(); }));
    // The stamps are in nanoseconds, hence the division by 1e9. Their difference is used because a
    // steady clock has no fixed starting point.
    const double spread_s = static_cast<double>(lines.back().toLongLong() - lines.front().toLongLong()) / 1e9;
    EXPECT_NEAR(spread_s, expected.back().time_s - expected.front().time_s, 0.5);
}

}  // namespace
}  // namespace orv::sim
