/*
 * Builds telemetry frames, runs them through a trigger engine and reads the events back. A test
 * first shapes the settings with `enable_only`, `effect` and `set_detail`, then calls `step`,
 * `step_after` or `run`. The last two go through `step`, which hands the engine the harness's
 * current settings, gains and payloads, so a change made between two steps counts from the next
 * one. Engine state carries over between the steps of one harness. The force readers then accept
 * exactly one event of their trigger.
 */
#include "engines/trigger_test_support.h"

#include "engines/event_lookup.h"
#include "settings_model/effect_defaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace orv::test {

DetailValue integer(std::int64_t value)
{
    return DetailValue{value};
}

DetailValue text(const char* value)
{
    return DetailValue{std::string(value)};
}

TriggerEngineHarness::TriggerEngineHarness() : effects(default_trigger_effects()) {}

EffectSetting& TriggerEngineHarness::effect(std::string_view name)
{
    // Only a missing name is inserted: inserting unconditionally would replace a default setting
    // and drop the details set so far.
    if (EffectSetting* setting = effects.get(name)) {
        return *setting;
    }
    return effects.insert_or_assign(name, EffectSetting{});
}

void TriggerEngineHarness::set_detail(std::string_view name, std::string_view key, DetailValue value)
{
    effect(name).details.insert_or_assign(key, std::move(value));
}

void TriggerEngineHarness::enable_only(std::initializer_list<std::string_view> names)
{
    for (auto& [name, setting] : effects) {
        // Only the flag changes, so details and engine state survive. An empty list turns
        // everything off, and a name missing from the map is not added.
        setting.enabled = std::find(names.begin(), names.end(), name) != names.end();
    }
}

std::vector<OutputEventPayload> TriggerEngineHarness::step(const TelemetryFrame& frame)
{
    return engine.process_frame(frame, effects, source_payloads, gains ? &*gains : nullptr);
}

std::vector<OutputEventPayload> TriggerEngineHarness::step_after(double seconds, const TelemetryFrame& frame)
{
    // The engine reads this clock, so it has to move before the frame is processed.
    clock.advance_seconds(seconds);
    return step(frame);
}

std::vector<std::vector<OutputEventPayload>> TriggerEngineHarness::run(const FrameSequence& sequence)
{
    std::vector<std::vector<OutputEventPayload>> results;
    results.reserve(sequence.size());
    sequence.play(clock, [&](const TelemetryFrame& frame) { results.push_back(step(frame)); });
    return results;
}

TelemetryFrame braking_frame(double brake_percent, double speed_kmh)
{
    TelemetryFrame frame;
    frame.parsed = true;
    frame.is_race_on = true;
    // The frame holds the pedal as 0 to 255: 50 % becomes 127.5, which is not rounded.
    frame.brake = static_cast<float>(brake_percent / 100.0 * 255.0);
    frame.speed = static_cast<float>(speed_kmh);
    return frame;
}

OutputEventPayload single_brake_event(const std::vector<OutputEventPayload>& events)
{
    const std::vector<OutputEventPayload> brakes = events_named(events, "TRIGGER_BRAKE");
    if (brakes.size() != 1) {
        // `ADD_FAILURE` does not stop the test; the empty event returned next has no name, which
        // `brake_force` turns into -1, a value outside the force range.
        ADD_FAILURE() << "expected one TRIGGER_BRAKE event, got " << brakes.size();
        return {};
    }
    return brakes.front();
}

double brake_force(const std::vector<OutputEventPayload>& events)
{
    const OutputEventPayload event = single_brake_event(events);
    return event.name.empty() ? -1.0 : param_number(event, "force");
}

TelemetryFrame throttle_frame(double throttle_percent, double speed_kmh)
{
    TelemetryFrame frame;
    frame.parsed = true;
    frame.is_race_on = true;
    frame.throttle = static_cast<float>(throttle_percent / 100.0 * 255.0);
    frame.speed = static_cast<float>(speed_kmh);
    return frame;
}

OutputEventPayload single_throttle_event(const std::vector<OutputEventPayload>& events)
{
    const std::vector<OutputEventPayload> throttles = events_named(events, "TRIGGER_THROTTLE");
    if (throttles.size() != 1) {
        ADD_FAILURE() << "expected one TRIGGER_THROTTLE event, got " << throttles.size();
        return {};
    }
    return throttles.front();
}

double throttle_force(const std::vector<OutputEventPayload>& events)
{
    const OutputEventPayload event = single_throttle_event(events);
    return event.name.empty() ? -1.0 : param_number(event, "force");
}

}  // namespace orv::test
