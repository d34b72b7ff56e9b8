/*
 * Builds the lists of playback devices the program offers, asking its sources in turn and going on
 * to the next when one gives no usable answer. Both scans start with the output server and then
 * ask the audio library; only the scan for all devices goes on to the system's listing. The
 * server's details text is handed down, so that a library or fallback result can open with it.
 * Saved names are deduped once at the start of a scan and then either merged ahead of the found
 * names or handed back alone.
 */
#include "output/device_scan.h"

#include "output/device_scan_names.h"
#include "output/device_scan_server_listing.h"

#include <initializer_list>
#include <memory>
#include <utility>

namespace orv {

namespace {

std::string count_text(std::size_t count)
{
    return std::to_string(count);
}

// Joins the non-empty pieces with one blank, so that an empty error text
// leaves no trailing blank.
std::string sentences(std::initializer_list<std::string> pieces)
{
    std::string joined;
    for (const std::string& piece : pieces) {
        if (piece.empty()) {
            continue;
        }
        // The blank goes in only once something has been joined, so an empty server text at the
        // front leaves no leading blank either: "", "A", "B" gives "A B".
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += piece;
    }
    return joined;
}

// Filters first and dedupes after, so two spellings that differ only in letter case or outer
// blanks count as one candidate in the details text.
std::vector<std::string> dualsense_candidates_among(const std::vector<std::string>& names)
{
    std::vector<std::string> matches;
    for (const std::string& name : names) {
        if (is_dualsense_candidate(name)) {
            matches.push_back(name);
        }
    }
    return dedupe_candidates(matches);
}

// Records with output channels, and plain names as they are.
std::vector<std::string> playback_device_names(const std::vector<AudioDeviceRecord>& devices)
{
    std::vector<std::string> names;
    for (const AudioDeviceRecord& device : devices) {
        // A record without a channel count passes, since nothing marks it as input only; a count
        // of 0 is dropped and a count of 2 stays.
        if (!device.max_output_channels || *device.max_output_channels > 0) {
            names.push_back(device.name);
        }
    }
    // PortAudio lists a device once per host API, so the same name can come back several times.
    return dedupe_candidates(names);
}

// Without a match the candidates stay empty: unlike the library path, this one does not bring back
// the saved names. The preview in the text then shows what the server did list.
DeviceScanResult server_dualsense_result(const OutputServiceDeviceListing& server)
{
    const std::vector<std::string> matches = dualsense_candidates_among(server.names);
    const std::string listed = count_text(server.names.size());
    if (matches.empty()) {
        return {{}, std::string(DEVICE_SCAN_SOURCE_OUTPUT_SERVICE),
                "Output-service listed " + listed +
                    " active playback device(s), but no DualSense candidate matched. Devices: " +
                    preview_device_names(server.names) + "."};
    }
    return {matches, std::string(DEVICE_SCAN_SOURCE_OUTPUT_SERVICE),
            "Output-service found " + count_text(matches.size()) + " DualSense candidate(s) from " + listed +
                " active playback device(s)."};
}

// Hands back `fallback` for every outcome but a match. The source tells the cases apart:
// "fallback" when the library could not answer, "PortAudio" when it answered but nothing matched.
DeviceScanResult library_dualsense_result(const AudioDeviceQuery& query, const std::string& server_details,
                                          const std::vector<std::string>& fallback)
{
    const std::string kept = "kept " + count_text(fallback.size()) + " saved candidate(s).";
    switch (query.status) {
    case AudioDeviceQueryStatus::LIBRARY_UNAVAILABLE:
        return {fallback, std::string(DEVICE_SCAN_SOURCE_FALLBACK),
                sentences({server_details, "PortAudio is not available; " + kept, query.error})};
    case AudioDeviceQueryStatus::QUERY_FAILED:
        return {fallback, std::string(DEVICE_SCAN_SOURCE_FALLBACK),
                sentences({server_details, "PortAudio query failed; " + kept, query.error})};
    // Only OK goes on past the switch, so the device list of a failed query is not looked at.
    case AudioDeviceQueryStatus::OK:
        break;
    }
    const std::vector<std::string> matches = dualsense_candidates_among(playback_device_names(query.devices));
    if (matches.empty()) {
        return {fallback, std::string(DEVICE_SCAN_SOURCE_PORTAUDIO),
                sentences({server_details, "PortAudio found no DualSense playback candidates; " + kept})};
    }
    return {matches, std::string(DEVICE_SCAN_SOURCE_PORTAUDIO),
            sentences({server_details,
                       "PortAudio found " + count_text(matches.size()) + " DualSense playback candidate(s)."})};
}

// The system listing as a merged result, when it found names.
std::optional<DeviceScanResult> system_listing_result(const SystemAudioListing& listing,
                                                      const std::vector<std::string>& fallback)
{
    // A listing that ran but found no names counts as no answer, so the caller goes on to its own
    // fallback text.
    if (!listing.listed || listing.names.empty()) {
        return std::nullopt;
    }
    // The text starts from the listing's own details alone; what the server or the library
    // reported before is not part of this result.
    return merge_with_fallback({listing.names, std::string(DEVICE_SCAN_SOURCE_WINDOWS), listing.details}, fallback);
}

DeviceScanResult output_devices_after_library_failure(const AudioDeviceQuery& query,
                                                      const std::string& server_details,
                                                      const DeviceScanSources& sources,
                                                      const std::vector<std::string>& fallback)
{
    // Kept in a variable because its details are still needed for the fallback text when it gives
    // no names.
    const SystemAudioListing listing = sources.list_system_devices();
    if (std::optional<DeviceScanResult> result = system_listing_result(listing, fallback)) {
        return *result;
    }
    // The scan comes here only with a status other than OK, so whatever is not LIBRARY_UNAVAILABLE
    // is a failed query.
    const std::string outcome = query.status == AudioDeviceQueryStatus::LIBRARY_UNAVAILABLE
                                    ? "PortAudio is not available; "
                                    : "PortAudio query failed; ";
    return {fallback, std::string(DEVICE_SCAN_SOURCE_FALLBACK),
            sentences({server_details, listing.details,
                       outcome + "kept " + count_text(fallback.size()) + " saved device(s).", query.error})};
}

}  // namespace

// Nothing is queried here: the library object is made when a scan calls the first function, and it
// lives only for that one query.
DeviceScanSources default_device_scan_sources()
{
    return {[] { return PortAudioLibrary().query_devices(); },
            [] { return list_system_audio_devices(); }};
}

DeviceScanResult merge_with_fallback(DeviceScanResult result, const std::vector<std::string>& fallback_names)
{
    // Saved names go first because dedupe_candidates keeps the first of equal names: a saved
    // "Speakers" wins over a found "speakers" in both spelling and place.
    std::vector<std::string> combined = fallback_names;
    combined.insert(combined.end(), result.candidates.begin(), result.candidates.end());
    std::vector<std::string> merged = dedupe_candidates(combined);
    // For candidates that are already deduped, this holds when nothing is saved or when the saved
    // names head the found list in the same order and spelling; the details then get no note.
    if (merged == result.candidates) {
        return result;
    }
    // With A saved and B, C found, the merged list is A, B, C and 3 - 2 gives 1 added. The min
    // keeps the unsigned difference at 0, instead of wrapping, when deduping leaves fewer names
    // than were found.
    const std::size_t added = merged.size() - std::min(merged.size(), result.candidates.size());
    result.details += " Included " + count_text(added) + " saved fallback device(s).";
    result.candidates = std::move(merged);
    return result;
}

DeviceScanResult scan_dualsense_audio_candidates(const std::vector<std::string>& fallback_names,
                                                 const std::optional<std::string>& search_root)
{
    return scan_dualsense_audio_candidates(fallback_names, search_root, default_device_scan_sources());
}

DeviceScanResult scan_dualsense_audio_candidates(const std::vector<std::string>& fallback_names,
                                                 const std::optional<std::string>& search_root,
                                                 const DeviceScanSources& sources)
{
    // Deduped up front, so that the "kept" counts in the texts match the names handed back.
    const std::vector<std::string> fallback = dedupe_candidates(fallback_names);
    const OutputServiceDeviceListing server = list_output_service_devices(search_root);
    // The server opens the very endpoints it lists, so its answer is final.
    if (server.listed) {
        return server_dualsense_result(server);
    }
    // The library is queried only at this point, so a server that answered, even with no names,
    // spares that query.
    return library_dualsense_result(sources.query_audio_library(), server.details, fallback);
}

DeviceScanResult scan_audio_output_devices(const std::vector<std::string>& fallback_names,
                                           const std::optional<std::string>& search_root)
{
    return scan_audio_output_devices(fallback_names, search_root, default_device_scan_sources());
}

DeviceScanResult scan_audio_output_devices(const std::vector<std::string>& fallback_names,
                                           const std::optional<std::string>& search_root,
                                           const DeviceScanSources& sources)
{
    const std::vector<std::string> fallback = dedupe_candidates(fallback_names);
    const OutputServiceDeviceListing server = list_output_service_devices(search_root);
    // Unlike in the DualSense scan, an empty server list is not final here: the library is asked
    // as well.
    if (server.listed && !server.names.empty()) {
        return merge_with_fallback({server.names, std::string(DEVICE_SCAN_SOURCE_OUTPUT_SERVICE), server.details},
                                   fallback);
    }
    const AudioDeviceQuery query = sources.query_audio_library();
    if (query.status != AudioDeviceQueryStatus::OK) {
        return output_devices_after_library_failure(query, server.details, sources, fallback);
    }
    // Can be empty although the library returned devices, for instance when all of them have 0
    // output channels.
    const std::vector<std::string> names = playback_device_names(query.devices);
    if (!names.empty()) {
        return merge_with_fallback({names, std::string(DEVICE_SCAN_SOURCE_PORTAUDIO),
                                    sentences({server.details, "PortAudio found " + count_text(names.size()) +
                                                                   " active playback device(s)."})},
                                   fallback);
    }
    // The library worked but named no playback device, so the system's listing is the last source.
    // Its details are used only when it has names; the text below speaks for both sources itself.
    if (std::optional<DeviceScanResult> result = system_listing_result(sources.list_system_devices(), fallback)) {
        return *result;
    }
    return {fallback, std::string(DEVICE_SCAN_SOURCE_FALLBACK),
            sentences({server.details, "PortAudio and Windows fallback found no active playback devices; kept " +
                                           count_text(fallback.size()) + " saved device(s)."})};
}

}  // namespace orv
