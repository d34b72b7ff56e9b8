#pragma once

#include <string>

namespace orv {

// The three footer lines of the main window. `primary` carries the live
// trigger status; `message` and `details` describe the last user action.
struct FooterStatus {
    std::string primary = "DualSense L2  0.0% ( 0)   R2  0.0% ( 0)     drift 0.00     pred --";
    std::string message = "Waiting for Forza UDP packets. Check Forza Data Out IP/port and Windows Firewall.";
    std::string details = "Packets: 0   Haptic events: 0   Window: 12s   Haptic server: ready";

    friend bool operator==(const FooterStatus&, const FooterStatus&) = default;
};

}  // namespace orv
