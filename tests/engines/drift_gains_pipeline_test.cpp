#include "common/clock.h"
#include "engines/drift/drift_rumble_fade_engine.h"
#include "engines/haptic/haptic_effect_engine.h"
#include "engines/trigger/trigger_effect_engine.h"
#include "settings_model/effect_defaults.h"

#include "drift_test_frames.h"
#include "event_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string_view>

namespace orv::test {
namespace {

// A car held in a full drift in third gear, rear wheels spinning: the
// wheelspin buzz and the throttle pressure both have work.
TelemetryFrame drifting_frame()
{
    TelemetryFrame frame;
    frame.parsed = true;
    frame.is_race_on = true;
    frame.gear = 3;
    frame.rpm = 6000.0F;
    frame.max_rpm = 8000.0F;
    make_full_drift(frame);
    return frame;
}

EffectSettingsMap only_enabled(EffectSettingsMap effects, std::initializer_list<std::string_view> names)
{
    for (auto& [name, setting] : effects) {
        setting.enabled = std::find(names.begin(), names.end(), name) != names.end();
    }
    return effects;
}

// What both engines sent in one frame.
struct FrameOutput {
    bool fade_on = false;
    std::optional<double> buzz_left;
    std::optional<double> throttle_force;
};

// The engines wired as the bridge wires them: the drift fade first, its gains
// handed to both engines for the same frame.
class Pipeline {
public:
    explicit Pipeline(bool with_fade) : with_fade_(with_fade) {}

    FrameOutput step(const TelemetryFrame& frame)
    {
        clock_.advance_seconds(1.0 / 60.0);
        wall_clock_.advance_ms(16);
        const EffectGainsMap& gains = drift_.update(frame, trigger_effects_);
        const EffectGainsMap* handed = with_fade_ ? &gains : nullptr;
        const auto& haptic_events = haptic_.process_frame(frame, haptic_effects_, handed);
        const auto& trigger_events =
            trigger_.process_frame(frame, trigger_effects_, haptic_.last_source_payloads(), handed);
        FrameOutput output;
        output.fade_on = drift_.suppression_active();
        if (const auto buzz = events_named(haptic_events, "WHEELSPIN_BUZZ"); !buzz.empty()) {
            output.buzz_left = param_number(buzz.front(), "left");
        }
        if (const auto throttle = events_named(trigger_events, "TRIGGER_THROTTLE"); !throttle.empty()) {
            output.throttle_force = param_number(throttle.front(), "force");
        }
        return output;
    }

private:
    bool with_fade_;
    ManualMonotonicClock clock_{100.0};
    ManualWallClock wall_clock_{1700000000000};
    EffectSettingsMap haptic_effects_ = only_enabled(default_haptic_effects(), {"Wheelspin Buzz"});
    EffectSettingsMap trigger_effects_ =
        only_enabled(default_trigger_effects(), {"Drift Rumble Fade", "Throttle Pressure"});
    DriftRumbleFadeEngine drift_{clock_};
    HapticEffectEngine haptic_{clock_};
    TriggerEffectEngine trigger_{clock_, wall_clock_};
};

TEST(DriftGainsPipeline, OneFadeTonesDownTheBuzzAndTheThrottleInTheSameFrame)
{
    Pipeline faded(true);
    Pipeline plain(false);
    const TelemetryFrame frame = drifting_frame();
    bool fade_seen = false;
    for (int index = 0; index < 360; ++index) {
        const FrameOutput with = faded.step(frame);
        const FrameOutput without = plain.step(frame);
        ASSERT_TRUE(without.buzz_left && without.throttle_force) << index;
        if (!with.fade_on) {
            EXPECT_EQ(with.buzz_left, without.buzz_left) << index;
            EXPECT_EQ(with.throttle_force, without.throttle_force) << index;
            continue;
        }
        fade_seen = true;
        // Default fade levels: the buzz keeps a fifth, the throttle pressure
        // nothing; both from the frame the fade comes on.
        ASSERT_TRUE(with.buzz_left.has_value()) << index;
        EXPECT_NEAR(*with.buzz_left, 0.2 * *without.buzz_left, 1e-3) << index;
        EXPECT_GT(*without.throttle_force, 0.0) << index;
        ASSERT_TRUE(with.throttle_force.has_value()) << index;
        EXPECT_EQ(*with.throttle_force, 0.0) << index;
        break;
    }
    EXPECT_TRUE(fade_seen) << "the drift never faded the effects";
}

}  // namespace
}  // namespace orv::test
