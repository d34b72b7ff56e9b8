/*
 * Keeps the active haptic voices and turns them into output levels for a given moment. Continuous
 * voices are replaced by name and live on a short hold that each event renews; one-shots pile up
 * side by side and follow their envelopes. mix() only reads, so expire() is what removes finished
 * voices, and callers should pass both the same clock.
 */
#include "ondrel/haptic_model.h"

#include <algorithm>

namespace orv::ondrel {

namespace {

constexpr double FULL_BOOST_BELOW_HZ = 60.0;
constexpr double NO_BOOST_ABOVE_HZ = 120.0;

bool continuous_expired(const HapticVoice& voice, double now)
{
    return now - voice.started_at >= HapticModel::CONTINUOUS_HOLD_SECONDS;
}

bool one_shot_expired(const HapticVoice& voice, double now)
{
    // The envelope is there because start_one_shot refuses voices without one.
    return now - voice.started_at >= voice.envelope->length_s();
}

}  // namespace

double low_boost_factor(double boost_gain, double frequency_hz)
{
    // The weight is 1 up to 60 Hz and 0 from 120 Hz. At 90 Hz it is 0.5, so a gain of 5 gives 1 +
    // 0.5 * 0.5 = 1.25.
    const double weight = std::clamp((NO_BOOST_ABOVE_HZ - frequency_hz) / (NO_BOOST_ABOVE_HZ - FULL_BOOST_BELOW_HZ),
                                     0.0, 1.0);
    return 1.0 + std::clamp(boost_gain, 0.0, 10.0) / 10.0 * weight;
}

HapticModel::HapticModel(double master_gain) : master_gain_(std::clamp(master_gain, 0.0, 1.0)) {}

void HapticModel::set_master_gain(double gain)
{
    master_gain_ = std::clamp(gain, 0.0, 1.0);
}

void HapticModel::set_low_boost(double gain)
{
    low_boost_ = std::clamp(gain, 0.0, 10.0);
}

void HapticModel::update_continuous(HapticVoice voice, double now)
{
    // Removing the old voice before the silence test is what lets a silent event end it at once.
    std::erase_if(continuous_, [&voice](const HapticVoice& each) { return each.name == voice.name; });
    if (voice.silent()) {
        return;
    }
    voice.started_at = now;
    voice.envelope.reset();
    continuous_.push_back(std::move(voice));
}

void HapticModel::start_one_shot(HapticVoice voice, double now)
{
    if (voice.silent() || !voice.envelope) {
        return;
    }
    // Makes room before adding, so the list never exceeds the limit: the 33rd voice pushes out the
    // first.
    if (one_shots_.size() >= MAX_ONE_SHOT_VOICES) {
        one_shots_.erase(one_shots_.begin());
    }
    voice.started_at = now;
    // Tells apart one-shots that share a name. The count goes on after silence_all, so numbers are
    // not reused.
    voice.instance = ++one_shots_started_;
    one_shots_.push_back(std::move(voice));
}

void HapticModel::expire(double now)
{
    std::erase_if(continuous_, [now](const HapticVoice& voice) { return continuous_expired(voice, now); });
    std::erase_if(one_shots_, [now](const HapticVoice& voice) { return one_shot_expired(voice, now); });
}

void HapticModel::silence_all()
{
    continuous_.clear();
    one_shots_.clear();
}

VoiceLevel HapticModel::level_of(const HapticVoice& voice, double envelope_level) const
{
    const double common = voice.volume * envelope_level * master_gain_;
    const auto scaled = [&](double share, double hz) {
        // Limited last, so the boost can saturate: a share of 0.8 doubled to 1.6 comes out as 1.0.
        // Each actuator is boosted by its own frequency.
        return std::clamp(share * common * low_boost_factor(low_boost_, hz), 0.0, 1.0);
    };
    return {.name = voice.name,
            .left = scaled(voice.left, voice.left_hz),
            .right = scaled(voice.right, voice.right_hz),
            .left_hz = voice.left_hz,
            .right_hz = voice.right_hz,
            .texture = voice.texture,
            .instance = voice.instance};
}

std::vector<VoiceLevel> HapticModel::mix(double now) const
{
    std::vector<VoiceLevel> levels;
    for (const HapticVoice& voice : continuous_) {
        // Tested here too, so a voice past its hold is left out even if expire() has not run yet.
        if (!continuous_expired(voice, now)) {
            levels.push_back(level_of(voice, 1.0));
        }
    }
    for (const HapticVoice& voice : one_shots_) {
        const double envelope_level = voice.envelope->level_at(now - voice.started_at);
        if (envelope_level > 0.0) {
            levels.push_back(level_of(voice, envelope_level));
        }
    }
    return levels;
}

}  // namespace orv::ondrel
