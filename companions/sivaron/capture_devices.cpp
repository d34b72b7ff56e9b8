/*
 * Lists PortAudio's devices and picks among them by name. list_audio_devices() takes a snapshot
 * that needs a live PortAudioSession; capture_device_names() and find_device() then work on that
 * snapshot alone, without calling PortAudio. The names offered by the first can be handed to the
 * second to get back a device with its index and channel counts.
 */
#include "sivaron/capture_devices.h"

#include "sivaron/quiet_standard_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include <algorithm>

#ifdef SIVARON_HAVE_PORTAUDIO
#include <portaudio.h>
#endif

namespace orv::sivaron {

namespace {

bool contains_monitor(const std::string& name)
{
    return QString::fromStdString(name).contains(QStringLiteral("monitor"), Qt::CaseInsensitive);
}

bool same_name_loosely(const std::string& left, const std::string& right)
{
    return QString::fromStdString(left).trimmed().compare(QString::fromStdString(right).trimmed(),
                                                          Qt::CaseInsensitive) == 0;
}

}  // namespace

DeviceListing list_audio_devices()
{
#ifdef SIVARON_HAVE_PORTAUDIO
    const PaDeviceIndex count = Pa_GetDeviceCount();
    // A negative count is a PortAudio error code. Zero is a success with an empty list.
    if (count < 0) {
        return DeviceListing{false, {}, std::string("PortAudio could not count devices: ") + Pa_GetErrorText(count)};
    }
    DeviceListing listing{true, {}, {}};
    for (PaDeviceIndex index = 0; index < count; ++index) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
        if (info != nullptr && info->name != nullptr) {
            // The PortAudio index is stored because skipped entries make the position in the list
            // differ from it.
            listing.devices.push_back(AudioDevice{index, info->name, info->maxInputChannels, info->maxOutputChannels,
                                                  info->defaultSampleRate});
        }
    }
    return listing;
#else
    return DeviceListing{false, {}, "this build of Sivaron has no audio devices (built without PortAudio)"};
#endif
}

std::vector<std::string> capture_device_names(const std::vector<AudioDevice>& devices)
{
    std::vector<const AudioDevice*> inputs;
    for (const AudioDevice& device : devices) {
        if (device.input_channels > 0 && !QString::fromStdString(device.name).trimmed().isEmpty()) {
            inputs.push_back(&device);
        }
    }
    // One match switches the whole list: "Mic" and "Monitor of Speakers" give only the second,
    // while "Mic" and "Line In" give both.
    const bool monitors_only =
        std::any_of(inputs.begin(), inputs.end(), [](const AudioDevice* device) { return contains_monitor(device->name); });
    std::vector<std::string> names;
    for (const AudioDevice* device : inputs) {
        const bool wanted = !monitors_only || contains_monitor(device->name);
        // Duplicates are compared exactly, so "Mic" and "mic" both stay.
        if (wanted && std::find(names.begin(), names.end(), device->name) == names.end()) {
            names.push_back(device->name);
        }
    }
    return names;
}

std::optional<AudioDevice> find_device(const std::vector<AudioDevice>& devices, const std::string& wanted,
                                       bool for_input)
{
    const auto usable = [for_input](const AudioDevice& device) {
        return (for_input ? device.input_channels : device.output_channels) > 0;
    };
    // The exact pass covers the whole list before any loose match counts: for "Headset", a later
    // "Headset" wins over an earlier "headset ". Among equal names the first usable device is
    // returned.
    for (const AudioDevice& device : devices) {
        if (usable(device) && device.name == wanted) {
            return device;
        }
    }
    for (const AudioDevice& device : devices) {
        if (usable(device) && same_name_loosely(device.name, wanted)) {
            return device;
        }
    }
    return std::nullopt;
}

std::string json_name_array(const std::vector<std::string>& names)
{
    QJsonArray array;
    for (const std::string& name : names) {
        array.append(QString::fromStdString(name));
    }
    // Qt escapes quotes and control characters in the names; an empty list gives [].
    return QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

PortAudioSession::PortAudioSession()
{
#ifdef SIVARON_HAVE_PORTAUDIO
    const QuietStandardError quiet;
    const PaError error = Pa_Initialize();
    // Remembered because Pa_Terminate may only be paired with a successful Pa_Initialize.
    started_ = error == paNoError;
    if (!started_) {
        error_ = std::string("PortAudio failed to start: ") + Pa_GetErrorText(error);
    }
#else
    error_ = "this build of Sivaron has no audio devices (built without PortAudio)";
#endif
}

PortAudioSession::~PortAudioSession()
{
#ifdef SIVARON_HAVE_PORTAUDIO
    if (started_) {
        const QuietStandardError quiet;
        Pa_Terminate();
    }
#endif
}

}  // namespace orv::sivaron
