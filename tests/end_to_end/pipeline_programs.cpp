/*
 * Runs the simulator and replay programs as child processes for the end-to-end tests. A capture is
 * written and replayed by blocking runs that collect exit state and output, while the live sender
 * is started and handed back still running. Both uses of the simulator share one argument builder,
 * so a live stream and a capture of the same scenario get the same seed and rate.
 */
#include "end_to_end/pipeline_programs.h"

#include "end_to_end/ondrel_journal.h"

#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <sstream>

namespace orv::test {

namespace {

constexpr int PROGRAM_LIMIT_MS = 60'000;
constexpr int STARTED_LIMIT_MS = 10'000;

ProgramRun run_program(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // A program that reads its input meets the end at once instead of waiting for the test.
    process.setStandardInputFile(QProcess::nullDevice());
    // Run from the package folder, as a user does: korvane-replay finds the
    // built-in presets relative to its working directory.
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    process.start(program, arguments);
    ProgramRun run;
    // `finished` means success: ended in time, without a crash, with exit code 0. The exit values
    // are read only once the wait has succeeded.
    run.finished = process.waitForFinished(PROGRAM_LIMIT_MS) && process.exitStatus() == QProcess::NormalExit
                   && process.exitCode() == 0;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

QStringList scenario_arguments(GameMode game, const QString& scenario, double rate_hz)
{
    return {QStringLiteral("--game"), game_option(game), QStringLiteral("--scenario"), scenario,
            QStringLiteral("--seed"), QString::number(SCENARIO_SEED), QStringLiteral("--rate"), QString::number(rate_hz)};
}

}  // namespace

QString game_option(GameMode game)
{
    return game == GameMode::MOTORSPORT ? QStringLiteral("motorsport") : QStringLiteral("horizon");
}

ProgramRun run_sim(const QStringList& arguments)
{
    return run_program(QStringLiteral(KORVANE_SIM_PATH), arguments);
}

ProgramRun run_replay(const QStringList& arguments)
{
    return run_program(QStringLiteral(KORVANE_REPLAY_PATH), arguments);
}

ProgramRun write_scenario_capture(GameMode game, const QString& scenario, double rate_hz, const QString& path)
{
    return run_sim(scenario_arguments(game, scenario, rate_hz) << QStringLiteral("--out") << path);
}

std::vector<std::string> replayed_event_messages(GameMode game, const QString& capture_path, ProgramRun& run)
{
    // `run` is set even on failure, so the caller can tell a failed replay from one without
    // events.
    run = run_replay({QStringLiteral("events"), QStringLiteral("--game"), game_option(game), capture_path});
    std::vector<std::string> messages;
    if (!run.finished) {
        return messages;
    }
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        // A line that is no JSON object, or has no message, is kept whole, so it shows up as a
        // difference instead of vanishing.
        messages.push_back(message_without_timestamp(event.is_object() ? event.value("message", line) : line));
    }
    return messages;
}

std::unique_ptr<QProcess> start_scenario_sender(GameMode game, const QString& scenario, double rate_hz, int port)
{
    auto process = std::make_unique<QProcess>();
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(QStringLiteral(KORVANE_SIM_PATH),
                   scenario_arguments(game, scenario, rate_hz)
                       << QStringLiteral("--send") << QStringLiteral("127.0.0.1:%1").arg(port));
    // Waits for the start only; the caller must drain the pipeline while the sender runs, and owns
    // the process.
    process->waitForStarted(STARTED_LIMIT_MS);
    return process;
}

}  // namespace orv::test
