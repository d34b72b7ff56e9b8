#pragma once

#include "common/clock.h"
#include "output/connected_udp_sender.h"
#include "output/dsx_trigger_board.h"
#include "output/output_event_payload.h"

#include <cstdint>
#include <span>
#include <string>

namespace orv {

// The outcome of one bridge call.
struct DsxBridgeResult {
    bool sent = false;
    std::string details;
    std::int64_t sent_count = 0;
    std::int64_t ignored_count = 0;
};

// Mirrors the application's trigger events into DSX: translates each event
// into DSX trigger modes, keeps each trigger's state (base plus a timed
// overlay on `clock`) and sends the full state of both triggers in one UDP
// datagram after every update. The socket is connected to the target of the
// first send and again whenever the host or port changes, and renewed after a
// failed send; a failure is reported in the result, never thrown. DSX not
// running is no failure: the state goes out as any datagram nobody reads.
// Threading: window thread only; not synchronised. A host name (not a dotted
// address) is resolved when connecting, which may block for the resolver's
// time.
class DsxUdpBridge {
public:
    explicit DsxUdpBridge(const MonotonicClock& clock);
    ~DsxUdpBridge();
    DsxUdpBridge(const DsxUdpBridge&) = delete;
    DsxUdpBridge& operator=(const DsxUdpBridge&) = delete;

    // Applies every payload in order, then sends the state when at least one
    // was handled. An empty host means 127.0.0.1.
    DsxBridgeResult send(std::span<const OutputEventPayload> payloads, const std::string& host, std::int64_t port);

    // Frees both triggers, drops every overlay and sends that state.
    DsxBridgeResult reset(const std::string& host, std::int64_t port);

    // Closes and forgets the socket; the next send makes a new one.
    void close();

    // Datagrams delivered since the bridge was made.
    std::int64_t total_sent() const { return total_sent_; }
    const DsxTriggerBoard& board() const { return board_; }

private:
    DsxBridgeResult send_state(const std::string& reason, const std::string& host, std::int64_t port);
    DsxBridgeResult failed(const std::string& error);

    const MonotonicClock& clock_;
    DsxTriggerBoard board_;
    ConnectedUdpSender link_{LocalEnd::system_choice};
    std::int64_t total_sent_ = 0;
};

}  // namespace orv
