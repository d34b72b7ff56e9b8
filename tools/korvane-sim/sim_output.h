#pragma once

#include "common/game_mode.h"
#include "korvane-sim/frame_script.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace orv::sim {

// Where every capture starts: 2026-01-01 00:00:00 UTC, so that the same
// options always give the same file.
inline constexpr double SIM_CAPTURE_START_SECONDS = 1767225600.0;

// The datagram the game would send for a packet: Horizon Dash (324 bytes) or
// Motorsport Dash (331 bytes), cut or zero-padded when the packet asks for
// another size.
QByteArray encode_sim_packet(const SimPacket& packet, GameMode game);

// Writes the packets into a pcap file, one every 1/rate seconds from a fixed
// start time, so that the same options give the same bytes. Empty on success,
// else the reason.
std::string write_sim_capture(const QString& path, const std::vector<SimPacket>& packets, GameMode game);

// Sends the packets to host:port in real time, paced by the monotonic clock.
// With `sent_ns`, notes the steady clock (CLOCK_MONOTONIC on Linux, the clock
// other programs on this machine stamp receipts with) as each one leaves.
std::string send_sim_packets(const std::string& host, std::uint16_t port, const std::vector<SimPacket>& packets,
                             GameMode game, std::vector<std::int64_t>* sent_ns = nullptr);

}  // namespace orv::sim
