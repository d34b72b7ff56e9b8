#pragma once

#include "ondrel/event_vocabulary.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::ondrel {

// The largest datagram read as an event; anything longer is refused unread.
inline constexpr std::size_t MAX_EVENT_DATAGRAM_BYTES = 65536;

// One received datagram, read as an event. Threading: a plain value.
struct EventReading {
    // The datagram as text, safe to write anywhere: bytes that are not valid
    // UTF-8 are replaced by U+FFFD.
    std::string message;
    // The name and the "key=value" pairs as far as they could be split; both
    // stay empty for a datagram refused before splitting (too long, non-ASCII).
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;
    // Why the datagram is not a valid event; empty for a valid one.
    std::string error;
    // The vocabulary entry of a valid event.
    const EventSpec* spec = nullptr;

    bool valid() const { return error.empty(); }
};

// Splits the datagram into a name and "|key=value" parameters and checks them
// against the vocabulary: a known name, known keys each at most once, a number
// where a number is expected and `ts` on every trigger event. Parameters may
// come in any order and may be left out (the builder's default then applies),
// so hand-written events work too. Surrounding ASCII white space is ignored.
// Never throws, whatever the bytes.
EventReading read_event_datagram(std::string_view bytes, const EventVocabulary& vocabulary);

}  // namespace orv::ondrel
