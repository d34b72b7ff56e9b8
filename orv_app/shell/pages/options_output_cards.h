#pragma once

#include "shell/page_callbacks.h"

class QWidget;

namespace orv {

class AppState;

// The options page's output cards, built from the state.
// "Telemetry UDP Relay" calls `telemetry_relay_toggle`, `telemetry_relay_apply`
// and, with the field's text once editing finishes, `telemetry_relay_host_value`
// and `telemetry_relay_port_value`.
QWidget* telemetry_relay_card(const PageCallbacks& callbacks, const AppState& state);

// "DSX Output" calls `dsx_bridge_toggle`, `dsx_audio_toggle`,
// `dsx_host_value`/`dsx_port_value` (text), `dsx_audio_device_select` (the
// pressed button), `dsx_audio_volume_value` (slider value) and
// `dsx_audio_volume_apply`.
QWidget* dsx_output_card(const PageCallbacks& callbacks, const AppState& state);

}  // namespace orv
