#pragma once

#include <functional>
#include <utility>

class QLabel;
class QPushButton;
class QWidget;

namespace orv {

class AppState;

// The widgets of the status strip that follow the state.
struct StatusStripRefs {
    QPushButton* udp_port;
    QLabel* led;
    QLabel* packet_status;
    QLabel* dualsense_status;
    QLabel* sound_haptic_icon;
    QLabel* sound_haptic_status;
};

// The strip under the title bar: input port, packet LED and status, DualSense
// status and the sound-to-haptic indicator. `on_udp_port_requested`, when
// given, receives the port button when it is clicked.
std::pair<QWidget*, StatusStripRefs> build_status_strip(const AppState& state,
                                                        std::function<void(QPushButton*)> on_udp_port_requested = {});

// Pushes the port, packet status, DualSense status and sound-to-haptic state
// into the strip.
void apply_status_strip_state(const StatusStripRefs& refs, const AppState& state);

}  // namespace orv
