#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace orv {

// Turns SIGTERM and SIGINT into a call on the Qt thread, so that a terminated
// process still closes its window the normal way (triggers reset, preferences
// saved, output server stopped) instead of dying mid-frame. The signal handler
// only writes one byte into a socket pair; the notifier reads it on the event
// loop. Only one watcher may exist at a time. Where the platform has no such
// signals (Windows) the watcher does nothing.
// Threading: create and destroy on the window's thread.
class TerminationSignalWatcher : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignalWatcher(std::function<void()> on_termination_requested, QObject* parent = nullptr);
    ~TerminationSignalWatcher() override;

    TerminationSignalWatcher(const TerminationSignalWatcher&) = delete;
    TerminationSignalWatcher& operator=(const TerminationSignalWatcher&) = delete;

    // Whether the handlers are in place.
    bool active() const { return notifier_ != nullptr; }

private:
    void read_signal_bytes();

    std::function<void()> on_termination_requested_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace orv
