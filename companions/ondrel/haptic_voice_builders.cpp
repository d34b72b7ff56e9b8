#include "ondrel/haptic_voice_builders.h"

#include "ondrel/event_fields.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string_view>

namespace orv::ondrel {

namespace {

using VoiceMaker = std::function<void(const EventFields&, const std::string&, HapticEventVoices&)>;

double unit(const EventFields& fields, std::string_view key, double fallback)
{
    return fields.number_in(key, fallback, 0.0, 1.0);
}

double volume(const EventFields& fields)
{
    return fields.number_in("volume", 10.0, 0.0, 10.0) / 10.0;
}

HapticVoice stereo_voice(const std::string& name, double left, double right, double hz, double level)
{
    HapticVoice voice;
    voice.name = name;
    voice.left = left;
    voice.right = right;
    voice.left_hz = hz;
    voice.right_hz = hz;
    voice.volume = level;
    return voice;
}

// Road bumps, wheelspin and the acceleration punch: left, right, hz, volume.
VoiceMaker simple_continuous(double default_hz, double min_hz)
{
    return [default_hz, min_hz](const EventFields& fields, const std::string& name, HapticEventVoices& voices) {
        const double hz = fields.number_in("hz", default_hz, min_hz, 160.0);
        voices.continuous.push_back(
            stereo_voice(name, unit(fields, "left", 0.0), unit(fields, "right", 0.0), hz, volume(fields)));
    };
}

void rumble_kerbs(const EventFields& fields, const std::string& name, HapticEventVoices& voices)
{
    const double hz = fields.number_in("hz", 24.0, 1.0, 160.0);
    voices.continuous.push_back(stereo_voice(name, unit(fields, "fl", 0.0), unit(fields, "fr", 0.0), hz, volume(fields)));
}

void tire_limit_load(const EventFields& fields, const std::string& name, HapticEventVoices& voices)
{
    HapticVoice voice = stereo_voice(name, unit(fields, "left", 0.0), unit(fields, "right", 0.0), 35.0, volume(fields));
    voice.left_hz = fields.number_in("leftHz", 35.0, 1.0, 160.0);
    voice.right_hz = fields.number_in("rightHz", 35.0, 1.0, 160.0);
    voices.continuous.push_back(std::move(voice));
}

// The limiter buzz grows over the last `fadeRange` percent of the rev range
// below `rpmPosition`; its pitch follows `tone` (40 to 120 Hz).
void rev_limit(const EventFields& fields, const std::string& name, HapticEventVoices& voices)
{
    const double max_rpm = fields.number_in("maxRpm", 0.0, 0.0, 1e9);
    const double rpm_percent = max_rpm > 0.0 ? fields.number_in("rpm", 0.0, 0.0, 1e9) / max_rpm * 100.0 : 0.0;
    const double fade = fields.number_in("fadeRange", 10.0, 1.0, 20.0);
    const double onset = fields.number_in("rpmPosition", 96.0, 80.0, 99.0) - fade;
    const double intensity = std::clamp((rpm_percent - onset) / fade, 0.0, 1.0) *
                             fields.number_in("strengthScale", 1.0, 0.0, 1.2);
    const double hz = 40.0 + 8.0 * fields.number_in("tone", 5.0, 0.0, 10.0);
    voices.continuous.push_back(stereo_voice(name, unit(fields, "left", 1.0) * intensity,
                                             unit(fields, "right", 1.0) * intensity, hz, volume(fields)));
}

// The three gear-shift layers sit in their own bands; `tone` moves each
// layer within its band.
struct GearShiftLayer {
    std::string_view prefix;
    double lowest_hz;
    double band_hz;
};
constexpr GearShiftLayer GEAR_SHIFT_LAYERS[] = {
    {"core", 40.0, 60.0},
    {"highHz", 120.0, 100.0},
    {"particles", 220.0, 180.0},
};

void gear_shift(const EventFields& fields, const std::string& name, HapticEventVoices& voices)
{
    for (const GearShiftLayer& layer : GEAR_SHIFT_LAYERS) {
        const std::string key(layer.prefix);
        const auto shape = [&](std::string_view part) { return fields.number_in(key + std::string(part), 5.0, 0.0, 10.0); };
        const double hz = layer.lowest_hz + layer.band_hz * shape("Tone") / 10.0;
        HapticVoice voice = stereo_voice(name + " " + key, unit(fields, key + "Left", 0.5), unit(fields, key + "Right", 0.5),
                                         hz, fields.number_in(key + "Volume", 10.0, 0.0, 10.0) / 10.0);
        voice.envelope = envelope_from_shape(shape("Punch"), shape("Length"), shape("Tail"));
        voices.one_shots.push_back(std::move(voice));
    }
}

// A head-on impact: more punch moves the thump from `lowHz` towards `highHz`.
void impact(const EventFields& fields, const std::string& name, HapticEventVoices& voices)
{
    const double punch = fields.number_in("punch", 5.0, 0.0, 10.0);
    const double low_hz = fields.number_in("lowHz", 44.0, 1.0, 120.0);
    const double hz = low_hz + (fields.number_in("highHz", 78.0, 1.0, 160.0) - low_hz) * punch / 10.0;
    const double power = unit(fields, "power", 0.0);
    HapticVoice voice = stereo_voice(name, power, power, hz, volume(fields));
    voice.envelope = envelope_from_shape(punch, fields.number_in("length", 5.0, 0.0, 10.0), 5.0);
    voices.one_shots.push_back(std::move(voice));
}

// A side hit: a scrape is a higher, longer grind.
void impact_side(const EventFields& fields, const std::string& name, HapticEventVoices& voices)
{
    const double scrape = fields.number_in("scrape", 5.0, 0.0, 10.0);
    const double power = unit(fields, "power", 0.0);
    HapticVoice voice = stereo_voice(name, power, power, 60.0 + 8.0 * scrape, volume(fields));
    voice.envelope = envelope_from_shape(5.0, fields.number_in("length", 5.0, 0.0, 10.0), scrape);
    voices.one_shots.push_back(std::move(voice));
}

// A smashed object: more rattle moves it from `heavyHz` towards `lightHz`.
void impact_smashable(const EventFields& fields, const std::string& name, HapticEventVoices& voices)
{
    const double rattle = fields.number_in("rattle", 5.0, 0.0, 10.0);
    const double heavy_hz = fields.number_in("heavyHz", 58.0, 1.0, 160.0);
    const double hz = heavy_hz + (fields.number_in("lightHz", 115.0, 1.0, 160.0) - heavy_hz) * rattle / 10.0;
    const double power = unit(fields, "power", 0.0);
    HapticVoice voice = stereo_voice(name, power, power, hz, volume(fields));
    voice.envelope = envelope_from_shape(fields.number_in("punch", 5.0, 0.0, 10.0),
                                         fields.number_in("length", 5.0, 0.0, 10.0), rattle);
    voices.one_shots.push_back(std::move(voice));
}

// The user's test tone: exactly `durationMs` long, with short ramps so it
// starts and stops without a click.
void haptic_test(const EventFields& fields, const std::string& name, HapticEventVoices& voices)
{
    constexpr double RAMP_S = 0.005;
    const double duration_s = fields.number_in("durationMs", 1500.0, 40.0, 5000.0) / 1000.0;
    const double amplitude = fields.number_in("amp", 40.0, 0.0, 100.0) / 100.0;
    HapticVoice voice = stereo_voice(name, 1.0, 1.0, fields.number_in("hz", 80.0, 20.0, 200.0), amplitude);
    voice.envelope = VoiceEnvelope{.attack_s = RAMP_S, .hold_s = duration_s - 2 * RAMP_S, .release_s = RAMP_S};
    voices.one_shots.push_back(std::move(voice));
}

const std::map<std::string, VoiceMaker, std::less<>>& voice_makers()
{
    static const std::map<std::string, VoiceMaker, std::less<>> makers{
        {"ROAD_BUMPS", simple_continuous(65.0, 1.0)},
        {"WHEELSPIN_BUZZ", simple_continuous(70.0, 20.0)},
        {"ACCEL_G_PUNCH_HAPTIC", simple_continuous(62.0, 1.0)},
        {"RUMBLE_KERBS", rumble_kerbs},
        {"TIRE_LIMIT_LOAD", tire_limit_load},
        {"REV_LIMIT", rev_limit},
        {"GEAR_SHIFT", gear_shift},
        {"IMPACT", impact},
        {"IMPACT_SIDE", impact_side},
        {"IMPACT_SMASHABLE", impact_smashable},
        {"HAPTIC_TEST", haptic_test},
    };
    return makers;
}

}  // namespace

HapticEventVoices haptic_voices_from(const EventReading& reading)
{
    HapticEventVoices voices;
    const auto maker = voice_makers().find(reading.name);
    if (maker == voice_makers().end()) {
        return voices;
    }
    voices.handled = true;
    maker->second(EventFields(reading), reading.name, voices);
    return voices;
}

}  // namespace orv::ondrel
