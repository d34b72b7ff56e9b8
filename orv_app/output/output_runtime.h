#pragma once

#include "common/clock.h"
#include "common/sleeper.h"
#include "output/output_event_payload.h"
#include "output/output_event_sender.h"
#include "output/output_preflight.h"
#include "output/output_service_package_audit.h"
#include "output/output_service_plan.h"
#include "output/output_service_process_manager.h"
#include "output/output_service_runner_plan.h"
#include "output/output_service_settings.h"
#include "settings_model/effect_setting.h"

#include <optional>
#include <span>
#include <string>

namespace orv {

inline constexpr double TRIGGER_RESET_REPEAT_DELAY_SECONDS = 0.04;
inline constexpr double TRIGGER_RESET_CLOSE_SETTLE_SECONDS = 0.16;

struct OutputRuntimeResult {
    std::string message;
    std::string details;
    bool ok = true;
};

// What the user chose for the output server: the handoff's five values.
struct OutputServiceRequest {
    std::string device;
    double volume_percent = 100.0;
    bool export_enabled = false;
    std::string export_device;
    bool dsx_udp_enabled = false;
};

// Where the runtime looks for the output server and sends its events.
struct OutputRuntimeOptions {
    std::optional<std::string> app_root;  // absent: the package directory
    std::string event_host = "127.0.0.1";
    std::uint16_t event_port = HAPTIC_EVENT_PORT;
    // How long a start waits for a freshly launched server to listen on the
    // event port before the events that follow a start are sent.
    double server_listen_timeout_seconds = 2.0;
};

// The single owner of the output side: the event sender, the output server's
// child process and the plans that find, check and configure it. Events are
// sent for real only while the child it started itself runs; at any other time
// every operation is a dry run that reports what it prepared.
// Threading: window thread only.
class OutputRuntime {
public:
    OutputRuntime(const OutputRuntimeOptions& options, const WallClock& wall_clock, Sleeper& sleeper);
    ~OutputRuntime();
    OutputRuntime(const OutputRuntime&) = delete;
    OutputRuntime& operator=(const OutputRuntime&) = delete;

    const OutputServicePlan& refresh_service_plan();
    OutputPreflightResult run_preflight(const OutputServiceRequest& request);
    OutputRuntimeResult write_settings_handoff_if_ready(const OutputServiceRequest& request);
    OutputRuntimeResult start_output_service_if_ready(const OutputServiceRequest& request);
    OutputRuntimeResult stop_output_service();
    const OutputServiceSettingsPlan& plan_settings_handoff(const OutputServiceRequest& request);

    OutputRuntimeResult prepare_device(const std::string& device);
    OutputRuntimeResult test_device(const std::string& device);
    OutputRuntimeResult send_haptic_test_event(double hz = 80.0, double amp = 40.0, double duration_ms = 900.0);
    OutputRuntimeResult prepare_haptic_profile(const std::string& game_label, const std::string& preset_name,
                                               const EffectSettingsMap& effects, const NumericSettingsMap& advanced);
    OutputRuntimeResult prepare_trigger_profile(const std::string& game_label, const std::string& preset_name,
                                                const EffectSettingsMap& effects, const NumericSettingsMap& advanced);
    OutputRuntimeResult stage_haptic_events(std::span<const OutputEventPayload> payloads, const std::string& source);
    OutputRuntimeResult apply_haptic_low_boost_gain(std::int64_t gain);
    OutputRuntimeResult stage_trigger_events(std::span<const OutputEventPayload> payloads, const std::string& source);
    OutputRuntimeResult reset_triggers(const std::string& source = "trigger reset");
    // Resets the triggers (twice, with pauses, while the server runs so it can
    // apply the reset), stops the server and closes the sender.
    void close();

    bool live() const { return process_manager_.running(); }
    const OutputServicePlan& service_plan() const { return service_plan_; }
    const OutputServiceRunnerPlan& runner_plan() const { return runner_plan_; }
    const OutputServicePackageAudit& package_audit() const { return package_audit_; }
    const std::optional<OutputServiceSettingsPlan>& settings_plan() const { return settings_plan_; }
    const std::optional<OutputServiceSettingsPayload>& active_service_payload() const
    {
        return active_service_payload_;
    }

private:
    void wait_for_server_to_listen();
    OutputEventSendResult send_through_gate(std::span<const OutputEventPayload> payloads);
    OutputRuntimeResult stage_events(std::span<const OutputEventPayload> payloads, const std::string& source,
                                     const std::string& channel);
    std::string profile_details(const std::string& game_label, const std::string& preset_name,
                                const EffectSettingsMap& effects, const NumericSettingsMap& advanced,
                                const std::string& channel, const std::string& preview_summary) const;

    std::optional<std::string> app_root_;
    double server_listen_timeout_seconds_;
    const WallClock& wall_clock_;
    Sleeper& sleeper_;
    OutputServicePlan service_plan_;
    OutputServiceRunnerPlan runner_plan_;
    OutputServicePackageAudit package_audit_;
    std::optional<OutputServiceSettingsPlan> settings_plan_;
    std::optional<OutputServiceSettingsPayload> active_service_payload_;
    OutputServiceProcessManager process_manager_;
    OutputEventSender event_sender_;
};

}  // namespace orv
