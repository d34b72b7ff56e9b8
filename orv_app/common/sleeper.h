#pragma once

namespace orv {

// Blocks the calling thread for a while. Injected wherever a sequence must
// pause (the trigger reset on close), so tests see the pauses without waiting.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void sleep_seconds(double seconds) = 0;
};

// Really sleeps (no spinning).
class SystemSleeper final : public Sleeper {
public:
    void sleep_seconds(double seconds) override;
};

// Skips every pause: for replays, benchmarks and tests that must not wait.
class NoSleeper final : public Sleeper {
public:
    void sleep_seconds(double /*seconds*/) override {}
};

}  // namespace orv
