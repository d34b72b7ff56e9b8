/*
 * Opens the haptic playback devices, then plays voices on them and records what was played.
 * open_device_output starts the PortAudio session, lists the devices once and tries the controller
 * first, then the export; what opens is collected in Parts, what fails is logged. The first stream
 * kept is the one that feeds the recording ring. Afterwards each play passes the voices to the
 * streams, drains the ring into the recorder and reports trouble. stop ends the streams, drains
 * the ring a last time and finishes the file; play and stop do nothing after that.
 */
#include "ondrel/device_haptic_output.h"

#include "ondrel/audio_device_choice.h"
#include "ondrel/sound_server_card.h"
#include "ondrel/sound_server_target.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orv::ondrel {

namespace {

// A second of the stream: the event thread empties the ring about a hundred
// times a second, so only a stall of a second loses recorded frames.
constexpr std::size_t RECORDING_RING_SAMPLES = HAPTIC_SAMPLE_RATE * HAPTIC_CHANNELS;

// The result of one attempt to open a device. A null stream means it failed and the reason is
// already in the log, so callers just skip it.
struct OpenedStream {
    std::unique_ptr<HapticAudioStream> stream;
    std::string description;
};

std::string quoted_device(const std::string& text)
{
    return "\"" + text + "\"";
}

// Rounds to the nearest whole millisecond: 0.0107 s becomes "11 ms", and anything under half a
// millisecond shows as "0 ms".
std::string milliseconds(double seconds)
{
    return std::to_string(static_cast<long>(std::lround(seconds * 1000.0))) + " ms";
}

std::string stream_format(const HapticAudioStream& stream)
{
    constexpr unsigned long FRAMES = HapticAudioStream::FRAMES_PER_BUFFER;
    return std::to_string(HAPTIC_SAMPLE_RATE) + " Hz, " + std::to_string(FRAMES) + "-frame buffers (" +
           milliseconds(static_cast<double>(FRAMES) / HAPTIC_SAMPLE_RATE) + "), output latency " +
           milliseconds(stream.output_latency_s());
}

// "card NAME (profile P) with a 2-channel sink only", as far as it is known.
std::string card_shape(const SoundServerCard& card)
{
    std::string text = card.card_name.empty() ? "the card" : "card " + card.card_name;
    if (!card.active_profile.empty()) {
        text += " (profile " + card.active_profile + ")";
    }
    if (card.sink_name.empty()) {
        return text + " with no playback sink";
    }
    return text + " with a " + std::to_string(card.sink_channels) + "-channel sink only";
}

// The controller's card is held by the desktop's sound server (or offers too
// few channels as it is): its four-channel sink, if the card runs such a
// profile, reaches channels 3 and 4.
OpenedStream open_through_sound_server(const std::vector<AudioDevice>& devices, int card,
                                       const std::string& why_not_direct, FrameRing* ring, ServerLog& log)
{
    // The card number comes from the ALSA device name; the answer holds either a card or an error
    // text, and each failure below returns an empty result after one warning that also carries
    // why_not_direct.
    const SoundServerAnswer answer = ask_sound_server(card);
    if (!answer.card) {
        log.warning("haptics: " + why_not_direct + ", and the sound server cannot be asked for its card: " +
                    answer.error + "; haptics are not played");
        return {};
    }
    const SoundServerCard& server_card = *answer.card;
    // The actuators sit on channels 3 and 4, so a stereo sink would open without complaint and
    // move nothing; it is refused here with advice instead.
    if (server_card.sink_channels < HAPTIC_CHANNELS) {
        log.warning("haptics: " + why_not_direct + ", and the sound server offers " + card_shape(server_card) +
                    ": the actuators on channels 3 and 4 are unreachable, so haptics are not played. To reach them, " +
                    four_channel_advice(server_card));
        return {};
    }
    // PortAudio is given a device index, not a sink name, so some ALSA device that leads to the
    // sound server has to be in the list.
    const AudioDevice* client = sound_server_client_device(devices);
    if (client == nullptr) {
        log.warning("haptics: " + why_not_direct + "; the sound server's four-channel sink " + server_card.sink_name +
                    " is there, but PortAudio lists no ALSA device reaching the sound server "
                    "(pipewire, pulse, default)");
        return {};
    }
    // The open call below receives only the client device's index, so the sink's name travels
    // through this object. It has to be constructed before the open and stay in scope across it.
    const SoundServerTarget target(server_card.sink_name);
    std::string error;
    std::unique_ptr<HapticAudioStream> stream = HapticAudioStream::open(client->index, HAPTIC_CHANNELS, ring, error);
    if (stream == nullptr) {
        log.warning("haptics: " + why_not_direct + ", and the sound server's sink " + server_card.sink_name +
                    " cannot be opened through " + quoted_device(client->name) + ": " + error);
        return {};
    }
    return {std::move(stream), "the sound server's four-channel sink " + server_card.sink_name +
                                   " through ALSA device " + quoted_device(client->name) + " (" + why_not_direct + ")"};
}

// The controller: four channels on the named device itself when it can be
// had, otherwise (an ALSA card the sound server holds) through the server.
OpenedStream open_controller(const std::vector<AudioDevice>& devices, const std::string& wanted, FrameRing* ring,
                             ServerLog& log)
{
    const AudioDevice* device = find_audio_device(devices, wanted);
    if (device == nullptr) {
        log.warning("haptics: output device " + quoted_device(wanted) +
                    " is not present (a controller on Bluetooth has no audio interface); haptics are not played on it");
        return {};
    }
    // Preset for the case where the device has too few channels and the open is skipped; when an
    // open is tried, the same string is passed to it for its own reason. Either way it ends up
    // inside why_not_direct.
    std::string error = "it has " + std::to_string(device->output_channels) + " output channels";
    if (device->output_channels >= HAPTIC_CHANNELS) {
        if (auto stream = HapticAudioStream::open(device->index, HAPTIC_CHANNELS, ring, error)) {
            return {std::move(stream), quoted_device(device->name) + " directly, 4 channels"};
        }
    }
    const std::string why_not_direct = quoted_device(device->name) + " cannot be played directly (" + error + ")";
    // Only a name that yields an ALSA card number can be looked up at the sound server; for other
    // devices the direct attempt was the last one.
    if (const std::optional<int> card = alsa_card_of(device->name)) {
        return open_through_sound_server(devices, *card, why_not_direct, ring, log);
    }
    log.warning("haptics: " + why_not_direct + "; the actuators are on channels 3 and 4, so haptics are not played");
    return {};
}

// The export: the whole stream where the device has four channels, otherwise
// the actuators' channels 3 and 4 on its first channels.
OpenedStream open_export(const std::vector<AudioDevice>& devices, const std::string& wanted, FrameRing* ring,
                         ServerLog& log)
{
    const AudioDevice* device = find_audio_device(devices, wanted);
    if (device == nullptr) {
        log.warning("haptics: export device " + quoted_device(wanted) + " is not present; the export is not played");
        return {};
    }
    // Never asks for more channels than the device has: a stereo device is opened with 2, a
    // 6-channel one with 4. Fewer than four is acceptable here, unlike for the controller.
    const int channels = std::min(device->output_channels, HAPTIC_CHANNELS);
    std::string error;
    std::unique_ptr<HapticAudioStream> stream = HapticAudioStream::open(device->index, channels, ring, error);
    if (stream == nullptr) {
        log.warning("haptics: export device " + quoted_device(device->name) + " cannot be opened: " + error);
        return {};
    }
    const std::string layout = channels >= HAPTIC_CHANNELS ? "4 channels" : "channels 3 and 4 on its first channels";
    return {std::move(stream), "export " + quoted_device(device->name) + ", " + layout};
}

}  // namespace

// Parts declares the session first and the ring before the streams. Members are destroyed in
// reverse, so the streams go before the ring they write to, and the session goes last; keep that
// order when adding fields.
DeviceHapticOutput::DeviceHapticOutput(Parts parts, ServerLog& log) : parts_(std::move(parts)), log_(log) {}

DeviceHapticOutput::~DeviceHapticOutput()
{
    stop();
}

void DeviceHapticOutput::play(std::span<const VoiceLevel> voices)
{
    if (stopped_) {
        return;
    }
    for (const std::unique_ptr<HapticAudioStream>& stream : parts_.streams) {
        stream->play(voices);
    }
    write_recording();
    report_trouble();
}

void DeviceHapticOutput::stop()
{
    // Sets the flag and tests its old value in one step, so the destructor can call stop again
    // after an explicit stop without finishing the recording twice.
    if (std::exchange(stopped_, true)) {
        return;
    }
    // The streams stop before the final drain; the other way round, frames played between the
    // drain and the stop would be missing from the file.
    for (const std::unique_ptr<HapticAudioStream>& stream : parts_.streams) {
        stream->stop();
    }
    write_recording();
    if (parts_.recorder == nullptr) {
        return;
    }
    if (const auto error = parts_.recorder->finish()) {
        log_.error(*error);
        return;
    }
    log_.info("haptics recording " + parts_.recorder->path() + " finished: " +
              std::to_string(parts_.recorder->frames()) + " frames");
}

void DeviceHapticOutput::write_recording()
{
    if (parts_.recording_ring == nullptr || parts_.recorder == nullptr) {
        return;
    }
    // The buffer is a member because clear keeps its capacity, which spares an allocation on every
    // frame.
    recorded_.clear();
    parts_.recording_ring->pop_into(recorded_);
    if (const auto error = parts_.recorder->append(recorded_)) {
        log_.error(*error);
    }
}

void DeviceHapticOutput::report_trouble()
{
    // One stream that has ended is enough to warn. The flag is set by the first warning and not
    // reset, so a second device lost later adds no further line.
    const bool all_running = std::all_of(parts_.streams.begin(), parts_.streams.end(),
                                         [](const auto& stream) { return stream->running(); });
    if (!all_running && !std::exchange(stream_loss_reported_, true)) {
        log_.warning("haptics: playback stopped on a device (unplugged or taken away?); the server goes on");
    }
    const bool dropped = parts_.recording_ring != nullptr && parts_.recording_ring->dropped() > 0;
    // Here too the exchange runs only once frames were dropped, so the flag stays false until
    // there is something to report, and the warning appears once.
    if (dropped && !std::exchange(drops_reported_, true)) {
        log_.warning("haptics: the recording fell behind the device and lost frames");
    }
}

std::unique_ptr<HapticOutput> open_device_output(const HapticOutputOptions& options,
                                                 std::unique_ptr<WavRecorder>& recorder, ServerLog& log)
{
    std::string error;
    DeviceHapticOutput::Parts parts;
    parts.session = PortAudioSession::start(error);
    if (parts.session == nullptr) {
        // With no session neither device can play; the message names the controller's device if
        // one was asked for, otherwise the export's.
        const std::string& device = options.device.empty() ? options.export_device : options.device;
        log.error("haptics: " + error + "; " + quoted_device(device) + " is not played");
        return nullptr;
    }
    const std::vector<AudioDevice> devices = parts.session->output_devices();
    // The ring must exist before any stream is opened, since the streams get a raw pointer to it.
    // Without a recorder the pointer stays null and nothing is recorded.
    if (recorder != nullptr) {
        parts.recording_ring = std::make_unique<FrameRing>(RECORDING_RING_SAMPLES);
    }
    std::vector<std::string> descriptions;
    // Logs and stores a stream that opened and ignores an empty result. The format is read from
    // the stream before it is moved into Parts.
    const auto keep = [&](OpenedStream opened) {
        if (opened.stream == nullptr) {
            return;
        }
        log.info("haptics: playing on " + opened.description + ", " + stream_format(*opened.stream));
        descriptions.push_back(std::move(opened.description));
        parts.streams.push_back(std::move(opened.stream));
    };
    if (!options.device.empty()) {
        keep(open_controller(devices, options.device, parts.recording_ring.get(), log));
    }
    if (!options.export_device.empty()) {
        // Only one stream may feed the ring, or two devices' frames would mix in one file. The
        // export gets it only if the controller's stream did not open, which keeps the feeder at
        // streams.front().
        keep(open_export(devices, options.export_device, parts.streams.empty() ? parts.recording_ring.get() : nullptr,
                         log));
    }
    // The recorder has not been moved yet, so the caller still owns it and can record without a
    // device.
    if (parts.streams.empty()) {
        return nullptr;
    }
    parts.description = "haptics on " + descriptions.front();
    // At most two streams are tried, so front and back cover every description.
    if (descriptions.size() > 1) {
        parts.description += "; " + descriptions.back();
    }
    if (recorder != nullptr) {
        parts.description += "; recorded to " + recorder->path();
    }
    // Ownership passes only now that success is certain, and after the path was read for the
    // description above.
    parts.recorder = std::move(recorder);
    return std::make_unique<DeviceHapticOutput>(std::move(parts), log);
}

}  // namespace orv::ondrel
