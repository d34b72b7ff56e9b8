#pragma once

#include "korvane-sim/car_state.h"
#include "korvane-sim/sim_random.h"
#include "telemetry/telemetry_frame.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::sim {

// One datagram to send: a frame, and for deliberately malformed datagrams the
// size to cut or pad the encoded frame to.
struct SimPacket {
    TelemetryFrame frame;
    std::optional<std::size_t> wire_size;
    double time_s = 0.0;  // since the first packet
    std::string scenario;
};

// Per-frame control: adjusts the driver's inputs and imposes the frame's
// effects; `elapsed_s` counts from the start of the current `drive` call.
using FrameControl = std::function<void(CarState& car, FrameEffects& effects, double elapsed_s)>;

// Builds a scenario frame by frame at a fixed rate: the control callback
// drives, a simple longitudinal model keeps speed, rpm and gear coherent.
class FrameScript {
public:
    FrameScript(std::uint32_t seed, double rate_hz);

    // Starts a scenario: names the following packets and puts the car in `car`.
    void begin(std::string_view scenario, const CarState& car);
    CarState& car() { return car_; }
    double frame_seconds() const { return 1.0 / rate_hz_; }
    SimRandom& random() { return random_; }

    void drive(double seconds, const FrameControl& control);
    void race_off(double seconds);
    void wrong_size(std::size_t size, int count);
    // Shifts up at the red line (never past top gear) while driving.
    void set_auto_upshift(bool enabled) { auto_upshift_ = enabled; }

    const std::vector<SimPacket>& packets() const { return packets_; }

private:
    void step(const FrameEffects& effects);
    void move(double speed_change_kmh);
    void push(TelemetryFrame frame, std::optional<std::size_t> wire_size);
    std::int64_t timestamp_ms() const;
    double now_s() const;

    double rate_hz_;
    SimRandom random_;
    CarState car_;
    std::string scenario_;
    std::vector<SimPacket> packets_;
    bool auto_upshift_ = false;
    double race_start_s_ = 0.0;
};

}  // namespace orv::sim
