/*
 * Finds playback devices by name and reads the ALSA card number from a device name. The lookups
 * share find_audio_device(), whose result points into the caller's vector and is valid only while
 * that vector stays unchanged.
 */
#include "ondrel/audio_device_choice.h"

#include "ondrel/output_device_list.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>

namespace orv::ondrel {

const AudioDevice* find_audio_device(const std::vector<AudioDevice>& devices, std::string_view name)
{
    const auto found = std::find_if(devices.begin(), devices.end(), [name](const AudioDevice& device) {
        return device_is_listed({device.name}, name);
    });
    return found == devices.end() ? nullptr : &*found;
}

std::optional<int> alsa_card_of(std::string_view device_name)
{
    // Anchored at the end of the name: "(hw:2,0)" gives 2. Three digits at most keep toInt() from
    // overflowing.
    static const QRegularExpression HW_DEVICE(QStringLiteral(R"(\(hw:(\d{1,3}),\d{1,3}\)\s*$)"));
    const QRegularExpressionMatch match =
        HW_DEVICE.match(QString::fromUtf8(device_name.data(), static_cast<qsizetype>(device_name.size())));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1).toInt();
}

const AudioDevice* sound_server_client_device(const std::vector<AudioDevice>& devices)
{
    // Names are the outer loop, so "pipewire" wins even when "pulse" is listed before it.
    for (const std::string_view name : {"pipewire", "pulse", "default"}) {
        if (const AudioDevice* device = find_audio_device(devices, name)) {
            return device;
        }
    }
    return nullptr;
}

}  // namespace orv::ondrel
