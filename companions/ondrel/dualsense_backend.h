#pragma once

#include "common/clock.h"
#include "ondrel/controller_backend.h"
#include "ondrel/controller_status_message.h"
#include "ondrel/dualsense_link.h"
#include "ondrel/dualsense_trigger_effect.h"
#include "ondrel/haptic_output.h"
#include "ondrel/report_log.h"
#include "ondrel/server_log.h"
#include "ondrel/status_datagram_sender.h"

#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace orv::ondrel {

struct DualSenseBackendSettings {
    std::uint16_t status_port = 18802;
    // Send the controller's input as status datagrams; off while a simulated
    // controller reports instead.
    bool report_input = true;
    ReportLog* report_log = nullptr;   // optional, borrowed
    HapticOutput* haptics = nullptr;   // optional, borrowed
};

// Drives a DualSense: the triggers through output reports over HID, the
// haptic voices through the haptic output, and the controller's input back
// to the application as status datagrams at 100 Hz. A trigger report is
// written only when an encoded trigger block changes. Without a controller,
// or after one is unplugged, it looks for one every RECONNECT_INTERVAL_SECONDS
// and, once found, writes the triggers' last state again. What happens is
// logged once per change, never per frame.
// Threading: lives on the event-loop thread it was created on; everything it
// borrows must outlive it.
class DualSenseBackend final : public ControllerBackend {
public:
    static constexpr double RECONNECT_INTERVAL_SECONDS = 2.0;
    static constexpr int POLL_INTERVAL_MS = 10;
    // Input reports read per poll at most, so a flood cannot stall the loop.
    static constexpr int MAX_REPORTS_PER_POLL = 64;

    DualSenseBackend(const MonotonicClock& clock, DualSenseConnector& connector, ServerLog& log,
                     const DualSenseBackendSettings& settings);

    std::string description() const override;
    void write_triggers(const TriggerOutput& left, const TriggerOutput& right) override;
    void play_haptics(std::span<const VoiceLevel> voices) override;

    // Where the voices go from now on; nothing (the default) drops them.
    void attach_haptics(HapticOutput* haptics) { settings_.haptics = haptics; }
    // Looks for the controller at once, then polls every POLL_INTERVAL_MS.
    void start();
    void stop();
    // One poll: reconnects when due, reads input, reports status.
    void poll();

    bool connected() const { return link_ != nullptr; }
    std::uint64_t reports_written() const { return reports_written_; }

private:
    struct TriggerBlocks {
        TriggerEffectBlock left;
        TriggerEffectBlock right;
        bool operator==(const TriggerBlocks&) const = default;
    };

    void try_connect();
    void note_connect_problem(const ConnectAttempt& attempt);
    void drop_link(const std::string& why);
    void write_blocks();
    void read_input();

    const MonotonicClock& clock_;
    DualSenseConnector& connector_;
    ServerLog& log_;
    DualSenseBackendSettings settings_;
    StatusDatagramSender status_sender_;
    QTimer poll_timer_;
    std::unique_ptr<DualSenseLink> link_;
    double next_attempt_at_ = 0.0;
    std::string last_problem_logged_;
    bool permission_hint_logged_ = false;
    bool others_logged_ = false;
    std::optional<TriggerBlocks> wanted_;   // the triggers' last state, once one is set
    std::optional<TriggerBlocks> written_;  // what the connected controller holds
    std::optional<ControllerStatus> last_status_;  // the controller's last valid input
    int bluetooth_sequence_ = 0;
    std::uint64_t reports_written_ = 0;
    bool report_log_failure_logged_ = false;
};

}  // namespace orv::ondrel
