#include "engines/haptic/rumble_kerbs.h"

#include "common/numeric.h"
#include "engines/haptic/haptic_effect_names.h"
#include "engines/haptic/haptic_engine_helpers.h"
#include "output/haptic_event_builders.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace orv {

namespace {

constexpr double DEFAULT_SPEED_LOW_START_KMH = 5.0;
constexpr double DEFAULT_SPEED_HIGH_MAX_KMH = 330.0;
constexpr double DEFAULT_LOW_SPEED_HZ = 18.0;
constexpr double DEFAULT_HIGH_SPEED_HZ = 82.0;
constexpr double MIN_KERB_HZ = 1.0;
constexpr double MAX_KERB_HZ = 160.0;

// The band of |surface rumble| the game reports while a front wheel is on a
// kerb; the two sides report different bands. Kept in the telemetry's own
// float precision so that the values the game sends at the ends (0.21 is not
// exact in binary) count as inside, as both ends are meant to.
struct KerbRumbleWindow {
    float low;
    float high;
};
constexpr KerbRumbleWindow FRONT_LEFT_KERB_WINDOW{0.21F, 0.25F};
constexpr KerbRumbleWindow FRONT_RIGHT_KERB_WINDOW{0.20F, 0.29F};

struct KerbLevels {
    double front_left = 0.0;
    double front_right = 0.0;

    bool any_contact() const { return front_left > 0.0 || front_right > 0.0; }
};

// NaN compares false both ways, so a corrupt reading is simply not a kerb.
bool wheel_on_kerb(const std::optional<float>& surface_rumble,
                   const std::optional<std::int64_t>& rumble_strip_flag,
                   KerbRumbleWindow window)
{
    if (rumble_strip_flag.value_or(0) != 0) {
        return true;
    }
    const float magnitude = std::abs(surface_rumble.value_or(0.0F));
    return magnitude >= window.low && magnitude <= window.high;
}

// 0 below `speed_low_start`, 1 from `speed_high_max`: drives both the kerb
// level and its pitch.
double kerb_speed_mix(const DetailsMap* details, double speed_kmh)
{
    return smoothstep(read_detail(details, "speed_low_start", DEFAULT_SPEED_LOW_START_KMH),
                      read_detail(details, "speed_high_max", DEFAULT_SPEED_HIGH_MAX_KMH),
                      speed_kmh);
}

double kerb_pitch_hz(const DetailsMap* details, double speed_mix)
{
    const double hz = blend(read_detail(details, "low_speed_hz", DEFAULT_LOW_SPEED_HZ),
                            read_detail(details, "high_speed_hz", DEFAULT_HIGH_SPEED_HZ),
                            speed_mix);
    return clamp_finite(hz, MIN_KERB_HZ, MAX_KERB_HZ);
}

KerbLevels kerb_levels(const TelemetryFrame& frame, double speed_mix)
{
    const bool left_on_kerb =
        wheel_on_kerb(frame.surface_rumble_fl, frame.wheel_on_rumble_strip_fl, FRONT_LEFT_KERB_WINDOW);
    const bool right_on_kerb =
        wheel_on_kerb(frame.surface_rumble_fr, frame.wheel_on_rumble_strip_fr, FRONT_RIGHT_KERB_WINDOW);
    return {
        .front_left = left_on_kerb ? speed_mix : 0.0,
        .front_right = right_on_kerb ? speed_mix : 0.0,
    };
}

}  // namespace

void append_rumble_kerbs_events(const HapticEffectContext& context, RumbleKerbsState& state, HapticEventSink& out)
{
    const EffectSetting* setting = context.effect(RUMBLE_KERBS);
    const DetailsMap* details = effect_details(setting);
    const double speed = frame_number(context.frame.speed);
    const double speed_mix = kerb_speed_mix(details, speed);
    const KerbLevels levels = kerb_levels(context.frame, speed_mix);
    const bool contact = levels.any_contact();
    // Off the kerb with nothing owed: neither the output server nor the
    // trigger engine's kerb wave has anything left to stop.
    if (!contact && !state.active && !state.last_recorded_contact) {
        return;
    }

    const bool audible = effect_enabled(setting);
    OutputEventPayload event = rumble_kerbs({
        .front_left = levels.front_left,
        .front_right = levels.front_right,
        .hz = kerb_pitch_hz(details, speed_mix),
        .speed = speed,
        .details = details,
        .volume = audible && contact ? effect_strength(setting) : 0.0,
    });
    // A silenced effect still owes the output server one closing event when
    // it was sounding; after that only the trigger engine sees the events.
    const bool returned = audible || state.active;
    state.active = audible && contact;
    state.last_recorded_contact = contact;
    out.record_source(std::move(event), returned);
}

}  // namespace orv
