// From an event datagram read by the output server to the controller's
// trigger report written (virtual controller, so the write itself is free):
// reading, the trigger model, the effect encoding and the report encoding.
#include "common/clock.h"
#include "ondrel/controller_model.h"
#include "ondrel/dualsense_backend.h"
#include "ondrel/event_server.h"
#include "ondrel/server_log.h"
#include "ondrel/virtual_controller.h"

#include <benchmark/benchmark.h>

#include <array>
#include <sstream>
#include <string>

namespace orv::ondrel {
namespace {

void report_written_per_event(benchmark::State& state, ControllerTransport transport)
{
    const SystemMonotonicClock clock;
    std::ostringstream out;
    std::ostringstream err;
    ServerLog log(out, err);
    ControllerModel model(clock, 1.0);
    VirtualConnector connector(transport);
    DualSenseBackend backend(clock, connector, log, {.status_port = 9, .report_input = false});
    backend.start();
    EventServer server(clock, model, backend, log, {.event_port = 9});
    server.output_device_checked(true);
    // Two brake walls of different force, so that every event changes the
    // encoded block and a report is written each time.
    const std::array<std::string, 2> events{
        "TRIGGER_BRAKE|ts=1|force=200|mode=0|pulse=0|pulseRate=0|vibrateAmp=0|vibrateFreq=0|vibrateStartZone=0|start=124",
        "TRIGGER_BRAKE|ts=1|force=90|mode=0|pulse=0|pulseRate=0|vibrateAmp=0|vibrateFreq=0|vibrateStartZone=0|start=124",
    };
    std::size_t next = 0;
    const std::uint64_t before = backend.reports_written();
    for (auto _ : state) {
        server.handle_datagram(events[next]);
        next ^= 1u;
    }
    if (backend.reports_written() - before != static_cast<std::uint64_t>(state.iterations())) {
        state.SkipWithError("not every event wrote a report");
    }
    backend.stop();
    server.stop();
}

void BM_EventToUsbReport(benchmark::State& state)
{
    report_written_per_event(state, ControllerTransport::Usb);
}
BENCHMARK(BM_EventToUsbReport);

void BM_EventToBluetoothReport(benchmark::State& state)
{
    report_written_per_event(state, ControllerTransport::Bluetooth);
}
BENCHMARK(BM_EventToBluetoothReport);

}  // namespace
}  // namespace orv::ondrel
