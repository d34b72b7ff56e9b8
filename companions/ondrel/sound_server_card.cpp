/*
 * Finds out how the sound server sees one ALSA card by running pactl twice, for cards and for
 * sinks, and picking the entries that carry the card's number. The parsing is kept apart from the
 * process calls: sound_server_card_from() works on plain JSON text, while ask_sound_server()
 * fetches that text and turns a failure into an error message. four_channel_advice() then words a
 * command from whatever names were found.
 */
#include "ondrel/sound_server_card.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace orv::ondrel {

namespace {

constexpr auto FOUR_CHANNEL_OUTPUT = "analog-surround-40";

bool of_card(const QJsonObject& entry, int alsa_card)
{
    // The property is compared as text, because value().toString() gives an empty string for a
    // JSON number. An entry without the property yields an empty string too and so matches no
    // card.
    return entry.value("properties").toObject().value("alsa.card").toString() == QString::number(alsa_card);
}

std::optional<QJsonObject> entry_of_card(const QByteArray& json, int alsa_card)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Text that is not a JSON array gives an empty array here, so the loop is skipped and the card
    // counts as not found.
    for (const QJsonValue entry : document.array()) {
        if (of_card(entry.toObject(), alsa_card)) {
            return entry.toObject();
        }
    }
    return std::nullopt;
}

// The highest-priority available profile whose output is four-channel.
std::string four_channel_profile_of(const QJsonObject& card)
{
    const QJsonObject profiles = card.value("profiles").toObject();
    QString best;
    // Starts below zero so that a profile with priority 0, or with none given, can still be
    // chosen.
    double best_priority = -1.0;
    for (auto profile = profiles.begin(); profile != profiles.end(); ++profile) {
        const QJsonObject details = profile.value().toObject();
        const double priority = details.value("priority").toDouble();
        // A profile that does not state its availability counts as available. The strict
        // comparison keeps the first of two profiles with equal priority.
        if (profile.key().contains(QLatin1String(FOUR_CHANNEL_OUTPUT)) &&
            details.value("available").toBool(true) && priority > best_priority) {
            best = profile.key();
            best_priority = priority;
        }
    }
    return best.toStdString();
}

int channel_count(const QJsonObject& sink)
{
    const QString map = sink.value("channel_map").toString();
    // A map such as "front-left,front-right,rear-left,rear-right" counts as 4. The empty case is
    // handled apart because splitting an empty string still yields one part, which would count as
    // a channel.
    return map.isEmpty() ? 0 : static_cast<int>(map.split(',').size());
}

#ifdef Q_OS_LINUX
// Applies to each wait separately, not to the whole listing.
constexpr int PACTL_TIMEOUT_MS = 3000;

// pactl's JSON listing of `what`; empty with `error` set when it fails.
QByteArray pactl_listing(const QString& what, std::string& error)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("--format=json"), QStringLiteral("list"), what});
    if (!pactl.waitForStarted(PACTL_TIMEOUT_MS)) {
        error = "pactl could not be run (" + pactl.errorString().toStdString() + ")";
        return {};
    }
    if (!pactl.waitForFinished(PACTL_TIMEOUT_MS)) {
        // kill() does not wait for the process to end, so a second wait follows before the
        // QProcess is destroyed.
        pactl.kill();
        pactl.waitForFinished(PACTL_TIMEOUT_MS);
        error = "pactl did not answer in time";
        return {};
    }
    // The exit code means something only after a normal exit, so a crash is tested first.
    if (pactl.exitStatus() != QProcess::NormalExit || pactl.exitCode() != 0) {
        error = "pactl failed: " + QString::fromUtf8(pactl.readAllStandardError()).trimmed().toStdString();
        return {};
    }
    return pactl.readAllStandardOutput();
}
#endif

}  // namespace

std::optional<SoundServerCard> sound_server_card_from(const QByteArray& cards_json, const QByteArray& sinks_json,
                                                      int alsa_card)
{
    const std::optional<QJsonObject> card = entry_of_card(cards_json, alsa_card);
    const std::optional<QJsonObject> sink = entry_of_card(sinks_json, alsa_card);
    // One of the two is enough: a card may have no sink at the moment, and the fields of the
    // missing half keep their empty defaults.
    if (!card && !sink) {
        return std::nullopt;
    }
    SoundServerCard found;
    if (card) {
        found.card_name = card->value("name").toString().toStdString();
        found.active_profile = card->value("active_profile").toString().toStdString();
        found.four_channel_profile = four_channel_profile_of(*card);
    }
    if (sink) {
        found.sink_name = sink->value("name").toString().toStdString();
        found.sink_channels = channel_count(*sink);
    }
    return found;
}

SoundServerAnswer ask_sound_server(int alsa_card)
{
#ifdef Q_OS_LINUX
    std::string error;
    const QByteArray cards = pactl_listing(QStringLiteral("cards"), error);
    // Skipped after a failed first listing, so the error keeps the first cause.
    const QByteArray sinks = error.empty() ? pactl_listing(QStringLiteral("sinks"), error) : QByteArray();
    if (!error.empty()) {
        return {.card = std::nullopt, .error = error};
    }
    std::optional<SoundServerCard> card = sound_server_card_from(cards, sinks, alsa_card);
    if (!card) {
        return {.card = std::nullopt,
                .error = "the sound server lists no card for ALSA card " + std::to_string(alsa_card)};
    }
    return {.card = std::move(card), .error = {}};
#else
    return {.card = std::nullopt,
            .error = "no sound server to ask on this system (hw:" + std::to_string(alsa_card) + ")"};
#endif
}

std::string four_channel_advice(const SoundServerCard& card)
{
    // Placeholders keep the command readable when a name is unknown; the user has to fill them in.
    const std::string name = card.card_name.empty() ? "<the controller's card>" : card.card_name;
    const std::string profile =
        card.four_channel_profile.empty() ? "<its analog-surround-40 profile>" : card.four_channel_profile;
    return "give the card its four-channel profile: run `pactl set-card-profile " + name + " " + profile +
           "` (WirePlumber and PulseAudio remember it), or install the WirePlumber rule in "
           "packaging/linux/wireplumber/ as its comments say";
}

}  // namespace orv::ondrel
