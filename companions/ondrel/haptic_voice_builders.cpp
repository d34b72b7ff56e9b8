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

HapticVoice simple_voice(const EventFields& fields, const std::string& name, double default_hz, double min_hz)
{
    const double hz = fields.number_in("hz", default_hz, min_hz, 160.0);
    return stereo_voice(name, unit(fields, "left", 0.0), unit(fields, "right", 0.0), hz, volume(fields));
}

// Road bumps, wheelspin and the acceleration punch: left, right, hz, volume.
VoiceMaker simple_continuous(double default_hz, double min_hz)
{
    return [default_hz, min_hz](const EventFields& fields, const std::string& name, HapticEventVoices& voices) {
        voices.continuous.push_back(simple_voice(fields, name, default_hz, min_hz));
    };
}

// Spinning wheels do not hum at one pitch: `noiseRange` lets the pitch wander
// randomly by up to that many Hz either way.
void wheelspin_buzz(const EventFields& fields, const std::string& name, HapticEventVoices& voices)
{
    HapticVoice voice = simple_voice(fields, name, 70.0, 20.0);
    voice.texture.pitch_noise_hz = fields.number_in("noiseRange", 0.0, 0.0, 30.0);
    voices.continuous.push_back(std::move(voice));
}

// A kerb is a row of ridges: at `speed` (km/h, as the application sends the
// car's speed) the wheel crosses them KERB_RIDGE_SPACING_M apart, and each
// crossing is a pulse. `sharpness` turns the round hum into a hard-edged one,
// in its wave and in the edges of its pulses.
constexpr double KERB_RIDGE_SPACING_M = 1.5;
constexpr double KERB_MAX_RIDGES_PER_S = 40.0;
constexpr double KERB_RIDGE_DEPTH = 0.6;

void rumble_kerbs(const EventFields& fields, const std::string& name, HapticEventVoices& voices)
{
    const double hz = fields.number_in("hz", 24.0, 1.0, 160.0);
    HapticVoice voice = stereo_voice(name, unit(fields, "fl", 0.0), unit(fields, "fr", 0.0), hz, volume(fields));
    const double metres_per_s = fields.number_in("speed", 0.0, 0.0, 1e6) / 3.6;
    voice.texture.pulse_hz = std::min(metres_per_s / KERB_RIDGE_SPACING_M, KERB_MAX_RIDGES_PER_S);
    voice.texture.pulse_depth = voice.texture.pulse_hz > 0.0 ? KERB_RIDGE_DEPTH : 0.0;
    voice.texture.sharpness = fields.number_in("sharpness", 5.0, 0.0, 10.0) / 10.0;
    voice.texture.pulse_edge = voice.texture.sharpness;
    voices.continuous.push_back(std::move(voice));
}

void tire_limit_load(const EventFields& fields, const std::string& name, HapticEventVoices& voices)
{
    HapticVoice voice = stereo_voice(name, unit(fields, "left", 0.0), unit(fields, "right", 0.0), 35.0, volume(fields));
    voice.left_hz = fields.number_in("leftHz", 35.0, 1.0, 160.0);
    voice.right_hz = fields.number_in("rightHz", 35.0, 1.0, 160.0);
    voices.continuous.push_back(std::move(voice));
}

// How far below the limiter the revs are, as a share of the rev range above
// idle: 0 at the limiter, 1 at idle (and 0 when the range is unknown).
double share_below_limiter(const EventFields& fields, double max_rpm)
{
    const double idle_rpm = fields.number_in("idleRpm", 800.0, 0.0, 1e9);
    if (max_rpm <= idle_rpm) {
        return 0.0;
    }
    const double rpm = fields.number_in("rpm", 0.0, 0.0, 1e9);
    return std::clamp((max_rpm - rpm) / (max_rpm - idle_rpm), 0.0, 1.0);
}

// With `vehicleRpmScaling` the limiter's pitch follows the revs: the `tone`
// pitch (40 to 120 Hz) at the limiter, lower below it, the more so the larger
// the scaling (0: one fixed pitch). Each unit of scaling takes half the pitch
// away over the whole range above idle, never more than three quarters.
double rev_limit_pitch_hz(const EventFields& fields, double max_rpm)
{
    const double tone_hz = 40.0 + 8.0 * fields.number_in("tone", 5.0, 0.0, 10.0);
    const double scaling = fields.number_in("vehicleRpmScaling", 1.0, 0.0, 5.0);
    return tone_hz * (1.0 - std::min(0.5 * scaling * share_below_limiter(fields, max_rpm), 0.75));
}

// The limiter cuts in and out: `pulseRate` sets how often (4 to 24 cuts a
// second), `punch` how deep and how abrupt each cut is.
VoiceTexture rev_limit_stutter(const EventFields& fields)
{
    const double punch = fields.number_in("punch", 5.0, 0.0, 10.0) / 10.0;
    return {
        .pulse_hz = 4.0 + 2.0 * fields.number_in("pulseRate", 5.0, 0.0, 10.0),
        .pulse_depth = 0.3 + 0.7 * punch,
        .pulse_edge = punch,
    };
}

// The limiter buzz grows over the last `fadeRange` percent of the rev range
// below `rpmPosition`.
void rev_limit(const EventFields& fields, const std::string& name, HapticEventVoices& voices)
{
    const double max_rpm = fields.number_in("maxRpm", 0.0, 0.0, 1e9);
    const double rpm_percent = max_rpm > 0.0 ? fields.number_in("rpm", 0.0, 0.0, 1e9) / max_rpm * 100.0 : 0.0;
    const double fade = fields.number_in("fadeRange", 10.0, 1.0, 20.0);
    const double onset = fields.number_in("rpmPosition", 96.0, 80.0, 99.0) - fade;
    const double intensity = std::clamp((rpm_percent - onset) / fade, 0.0, 1.0) *
                             fields.number_in("strengthScale", 1.0, 0.0, 1.2);
    HapticVoice voice = stereo_voice(name, unit(fields, "left", 1.0) * intensity,
                                     unit(fields, "right", 1.0) * intensity, rev_limit_pitch_hz(fields, max_rpm),
                                     volume(fields));
    voice.texture = rev_limit_stutter(fields);
    voices.continuous.push_back(std::move(voice));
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
        {"WHEELSPIN_BUZZ", wheelspin_buzz},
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
