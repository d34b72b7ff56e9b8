/*
 * Carries termination signals from a signal handler to the Qt event loop through a socket pair.
 * The handler writes a byte to one end, and a notifier on the other end runs the watcher's
 * callback as ordinary code. The pair is a file-level variable because a handler receives no
 * object pointer, and it also shows whether a watcher is already in place. On other platforms the
 * class is an inert shell.
 */
#include "shell/termination_signals.h"

#include <QtGlobal>

#include <utility>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace orv {

#ifdef Q_OS_UNIX

namespace {

// [0] is written by the handler, [1] read on the event loop.
int signal_socket_pair[2] = {-1, -1};

constexpr int WATCHED_SIGNALS[] = {SIGTERM, SIGINT};

void write_signal_byte(int)
{
    // A signal may arrive between a failed call and the check of its errno, so the interrupted
    // code must find the value unchanged.
    const int saved_errno = errno;
    const char byte = 1;
    // Nothing useful can be done about a failed write inside a handler.
    [[maybe_unused]] const ssize_t written = ::write(signal_socket_pair[0], &byte, sizeof(byte));
    errno = saved_errno;
}

void set_handler(int signal_number, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets restartable system calls continue after the handler instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

TerminationSignalWatcher::TerminationSignalWatcher(std::function<void()> on_termination_requested, QObject* parent)
    : QObject(parent), on_termination_requested_(std::move(on_termination_requested))
{
    // An open pair means another watcher is active. In that case, or when no pair can be made,
    // notifier_ stays null and the signals keep their present handling.
    if (signal_socket_pair[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, signal_socket_pair) != 0) {
        return;
    }
    notifier_ = new QSocketNotifier(signal_socket_pair[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { read_signal_bytes(); });
    // Handlers go in last, once both descriptors and the notifier are ready for the first byte.
    for (const int signal_number : WATCHED_SIGNALS) {
        set_handler(signal_number, write_signal_byte);
    }
}

TerminationSignalWatcher::~TerminationSignalWatcher()
{
    // A watcher that never became active must not close the pair, which may belong to another one.
    if (!notifier_) {
        return;
    }
    // The default actions return before the sockets close, so no later signal writes to a closed
    // or reused descriptor.
    for (const int signal_number : WATCHED_SIGNALS) {
        set_handler(signal_number, SIG_DFL);
    }
    notifier_->setEnabled(false);
    ::close(signal_socket_pair[0]);
    ::close(signal_socket_pair[1]);
    // Resetting to -1 allows a new watcher to be created later.
    signal_socket_pair[0] = -1;
    signal_socket_pair[1] = -1;
}

void TerminationSignalWatcher::read_signal_bytes()
{
    char bytes[16];
    // One read drains what a burst of signals wrote; one close is enough.
    [[maybe_unused]] const ssize_t count = ::read(signal_socket_pair[1], bytes, sizeof(bytes));
    // Signals arriving at different times each lead here, so the callback must tolerate being
    // called more than once.
    if (on_termination_requested_) {
        on_termination_requested_();
    }
}

#else

// The callback is stored but not called here, and active() stays false.
TerminationSignalWatcher::TerminationSignalWatcher(std::function<void()> on_termination_requested, QObject* parent)
    : QObject(parent), on_termination_requested_(std::move(on_termination_requested))
{
}

TerminationSignalWatcher::~TerminationSignalWatcher() = default;

void TerminationSignalWatcher::read_signal_bytes() {}

#endif

}  // namespace orv
