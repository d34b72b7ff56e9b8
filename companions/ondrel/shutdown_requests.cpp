#include "ondrel/shutdown_requests.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTimer>

#include <atomic>

#include <windows.h>
#else
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace orv::ondrel {

#ifndef Q_OS_WIN

namespace {

// The write end of the pipe, for the signal handler. Only one watcher exists.
int signal_pipe_write_end = -1;

extern "C" void forward_signal(int signal_number)
{
    const int saved_errno = errno;
    const char byte = static_cast<char>(signal_number);
    // write() is async-signal-safe; a full pipe just drops a repeat request.
    [[maybe_unused]] const ssize_t written = ::write(signal_pipe_write_end, &byte, 1);
    errno = saved_errno;
}

std::string signal_name(int signal_number)
{
    return signal_number == SIGTERM ? "SIGTERM" : signal_number == SIGINT ? "SIGINT" : "signal";
}

}  // namespace

class ShutdownRequests::Watcher {
public:
    explicit Watcher(std::function<void(const std::string&)> on_request) : on_request_(std::move(on_request))
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pipe_) != 0) {
            error_ = std::string("cannot watch for SIGTERM: ") + std::strerror(errno);
            return;
        }
        // The handler must never block on a full pipe; nothing is inherited.
        ::fcntl(pipe_[1], F_SETFL, ::fcntl(pipe_[1], F_GETFL) | O_NONBLOCK);
        ::fcntl(pipe_[0], F_SETFD, FD_CLOEXEC);
        ::fcntl(pipe_[1], F_SETFD, FD_CLOEXEC);
        signal_pipe_write_end = pipe_[1];
        notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { deliver(); });
        install(SIGTERM);
        install(SIGINT);
    }

    ~Watcher()
    {
        if (pipe_[0] < 0) {
            return;
        }
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        signal_pipe_write_end = -1;
        notifier_.reset();
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }

    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    const std::string& error() const { return error_; }

private:
    void install(int signal_number)
    {
        struct sigaction action {};
        action.sa_handler = forward_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(signal_number, &action, nullptr) != 0) {
            error_ = std::string("cannot handle ") + signal_name(signal_number) + ": " + std::strerror(errno);
        }
    }

    void deliver()
    {
        char byte = 0;
        if (::read(pipe_[0], &byte, 1) == 1) {
            on_request_(signal_name(byte));
        }
    }

    std::function<void(const std::string&)> on_request_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    std::string error_;
};

#else

namespace {

// Set by the console handler, which runs on a thread of its own; polled by a
// timer on the event-loop thread.
std::atomic<bool> console_close_requested{false};

BOOL WINAPI note_console_close(DWORD control_type)
{
    switch (control_type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        console_close_requested = true;
        // Give the event loop a moment to release the triggers: returning
        // would end the process at once for a close event.
        Sleep(1500);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

// A parent asks a windowless child to end by posting WM_CLOSE to its main
// thread; the event loop hands every thread message to native filters.
class ShutdownRequests::Watcher final : public QAbstractNativeEventFilter {
public:
    explicit Watcher(std::function<void(const std::string&)> on_request) : on_request_(std::move(on_request))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
        SetConsoleCtrlHandler(note_console_close, TRUE);
        poll_.setInterval(50);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (console_close_requested.exchange(false)) {
                on_request_("console close request");
            }
        });
        poll_.start();
    }

    ~Watcher() override
    {
        SetConsoleCtrlHandler(note_console_close, FALSE);
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }

    bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr*) override
    {
        const MSG* msg = static_cast<const MSG*>(message);
        if (event_type == "windows_generic_MSG" && msg->hwnd == nullptr && msg->message == WM_CLOSE) {
            on_request_("close request");
            return true;
        }
        return false;
    }

    const std::string& error() const { return error_; }

private:
    std::function<void(const std::string&)> on_request_;
    QTimer poll_;
    std::string error_;
};

#endif

ShutdownRequests::ShutdownRequests(std::function<void(const std::string&)> on_request)
    : watcher_(std::make_unique<Watcher>(std::move(on_request)))
{
}

ShutdownRequests::~ShutdownRequests() = default;

const std::string& ShutdownRequests::error() const
{
    return watcher_->error();
}

}  // namespace orv::ondrel
