#pragma once

#include <functional>
#include <memory>
#include <string>

namespace orv::ondrel {

// Turns the system's request to end the program into a call on the event-loop
// thread, where the server can release the triggers before it quits. On Unix
// that is SIGTERM or SIGINT (the signal handler only writes a byte to a pipe
// watched by the event loop); on Windows it is the close message a parent
// posts to the program's main thread, or a console close or Ctrl+C.
// Threading: create on the event-loop thread; `on_request` runs there. One
// instance at a time.
class ShutdownRequests {
public:
    // `on_request` receives the reason ("SIGTERM", "close request", ...).
    explicit ShutdownRequests(std::function<void(const std::string&)> on_request);
    ~ShutdownRequests();
    ShutdownRequests(const ShutdownRequests&) = delete;
    ShutdownRequests& operator=(const ShutdownRequests&) = delete;

    // Empty when the requests are watched; otherwise why they are not.
    const std::string& error() const;

private:
    class Watcher;
    std::unique_ptr<Watcher> watcher_;
};

}  // namespace orv::ondrel
