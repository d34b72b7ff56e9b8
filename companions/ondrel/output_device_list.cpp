/*
 * Asks PortAudio for the playback devices and returns their names, or a failed listing that says
 * why. Each listing starts PortAudio and ends it again, so the caller needs no session of its own.
 * The background form runs that on a detached thread and returns a future; the bounded form waits
 * on this future and returns a timed-out listing once the budget is spent. Built without
 * PortAudio, the listing calls still exist and report failure.
 */
#include "ondrel/output_device_list.h"

#include <QString>

#include <algorithm>
#include <future>
#include <memory>
#include <thread>

#ifdef ONDREL_HAVE_PORTAUDIO
#include <portaudio.h>
#endif

namespace orv::ondrel {

namespace {

OutputDeviceListing failed_listing(std::string error)
{
    OutputDeviceListing listing;
    listing.error = std::move(error);
    return listing;
}

#ifdef ONDREL_HAVE_PORTAUDIO
void add_once(std::vector<std::string>& names, const char* name)
{
    // A blank name kept here would match a blank request in device_is_listed, which trims both
    // sides.
    if (name == nullptr || QString::fromUtf8(name).trimmed().isEmpty()) {
        return;
    }
    // Names are compared exactly here, so "Speakers" and "speakers" both stay, although
    // device_is_listed treats them as equal.
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.emplace_back(name);
    }
}

std::vector<std::string> output_device_names()
{
    std::vector<std::string> names;
    const PaDeviceIndex count = Pa_GetDeviceCount();
    for (PaDeviceIndex index = 0; index < count; ++index) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
        if (info != nullptr && info->maxOutputChannels > 0) {
            add_once(names, info->name);
        }
    }
    return names;
}
#endif

}  // namespace

bool output_device_listing_supported()
{
#ifdef ONDREL_HAVE_PORTAUDIO
    return true;
#else
    return false;
#endif
}

OutputDeviceListing list_output_devices()
{
#ifdef ONDREL_HAVE_PORTAUDIO
    const PaError started = Pa_Initialize();
    if (started != paNoError) {
        return failed_listing(std::string("PortAudio failed to start: ") + Pa_GetErrorText(started));
    }
    const PaDeviceIndex count = Pa_GetDeviceCount();
    // A negative count is a PortAudio error code, while zero is a success with no names. The start
    // above succeeded, so this path must end PortAudio too.
    if (count < 0) {
        const std::string error = std::string("PortAudio could not count devices: ") + Pa_GetErrorText(count);
        Pa_Terminate();
        return failed_listing(error);
    }
    OutputDeviceListing listing;
    listing.ok = true;
    listing.names = output_device_names();
    // PortAudio's device records die with this call; the listing holds its own copies of the
    // names.
    Pa_Terminate();
    return listing;
#else
    return failed_listing("this build of Ondrel has no device listing (built without PortAudio)");
#endif
}

std::future<OutputDeviceListing> list_output_devices_in_background()
{
    // The promise is shared so that the helper can still fulfil it after its
    // caller has given up and gone.
    auto promise = std::make_shared<std::promise<OutputDeviceListing>>();
    std::future<OutputDeviceListing> result = promise->get_future();
    // A future taken from a promise does not block when destroyed, as one from std::async would,
    // so a caller can drop it while the thread hangs.
    std::thread([promise] { promise->set_value(list_output_devices()); }).detach();
    return result;
}

OutputDeviceListing timed_out_listing(std::chrono::milliseconds budget)
{
    OutputDeviceListing listing =
        failed_listing("the audio library did not answer within " + std::to_string(budget.count()) + " ms");
    listing.timed_out = true;
    return listing;
}

OutputDeviceListing list_output_devices_within(std::chrono::milliseconds budget)
{
    std::future<OutputDeviceListing> result = list_output_devices_in_background();
    if (result.wait_for(budget) != std::future_status::ready) {
        return timed_out_listing(budget);
    }
    return result.get();
}

bool device_is_listed(const std::vector<std::string>& names, std::string_view wanted)
{
    const QString target = QString::fromUtf8(wanted.data(), static_cast<qsizetype>(wanted.size())).trimmed();
    return std::any_of(names.begin(), names.end(), [&target](const std::string& name) {
        return QString::fromStdString(name).trimmed().compare(target, Qt::CaseInsensitive) == 0;
    });
}

}  // namespace orv::ondrel
