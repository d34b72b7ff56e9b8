/*
 * Turns events into trigger and haptic state and reads that state back as a snapshot. An event is
 * tried as the low-boost setting, then on the triggers, then as haptic voices, and stops at the
 * first match. apply(), expire() and snapshot() each read the clock once, so everything within one
 * call shares the same moment.
 */
#include "ondrel/controller_model.h"

#include "ondrel/event_fields.h"
#include "ondrel/haptic_voice_builders.h"
#include "ondrel/trigger_commands.h"

namespace orv::ondrel {

ControllerModel::ControllerModel(const MonotonicClock& clock, double master_gain)
    : clock_(clock), haptics_(master_gain)
{
}

bool ControllerModel::apply(const EventReading& reading)
{
    const double now = clock_.now_seconds();
    if (reading.name == "HAPTIC_LOW_BOOST") {
        haptics_.set_low_boost(EventFields(reading).number_in("gain", 0.0, 0.0, 10.0));
        return true;
    }
    if (apply_trigger_event(reading, triggers_, now)) {
        return true;
    }
    HapticEventVoices voices = haptic_voices_from(reading);
    for (HapticVoice& voice : voices.continuous) {
        haptics_.update_continuous(std::move(voice), now);
    }
    for (HapticVoice& voice : voices.one_shots) {
        haptics_.start_one_shot(std::move(voice), now);
    }
    return voices.handled;
}

void ControllerModel::release_triggers()
{
    triggers_.release_all();
}

void ControllerModel::expire()
{
    const double now = clock_.now_seconds();
    triggers_.expire(now);
    haptics_.expire(now);
}

ControllerSnapshot ControllerModel::snapshot() const
{
    // Being const, this removes nothing from the models; dropping what has run out is left to
    // expire().
    const double now = clock_.now_seconds();
    return {triggers_.output(TriggerSide::Left, now), triggers_.output(TriggerSide::Right, now), haptics_.mix(now)};
}

}  // namespace orv::ondrel
