/*
 * Plays haptic voices through a PortAudio callback stream. play() writes a voice set into the
 * handoff and publishes it; on the audio thread, on_buffer calls fill, which renders the newest
 * set in pieces, offers each piece to the recording ring and lays it out for the device's
 * channels. The object's address is the callback's context, so the stream has to be stopped before
 * the object goes, which the destructor sees to.
 */
#include "ondrel/haptic_audio_stream.h"

#include <portaudio.h>

#include <algorithm>
#include <utility>

namespace orv::ondrel {

namespace {

std::string portaudio_error(PaError code)
{
    std::string text = Pa_GetErrorText(code);
    // Only this code means that the host API has details of its own to add; the other codes are
    // fully described by PortAudio's text.
    if (code == paUnanticipatedHostError) {
        const PaHostErrorInfo* host = Pa_GetLastHostErrorInfo();
        if (host != nullptr && host->errorText != nullptr) {
            text += std::string(" (") + host->errorText + ")";
        }
    }
    return text;
}

PaStreamParameters output_parameters(int device_index, int channels)
{
    PaStreamParameters parameters{};
    parameters.device = device_index;
    parameters.channelCount = channels;
    parameters.sampleFormat = paFloat32;
    // The device's low-latency setting: the haptics follow the game.
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device_index);
    // Falls back to 10 ms when PortAudio has no information for the index.
    parameters.suggestedLatency = info != nullptr ? info->defaultLowOutputLatency : 0.010;
    parameters.hostApiSpecificStreamInfo = nullptr;
    return parameters;
}

}  // namespace

std::unique_ptr<HapticAudioStream> HapticAudioStream::open(int device_index, int channels, FrameRing* recording,
                                                           std::string& error)
{
    // Created before the stream, because PortAudio is given its address for the callback. A
    // channel count below 1 is raised to 1.
    std::unique_ptr<HapticAudioStream> playing(new HapticAudioStream(std::max(channels, 1), recording));
    const PaStreamParameters parameters = output_parameters(device_index, playing->channels_);
    PaStream* stream = nullptr;
    // The renderer limits its own output, so PortAudio need not clip it.
    PaError result = Pa_OpenStream(&stream, nullptr, &parameters, HAPTIC_SAMPLE_RATE, FRAMES_PER_BUFFER, paClipOff,
                                   &HapticAudioStream::on_buffer, playing.get());
    if (result != paNoError) {
        error = portaudio_error(result);
        return nullptr;
    }
    // Stored before the start, so that if starting fails the destructor finds the opened stream
    // and closes it.
    playing->stream_ = stream;
    result = Pa_StartStream(stream);
    if (result != paNoError) {
        error = portaudio_error(result);
        return nullptr;
    }
    return playing;
}

HapticAudioStream::~HapticAudioStream()
{
    stop();
}

// The set is filled completely before publish() hands it over, so the callback does not get a
// half-written one.
void HapticAudioStream::play(std::span<const VoiceLevel> voices)
{
    fill_render_voice_set(voices, handoff_.back());
    handoff_.publish();
}

bool HapticAudioStream::running() const
{
    // PortAudio answers 1 for active, 0 for inactive and a negative code for an error; comparing
    // with 1 counts an error as not running.
    return stream_ != nullptr && Pa_IsStreamActive(static_cast<PaStream*>(stream_)) == 1;
}

double HapticAudioStream::output_latency_s() const
{
    const PaStreamInfo* info = stream_ != nullptr ? Pa_GetStreamInfo(static_cast<PaStream*>(stream_)) : nullptr;
    return info != nullptr ? info->outputLatency : 0.0;
}

void HapticAudioStream::stop()
{
    if (stream_ == nullptr) {
        return;
    }
    // Clearing the member first makes a second call, such as the destructor's after an explicit
    // stop(), do nothing.
    auto* stream = static_cast<PaStream*>(std::exchange(stream_, nullptr));
    Pa_StopStream(stream);
    Pa_CloseStream(stream);
}

int HapticAudioStream::on_buffer(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                                 unsigned long, void* self)
{
    static_cast<HapticAudioStream*>(self)->fill(static_cast<float*>(output), frames);
    return paContinue;
}

void HapticAudioStream::fill(float* output, unsigned long frames) noexcept
{
    // Fetched once per callback, so all pieces of one buffer are rendered from the same voices.
    const RenderVoiceSet& voices = handoff_.latest();
    // PortAudio keeps to the buffer size asked for; pieces cover any other.
    while (frames > 0) {
        // rendered_ holds FRAMES_PER_BUFFER frames, so a request for 600 is rendered as 240, 240
        // and 120.
        const unsigned long piece = std::min(frames, FRAMES_PER_BUFFER);
        const std::span<float> rendered(rendered_.data(), piece * HAPTIC_CHANNELS);
        renderer_.render(voices.active(), rendered);
        if (recording_ != nullptr) {
            // The result is not needed: when the ring is full it counts the lost samples itself,
            // and playback goes on.
            recording_->push(rendered);
        }
        place_channels(output, rendered);
        // Steps by the device's channel count, which can differ from the rendered one.
        output += piece * static_cast<unsigned long>(channels_);
        frames -= piece;
    }
}

void HapticAudioStream::place_channels(float* output, std::span<const float> rendered) const noexcept
{
    const auto channels = static_cast<std::size_t>(channels_);
    for (std::size_t frame = 0; frame * HAPTIC_CHANNELS < rendered.size(); ++frame) {
        const float* in = &rendered[frame * HAPTIC_CHANNELS];
        float* out = &output[frame * channels];
        // With six device channels, four are copied and the last two are zeroed; the output buffer
        // arrives with undefined content, so each sample has to be written.
        if (channels >= HAPTIC_CHANNELS) {
            std::copy(in, in + HAPTIC_CHANNELS, out);
            std::fill(out + HAPTIC_CHANNELS, out + channels, 0.0F);
        } else if (channels >= 2) {
            out[0] = in[LEFT_ACTUATOR_CHANNEL];
            out[1] = in[RIGHT_ACTUATOR_CHANNEL];
            std::fill(out + 2, out + channels, 0.0F);
        } else {
            // Halving the sum keeps two full-scale actuators at 1.0 instead of 2.0.
            out[0] = 0.5F * (in[LEFT_ACTUATOR_CHANNEL] + in[RIGHT_ACTUATOR_CHANNEL]);
        }
    }
}

}  // namespace orv::ondrel
