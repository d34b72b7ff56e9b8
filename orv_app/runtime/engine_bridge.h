#pragma once

// The engines come before any Qt header: the haptic event sink has a member
// named `emit`, which Qt's keyword macro would otherwise swallow.
#include "engines/drift/drift_rumble_fade_engine.h"
#include "engines/haptic/haptic_effect_engine.h"
#include "engines/trigger/trigger_effect_engine.h"

#include "common/clock.h"
#include "common/receiver_event.h"
#include "common/sleeper.h"
#include "output/device_scan.h"
#include "output/dsx_udp_bridge.h"
#include "output/output_runtime.h"
#include "runtime/bridge_result.h"
#include "runtime/developer_guard.h"
#include "state/app_state.h"
#include "telemetry/packet_router.h"
#include "telemetry/telemetry_relay.h"

#include <QByteArrayView>

#include <optional>
#include <string>
#include <vector>

namespace orv {

inline constexpr const char* TELEMETRY_FRAME_SOURCE = "telemetry frame";
inline constexpr const char* DEFAULT_TRIGGER_RESET_SOURCE = "app request";

// Where the bridge's services look and what they consult; the defaults are
// the application's own (package directory, output server ports, process
// environment, real device scans). Tests point them at temp folders and free
// ports.
struct EngineBridgeOptions {
    OutputRuntimeOptions output;
    GuardEnvironment guard = system_guard_environment();
    std::optional<DeviceScanSources> scan_sources;  // absent: the real sources
};

// The device names of an audio output refresh with the operation's result.
struct AudioOutputDevicesResult {
    std::vector<std::string> devices;
    BridgeResult result;
};

// The one door between the main window and the runtime services: every
// controller, output server, relay and DSX action and every telemetry
// datagram goes through one operation here, which reads and writes the
// window's AppState and returns the footer's texts. Owns no timers and no
// threads.
// Threading: window thread only.
class EngineBridge {
public:
    EngineBridge(AppState& state, const MonotonicClock& clock, const WallClock& wall_clock, Sleeper& sleeper,
                 EngineBridgeOptions options = {});
    EngineBridge(const EngineBridge&) = delete;
    EngineBridge& operator=(const EngineBridge&) = delete;

    // Telemetry.
    BridgeResult handle_receiver_event(const ReceiverEvent& event);
    // Routes, records, relays and runs the engines for one datagram. Touches
    // no file and no process.
    BridgeResult receive_telemetry_packet(QByteArrayView datagram);
    BridgeResult apply_telemetry_relay();

    // Controller and output server.
    BridgeResult refresh_dualsense_candidates();
    AudioOutputDevicesResult refresh_dsx_audio_output_devices();
    BridgeResult test_dualsense_haptic();
    BridgeResult save_dualsense_device();
    BridgeResult start_output_service_for_selected_device();
    BridgeResult start_output_service_real_test();
    BridgeResult stop_output_service_real_test();
    BridgeResult send_haptic_test_event();
    BridgeResult reset_triggers(const std::string& source = DEFAULT_TRIGGER_RESET_SOURCE);
    BridgeResult apply_haptic_settings();
    BridgeResult apply_trigger_settings();
    BridgeResult apply_haptic_low_boost_gain();
    BridgeResult apply_external_output_settings();

    // Closes the relay, the DSX link and the output runtime, in that order.
    void close();

    const TelemetryRelay& relay() const { return relay_; }
    const DsxUdpBridge& dsx_bridge() const { return dsx_bridge_; }
    const OutputRuntime& output_runtime() const { return output_runtime_; }
    const DriftRumbleFadeEngine& drift_rumble_fade() const { return drift_rumble_fade_; }
    const HapticEffectEngine& haptic_engine() const { return haptic_engine_; }
    const TriggerEffectEngine& trigger_engine() const { return trigger_engine_; }

private:
    std::string relay_note(QByteArrayView datagram);
    void copy_drift_state();
    std::string stage_haptic(const TelemetryFrame& frame, const EffectGainsMap& gains);
    std::string stage_trigger(const TelemetryFrame& frame, const EffectGainsMap& gains);

    OutputServiceRequest output_request(const std::string& device) const;
    OutputRuntimeResult restore_low_boost();
    DeviceScanResult scan_dualsense(const std::vector<std::string>& fallback_names) const;
    DeviceScanResult scan_audio_outputs(const std::vector<std::string>& fallback_names) const;
    std::string dsx_target() const;

    AppState& state_;
    const MonotonicClock& clock_;
    EngineBridgeOptions options_;
    TelemetryRelay relay_;
    DsxUdpBridge dsx_bridge_;
    OutputRuntime output_runtime_;
    DriftRumbleFadeEngine drift_rumble_fade_;
    HapticEffectEngine haptic_engine_;
    TriggerEffectEngine trigger_engine_;
};

}  // namespace orv
