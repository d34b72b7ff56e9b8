#pragma once

#include <string>

namespace orv {

// The three footer lines of the main window. `primary` carries the live
// trigger status; `message` and `details` describe the last user action.
struct FooterStatus {
    std::string primary = "DualSense L2  0.0% ( 0)   R2  0.0% ( 0)     drift 0.00     pred --";
    std::string message = "Waiting for Forza UDP packets. Check Forza Data Out IP/port and Windows Firewall.";
    std::string details = "Packets: 0   Haptic events: 0   Window: 12s   Haptic server: ready";

    // A notice that must not scroll away unseen (a settings file that failed
    // to load): while held, showing the footer puts the held `message` and
    // `details` back over whatever the receiver or a timer wrote since. The
    // window releases it when the user acts.
    bool notice_held = false;
    std::string held_message{};
    std::string held_details{};

    // Holds the current `message` and `details`.
    void hold_notice()
    {
        notice_held = true;
        held_message = message;
        held_details = details;
    }
    void release_notice() { notice_held = false; }
    // Puts a held notice back; called before the footer is shown.
    void restore_held_notice()
    {
        if (notice_held) {
            message = held_message;
            details = held_details;
        }
    }

    friend bool operator==(const FooterStatus&, const FooterStatus&) = default;
};

}  // namespace orv
