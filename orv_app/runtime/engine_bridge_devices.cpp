// The controller's audio device: scans, the haptic test and the saved choice.
#include "runtime/engine_bridge.h"

#include "runtime/device_name_lists.h"

#include <algorithm>

namespace orv {

DeviceScanResult EngineBridge::scan_dualsense(const std::vector<std::string>& fallback_names) const
{
    // Sources given in the options replace the real ones; without them the overload that picks its
    // own sources is called.
    if (options_.scan_sources) {
        return scan_dualsense_audio_candidates(fallback_names, options_.output.app_root, *options_.scan_sources);
    }
    return scan_dualsense_audio_candidates(fallback_names, options_.output.app_root);
}

DeviceScanResult EngineBridge::scan_audio_outputs(const std::vector<std::string>& fallback_names) const
{
    if (options_.scan_sources) {
        return scan_audio_output_devices(fallback_names, options_.output.app_root, *options_.scan_sources);
    }
    return scan_audio_output_devices(fallback_names, options_.output.app_root);
}

BridgeResult EngineBridge::refresh_dualsense_candidates()
{
    // Refreshed before the scan because the plan's summary is quoted in the success text.
    output_runtime_.refresh_service_plan();
    DualSenseDeviceState& device = state_.dualsense_device;
    // The fallback names are built from the old candidates, so this must come before the scan
    // result replaces them.
    const DeviceScanResult scan = scan_dualsense(dualsense_fallback_names(device));
    device.refresh_attempted = true;
    adopt_scanned_candidates(device, scan.candidates);
    // An empty list resets the status to not selected, while a successful scan leaves the status
    // alone, since finding a device does not show that it works.
    if (device.candidates.empty()) {
        state_.dualsense_status = DualSenseStatus::NOT_SELECTED;
        return {"No DualSense audio device candidates found.", scan.details, true};
    }
    return {"DualSense device candidates refreshed.",
            scan.details + " Source: " + scan.source + ". " + output_runtime_.service_plan().summary(), true};
}

// Unlike the controller scan, this one leaves the AppState unchanged: the names are handed back to
// the caller, and the fallback list is only read from the state. An empty scan returns an empty
// list with the last field false.
AudioOutputDevicesResult EngineBridge::refresh_dsx_audio_output_devices()
{
    output_runtime_.refresh_service_plan();
    const DeviceScanResult scan =
        scan_audio_outputs(audio_output_fallback_names(state_.options, state_.dualsense_device));
    std::string details =
        scan.details + " Source: " + scan.source + ". " + output_runtime_.service_plan().summary();
    if (scan.candidates.empty()) {
        return {{}, {"No audio output devices found.", std::move(details), false}};
    }
    return {scan.candidates, {"Audio output devices refreshed.", std::move(details), true}};
}

BridgeResult EngineBridge::test_dualsense_haptic()
{
    DualSenseDeviceState& device = state_.dualsense_device;
    // The handoff is planned for the saved device, while the test and the start below use the
    // highlighted one. A device can thus be tried before it is saved, and selected_device is not
    // touched.
    output_runtime_.plan_settings_handoff(output_request(device.selected_device));
    const OutputRuntimeResult test = output_runtime_.test_device(device.highlighted_device);
    const OutputRuntimeResult start =
        output_runtime_.start_output_service_if_ready(output_request(device.highlighted_device));
    // Both calls have run by now, even if the first failed, so the details can report on each of
    // them. On failure neither the gain nor the test event is sent.
    if (!test.ok || !start.ok) {
        device.last_test_result = start.message;
        state_.dualsense_status = DualSenseStatus::SERVER_ERROR;
        return {start.message, test.details + " " + start.details, false};
    }
    // The stored gain is sent before the test event and after the start, since it needs a started
    // server and should already apply when the event plays.
    const OutputRuntimeResult low_boost = restore_low_boost();
    const OutputRuntimeResult haptic = output_runtime_.send_haptic_test_event();
    const bool all_ok = low_boost.ok && haptic.ok;
    device.last_test_result = start.message;
    state_.dualsense_status = all_ok ? DualSenseStatus::CONNECTED : DualSenseStatus::SERVER_ERROR;
    return {haptic.message,
            test.details + " " + start.details + " Restored Low Boost: " + low_boost.details + " " + haptic.details,
            all_ok};
}

// Makes the highlighted device the saved one and puts it at the front of the registered list if it
// is new there: registered {A} and highlighted B give {B, A}. An empty highlight clears the saved
// device and registers nothing.
BridgeResult EngineBridge::save_dualsense_device()
{
    DualSenseDeviceState& device = state_.dualsense_device;
    device.selected_device = device.highlighted_device;
    std::vector<std::string>& registered = device.registered_candidates;
    if (!device.selected_device.empty() &&
        std::find(registered.begin(), registered.end(), device.selected_device) == registered.end()) {
        registered.insert(registered.begin(), device.selected_device);
    }
    // Comes after the assignment above, so the plan names the newly saved device rather than the
    // previous one.
    output_runtime_.plan_settings_handoff(output_request(device.selected_device));
    const OutputRuntimeResult prepared = output_runtime_.prepare_device(device.selected_device);
    state_.dualsense_status = prepared.ok ? DualSenseStatus::CONNECTED : DualSenseStatus::NOT_SELECTED;
    return {prepared.message, prepared.details, prepared.ok};
}

}  // namespace orv
