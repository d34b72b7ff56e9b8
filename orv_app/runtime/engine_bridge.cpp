/*
 * Carries a received datagram through the whole runtime: it is parsed, recorded in the application
 * state, relayed, and then fed to the drift, haptic and trigger engines, whose events go to the
 * output runtime and optionally to DSX. The steps share the state passed in at construction and
 * depend on their order, because the drift gains feed the other two engines and the haptic
 * engine's payloads feed the trigger engine. Each step returns a text fragment, and the fragments
 * are joined into the footer's details.
 */
#include "runtime/engine_bridge.h"

#include "runtime/relay_input_guard.h"
#include "state/telemetry_frame_summary.h"

#include <utility>

namespace orv {

// The runtime is built from the stored options because the parameter has been moved from by then.
// That relies on options_ being declared before output_runtime_, as members are initialized in
// declaration order.
EngineBridge::EngineBridge(AppState& state, const MonotonicClock& clock, const WallClock& wall_clock,
                           Sleeper& sleeper, EngineBridgeOptions options)
    : state_(state),
      clock_(clock),
      options_(std::move(options)),
      dsx_bridge_(clock),
      output_runtime_(options_.output, wall_clock, sleeper),
      drift_rumble_fade_(clock),
      haptic_engine_(clock),
      trigger_engine_(clock, wall_clock)
{
}

BridgeResult EngineBridge::handle_receiver_event(const ReceiverEvent& event)
{
    if (event.kind == RECEIVER_EVENT_PACKET) {
        return receive_telemetry_packet(event.packet);
    }
    // An error drops the packet status back to waiting. Any other kind that is not a packet is
    // only reported and leaves the status alone.
    if (event.kind == RECEIVER_EVENT_ERROR) {
        state_.packet_status = PacketStatus::WAITING;
        return {"Telemetry receiver error.", event.message, true};
    }
    return {"Telemetry receiver status.", event.message, true};
}

BridgeResult EngineBridge::receive_telemetry_packet(QByteArrayView datagram)
{
    // An unparsed frame still takes the full path: it is recorded, relayed and given to the
    // engines, and only the packet status and the details text tell it apart.
    const TelemetryRouteResult route = route_telemetry_packet(state_.game_mode, datagram);
    const TelemetryFrame& frame = route.frame;
    state_.telemetry.record_frame(frame);
    state_.packet_status = frame.parsed ? PacketStatus::RECEIVING : PacketStatus::WAITING;
    const std::string relay = relay_note(datagram);

    // Both engines see the same gains; the reference stays valid until the
    // next datagram's update.
    const EffectGainsMap& gains = drift_rumble_fade_.update(frame, state_.trigger_effects);
    // Runs after the update so that the HUD shows the drift values belonging to this frame.
    copy_drift_state();
    // The haptic stage must come first, because the trigger stage reads the source payloads the
    // haptic engine keeps from this frame.
    const std::string haptic = stage_haptic(frame, gains);
    const std::string trigger = stage_trigger(frame, gains);

    // The fragments bring their own leading space, so an empty one leaves no gap in the text.
    std::string details = "Packet size: " + std::to_string(route.packet_size) + " bytes; " +
                          (frame.parsed ? "parsed" : "frame pending") + ". " + telemetry_frame_summary(frame) + ". " +
                          route.details + relay + haptic + trigger;
    return {"Telemetry packet routed: " + route.parser_name, std::move(details), true};
}

// Runs for every datagram, so a target or input port changed while telemetry is flowing is checked
// before the next forward. Returns an empty text when the relay is off. Once a matching target has
// switched it off, later datagrams therefore add no note.
std::string EngineBridge::relay_note(QByteArrayView datagram)
{
    OptionState& options = state_.options;
    if (!options.telemetry_relay_enabled) {
        return {};
    }
    if (relay_target_matches_input(options.telemetry_relay_host, options.telemetry_relay_port, state_.udp_port)) {
        // Switched off without marking the settings unsaved: the saved choice
        // stays for the user to correct.
        options.telemetry_relay_enabled = false;
        return " Relay: disabled because target matches this app's input port.";
    }
    const TelemetryRelayResult forwarded = relay_.forward(datagram, options.telemetry_relay_host,
                                                          static_cast<int>(options.telemetry_relay_port));
    return " Relay: " + forwarded.details + ".";
}

void EngineBridge::copy_drift_state()
{
    DriftHudState& hud = state_.telemetry.drift_hud;
    hud.active = drift_rumble_fade_.active();
    hud.fade_active = drift_rumble_fade_.suppression_active();
    hud.score = drift_rumble_fade_.score();
}

std::string EngineBridge::stage_haptic(const TelemetryFrame& frame, const EffectGainsMap& gains)
{
    const std::vector<OutputEventPayload>& events = haptic_engine_.process_frame(frame, state_.haptic_effects, &gains);
    // The debug specs are updated before the early return, so the debug view also follows frames
    // that produce no events.
    state_.update_haptic_debug_specs(haptic_engine_.last_haptic_output_specs(),
                                     clock_.now_seconds());
    if (events.empty()) {
        return {};
    }
    const OutputRuntimeResult staged = output_runtime_.stage_haptic_events(events, TELEMETRY_FRAME_SOURCE);
    return " Haptic: " + staged.details + ".";
}

std::string EngineBridge::stage_trigger(const TelemetryFrame& frame, const EffectGainsMap& gains)
{
    const DualSenseDeviceState& device = state_.dualsense_device;
    // The engine gets the latest trigger positions, with the time they were read, before it
    // processes the frame that depends on them.
    trigger_engine_.update_trigger_input(device.left_trigger_percent, device.right_trigger_percent,
                                         device.last_input_at);
    const std::vector<OutputEventPayload>& events = trigger_engine_.process_frame(
        frame, state_.trigger_effects, haptic_engine_.last_source_payloads(), &gains);
    state_.update_trigger_debug_specs(trigger_engine_.last_trigger_output_specs(),
                                      clock_.now_seconds());
    if (events.empty()) {
        return {};
    }
    // DSX gets the same events as the output runtime, and gets them first, although its note comes
    // last in the text. A failed send does not stop the staging; it only shows in the details.
    std::string dsx;
    if (state_.options.dsx_bridge_enabled) {
        const DsxBridgeResult sent = dsx_bridge_.send(events, state_.options.dsx_host, state_.options.dsx_port);
        dsx = " DSX: " + sent.details + ".";
    }
    const OutputRuntimeResult staged = output_runtime_.stage_trigger_events(events, TELEMETRY_FRAME_SOURCE);
    return " Trigger: " + staged.details + "." + dsx;
}

// Sends nothing itself; forwarding happens as datagrams arrive. The result counts as changed only
// when the relay had to be switched off here, so a caller can tell that the option no longer holds
// what the user chose.
BridgeResult EngineBridge::apply_telemetry_relay()
{
    OptionState& options = state_.options;
    if (options.telemetry_relay_enabled &&
        relay_target_matches_input(options.telemetry_relay_host, options.telemetry_relay_port, state_.udp_port)) {
        options.telemetry_relay_enabled = false;
        return {"Telemetry UDP relay disabled.",
                "Relay target matches this app's Forza UDP input. Choose a different target port to avoid a packet "
                "loop.",
                true};
    }
    const std::string relay_state = options.telemetry_relay_enabled ? "enabled" : "disabled";
    return {"Telemetry UDP relay " + relay_state + ".",
            "Target: " + options.telemetry_relay_host + ":" + std::to_string(options.telemetry_relay_port), false};
}

void EngineBridge::close()
{
    relay_.close();
    dsx_bridge_.close();
    output_runtime_.close();
}

}  // namespace orv
