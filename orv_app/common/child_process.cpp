/*
 * Wraps one QProcess so that a child can be started, watched and ended through blocking calls. An
 * object serves a single start: configure sets up program, streams and flags, then start waits for
 * the launch result. State is kept by QProcess and is refreshed only when it is asked to wait,
 * which is why running and wait_for_exit both call waitForFinished.
 */
#include "common/child_process.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX   // keeps std::min usable below
#endif
#include <windows.h>
#endif

namespace orv {

namespace {

// Starting is synchronous on every platform we build for; the bound only
// guards against a system that never answers.
constexpr int START_TIMEOUT_MS = 10000;
constexpr int DESTRUCTION_KILL_WAIT_MS = 2000;

QStringList to_qt_arguments(const std::vector<std::string>& arguments)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(arguments.size()));
    for (const std::string& argument : arguments) {
        list.append(QString::fromStdString(argument));
    }
    return list;
}

int to_milliseconds(double seconds)
{
    // Written as a negation so that NaN also gives 0, along with zero and negative times.
    if (!(seconds > 0.0)) {
        return 0;
    }
    // Rounds up so that a tiny positive time still waits: 0.0001 s gives 1 ms. The cap of 2.0e9
    // stays below the largest int, 2147483647.
    return static_cast<int>(std::min(std::ceil(seconds * 1000.0), 2.0e9));
}

}  // namespace

ChildProcess::ChildProcess() = default;

ChildProcess::~ChildProcess()
{
    if (running()) {
        process_.kill();
        // Gives the system time to confirm the kill before the QProcess is destroyed, with a bound
        // so that destruction cannot hang.
        process_.waitForFinished(DESTRUCTION_KILL_WAIT_MS);
    }
}

void ChildProcess::configure(const ChildProcessLaunch& launch)
{
    process_.setProgram(QString::fromStdString(launch.program));
    process_.setArguments(to_qt_arguments(launch.arguments));
    process_.setWorkingDirectory(QString::fromStdString(launch.working_directory));
    // A child that reads its input sees the end at once and does not wait on a pipe.
    process_.setStandardInputFile(QProcess::nullDevice());
    if (!launch.standard_output_file.empty()) {
        process_.setStandardOutputFile(QString::fromStdString(launch.standard_output_file));
    }
    if (!launch.standard_error_file.empty()) {
        process_.setStandardErrorFile(QString::fromStdString(launch.standard_error_file));
    }
#ifdef Q_OS_WIN
    // Console programs would otherwise flash a window over the game.
    process_.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* arguments) {
        arguments->flags |= CREATE_NO_WINDOW;
    });
#endif
}

ChildProcessStartResult ChildProcess::start(const ChildProcessLaunch& launch)
{
    if (started_) {
        return {false, "This child process object was already started."};
    }
    // Set before the attempt, so a failed start uses up the object too.
    started_ = true;
    configure(launch);
    process_.start();
    if (!process_.waitForStarted(START_TIMEOUT_MS)) {
        // The text is copied first because the kill and wait below can replace it.
        std::string error = process_.errorString().toStdString();
        process_.kill();
        process_.waitForFinished(DESTRUCTION_KILL_WAIT_MS);
        return {false, error};
    }
    return {true, {}};
}

bool ChildProcess::running() const
{
    if (process_.state() == QProcess::NotRunning) {
        return false;
    }
    // Without an event loop QProcess learns of the exit only when asked; a
    // zero time-out checks without blocking.
    process_.waitForFinished(0);
    return process_.state() != QProcess::NotRunning;
}

std::optional<qint64> ChildProcess::pid() const
{
    const qint64 id = process_.processId();
    // QProcess reports 0 when no process is running.
    if (id <= 0) {
        return std::nullopt;
    }
    return id;
}

void ChildProcess::request_end()
{
    process_.terminate();
}

void ChildProcess::kill()
{
    process_.kill();
}

bool ChildProcess::wait_for_exit(double timeout_seconds)
{
    // Needed because waitForFinished returns false for a process that has already ended. The
    // result below is taken from the state for the same reason.
    if (process_.state() == QProcess::NotRunning) {
        return true;
    }
    process_.waitForFinished(to_milliseconds(timeout_seconds));
    return process_.state() == QProcess::NotRunning;
}

int ChildProcess::exit_code() const
{
    // Meaningful only once the child has exited by itself; a killed child has no valid code.
    return process_.exitCode();
}

QByteArray ChildProcess::read_standard_output()
{
    // Returns what has arrived since the last call, and nothing when the stream goes to a file.
    return process_.readAllStandardOutput();
}

QByteArray ChildProcess::read_standard_error()
{
    return process_.readAllStandardError();
}

}  // namespace orv
