#pragma once

#include <cstdint>
#include <limits>

namespace orv {

// A time stamp earlier than any reading of a monotonic clock, 0 included:
// "never" for cool-downs, so that the first event right after the clock's
// origin is not taken for a repeat.
inline constexpr double NEVER_SECONDS = -std::numeric_limits<double>::infinity();

// Monotonic time in seconds. Every engine and every component that measures
// elapsed time is given one, so tests and replays drive time themselves.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual double now_seconds() const = 0;
};

// Wall-clock time in milliseconds since the Unix epoch (the `ts` of trigger
// events, backup names).
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::int64_t now_ms() const = 0;
};

// The real clocks the application passes.
class SystemMonotonicClock final : public MonotonicClock {
public:
    double now_seconds() const override;
};

class SystemWallClock final : public WallClock {
public:
    std::int64_t now_ms() const override;
};

// Clocks that only move when told to: for tests and for replays driven by
// capture time stamps.
class ManualMonotonicClock final : public MonotonicClock {
public:
    explicit ManualMonotonicClock(double start_seconds = 0.0) : now_(start_seconds) {}
    double now_seconds() const override { return now_; }
    void set_seconds(double seconds) { now_ = seconds; }
    void advance_seconds(double seconds) { now_ += seconds; }

private:
    double now_;
};

class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(std::int64_t start_ms = 0) : now_(start_ms) {}
    std::int64_t now_ms() const override { return now_; }
    void set_ms(std::int64_t ms) { now_ = ms; }
    void advance_ms(std::int64_t ms) { now_ += ms; }

private:
    std::int64_t now_;
};

}  // namespace orv
