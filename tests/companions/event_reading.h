#pragma once

#include "ondrel/event_datagram_reader.h"
#include "ondrel/event_vocabulary.h"

#include <string>

namespace orv::ondrel::test {

// A datagram read as the server reads it, against the standard vocabulary.
inline EventReading read(const std::string& bytes)
{
    return read_event_datagram(bytes, EventVocabulary::standard());
}

}  // namespace orv::ondrel::test
