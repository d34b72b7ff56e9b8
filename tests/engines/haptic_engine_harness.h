#pragma once

#include "common/clock.h"
#include "engines/effect_gains.h"
#include "engines/frame_sequence.h"
#include "engines/haptic/haptic_effect_engine.h"
#include "settings_model/effect_setting.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace orv::test {

// What the haptic engine left after one frame.
struct HapticFrameResult {
    std::vector<OutputEventPayload> payloads;
    std::vector<OutputEventPayload> source_payloads;
    HapticOutputSpecMap specs;
};

// A haptic engine on a manual clock with the default haptic effects (default
// values, empty details, so every detail takes its fallback).
struct HapticEngineHarness {
    ManualMonotonicClock clock;
    HapticEffectEngine engine{clock};
    EffectSettingsMap effects;
    std::optional<EffectGainsMap> gains;

    HapticEngineHarness();
    // The engine borrows this harness's clock: never copy it.
    HapticEngineHarness(const HapticEngineHarness&) = delete;
    HapticEngineHarness& operator=(const HapticEngineHarness&) = delete;

    // The setting of `name`, created (enabled, value 0) when missing.
    EffectSetting& effect(std::string_view name);
    // Sets one detail of `name`.
    void set_detail(std::string_view name, std::string_view key, DetailValue value);
    // Turns off every effect but the ones named, so a test sees one family.
    void enable_only(std::initializer_list<std::string_view> names);

    // Plays the sequence through the engine and keeps every frame's outputs.
    std::vector<HapticFrameResult> run(const FrameSequence& sequence);
    // One frame at the clock's current time.
    HapticFrameResult step(const TelemetryFrame& frame);
};

// Something that breaks a run of frames (a reset, a frame with the race off),
// for the tests of what the first frames after it do.
struct InterruptionCase {
    const char* what;
    std::function<void(HapticEngineHarness&)> interrupt;
};

// Every returned event of a run, in order.
std::vector<OutputEventPayload> all_payloads(const std::vector<HapticFrameResult>& results);

}  // namespace orv::test
