#pragma once

#include "ondrel/dualsense_output_report.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace orv::ondrel {

// USB vendor and product ids of the controllers driven.
inline constexpr unsigned short SONY_VENDOR_ID = 0x054C;
inline constexpr unsigned short DUALSENSE_PRODUCT_ID = 0x0CE6;
inline constexpr unsigned short DUALSENSE_EDGE_PRODUCT_ID = 0x0DF2;

// An open connection to one controller. The real one and the virtual one
// differ only here; every report is encoded the same for both.
// Threading: used by one thread.
class DualSenseLink {
public:
    static constexpr int GONE = -1;

    virtual ~DualSenseLink() = default;

    virtual ControllerTransport transport() const = 0;
    // One line for the log: which controller, over what, where.
    virtual std::string description() const = 0;
    // Writes one output report, report id first. False when the controller
    // refused it or has gone; `error` then says why.
    virtual bool write(std::span<const std::uint8_t> report, std::string& error) = 0;
    // Copies one waiting input report into `buffer` without blocking: its
    // size, 0 when none waits, GONE when the controller has gone.
    virtual int read(std::span<std::uint8_t> buffer, std::string& error) = 0;
};

// The result of looking for a controller.
struct ConnectAttempt {
    std::unique_ptr<DualSenseLink> link;
    // Why there is no link; empty when no controller is plugged in.
    std::string problem;
    // The device was there but this user may not open it.
    bool permission_denied = false;
    // Controllers found besides the one opened; they are left alone.
    int other_controllers = 0;
};

// Finds and opens a controller. Threading: used by one thread.
class DualSenseConnector {
public:
    virtual ~DualSenseConnector() = default;

    virtual ConnectAttempt connect() = 0;
};

// The connector over hidapi (hidraw on Linux, the system's HID on Windows);
// one that always finds nothing, with a reason, when built without hidapi.
std::unique_ptr<DualSenseConnector> make_hid_connector();

}  // namespace orv::ondrel
