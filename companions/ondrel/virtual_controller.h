#pragma once

#include "ondrel/dualsense_link.h"

namespace orv::ondrel {

// A controller that is always connected over the given transport: it takes
// every report and never sends input (the simulated input stands in), so the
// server runs its whole controller path, byte for byte, without hardware.
// Threading: used by one thread.
class VirtualConnector final : public DualSenseConnector {
public:
    explicit VirtualConnector(ControllerTransport transport) : transport_(transport) {}

    ConnectAttempt connect() override;

private:
    ControllerTransport transport_;
};

}  // namespace orv::ondrel
