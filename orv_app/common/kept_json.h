#pragma once

#include <string>

namespace orv {

// A JSON value the application carries but does not interpret (a preset's
// metadata, payloads of effects this version does not know, a detail value
// that is a list or an object), held as its compact JSON text. Keeping the
// text rather than a parsed object keeps the file's key order, so a save
// writes back what was read. An empty text means "no value".
struct KeptJson {
    std::string text;

    bool empty() const { return text.empty(); }

    friend bool operator==(const KeptJson&, const KeptJson&) = default;
};

}  // namespace orv
