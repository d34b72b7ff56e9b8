#pragma once

#include "ondrel/haptic_voice.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv::ondrel {

// How far `HAPTIC_LOW_BOOST` lifts a voice at `frequency_hz`: gain 0..10 adds
// up to 100 % below 60 Hz, fading to nothing at 120 Hz, so the weak low end of
// the actuators is lifted and the sharp high end is left alone.
double low_boost_factor(double boost_gain, double frequency_hz);

// The active haptic voices and the gains applied to them. A continuous voice
// lasts while its effect keeps sending (it falls silent
// CONTINUOUS_HOLD_SECONDS after the last event, or at once on a silent event);
// a one-shot voice lasts for its envelope. Times are monotonic seconds given
// by the caller. Threading: not synchronised; owned and used by one thread.
class HapticModel {
public:
    static constexpr double CONTINUOUS_HOLD_SECONDS = 0.25;
    // A flood of impacts cannot grow the mix without bound: the oldest
    // one-shot gives way.
    static constexpr std::size_t MAX_ONE_SHOT_VOICES = 32;

    explicit HapticModel(double master_gain = 1.0);

    void set_master_gain(double gain);  // 0..1
    double master_gain() const { return master_gain_; }
    void set_low_boost(double gain);  // 0..10
    double low_boost() const { return low_boost_; }

    // Starts or follows the continuous voice of the same name.
    void update_continuous(HapticVoice voice, double now);
    void start_one_shot(HapticVoice voice, double now);
    void expire(double now);
    void silence_all();

    const std::vector<HapticVoice>& continuous_voices() const { return continuous_; }
    const std::vector<HapticVoice>& one_shot_voices() const { return one_shots_; }

    // Every audible voice's level at `now`, after volume, envelope, master
    // gain and low boost, each actuator limited to 0..1.
    std::vector<VoiceLevel> mix(double now) const;

private:
    VoiceLevel level_of(const HapticVoice& voice, double envelope_level) const;

    double master_gain_;
    double low_boost_ = 0.0;
    std::vector<HapticVoice> continuous_;
    std::vector<HapticVoice> one_shots_;  // oldest first
    std::uint64_t one_shots_started_ = 0;
};

}  // namespace orv::ondrel
