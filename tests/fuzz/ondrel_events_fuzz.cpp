// The output server's event path, one datagram per line: each read as an
// event and applied to the controller model, then a 10 ms frame as the
// server runs it (voices and overlays expired, the triggers encoded into the
// USB and Bluetooth output reports, the voices rendered into the
// controller's four-channel stream).
#include "common/clock.h"
#include "fuzz_finding.h"
#include "fuzz_input.h"
#include "ondrel/controller_model.h"
#include "ondrel/dualsense_output_report.h"
#include "ondrel/dualsense_trigger_effect.h"
#include "ondrel/event_datagram_reader.h"
#include "ondrel/haptic_renderer.h"
#include "ondrel/render_voice.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

using orv::fuzz::expect;
namespace ondrel = orv::ondrel;

// The clock step for each datagram. It has to agree with FRAME_SAMPLES: 0.010 s at 48 kHz is 480
// samples.
constexpr double FRAME_SECONDS = 0.010;
constexpr std::size_t FRAME_SAMPLES = 480;  // 10 ms at 48 kHz
constexpr double MASTER_GAIN = 0.8;

void check_reading(const ondrel::EventReading& reading)
{
    // Valid and having a vocabulary entry must mean the same thing, because the name check below
    // follows spec for valid readings.
    expect(reading.valid() == (reading.spec != nullptr), "a reading's verdict and its vocabulary entry disagree",
           reading.message);
    if (reading.valid()) {
        expect(!reading.name.empty() && reading.spec->name == reading.name, "a valid event has the wrong entry",
               reading.message);
    }
}

// Strength and both wall ends must lie in 0 to 255. The frequency has a lower bound here but no
// upper one.
void check_trigger(const ondrel::TriggerOutput& trigger)
{
    expect(trigger.strength >= 0 && trigger.strength <= 255, "a trigger strength is out of range");
    expect(trigger.start >= 0 && trigger.start <= 255 && trigger.end >= 0 && trigger.end <= 255,
           "a trigger wall is out of range");
    expect(trigger.frequency_hz >= 0, "a trigger frequency is negative");
}

void encode_triggers(const ondrel::ControllerSnapshot& snapshot, int sequence)
{
    // The ranges are checked before encoding, so a bad value is reported as itself and not as a
    // strange report. Of the two reports only the size is checked.
    check_trigger(snapshot.left);
    check_trigger(snapshot.right);
    const ondrel::TriggerEffectBlock left = ondrel::encode_trigger_effect(snapshot.left);
    const ondrel::TriggerEffectBlock right = ondrel::encode_trigger_effect(snapshot.right);
    expect(ondrel::encode_usb_trigger_report(left, right).size() == ondrel::USB_OUTPUT_REPORT_SIZE,
           "a USB report has the wrong size");
    expect(ondrel::encode_bluetooth_trigger_report(left, right, sequence).size() ==
               ondrel::BLUETOOTH_OUTPUT_REPORT_SIZE,
           "a Bluetooth report has the wrong size");
}

// Checks the levels going into the renderer and the samples coming out. The renderer, the voice
// set and the stream belong to the caller and are used again for the next frame.
void render_voices(const std::vector<ondrel::VoiceLevel>& voices, ondrel::HapticRenderer& renderer,
                   ondrel::RenderVoiceSet& set, std::vector<float>& stream)
{
    for (const ondrel::VoiceLevel& voice : voices) {
        expect(voice.left >= 0.0 && voice.left <= 1.0 && voice.right >= 0.0 && voice.right <= 1.0,
               "a voice level is out of range", voice.name);
    }
    ondrel::fill_render_voice_set(voices, set);
    renderer.render(set.active(), stream);
    for (const float sample : stream) {
        expect(std::isfinite(sample) && std::fabs(sample) <= 1.0F, "the haptic stream leaves full scale");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Made anew for each input, so a result depends on that input alone. Within one input the
    // model and the renderer carry on from datagram to datagram.
    orv::ManualMonotonicClock clock(10.0);
    ondrel::ControllerModel model(clock, MASTER_GAIN);
    ondrel::HapticRenderer renderer;
    ondrel::RenderVoiceSet set{};
    // Room for one frame: 480 samples for each haptic channel.
    std::vector<float> stream(FRAME_SAMPLES * ondrel::HAPTIC_CHANNELS);
    int sequence = 0;
    for (const std::string_view datagram : orv::fuzz::input_lines(orv::fuzz::input_text(data, size))) {
        const ondrel::EventReading reading = ondrel::read_event_datagram(datagram, ondrel::EventVocabulary::standard());
        check_reading(reading);
        if (reading.valid()) {
            model.apply(reading);
        }
        // A frame runs after a rejected datagram too, so time still passes for effects already
        // playing. The clock moves before expire(), and the snapshot comes last, so it shows the
        // model as it stands at the end of this step.
        clock.advance_seconds(FRAME_SECONDS);
        model.expire();
        const ondrel::ControllerSnapshot snapshot = model.snapshot();
        encode_triggers(snapshot, sequence);
        // Runs from 0 to 15 and then starts at 0 again, so the seventeenth datagram has the same
        // sequence number as the first.
        sequence = (sequence + 1) % 16;
        render_voices(snapshot.voices, renderer, set, stream);
    }
    return 0;
}
