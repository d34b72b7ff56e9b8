/*
 * Keeps one controller connected and its triggers in the wanted state, driven by a 10 ms timer.
 * Each poll looks for a controller when none is linked and an attempt is due, then reads the
 * waiting input and sends a status. write_triggers stores the encoded state in wanted_ and writes
 * it only if it differs from written_, which is emptied whenever the link changes, so a new
 * controller receives the last state again. A failed read or write goes through drop_link, which
 * destroys the link, so callers must return at once.
 */
#include "ondrel/dualsense_backend.h"

#include "ondrel/dualsense_input_report.h"
#include "ondrel/dualsense_output_report.h"
#include "ondrel/steady_clock_ns.h"

#include <array>

namespace orv::ondrel {

namespace {

constexpr std::string_view PERMISSION_HINT =
    "no permission to open the controller's HID device; install the udev rule once with "
    "\"sudo install -m 644 packaging/linux/70-korvane-dualsense.rules /etc/udev/rules.d/ && "
    "sudo udevadm control --reload && sudo udevadm trigger\", then plug the controller in again";

}  // namespace

DualSenseBackend::DualSenseBackend(const MonotonicClock& clock, DualSenseConnector& connector, ServerLog& log,
                                   const DualSenseBackendSettings& settings)
    : clock_(clock),
      connector_(connector),
      log_(log),
      settings_(settings),
      status_sender_(settings.status_port, log)
{
    // Qt's default coarse timer only aims for an accuracy of about 5 percent; the precise type
    // keeps the status rate steady.
    poll_timer_.setTimerType(Qt::PreciseTimer);
    poll_timer_.setInterval(POLL_INTERVAL_MS);
    // Capturing this is sound because the timer is a member: the connection ends with the object.
    QObject::connect(&poll_timer_, &QTimer::timeout, [this] { poll(); });
}

std::string DualSenseBackend::description() const
{
    return "DualSense: triggers over HID, haptics on the controller's audio channels 3 and 4";
}

void DualSenseBackend::start()
{
    try_connect();
    poll_timer_.start();
}

void DualSenseBackend::stop()
{
    poll_timer_.stop();
}

void DualSenseBackend::poll()
{
    // The two tests are separate rather than an else, so a controller found in this poll is also
    // read in it.
    if (!link_ && clock_.now_seconds() >= next_attempt_at_) {
        try_connect();
    }
    if (link_) {
        read_input();
    }
}

void DualSenseBackend::try_connect()
{
    // Set before the attempt, so a failed one also waits its turn: a try at 10.0 s allows the next
    // at 12.0 s, not at the next poll.
    next_attempt_at_ = clock_.now_seconds() + RECONNECT_INTERVAL_SECONDS;
    ConnectAttempt attempt = connector_.connect();
    if (attempt.other_controllers > 0 && !others_logged_) {
        others_logged_ = true;
        log_.warning(std::to_string(attempt.other_controllers) +
                     " more controller(s) found; only the first one is driven");
    }
    if (!attempt.link) {
        note_connect_problem(attempt);
        return;
    }
    link_ = std::move(attempt.link);
    // Forgetting the problem lets the same one be logged again if it returns after this
    // connection.
    last_problem_logged_.clear();
    log_.info("controller connected: " + link_->description());
    if (link_->transport() == ControllerTransport::Bluetooth) {
        log_.warning("haptics need a USB connection: over Bluetooth only the triggers are driven");
    }
    // What a newly opened controller holds is unknown, so nothing counts as written and the last
    // wanted state is sent again.
    written_.reset();
    if (wanted_) {
        write_blocks();
    }
}

void DualSenseBackend::note_connect_problem(const ConnectAttempt& attempt)
{
    const std::string problem = attempt.problem.empty() ? "no controller found" : attempt.problem;
    // Repeated attempts with the same outcome stay quiet: an hour without a controller gives one
    // line, not one every two seconds.
    if (problem == last_problem_logged_) {
        return;
    }
    last_problem_logged_ = problem;
    log_.warning(problem + "; looking again every " + std::to_string(static_cast<int>(RECONNECT_INTERVAL_SECONDS)) +
                 " s");
    if (attempt.permission_denied && !permission_hint_logged_) {
        permission_hint_logged_ = true;
        log_.error(PERMISSION_HINT);
    }
}

void DualSenseBackend::drop_link(const std::string& why)
{
    log_.warning("controller disconnected (" + why + "); looking again every " +
                 std::to_string(static_cast<int>(RECONNECT_INTERVAL_SECONDS)) + " s");
    link_.reset();
    written_.reset();
    // The same text note_connect_problem uses when no problem is given, so the searches after an
    // unplugging do not repeat the news. A different problem is still logged.
    last_problem_logged_ = "no controller found";
    next_attempt_at_ = clock_.now_seconds() + RECONNECT_INTERVAL_SECONDS;
}

void DualSenseBackend::write_triggers(const TriggerOutput& left, const TriggerOutput& right)
{
    // Kept even without a link, for try_connect to send later. Comparing encoded blocks means that
    // two settings with the same encoding cause no second write.
    wanted_ = TriggerBlocks{encode_trigger_effect(left), encode_trigger_effect(right)};
    if (link_ && written_ != wanted_) {
        write_blocks();
    }
}

// Needs both link_ and wanted_ to be set. On return the link may be gone.
void DualSenseBackend::write_blocks()
{
    const ControllerTransport transport = link_->transport();
    const std::vector<std::uint8_t> report =
        encode_trigger_report(transport, wanted_->left, wanted_->right, bluetooth_sequence_);
    // Wraps from 15 to 0 to fit the four bits of the Bluetooth header. It advances on USB and
    // after failed writes too.
    bluetooth_sequence_ = (bluetooth_sequence_ + 1) % 16;
    // Recorded before the write, so a report the controller refuses is in the log as well. The
    // flag is tested last: recording is still tried after a failure, and only the message is held
    // back.
    if (settings_.report_log != nullptr && !settings_.report_log->record(steady_clock_ns(), transport, report) &&
        !report_log_failure_logged_) {
        report_log_failure_logged_ = true;
        log_.error("the report log could not be written; further failures are not logged");
    }
    std::string error;
    if (!link_->write(report, error)) {
        drop_link("write failed: " + error);
        return;
    }
    // Reached only after a successful write, so a state that never arrived is not taken for the
    // controller's own.
    written_ = wanted_;
    ++reports_written_;
}

void DualSenseBackend::read_input()
{
    std::array<std::uint8_t, BLUETOOTH_INPUT_REPORT_SIZE> buffer{};
    std::optional<ControllerStatus> latest;
    // Drains the waiting reports and keeps the newest valid one. Reports that cannot be parsed are
    // skipped but still count towards the limit.
    for (int count = 0; count < MAX_REPORTS_PER_POLL; ++count) {
        std::string error;
        const int size = link_->read(buffer, error);
        if (size == DualSenseLink::GONE) {
            drop_link("read failed: " + error);
            return;
        }
        if (size == 0) {
            break;
        }
        if (auto status = parse_dualsense_input_report(link_->transport(),
                                                       std::span(buffer.data(), static_cast<std::size_t>(size)))) {
            latest = status;
        }
    }
    if (latest) {
        last_status_ = latest;
    }
    // Without new input the last known status is sent again, so the receiver hears from a linked
    // controller on every poll.
    if (settings_.report_input && last_status_) {
        status_sender_.send(*last_status_);
    }
}

void DualSenseBackend::play_haptics(std::span<const VoiceLevel> voices)
{
    if (settings_.haptics == nullptr) {
        return;
    }
    // A controller on Bluetooth has no audio interface: what would be played
    // reaches nobody, so the stream stays silent.
    const bool unreachable = link_ && link_->transport() == ControllerTransport::Bluetooth;
    // The output is called even with no voices, because a DeviceHapticOutput drains its recording
    // ring only when played. Without a link the voices pass unchanged.
    settings_.haptics->play(unreachable ? std::span<const VoiceLevel>() : voices);
}

}  // namespace orv::ondrel
