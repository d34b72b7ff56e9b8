/*
 * Merges and reorders lists of device names so that scans have something to fall back on and the
 * highlight stays on a listed name. The two fallback functions only read the state and return a
 * new list, whereas adopting a scan replaces the candidates, extends the registered list and then
 * settles the highlight. Names are matched exactly, including case, and list position expresses
 * priority.
 */
#include "runtime/device_name_lists.h"

#include "common/ascii_trim.h"

#include <algorithm>

namespace orv {

namespace {

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

void append_unique_trimmed(std::vector<std::string>& names, const std::string& name)
{
    std::string clean = trim_ascii_blanks(name);
    if (!clean.empty() && !contains(names, clean)) {
        names.push_back(std::move(clean));
    }
}

void rehighlight(DualSenseDeviceState& device)
{
    if (contains(device.candidates, device.highlighted_device)) {
        return;
    }
    if (contains(device.candidates, device.selected_device)) {
        device.highlighted_device = device.selected_device;
    } else if (!device.candidates.empty()) {
        device.highlighted_device = device.candidates.front();
    } else {
        device.highlighted_device.clear();
    }
}

}  // namespace

std::vector<std::string> dualsense_fallback_names(const DualSenseDeviceState& device)
{
    // Names are taken as stored here, without trimming, and repeats already inside the candidates
    // stay.
    std::vector<std::string> names = device.candidates;
    for (const std::string& name : device.registered_candidates) {
        if (!contains(names, name)) {
            names.push_back(name);
        }
    }
    if (!device.selected_device.empty() && !contains(names, device.selected_device)) {
        names.insert(names.begin(), device.selected_device);
    }
    return names;
}

std::vector<std::string> audio_output_fallback_names(const OptionState& options, const DualSenseDeviceState& device)
{
    std::vector<std::string> names;
    append_unique_trimmed(names, options.dsx_audio_device);
    append_unique_trimmed(names, device.selected_device);
    append_unique_trimmed(names, device.highlighted_device);
    for (const std::string& name : device.candidates) {
        append_unique_trimmed(names, name);
    }
    for (const std::string& name : device.registered_candidates) {
        append_unique_trimmed(names, name);
    }
    return names;
}

void adopt_scanned_candidates(DualSenseDeviceState& device, const std::vector<std::string>& scanned)
{
    device.candidates = scanned;
    for (const std::string& name : scanned) {
        // Each new name goes in front of the previous one: with X registered, a scan of A, B
        // leaves B, A, X. The scanned list must not be the registered list itself, because
        // inserting would invalidate this loop.
        if (!contains(device.registered_candidates, name)) {
            device.registered_candidates.insert(device.registered_candidates.begin(), name);
        }
    }
    // Must follow the replacement of the candidates, since the highlight is checked against the
    // new list.
    rehighlight(device);
}

}  // namespace orv
