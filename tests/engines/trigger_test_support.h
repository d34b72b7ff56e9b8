#pragma once

#include "common/clock.h"
#include "engines/effect_gains.h"
#include "engines/frame_sequence.h"
#include "engines/trigger/trigger_effect_engine.h"
#include "settings_model/effect_setting.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace orv::test {

// Frames start well after the clock's zero: a force state's `previous_at` of
// 0 means "never stepped", so a frame at exactly 0 s would look like none.
inline constexpr double TRIGGER_TEST_START_SECONDS = 100.0;
// The step from one frame to the next, which nearly every trigger test takes.
inline constexpr double FRAME = FRAME_PERIOD_SECONDS;

// A detail as a settings file may hold it: a whole number, or a text.
DetailValue integer(std::int64_t value);
DetailValue text(const char* value);

// A trigger engine on manual clocks with the default trigger effects (default
// values, empty details, so every detail takes its fallback).
struct TriggerEngineHarness {
    ManualMonotonicClock clock{TRIGGER_TEST_START_SECONDS};
    ManualWallClock wall_clock{1'700'000'000'000};
    TriggerEffectEngine engine{clock, wall_clock};
    EffectSettingsMap effects;
    std::optional<EffectGainsMap> gains;
    std::vector<OutputEventPayload> source_payloads;

    TriggerEngineHarness();
    // The engine borrows this harness's clocks: never copy it.
    TriggerEngineHarness(const TriggerEngineHarness&) = delete;
    TriggerEngineHarness& operator=(const TriggerEngineHarness&) = delete;

    // The setting of `name`, created (enabled, value 0) when missing.
    EffectSetting& effect(std::string_view name);
    // Sets one detail of `name`.
    void set_detail(std::string_view name, std::string_view key, DetailValue value);
    // Turns off every effect but the ones named, so a test sees one channel.
    void enable_only(std::initializer_list<std::string_view> names);

    // One frame at the clock's current time.
    std::vector<OutputEventPayload> step(const TelemetryFrame& frame);
    // One frame `seconds` after the clock's current time.
    std::vector<OutputEventPayload> step_after(double seconds, const TelemetryFrame& frame);
    // Plays the sequence through the engine and keeps every frame's events.
    std::vector<std::vector<OutputEventPayload>> run(const FrameSequence& sequence);
};

// A parsed, racing frame with the brake pedal at `brake_percent` of its
// travel and the car at `speed_kmh`.
TelemetryFrame braking_frame(double brake_percent, double speed_kmh = 100.0);

// The frame's one "TRIGGER_BRAKE" event; fails the test when there is not
// exactly one.
OutputEventPayload single_brake_event(const std::vector<OutputEventPayload>& events);

// The brake event's force, or -1 (and a failed test) without exactly one.
double brake_force(const std::vector<OutputEventPayload>& events);

// A parsed, racing frame with the throttle pedal at `throttle_percent` of its
// travel and the car at `speed_kmh`.
TelemetryFrame throttle_frame(double throttle_percent, double speed_kmh = 100.0);

// The frame's one "TRIGGER_THROTTLE" event; fails the test when there is not
// exactly one.
OutputEventPayload single_throttle_event(const std::vector<OutputEventPayload>& events);

// The throttle event's force, or -1 (and a failed test) without exactly one.
double throttle_force(const std::vector<OutputEventPayload>& events);

}  // namespace orv::test
