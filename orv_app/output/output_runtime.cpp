#include "output/output_runtime.h"

#include "common/ascii_trim.h"
#include "common/local_udp_ports.h"
#include "output/haptic_event_builders.h"
#include "output/output_profile_preview.h"
#include "output/trigger_event_builders.h"

#include <algorithm>
#include <vector>

namespace orv {

namespace {

std::string joined_names(std::span<const OutputEventPayload> payloads)
{
    std::string names;
    for (const OutputEventPayload& payload : payloads) {
        if (!names.empty()) {
            names += ", ";
        }
        names += payload.name;
    }
    return names;
}

std::int64_t enabled_count(const EffectSettingsMap& effects)
{
    return std::count_if(effects.begin(), effects.end(), [](const auto& entry) { return entry.second.enabled; });
}

}  // namespace

// The clock and the sleeper are kept as references, so both must outlive the runtime. The sender
// is built before the body runs, which lets the body ask it for the event port.
OutputRuntime::OutputRuntime(const OutputRuntimeOptions& options, const WallClock& wall_clock, Sleeper& sleeper)
    : app_root_(options.app_root),
      server_listen_timeout_seconds_(options.server_listen_timeout_seconds),
      wall_clock_(wall_clock),
      sleeper_(sleeper),
      event_sender_(options.event_host, options.event_port)
{
    refresh_service_plan();
}

// Sends no trigger reset; that is part of close(), which the owner calls while the runtime still
// exists.
OutputRuntime::~OutputRuntime() = default;

const OutputServicePlan& OutputRuntime::refresh_service_plan()
{
    // The order matters: the runner plan and the audit are both derived from the service plan just
    // found. The settings plan is left alone here and may still rest on the previous service plan
    // until plan_settings_handoff runs again.
    service_plan_ = discover_output_service(app_root_);
    runner_plan_ = build_runner_plan(service_plan_, event_sender_.event_port());
    package_audit_ = audit_output_service_package(service_plan_);
    return service_plan_;
}

const OutputServiceSettingsPlan& OutputRuntime::plan_settings_handoff(const OutputServiceRequest& request)
{
    const OutputServiceSettingsPayload payload =
        build_output_service_settings_payload(request.device, request.volume_percent, request.export_enabled,
                                              request.export_device, request.dsx_udp_enabled);
    settings_plan_ = plan_output_service_settings(service_plan_, payload);
    return *settings_plan_;
}

OutputPreflightResult OutputRuntime::run_preflight(const OutputServiceRequest& request)
{
    // The refresh comes first because the settings plan is built from service_plan_. All four
    // stored plans are replaced even when the checks then fail.
    refresh_service_plan();
    plan_settings_handoff(request);
    return run_output_preflight(request.device, service_plan_, runner_plan_, package_audit_, settings_plan_);
}

OutputRuntimeResult OutputRuntime::write_settings_handoff_if_ready(const OutputServiceRequest& request)
{
    const OutputPreflightResult preflight = run_preflight(request);
    if (!preflight.ready_to_execute()) {
        return {"Output-service settings handoff skipped.", preflight.details(), false};
    }
    // run_preflight has just stored a plan; this test keeps the dereference below valid without
    // relying on that.
    if (!settings_plan_) {
        return {"Output-service settings handoff skipped.", "Settings handoff plan was not created.", false};
    }
    const OutputServiceSettingsWriteResult written = write_output_service_settings(*settings_plan_);
    if (!written.ok) {
        return {"Output-service settings handoff failed.", written.error, false};
    }
    return {"Output-service settings handoff written.", "Settings path: " + written.path, true};
}

OutputRuntimeResult OutputRuntime::start_output_service_if_ready(const OutputServiceRequest& request)
{
    const OutputPreflightResult preflight = run_preflight(request);
    if (!preflight.ready_to_execute()) {
        return {"DualSense output service start blocked.", preflight.details(), false};
    }
    // The handoff runs the preflight a second time, so the plans used for the launch below are
    // those of the second run. A blocked preflight or a failed write returns before anything is
    // stopped, which leaves a running server as it was.
    const OutputRuntimeResult handoff = write_settings_handoff_if_ready(request);
    if (!handoff.ok) {
        return handoff;
    }
    std::string note = handoff.details;
    // An empty active payload compares as different from any planned one, so a child with unknown
    // settings counts as changed. Asking again with the same five values leaves a running server
    // in place, while a volume going from 100 to 80 restarts it.
    const bool settings_changed = settings_plan_ && active_service_payload_ != settings_plan_->payload;
    if (process_manager_.running() && settings_changed) {
        const OutputServiceProcessResult stopped = process_manager_.stop();
        active_service_payload_.reset();
        note += " Restarted for updated output settings. " + stopped.details;
    }
    // Must be read before start(), since afterwards a new child and an old one look the same. It
    // is also read after the stop above, so a restart counts as a launch.
    const bool launching = !process_manager_.running();
    const OutputServiceProcessResult started =
        process_manager_.start(runner_plan_, service_plan_.logs_root, settings_plan_);
    if (started.ok && launching) {
        wait_for_server_to_listen();
    }
    // Remembers what the server was started with, for comparison at the next start request.
    if (started.ok && settings_plan_) {
        active_service_payload_ = settings_plan_->payload;
    }
    return {started.message, note + " " + started.details, started.ok};
}

// A launched server needs a moment before it listens, and UDP reports a send
// to a port nobody listens on as a success: the low boost and the start-up
// probe that follow every start would be lost without a word. So a start
// waits until the event port is bound, the child has ended or the time is up;
// where the system cannot tell whether the port is bound, it does not wait.
void OutputRuntime::wait_for_server_to_listen()
{
    constexpr double STEP_SECONDS = 0.01;
    // With the default of 2.0 seconds this makes about 200 probes. Only the requested sleeps are
    // counted, not the time the probes take, so the real wait can be longer; a timeout of zero
    // skips the loop. Running out of time is not reported, and the start still counts as a
    // success.
    for (double waited = 0.0; waited < server_listen_timeout_seconds_; waited += STEP_SECONDS) {
        const std::optional<bool> listening = local_udp_port_in_use(event_sender_.event_port());
        // The empty answer has to be tested first, because the next condition dereferences it.
        if (!listening.has_value() || *listening || !process_manager_.running()) {
            return;
        }
        sleeper_.sleep_seconds(STEP_SECONDS);
    }
}

OutputRuntimeResult OutputRuntime::stop_output_service()
{
    const OutputServiceProcessResult stopped = process_manager_.stop();
    // After a failed stop the payload is kept, so a child that still runs can be compared with the
    // next request.
    if (stopped.ok) {
        active_service_payload_.reset();
    }
    return {stopped.message, stopped.details, stopped.ok};
}

OutputRuntimeResult OutputRuntime::prepare_device(const std::string& device)
{
    const std::string name = trim_ascii_blanks(device);
    if (name.empty()) {
        return {"No DualSense audio device selected.", "Select a DualSense playback endpoint before testing haptics.",
                false};
    }
    const std::string settings_summary =
        settings_plan_ ? settings_plan_->summary() : "Output-service settings handoff has not been planned yet.";
    return {"DualSense output device prepared.",
            "Selected device: " + name + ". " + service_plan_.summary() + " " + runner_plan_.summary() + " " +
                package_audit_.summary() + " " + settings_summary,
            true};
}

OutputRuntimeResult OutputRuntime::test_device(const std::string& device)
{
    const OutputRuntimeResult prepared = prepare_device(device);
    if (!prepared.ok) {
        return prepared;
    }
    // Only extends the text of prepare_device; no event is sent from here.
    return {"DualSense output test prepared.",
            prepared.details +
                ". Gear-shift haptic validation will use this output-device profile when real process execution is "
                "enabled.",
            true};
}

OutputRuntimeResult OutputRuntime::send_haptic_test_event(double hz, double amp, double duration_ms)
{
    const OutputEventPayload payload = haptic_test({.hz = hz, .amp = amp, .duration_ms = duration_ms});
    const OutputEventSendResult sent = send_through_gate(std::span(&payload, 1));
    // A failed send with nothing delivered also reads "prepared", so callers must look at ok
    // rather than at the wording.
    const std::string verb = sent.sent_count != 0 ? "sent" : "prepared";
    return {"Haptic test event " + verb + ".", sent.details, sent.ok};
}

std::string OutputRuntime::profile_details(const std::string& game_label, const std::string& preset_name,
                                           const EffectSettingsMap& effects, const NumericSettingsMap& advanced,
                                           const std::string& channel, const std::string& preview_summary) const
{
    // The count covers every enabled entry of the map, not the payloads: three enabled bite layers
    // count as 3 effects but give one payload. Advanced values are only counted, and do not shape
    // the preview.
    return game_label + " / " + preset_name + ": " + std::to_string(enabled_count(effects)) + " " + channel +
           " effects enabled, " + std::to_string(advanced.size()) + " advanced values staged. " + preview_summary +
           ". " + service_plan_.summary();
}

OutputRuntimeResult OutputRuntime::prepare_haptic_profile(const std::string& game_label,
                                                          const std::string& preset_name,
                                                          const EffectSettingsMap& effects,
                                                          const NumericSettingsMap& advanced)
{
    const OutputProfilePreview preview = build_haptic_profile_preview(game_label, preset_name, effects);
    return {"Haptic output profile prepared.",
            profile_details(game_label, preset_name, effects, advanced, "haptic", preview.summary()), true};
}

OutputRuntimeResult OutputRuntime::prepare_trigger_profile(const std::string& game_label,
                                                           const std::string& preset_name,
                                                           const EffectSettingsMap& effects,
                                                           const NumericSettingsMap& advanced)
{
    const OutputProfilePreview preview = build_trigger_profile_preview(game_label, preset_name, effects, wall_clock_);
    return {"Trigger output profile prepared.",
            profile_details(game_label, preset_name, effects, advanced, "trigger", preview.summary()), true};
}

OutputRuntimeResult OutputRuntime::stage_events(std::span<const OutputEventPayload> payloads,
                                                const std::string& source, const std::string& channel)
{
    // Having nothing to stage is a success, and the sender is not called.
    if (payloads.empty()) {
        return {"No " + channel + " event payloads staged.", "Source: " + source, true};
    }
    const OutputEventSendResult sent = send_through_gate(payloads);
    // The message counts the payloads handed in, even on a dry run; what happened to them is told
    // by the sender's details and ok.
    return {std::to_string(payloads.size()) + " " + channel + " event payload(s) staged.",
            "Source: " + source + ". Events: " + joined_names(payloads) + ". " + sent.details, sent.ok};
}

OutputRuntimeResult OutputRuntime::stage_haptic_events(std::span<const OutputEventPayload> payloads,
                                                       const std::string& source)
{
    return stage_events(payloads, source, "haptic");
}

OutputRuntimeResult OutputRuntime::stage_trigger_events(std::span<const OutputEventPayload> payloads,
                                                        const std::string& source)
{
    return stage_events(payloads, source, "trigger");
}

OutputRuntimeResult OutputRuntime::apply_haptic_low_boost_gain(std::int64_t gain)
{
    // A gain of 14 is sent as 10 and one of -3 as 0, and the text reports the clamped number.
    const std::int64_t clamped = std::clamp<std::int64_t>(gain, 0, 10);
    const OutputEventPayload payload = haptic_low_boost({.gain = static_cast<double>(clamped)});
    const OutputEventSendResult sent = send_through_gate(std::span(&payload, 1));
    return {"Haptic Low Boost Gain prepared.", "Gain: " + std::to_string(clamped) + "/10. " + sent.details, sent.ok};
}

OutputRuntimeResult OutputRuntime::reset_triggers(const std::string& source)
{
    // Release both triggers explicitly as well, in case the server applies
    // the reset but keeps a stale effect of its own.
    const std::vector<OutputEventPayload> sequence = {
        trigger_reset(wall_clock_),
        trigger_brake({.force = 0.0}, wall_clock_),
        trigger_throttle({.force = 0.0}, wall_clock_),
    };
    const OutputEventSendResult sent = send_through_gate(sequence);
    return {"Trigger output reset prepared.", "Source: " + source + ". " + sent.details, sent.ok};
}

void OutputRuntime::close()
{
    // Noted before the first reset, so the choice to repeat and pause does not change if the child
    // ends meanwhile. Without a child the single reset is a dry run and closing takes no pause;
    // with one the pauses add up to 0.2 seconds.
    const bool was_live = process_manager_.running();
    reset_triggers("runtime close");
    if (was_live) {
        sleeper_.sleep_seconds(TRIGGER_RESET_REPEAT_DELAY_SECONDS);
        reset_triggers("runtime close final");
        sleeper_.sleep_seconds(TRIGGER_RESET_CLOSE_SETTLE_SECONDS);
    }
    // The server stops only after the resets have had their time, and the sender's socket is
    // closed last, when no more events follow.
    stop_output_service();
    event_sender_.close();
}

OutputEventSendResult OutputRuntime::send_through_gate(std::span<const OutputEventPayload> payloads)
{
    // The process state is asked anew at each call, so if the child ends between two calls, the
    // second becomes a dry run.
    return event_sender_.send(payloads, process_manager_.running());
}

}  // namespace orv
