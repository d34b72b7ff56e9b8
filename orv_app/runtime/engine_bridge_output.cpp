// The output server's life, its test events, trigger resets and the settings
// it is handed.
#include "runtime/engine_bridge.h"

#include "common/ascii_trim.h"

namespace orv {

namespace {

// Shared by the startup probe and the manual test, so both send the same event: 80 Hz at amplitude
// 40 for 900 ms.
constexpr double HAPTIC_TEST_HZ = 80.0;
constexpr double HAPTIC_TEST_AMPLITUDE = 40.0;
constexpr double HAPTIC_TEST_DURATION_MS = 900.0;

// The caller decides what counts as changed, because a successful preparation does not always mean
// there is something to act on.
BridgeResult from_runtime(const OutputRuntimeResult& result, bool changed)
{
    return {result.message, result.details, changed};
}

}  // namespace

// Gathers everything the output server is started with from the current options. The device name
// is passed through untouched, so a caller that needs it trimmed or checked for emptiness does
// that first.
OutputServiceRequest EngineBridge::output_request(const std::string& device) const
{
    const OptionState& options = state_.options;
    return {device, static_cast<double>(options.dsx_audio_volume), options.dsx_audio_export_enabled,
            options.dsx_audio_device, options.dsx_bridge_enabled};
}

// The gain is sent again after each successful start in this code, as a separate step, because the
// start request does not carry it.
OutputRuntimeResult EngineBridge::restore_low_boost()
{
    return output_runtime_.apply_haptic_low_boost_gain(state_.options.haptic_low_boost_gain);
}

std::string EngineBridge::dsx_target() const
{
    return state_.options.dsx_host + ":" + std::to_string(state_.options.dsx_port);
}

// Starts the server for the saved device and then proves it with a real haptic event. The
// controller shows as connected only if the start, the gain and the probe all succeed; one failure
// among them gives a server error. The message is always the start's own, so a failed gain or
// probe has to be read from the details.
BridgeResult EngineBridge::start_output_service_for_selected_device()
{
    DualSenseDeviceState& device = state_.dualsense_device;
    const std::string selected = trim_ascii_blanks(device.selected_device);
    // A name made only of blanks counts as no selection, and the runtime is not asked to start.
    if (selected.empty()) {
        state_.dualsense_status = DualSenseStatus::NOT_SELECTED;
        return {"Select DualSense device.",
                "No saved DualSense playback endpoint is available for output-service startup.", false};
    }
    const OutputRuntimeResult start = output_runtime_.start_output_service_if_ready(output_request(selected));
    bool success = start.ok;
    std::string details = start.details;
    if (start.ok) {
        // The gain goes first so that the probe is sent with it already requested. The probe is
        // sent even when the gain fails, which lets the details report both outcomes.
        const OutputRuntimeResult low_boost = restore_low_boost();
        const OutputRuntimeResult probe = output_runtime_.send_haptic_test_event(
            HAPTIC_TEST_HZ, HAPTIC_TEST_AMPLITUDE, HAPTIC_TEST_DURATION_MS);
        details += " Restored Low Boost: " + low_boost.details + " Startup haptic probe: " + probe.details;
        success = low_boost.ok && probe.ok;
    }
    state_.dualsense_status = success ? DualSenseStatus::CONNECTED : DualSenseStatus::SERVER_ERROR;
    device.last_test_result = start.message;
    return {start.message, std::move(details), success};
}

// The guard is asked before anything else, and a refusal returns its texts without touching the
// runtime or the controller status. Unlike the normal start, this one sends no probe and leaves
// the last test result as it was.
BridgeResult EngineBridge::start_output_service_real_test()
{
    const RuntimeExecutionGuardResult guard = check_real_output_execution_guard(options_.guard);
    if (!guard.allowed) {
        return {guard.message, guard.details, false};
    }
    const OutputRuntimeResult start =
        output_runtime_.start_output_service_if_ready(output_request(state_.dualsense_device.selected_device));
    std::string details = guard.details + " " + start.details;
    bool success = start.ok;
    if (start.ok) {
        const OutputRuntimeResult low_boost = restore_low_boost();
        details += " Restored Low Boost: " + low_boost.details;
        success = low_boost.ok;
    }
    state_.dualsense_status = success ? DualSenseStatus::CONNECTED : DualSenseStatus::SERVER_ERROR;
    return {start.message, std::move(details), success};
}

// Needs no guard, so a running server can be stopped even where the real test may not be started.
// The controller status is not changed here.
BridgeResult EngineBridge::stop_output_service_real_test()
{
    const OutputRuntimeResult stopped = output_runtime_.stop_output_service();
    return from_runtime(stopped, stopped.ok);
}

BridgeResult EngineBridge::send_haptic_test_event()
{
    const OutputRuntimeResult sent =
        output_runtime_.send_haptic_test_event(HAPTIC_TEST_HZ, HAPTIC_TEST_AMPLITUDE, HAPTIC_TEST_DURATION_MS);
    // A failure marks the server as faulty, but a success does not mark the controller as
    // connected; only the start operations do that.
    if (!sent.ok) {
        state_.dualsense_status = DualSenseStatus::SERVER_ERROR;
    }
    return from_runtime(sent, sent.ok);
}

// Resets the triggers on both paths, since DSX may hold trigger effects of its own from earlier
// frames. Whether the operation succeeded depends on the output runtime alone; the DSX outcome is
// only added to the details.
BridgeResult EngineBridge::reset_triggers(const std::string& source)
{
    const OutputRuntimeResult reset = output_runtime_.reset_triggers(source);
    std::string details = reset.details;
    if (state_.options.dsx_bridge_enabled) {
        const DsxBridgeResult dsx = dsx_bridge_.reset(state_.options.dsx_host, state_.options.dsx_port);
        details += " DSX: " + dsx.details + ".";
    }
    return {reset.message, std::move(details), reset.ok};
}

// Reports no change even on success, because this prepares a profile from the current preset and
// effects. The trigger counterpart below does the same.
BridgeResult EngineBridge::apply_haptic_settings()
{
    return from_runtime(output_runtime_.prepare_haptic_profile(std::string(state_.selected_game_label()),
                                                               state_.selected_preset, state_.haptic_effects,
                                                               state_.haptic_advanced),
                        false);
}

BridgeResult EngineBridge::apply_trigger_settings()
{
    return from_runtime(output_runtime_.prepare_trigger_profile(std::string(state_.selected_game_label()),
                                                                state_.selected_preset, state_.trigger_effects,
                                                                state_.trigger_advanced),
                        false);
}

BridgeResult EngineBridge::apply_haptic_low_boost_gain()
{
    const OutputRuntimeResult restored = restore_low_boost();
    return from_runtime(restored, restored.ok);
}

BridgeResult EngineBridge::apply_external_output_settings()
{
    const OptionState& options = state_.options;
    const OutputServiceRequest request = output_request(state_.dualsense_device.selected_device);
    // With no live server the settings are only planned for a later handoff, so saving options
    // does not start one. The result then reports no change.
    if (!output_runtime_.live()) {
        output_runtime_.plan_settings_handoff(request);
        return {"External output settings prepared.",
                "DSX target: " + dsx_target() + "; audio device: " + options.dsx_audio_device +
                    "; DSX bridge=" + (options.dsx_bridge_enabled ? "on" : "off") + ".",
                false};
    }
    // The runtime restarts the server only when the handoff payload changed.
    const OutputRuntimeResult start = output_runtime_.start_output_service_if_ready(request);
    std::string details =
        "DSX target: " + dsx_target() + "; audio device: " + options.dsx_audio_device + ". " + start.details;
    // A start may have replaced the server, so the gain is sent again. Its outcome is shown in the
    // details but does not affect success.
    if (start.ok) {
        details += " Restored Low Boost: " + restore_low_boost().details;
    }
    return {start.message, std::move(details), start.ok};
}

}  // namespace orv
