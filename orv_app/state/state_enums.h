#pragma once

#include "common/game_mode.h"

#include <string_view>

namespace orv {

// The game's name as shown in the window and in footer texts.
constexpr std::string_view game_mode_label(GameMode mode)
{
    return mode == GameMode::MOTORSPORT ? "Forza Motorsport" : "Forza Horizon";
}

// Whether telemetry datagrams have arrived on the input port.
enum class PacketStatus { WAITING, RECEIVING };

constexpr std::string_view packet_status_value(PacketStatus status)
{
    return status == PacketStatus::RECEIVING ? "receiving" : "waiting";
}

constexpr std::string_view packet_status_label(PacketStatus status)
{
    return status == PacketStatus::RECEIVING ? "Receiving" : "Waiting";
}

// The controller output as summarised in the window's status line.
enum class DualSenseStatus { CONNECTED, NOT_SELECTED, SERVER_ERROR };

constexpr std::string_view dualsense_status_value(DualSenseStatus status)
{
    switch (status) {
    case DualSenseStatus::NOT_SELECTED:
        return "not_selected";
    case DualSenseStatus::SERVER_ERROR:
        return "server_error";
    case DualSenseStatus::CONNECTED:
        break;
    }
    return "connected";
}

constexpr std::string_view dualsense_status_label(DualSenseStatus status)
{
    switch (status) {
    case DualSenseStatus::NOT_SELECTED:
        return "Select DualSense device";
    case DualSenseStatus::SERVER_ERROR:
        return "DualSense server needs attention";
    case DualSenseStatus::CONNECTED:
        break;
    }
    return "DualSense device connected";
}

}  // namespace orv
