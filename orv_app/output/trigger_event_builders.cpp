/*
 * Turns trigger settings into event payloads for the output server. Apart from the reset, which
 * has no parameters, a builder fills a list on its own stack in wire order, rounding and clamping
 * numbers on the way, then passes a view of it with the event name and clock to trigger_event.
 * Optional positions go last, so leaving one out moves none of the required parameters. Nothing is
 * kept between calls.
 */
#include "output/trigger_event_builders.h"

#include "output/event_builders.h"
#include "output/event_value_conversion.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace orv {

namespace {

// Room for the longest trigger parameter list (the brake's nine).
constexpr std::size_t MAX_TRIGGER_PARAMS = 9;

// A parameter list whose last keys depend on the call, kept on the stack.
class TriggerParamList {
public:
    // Does not check for room: a call may add at most MAX_TRIGGER_PARAMS entries, so a longer
    // event needs that constant raised first.
    void add(std::string_view key, EventValue value) { params_[size_++] = EventParam{key, std::move(value)}; }
    // Covers the filled entries only and points into this object, so it must be used while the
    // list is alive.
    std::span<const EventParam> view() const { return {params_.data(), size_}; }

private:
    std::array<EventParam, MAX_TRIGGER_PARAMS> params_{};
    std::size_t size_ = 0;
};

std::int64_t byte_value(double value)
{
    return integer_clamp(value, 0, 255);
}

EventValue int_or_text_value(const IntOrText& value)
{
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        return *integer;
    }
    return std::get<std::string>(value);
}

// Clamped start and end, ordered so the start never lies beyond the end.
std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>> ordered_travel(
    const std::optional<double>& start, const std::optional<double>& end)
{
    std::optional<std::int64_t> first;
    std::optional<std::int64_t> last;
    if (start) {
        first = byte_value(*start);
    }
    if (end) {
        last = byte_value(*end);
    }
    // Compares the clamped values: start 200 and end 50 become 50 and 200, while 300 and 280 both
    // become 255 and stay put. A lone start or end is passed on unchanged.
    if (first && last && *last < *first) {
        std::swap(first, last);
    }
    return {first, last};
}

// The order of these five calls is part of the wire format of both the brake and the throttle, so
// a change here alters both events.
void add_pulse_and_vibration(TriggerParamList& list, double pulse, double pulse_rate, double vibrate_amp,
                             double vibrate_freq, double vibrate_start_zone)
{
    list.add("pulse", byte_value(pulse));
    list.add("pulseRate", byte_value(pulse_rate));
    list.add("vibrateAmp", integer_clamp(vibrate_amp, 0, 8));
    list.add("vibrateFreq", byte_value(vibrate_freq));
    list.add("vibrateStartZone", integer_clamp(vibrate_start_zone, 0, 9));
}

}  // namespace

OutputEventPayload trigger_brake(const TriggerBrakeParams& params, const WallClock& clock)
{
    TriggerParamList list;
    list.add("force", byte_value(params.force));
    list.add("mode", int_or_text_value(params.mode));
    add_pulse_and_vibration(
        list, params.pulse, params.pulse_rate, params.vibrate_amp, params.vibrate_freq, params.vibrate_start_zone);
    // With two parameters before the shared five and two after them, a full brake event uses all
    // nine places of the list.
    const auto [start, end] = ordered_travel(params.start, params.end);
    if (start) {
        list.add("start", *start);
    }
    if (end) {
        list.add("end", *end);
    }
    return trigger_event("TRIGGER_BRAKE", list.view(), clock);
}

OutputEventPayload trigger_throttle(const TriggerThrottleParams& params, const WallClock& clock)
{
    TriggerParamList list;
    list.add("force", byte_value(params.force));
    add_pulse_and_vibration(
        list, params.pulse, params.pulse_rate, params.vibrate_amp, params.vibrate_freq, params.vibrate_start_zone);
    if (params.start) {
        list.add("start", byte_value(*params.start));
    }
    return trigger_event("TRIGGER_THROTTLE", list.view(), clock);
}

OutputEventPayload trigger_gear_shift(const TriggerGearShiftParams& params, const WallClock& clock)
{
    TriggerParamList list;
    list.add("side", int_or_text_value(params.side));
    list.add("strength", integer_clamp(params.strength, 0, 100));
    // The lower bound is 20, so a duration of 0 is sent as 20; the release time below may be 0.
    list.add("durationMs", integer_clamp(params.duration_ms, 20, 180));
    // The direction is already an integer, so it needs clamping but no rounding.
    list.add("dir", std::clamp<std::int64_t>(params.direction, -1, 1));
    list.add("releaseStrength", integer_clamp(params.release_strength, 0, 100));
    list.add("releaseMs", integer_clamp(params.release_ms, 0, 120));
    list.add("softness", integer_clamp(params.softness, 0, 10));
    if (params.start) {
        list.add("start", byte_value(*params.start));
    }
    return trigger_event("TRIGGER_GEAR_SHIFT", list.view(), clock);
}

OutputEventPayload trigger_reset(const WallClock& clock)
{
    return trigger_event("TRIGGER_RESET", {}, clock);
}

}  // namespace orv
