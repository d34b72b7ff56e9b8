/*
 * Picks where the haptic stream is played and who owns its optional recording. The recorder is
 * opened first and offered to the audio devices; if no device is wanted or none opens, a
 * clock-paced output takes the recorder instead, so the caller gets an output in each case.
 */
#include "ondrel/haptic_output.h"

#include "ondrel/clock_paced_haptic_output.h"
#include "ondrel/wav_recorder.h"

#ifdef ONDREL_HAVE_PORTAUDIO
#include "ondrel/device_haptic_output.h"
#endif

namespace orv::ondrel {

namespace {

std::unique_ptr<WavRecorder> open_recording(const std::string& path, ServerLog& log)
{
    if (path.empty()) {
        return nullptr;
    }
    std::string error;
    std::unique_ptr<WavRecorder> recorder = WavRecorder::open(path, error);
    // A failed recording is logged and not fatal: the null returned here is the same result as an
    // empty path.
    if (recorder == nullptr) {
        log.error("cannot record the haptics to " + path + ": " + error + "; they are not recorded");
    }
    return recorder;
}

// The recorder comes by reference, so when null is returned the caller still has its pointer for
// the fallback; the build without PortAudio leaves it untouched.
std::unique_ptr<HapticOutput> open_devices(const HapticOutputOptions& options, std::unique_ptr<WavRecorder>& recorder,
                                           ServerLog& log)
{
#ifdef ONDREL_HAVE_PORTAUDIO
    return open_device_output(options, recorder, log);
#else
    (void)options;
    (void)recorder;
    log.warning("haptics: this build of Ondrel cannot play audio devices (built without PortAudio)");
    return nullptr;
#endif
}

}  // namespace

std::unique_ptr<HapticOutput> open_haptic_output(const HapticOutputOptions& options, const MonotonicClock& clock,
                                                 ServerLog& log)
{
    std::unique_ptr<WavRecorder> recorder = open_recording(options.wav_path, log);
    const bool wants_device = !options.device.empty() || !options.export_device.empty();
    if (wants_device && !options.render_without_device) {
        if (std::unique_ptr<HapticOutput> output = open_devices(options, recorder, log)) {
            return output;
        }
    }
    return std::make_unique<ClockPacedHapticOutput>(clock, std::move(recorder), log);
}

}  // namespace orv::ondrel
