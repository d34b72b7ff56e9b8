#pragma once

#include <string>

namespace orv {

// The outcome of one engine bridge operation: the footer's two lines, and
// whether it succeeded in a way the caller may act on (save, probe, ...).
struct BridgeResult {
    std::string message;
    std::string details;
    bool changed = false;

    friend bool operator==(const BridgeResult&, const BridgeResult&) = default;
};

}  // namespace orv
