/*
 * Feeds telemetry frames to one haptic engine and gathers what it leaves after each. run() lets
 * the sequence move the harness clock and calls step() for every frame; step() hands the frame,
 * the effect settings and the optional gains to the engine and reads back its outputs. The same
 * engine serves successive calls, so state carries over until a test resets it or builds a new
 * harness.
 */
#include "engines/haptic_engine_harness.h"

#include "settings_model/effect_defaults.h"

#include <algorithm>
#include <utility>

namespace orv::test {

HapticEngineHarness::HapticEngineHarness() : effects(default_haptic_effects()) {}

EffectSetting& HapticEngineHarness::effect(std::string_view name)
{
    if (EffectSetting* setting = effects.get(name)) {
        return *setting;
    }
    return effects.insert_or_assign(name, EffectSetting{});
}

void HapticEngineHarness::set_detail(std::string_view name, std::string_view key, DetailValue value)
{
    effect(name).details.insert_or_assign(key, std::move(value));
}

void HapticEngineHarness::enable_only(std::initializer_list<std::string_view> names)
{
    // Goes through the entries of the map, so a listed name without an entry is not created. An
    // empty list turns everything off.
    for (auto& [name, setting] : effects) {
        setting.enabled = std::find(names.begin(), names.end(), name) != names.end();
    }
}

HapticFrameResult HapticEngineHarness::step(const TelemetryFrame& frame)
{
    HapticFrameResult result;
    result.payloads = engine.process_frame(frame, effects, gains ? &*gains : nullptr);
    // Has to follow process_frame(): both getters describe the last frame.
    result.source_payloads = engine.last_source_payloads();
    result.specs = engine.last_haptic_output_specs();
    return result;
}

std::vector<HapticFrameResult> HapticEngineHarness::run(const FrameSequence& sequence)
{
    std::vector<HapticFrameResult> results;
    results.reserve(sequence.size());
    sequence.play(clock, [&](const TelemetryFrame& frame) { results.push_back(step(frame)); });
    return results;
}

std::vector<OutputEventPayload> all_payloads(const std::vector<HapticFrameResult>& results)
{
    std::vector<OutputEventPayload> payloads;
    for (const HapticFrameResult& result : results) {
        payloads.insert(payloads.end(), result.payloads.begin(), result.payloads.end());
    }
    return payloads;
}

}  // namespace orv::test
