#pragma once

#include "common/game_mode.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv::test {

// The seed every scenario run here uses, for the programs and in process.
inline constexpr std::uint32_t SCENARIO_SEED = 7;
// The rate the scenarios are streamed at, as the games stream.
inline constexpr double RATE_HZ = 60.0;
// How long a streamed scenario may take to pass the pipeline, and its sender
// to finish.
inline constexpr std::chrono::seconds STREAM_LIMIT{30};
inline constexpr int SENDER_LIMIT_MS = 30'000;

// How a run of one of the built tools ended.
struct ProgramRun {
    bool finished = false;  // within the time limit, with exit code 0
    std::string out;
    std::string err;
};

// The command-line name of a game, as the tools take it.
QString game_option(GameMode game);

// Runs korvane-sim or korvane-replay to the end (bounded).
ProgramRun run_sim(const QStringList& arguments);
ProgramRun run_replay(const QStringList& arguments);

// Writes the capture of a scenario with `korvane-sim --out`.
ProgramRun write_scenario_capture(GameMode game, const QString& scenario, double rate_hz, const QString& path);

// The messages `korvane-replay events` prints for the capture, in order,
// without their `ts=`; empty when the replay failed (see `run`).
std::vector<std::string> replayed_event_messages(GameMode game, const QString& capture_path, ProgramRun& run);

// Starts `korvane-sim --send 127.0.0.1:port` for a scenario in real time;
// the caller waits for it to finish.
std::unique_ptr<QProcess> start_scenario_sender(GameMode game, const QString& scenario, double rate_hz, int port);

}  // namespace orv::test
