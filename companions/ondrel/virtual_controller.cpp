/*
 * Hands out controller links with no device behind them, so connecting succeeds and the usual
 * write and read calls can follow.
 */
#include "ondrel/virtual_controller.h"

namespace orv::ondrel {

namespace {

class VirtualLink final : public DualSenseLink {
public:
    explicit VirtualLink(ControllerTransport transport) : transport_(transport) {}

    ControllerTransport transport() const override { return transport_; }
    std::string description() const override
    {
        return std::string("virtual DualSense over ") +
               (transport_ == ControllerTransport::Usb ? "USB" : "Bluetooth");
    }
    // Reports success and drops the data, leaving the error text untouched.
    bool write(std::span<const std::uint8_t>, std::string&) override { return true; }
    // Returns 0 without filling the buffer, so no input report ever arrives.
    int read(std::span<std::uint8_t>, std::string&) override { return 0; }

private:
    ControllerTransport transport_;
};

}  // namespace

ConnectAttempt VirtualConnector::connect()
{
    ConnectAttempt attempt;
    // Each attempt gets a new link, owned by the attempt.
    attempt.link = std::make_unique<VirtualLink>(transport_);
    return attempt;
}

}  // namespace orv::ondrel
