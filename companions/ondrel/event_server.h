#pragma once

#include "common/clock.h"
#include "ondrel/controller_backend.h"
#include "ondrel/controller_model.h"
#include "ondrel/event_journal.h"
#include "ondrel/event_vocabulary.h"
#include "ondrel/server_log.h"

#include <QByteArray>
#include <QTimer>
#include <QUdpSocket>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::ondrel {

struct EventServerSettings {
    std::uint16_t event_port = 18801;
    bool trigger_hid = true;       // false: the triggers are left to DSX
    // Datagrams held while the output device is checked (several seconds of a
    // full telemetry stream); later ones are dropped and counted.
    std::size_t max_held_datagrams = 8192;
    EventJournal* journal = nullptr;  // optional, borrowed
};

struct EventServerCounts {
    std::uint64_t received = 0;
    std::uint64_t applied = 0;
    std::uint64_t rejected = 0;
    std::uint64_t dropped_while_holding = 0;  // beyond max_held_datagrams
};

// The event path: one UDP socket on 127.0.0.1, every datagram read as an
// event, journalled, and applied to the model when valid; a bad datagram is
// counted and logged and never ends the server. An applied event reaches the
// backend at once; a 100 Hz frame expires voices and overlays and hands the
// model's state to the backend again.
// The port is bound first and the output device checked afterwards, so that
// the application's first events are not lost while the audio library takes
// its time: until output_device_checked, datagrams are read and held, then
// handled in their order of arrival.
// Threading: lives on the event-loop thread it was created on; everything it
// borrows must outlive it.
class EventServer {
public:
    static constexpr int FRAME_INTERVAL_MS = 10;
    // Rejections are logged one by one up to this count, then every
    // REJECTION_LOG_STRIDE-th, so a stream of bad datagrams cannot flood the log.
    static constexpr std::uint64_t REJECTIONS_LOGGED_IN_FULL = 20;
    static constexpr std::uint64_t REJECTION_LOG_STRIDE = 1000;

    EventServer(const MonotonicClock& clock, ControllerModel& model, ControllerBackend& backend, ServerLog& log,
                const EventServerSettings& settings);

    // Binds the socket; datagrams are held until output_device_checked.
    // Returns the system's error text when the port cannot be bound, nothing
    // on success.
    std::optional<std::string> start();
    // The output device is known (`haptics_audible` false: none is usable,
    // the voices stay silent): handles the held datagrams, then serves each
    // on arrival, and starts the frames. Only the first call counts.
    void output_device_checked(bool haptics_audible);
    bool holding() const { return !haptics_audible_.has_value(); }
    // Reads, journals and applies one datagram.
    void handle_datagram(std::string_view bytes);
    // Releases both triggers at once and tells the backend, as on the way out.
    void release_triggers(std::string_view reason);
    void stop();

    const EventServerCounts& counts() const { return counts_; }

private:
    struct HeldDatagram {
        QByteArray bytes;
        std::int64_t received_ns;
    };

    void read_pending_datagrams();
    void hold(QByteArray bytes, std::int64_t received_ns);
    void handle_datagram(std::string_view bytes, std::int64_t received_ns);
    void render_frame();
    void push_triggers_if_changed();
    // Hands the model's voices to the backend, or silence when none is audible.
    void play_voices();
    void note_applied(const EventReading& reading);
    void note_rejected(const EventReading& reading);

    const MonotonicClock& clock_;
    ControllerModel& model_;
    ControllerBackend& backend_;
    ServerLog& log_;
    EventServerSettings settings_;
    std::optional<bool> haptics_audible_;  // absent while the device is checked
    std::vector<HeldDatagram> held_;
    const EventVocabulary& vocabulary_;
    double started_at_;
    QUdpSocket socket_;
    QTimer frame_timer_;
    EventServerCounts counts_;
    std::map<std::string, std::uint64_t, std::less<>> applied_by_name_;
    std::optional<ControllerSnapshot> last_pushed_;
    bool journal_failure_logged_ = false;
};

}  // namespace orv::ondrel
