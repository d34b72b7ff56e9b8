/*
 * Moves sound from a capture stream to a playback stream in fixed blocks of 256 frames. open()
 * picks the channel counts and opens both streams, start() runs them and launches the worker, and
 * pump() then reads, processes, routes and writes one block at a time until stop() raises
 * stopping_ or a stream fails. The blocking reads and writes pace the loop, so it needs no timer
 * or queue. The streams belong to the bridge until stop(), which the destructor also calls.
 * Without PortAudio, open() and start() only return an error.
 */
#include "sivaron/audio_bridge.h"

#include "sivaron/quiet_standard_error.h"

#include <algorithm>
#include <vector>

#ifdef SIVARON_HAVE_PORTAUDIO
#include <portaudio.h>
#endif

namespace orv::sivaron {

namespace {

constexpr int FRAMES_PER_BLOCK = 256;
// A DualSense plays four channels; the last two drive the actuators.
constexpr int HAPTIC_CHANNELS_FROM = 2;
constexpr int DUALSENSE_CHANNELS = 4;

#ifdef SIVARON_HAVE_PORTAUDIO
std::string pa_error(const std::string& what, PaError error)
{
    return what + ": " + Pa_GetErrorText(error);
}

// Spreads one processed block over the output's channels.
void route_block(const std::vector<float>& processed, int input_channels, std::vector<float>& routed,
                 int output_channels)
{
    // With four or more outputs the sound starts at channel index 2 and the zero fill keeps the
    // others silent. With fewer it starts at index 0 and uses every output.
    const bool dualsense = output_channels >= DUALSENSE_CHANNELS;
    const int first = dualsense ? HAPTIC_CHANNELS_FROM : 0;
    const int used = dualsense ? 2 : output_channels;
    std::fill(routed.begin(), routed.end(), 0.0f);
    for (int frame = 0; frame < FRAMES_PER_BLOCK; ++frame) {
        const float* in = processed.data() + static_cast<std::ptrdiff_t>(frame) * input_channels;
        float* out = routed.data() + static_cast<std::ptrdiff_t>(frame) * output_channels + first;
        for (int channel = 0; channel < used; ++channel) {
            // Mono feeds both sides; stereo to mono averages.
            out[channel] = used < input_channels ? (in[0] + in[1]) / 2.0f : in[std::min(channel, input_channels - 1)];
        }
    }
}
#endif

}  // namespace

AudioBridge::Opened AudioBridge::open(const AudioDevice& capture, const std::optional<AudioDevice>& output,
                                      const SignalChainSettings& settings)
{
#ifdef SIVARON_HAVE_PORTAUDIO
    // The default device may itself be paNoDevice, which must not reach the device lookup.
    const PaDeviceIndex output_index = output ? output->index : Pa_GetDefaultOutputDevice();
    const PaDeviceInfo* output_info = output_index == paNoDevice ? nullptr : Pa_GetDeviceInfo(output_index);
    if (output_info == nullptr || output_info->maxOutputChannels <= 0) {
        return {nullptr, "no default playback device"};
    }
    const PaDeviceInfo* capture_info = Pa_GetDeviceInfo(capture.index);
    if (capture_info == nullptr) {
        return {nullptr, "capture device '" + capture.name + "' is gone"};
    }
    const double rate = capture.default_sample_rate;
    // At most two channels are captured, and the output is opened with one, two or four: an
    // eight-channel device gets four, a three-channel device two.
    const int input_channels = std::min(2, capture.input_channels);
    const int available = output_info->maxOutputChannels;
    const int output_channels = available >= DUALSENSE_CHANNELS ? DUALSENSE_CHANNELS : std::min(2, available);

    const PaStreamParameters input_parameters{capture.index, input_channels, paFloat32,
                                              capture_info->defaultLowInputLatency, nullptr};
    const PaStreamParameters output_parameters{output_index, output_channels, paFloat32,
                                               output_info->defaultLowOutputLatency, nullptr};
    PaStream* input = nullptr;
    PaStream* playback = nullptr;
    const QuietStandardError quiet;
    // A stream with no output side, and below one with no input side: two separate streams let
    // capture and playback be different devices. Clipping is off in both because the signal chain
    // already limits samples to -1..1.
    PaError error = Pa_OpenStream(&input, &input_parameters, nullptr, rate, FRAMES_PER_BLOCK, paClipOff, nullptr,
                                  nullptr);
    if (error != paNoError) {
        return {nullptr, pa_error("cannot open capture device '" + capture.name + "'", error)};
    }
    error = Pa_OpenStream(&playback, nullptr, &output_parameters, rate, FRAMES_PER_BLOCK, paClipOff, nullptr, nullptr);
    if (error != paNoError) {
        // No bridge owns the capture stream yet, so it has to be closed by hand here.
        Pa_CloseStream(input);
        return {nullptr, pa_error("cannot open output device '" + std::string(output_info->name) + "' at " +
                                      std::to_string(static_cast<int>(rate)) + " Hz",
                                  error)};
    }
    // The chain is built for the input's channel count because it runs before the sound is spread
    // over the outputs.
    return {std::unique_ptr<AudioBridge>(new AudioBridge(input, playback, input_channels, output_channels,
                                                         SignalChain(settings, rate, input_channels))),
            {}};
#else
    (void)capture;
    (void)output;
    (void)settings;
    return {nullptr, "this build of Sivaron has no audio devices (built without PortAudio)"};
#endif
}

AudioBridge::AudioBridge(void* input, void* output, int input_channels, int output_channels, SignalChain chain)
    : input_(input), output_(output), input_channels_(input_channels), output_channels_(output_channels),
      chain_(std::move(chain))
{
}

AudioBridge::~AudioBridge()
{
    stop();
}

std::optional<std::string> AudioBridge::start(std::function<void(const std::string&)> on_failure)
{
#ifdef SIVARON_HAVE_PORTAUDIO
    std::optional<QuietStandardError> quiet(std::in_place);
    PaError error = Pa_StartStream(static_cast<PaStream*>(input_));
    if (error == paNoError) {
        error = Pa_StartStream(static_cast<PaStream*>(output_));
    }
    // If only the second stream failed, the first is left running; stop() or the destructor ends
    // it.
    if (error != paNoError) {
        quiet.reset();
        return pa_error("cannot start the audio streams", error);
    }
    // Standard error must be restored before the worker exists, since the redirection affects the
    // whole process and allows no other running thread.
    quiet.reset();
    worker_ = std::thread([this, on_failure = std::move(on_failure)] { pump(on_failure); });
    return std::nullopt;
#else
    (void)on_failure;
    return std::string("built without PortAudio");
#endif
}

void AudioBridge::pump(const std::function<void(const std::string&)>& on_failure)
{
#ifdef SIVARON_HAVE_PORTAUDIO
    // Both buffers are sized once and reused for every block, so the loop itself does not allocate
    // them again.
    std::vector<float> block(static_cast<std::size_t>(FRAMES_PER_BLOCK * input_channels_));
    std::vector<float> routed(static_cast<std::size_t>(FRAMES_PER_BLOCK * output_channels_));
    // The flag is looked at once per block, so stopping waits for the read and write in progress;
    // 256 frames last about 5.3 ms at 48 kHz.
    while (!stopping_) {
        // An overflow or underflow only loses a block; anything else means
        // the device is gone.
        PaError error = Pa_ReadStream(static_cast<PaStream*>(input_), block.data(), FRAMES_PER_BLOCK);
        if (error != paNoError && error != paInputOverflowed) {
            // Leaving the loop does not close the streams; that stays with stop(). The callback
            // must not call stop() itself, because this thread cannot join itself.
            on_failure(pa_error("capture stopped", error));
            return;
        }
        chain_.process(block);
        route_block(block, input_channels_, routed, output_channels_);
        error = Pa_WriteStream(static_cast<PaStream*>(output_), routed.data(), FRAMES_PER_BLOCK);
        if (error != paNoError && error != paOutputUnderflowed) {
            on_failure(pa_error("playback stopped", error));
            return;
        }
    }
#else
    (void)on_failure;
#endif
}

void AudioBridge::stop()
{
    // The worker has to be joined before the streams are closed, as it may be inside a read or
    // write on them. The flag is never lowered again, so a stopped bridge cannot be restarted.
    stopping_ = true;
    if (worker_.joinable()) {
        worker_.join();
    }
#ifdef SIVARON_HAVE_PORTAUDIO
    const QuietStandardError quiet;
    for (void** stream : {&input_, &output_}) {
        if (*stream != nullptr) {
            // Aborting drops the sound still waiting in the buffers instead of playing it out.
            // Clearing the pointer afterwards lets the destructor call stop() again without
            // closing a stream twice.
            Pa_AbortStream(static_cast<PaStream*>(*stream));
            Pa_CloseStream(static_cast<PaStream*>(*stream));
            *stream = nullptr;
        }
    }
#endif
}

}  // namespace orv::sivaron
