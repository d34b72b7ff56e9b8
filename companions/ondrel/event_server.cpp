/*
 * Receives event datagrams on a local UDP socket and carries them through reading, journal and
 * model to the backend. Until the output device has been checked, arrivals are queued with their
 * receipt time; the check replays them in order and starts the frame timer. After that two paths
 * drive the backend, each applied event at once and a periodic frame that also expires old state.
 * Both go through the same push and play helpers, which share the last pushed trigger state and
 * the audible flag.
 */
#include "ondrel/event_server.h"

#include "ondrel/event_datagram_reader.h"
#include "ondrel/steady_clock_ns.h"

#include <QHostAddress>
#include <QNetworkDatagram>

#include <set>

namespace orv::ondrel {

namespace {

constexpr std::size_t LOGGED_MESSAGE_LIMIT = 120;

// UTF-8 continuation bytes have the form 10xxxxxx.
bool continues_a_character(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A datagram's text fit for one log line: control characters shown as '?',
// cut short on a character boundary.
std::string shortened(const std::string& text)
{
    std::string line = text;
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    if (line.size() <= LOGGED_MESSAGE_LIMIT) {
        return line;
    }
    std::size_t cut = LOGGED_MESSAGE_LIMIT;
    // The text is longer than the limit here, so line[cut] exists. If a two-byte character
    // occupies bytes 119 and 120, the cut moves back from 120 to 119 and drops it whole.
    while (cut > 0 && continues_a_character(line[cut])) {
        --cut;
    }
    return line.substr(0, cut) + "...";
}

// Rare events the user asks for; each is worth a log line.
bool always_logged(std::string_view name)
{
    static const std::set<std::string_view> names{"HAPTIC_LOW_BOOST", "HAPTIC_TEST", "TRIGGER_RESET"};
    return names.contains(name);
}

std::string describe(const TriggerOutput& output)
{
    return std::string(trigger_effect_name(output.effect));
}

}  // namespace

EventServer::EventServer(const MonotonicClock& clock, ControllerModel& model, ControllerBackend& backend,
                         ServerLog& log, const EventServerSettings& settings)
    : clock_(clock),
      model_(model),
      backend_(backend),
      log_(log),
      settings_(settings),
      vocabulary_(EventVocabulary::standard()),
      started_at_(clock.now_seconds())
{
    frame_timer_.setTimerType(Qt::PreciseTimer);
    frame_timer_.setInterval(FRAME_INTERVAL_MS);
    // The callbacks capture this without a context object; that holds because the timer and the
    // socket are members and end with the server. The timer is not started here.
    QObject::connect(&frame_timer_, &QTimer::timeout, [this] { render_frame(); });
    QObject::connect(&socket_, &QUdpSocket::readyRead, [this] { read_pending_datagrams(); });
}

std::optional<std::string> EventServer::start()
{
    if (!socket_.bind(QHostAddress(QHostAddress::LocalHost), settings_.event_port)) {
        return socket_.errorString().toStdString();
    }
    return std::nullopt;
}

void EventServer::output_device_checked(bool haptics_audible)
{
    if (haptics_audible_) {
        return;
    }
    // Set before the replay: this ends holding() and decides whether the voices of the held events
    // are heard.
    haptics_audible_ = haptics_audible;
    if (!held_.empty()) {
        log_.info("handling " + std::to_string(held_.size()) +
                  " datagram(s) received while the output device was checked");
    }
    std::vector<HeldDatagram> held = std::move(held_);
    held_.clear();
    for (const HeldDatagram& datagram : held) {
        handle_datagram(std::string_view(datagram.bytes.constData(), static_cast<std::size_t>(datagram.bytes.size())),
                        datagram.received_ns);
    }
    // Started after the replay, so the first frame comes after all held datagrams have been
    // applied.
    frame_timer_.start();
}

// Leaves the triggers as they are; releasing them is a separate call that needs neither the socket
// nor the timer.
void EventServer::stop()
{
    frame_timer_.stop();
    socket_.close();
}

void EventServer::read_pending_datagrams()
{
    // Drains the socket completely, since readyRead is not repeated for datagrams left unread.
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_.receiveDatagram();
        const QByteArray bytes = datagram.data();
        if (holding()) {
            hold(bytes, steady_clock_ns());
        } else {
            handle_datagram(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        }
    }
}

void EventServer::hold(QByteArray bytes, std::int64_t received_ns)
{
    if (held_.size() < settings_.max_held_datagrams) {
        held_.push_back({std::move(bytes), received_ns});
        return;
    }
    // Every drop is counted, but only the first is logged. Dropped datagrams do not enter the
    // received count or the journal.
    if (counts_.dropped_while_holding++ == 0) {
        log_.warning("more than " + std::to_string(settings_.max_held_datagrams) +
                     " datagrams arrived while the output device was checked; later ones are dropped");
    }
}

void EventServer::handle_datagram(std::string_view bytes)
{
    handle_datagram(bytes, steady_clock_ns());
}

// For a held datagram received_ns is the time of arrival, while the journal's t is taken now, when
// it is handled.
void EventServer::handle_datagram(std::string_view bytes, std::int64_t received_ns)
{
    ++counts_.received;
    const EventReading reading = read_event_datagram(bytes, vocabulary_);
    // The flag is tested last, so after a failure each later datagram is still offered to the
    // journal and only the log message is suppressed.
    if (settings_.journal != nullptr &&
        !settings_.journal->record(clock_.now_seconds() - started_at_, received_ns, reading) &&
        !journal_failure_logged_) {
        journal_failure_logged_ = true;
        log_.error("the journal could not be written; further failures are not logged");
    }
    if (!reading.valid()) {
        note_rejected(reading);
        return;
    }
    // A valid event that the model does not apply counts as neither applied nor rejected, and
    // nothing is sent to the backend for it.
    if (model_.apply(reading)) {
        note_applied(reading);
        push_triggers_if_changed();
        // A new voice starts in the next audio buffer instead of waiting for
        // the next frame; trigger events leave the voices as they were.
        if (reading.spec == nullptr || !reading.spec->trigger) {
            play_voices();
        }
    }
}

void EventServer::note_applied(const EventReading& reading)
{
    ++counts_.applied;
    // A name not seen before starts at zero in the map, so its first event gives 1.
    const std::uint64_t seen = ++applied_by_name_[reading.name];
    if (always_logged(reading.name)) {
        log_.info("applied " + shortened(reading.message));
    } else if (seen == 1) {
        log_.info("first " + reading.name + " event applied");
    }
}

void EventServer::note_rejected(const EventReading& reading)
{
    const std::uint64_t count = ++counts_.rejected;
    // Rejections 1 to 20 are logged, 21 to 999 are silent, then 1000, 2000 and so on are logged.
    if (count > REJECTIONS_LOGGED_IN_FULL && count % REJECTION_LOG_STRIDE != 0) {
        return;
    }
    log_.warning("rejected datagram #" + std::to_string(count) + ": " + reading.error + ": " +
                 shortened(reading.message));
    if (count == REJECTIONS_LOGGED_IN_FULL) {
        log_.warning("further rejected datagrams are logged every " + std::to_string(REJECTION_LOG_STRIDE) +
                     "th; all are counted");
    }
}

void EventServer::render_frame()
{
    // Expiry comes first, so that the triggers and voices sent below no longer include what has
    // run out.
    model_.expire();
    push_triggers_if_changed();
    play_voices();
}

void EventServer::play_voices()
{
    // An unfinished device check counts as not audible. The empty list is still sent, so the
    // backend is told to play nothing.
    if (haptics_audible_.value_or(false)) {
        const std::vector<VoiceLevel> voices = model_.snapshot().voices;
        backend_.play_haptics(voices);
    } else {
        backend_.play_haptics({});
    }
}

void EventServer::push_triggers_if_changed()
{
    if (!settings_.trigger_hid) {
        return;
    }
    ControllerSnapshot snapshot = model_.snapshot();
    // Compares the triggers alone, so a change in the voices causes no trigger write. Before the
    // first push there is nothing to compare with and the state is written.
    if (last_pushed_ && last_pushed_->left == snapshot.left && last_pushed_->right == snapshot.right) {
        return;
    }
    backend_.write_triggers(snapshot.left, snapshot.right);
    last_pushed_ = std::move(snapshot);
}

void EventServer::release_triggers(std::string_view reason)
{
    model_.release_triggers();
    const ControllerSnapshot snapshot = model_.snapshot();
    if (settings_.trigger_hid) {
        // Written even when the state equals the last push. Remembering it keeps the next frame
        // from sending the same state again.
        backend_.write_triggers(snapshot.left, snapshot.right);
        last_pushed_ = snapshot;
    }
    log_.info(std::string(reason) + ": released both triggers (reset applied; left " + describe(snapshot.left) +
              ", right " + describe(snapshot.right) + ")");
}

}  // namespace orv::ondrel
