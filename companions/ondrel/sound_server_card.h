#pragma once

#include <QByteArray>

#include <optional>
#include <string>

namespace orv::ondrel {

// What the desktop's sound server (PulseAudio, or PipeWire's PulseAudio
// service) makes of one ALSA card. Threading: a plain value.
struct SoundServerCard {
    std::string card_name;       // as pactl names it, e.g. alsa_card.usb-…
    std::string active_profile;
    // The card's available profile with a four-channel (surround 4.0)
    // output; empty when it has none.
    std::string four_channel_profile;
    std::string sink_name;  // the card's playback sink; empty without one
    int sink_channels = 0;
};

// The card numbered `alsa_card` in pactl's JSON listings of cards and sinks
// (`pactl --format=json list cards`, `… list sinks`); none when it is not
// there or the text is not such a listing.
std::optional<SoundServerCard> sound_server_card_from(const QByteArray& cards_json, const QByteArray& sinks_json,
                                                      int alsa_card);

struct SoundServerAnswer {
    std::optional<SoundServerCard> card;
    std::string error;  // why there is no card
};

// Asks the running sound server about `alsa_card` through pactl (at most a
// few seconds). Only Linux has such a server; elsewhere the answer is an
// error. Threading: blocks the calling thread.
SoundServerAnswer ask_sound_server(int alsa_card);

// The user's ways to give `card` its four-channel profile, for the log.
std::string four_channel_advice(const SoundServerCard& card);

}  // namespace orv::ondrel
