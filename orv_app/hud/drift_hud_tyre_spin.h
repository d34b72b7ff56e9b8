#pragma once

#include <optional>

namespace orv {

// What sets the Drift HUD tyre's pace at one repaint.
struct DriftTyreMotion {
    double speed_kmh = 0.0;
    bool race_on = false;
    bool drift_active = false;
    bool fade_active = false;
};

// The Drift HUD's spinning tyre: it turns faster with speed, faster still in
// a drift and fastest while the rumble fade is on, idles slowly in a drift
// state without motion, and stands still otherwise.
// Threading: a plain value used on the GUI thread.
class DriftTyreSpin {
public:
    // A repaint after a stall advances the tyre by at most this much time, so
    // it never jumps.
    static constexpr double MAX_STEP_SECONDS = 0.12;

    // Degrees per second, never negative; broken speeds count as standing
    // still.
    static double rate_degrees_per_second(const DriftTyreMotion& motion);

    // Turns the tyre by the time since the last advance (none at the first)
    // and returns its angle in degrees, 0 to below 360.
    double advance(const DriftTyreMotion& motion, double now_seconds);

    double angle_degrees() const { return angle_degrees_; }

private:
    double angle_degrees_ = 0.0;
    std::optional<double> last_update_seconds_;
};

}  // namespace orv
