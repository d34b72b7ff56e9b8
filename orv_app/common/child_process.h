#pragma once

#include <QByteArray>
#include <QProcess>
#include <QtGlobal>

#include <optional>
#include <string>
#include <vector>

namespace orv {

// What to start: a program with an argument list (never through a shell), its
// working folder, and where its output goes. Paths are UTF-8.
struct ChildProcessLaunch {
    std::string program;
    std::vector<std::string> arguments;
    std::string working_directory;
    // Files that receive standard output and errors (created or truncated);
    // empty keeps the stream in a pipe for read_standard_output/_error.
    std::string standard_output_file;
    std::string standard_error_file;
};

struct ChildProcessStartResult {
    bool ok = false;
    std::string error;   // the system's launch error text when not ok
};

// One child process: standard input from the null device, no console window
// on Windows, and blocking waits with time-outs (no event loop needed).
// Threading: create, use and destroy on one thread (QProcess's affinity).
class ChildProcess {
public:
    ChildProcess();
    // A child that still runs is killed, so none outlives its owner.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Blocks until the program has started or failed to start.
    ChildProcessStartResult start(const ChildProcessLaunch& launch);

    // True while the child has not exited. Notices an exit that happened with
    // no event loop running, without waiting.
    bool running() const;
    std::optional<qint64> pid() const;

    // Asks the child to end (SIGTERM; a close message on Windows).
    void request_end();
    void kill();
    // Blocks on the child for at most `timeout_seconds`; true once it exited.
    bool wait_for_exit(double timeout_seconds);

    int exit_code() const;
    QByteArray read_standard_output();
    QByteArray read_standard_error();

private:
    void configure(const ChildProcessLaunch& launch);

    // Mutable because noticing an exit (running) updates QProcess's state.
    mutable QProcess process_;
    bool started_ = false;
};

}  // namespace orv
