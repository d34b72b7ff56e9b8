/*
 * Runs telemetry datagrams through an engine bridge on manual clocks and checks what the engines
 * stage. Both feed methods go through step, which advances time, hands over the datagram and reads
 * the staged events back as the output server would. HUD readings follow once per feed, after the
 * last datagram.
 */
#include "fuzz_engine_drive.h"

#include "fuzz_canned_drive.h"
#include "fuzz_finding.h"
#include "fuzz_hud_readings.h"
#include "fuzz_scratch_folder.h"
#include "fuzz_started_state.h"
#include "ondrel/event_datagram_reader.h"
#include "output/output_event_sender.h"

#include <QByteArray>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::fuzz {

namespace {

constexpr double START_SECONDS = 100.0;
constexpr std::int64_t START_WALL_MS = 1718000000000;
// Whole milliseconds, the same step as the canned frames' timestamps.
constexpr std::int64_t FRAME_MS = 16;

EngineBridgeOptions dry_run_options()
{
    EngineBridgeOptions options;
    options.output.app_root = ScratchFolder::instance().path_of("empty_application_folder/");
    return options;
}

void check_events(const std::vector<OutputEventPayload>& events)
{
    const ondrel::EventVocabulary& vocabulary = ondrel::EventVocabulary::standard();
    for (const OutputEventPayload& event : events) {
        // Kept in a named variable because the string view passed to the reader points into its
        // bytes.
        const QByteArray datagram = ascii_datagram(event.to_message());
        const ondrel::EventReading reading =
            ondrel::read_event_datagram(std::string_view(datagram.constData(), datagram.size()), vocabulary);
        expect(reading.valid(), "the output server refuses a staged event", reading.message + " (" + reading.error + ")");
    }
}

}  // namespace

// The bridge is built from the other members, so it must stay declared last in the class.
EngineDrive::EngineDrive()
    : clock_(START_SECONDS),
      wall_clock_(START_WALL_MS),
      state_(started_app_state(clock_)),
      bridge_(state_, clock_, wall_clock_, sleeper_, dry_run_options())
{
}

EngineDrive::~EngineDrive()
{
    bridge_.close();
}

void EngineDrive::feed(QByteArrayView datagram)
{
    step(datagram);
    take_hud_readings(state_, clock_.now_seconds());
}

void EngineDrive::feed_canned_drive()
{
    // The game is looked up once, before the first step, so the whole drive uses one game's
    // datagrams.
    for (const QByteArray& datagram : canned_drive_datagrams(state_.game_mode)) {
        step(datagram);
    }
    take_hud_readings(state_, clock_.now_seconds());
}

void EngineDrive::step(QByteArrayView datagram)
{
    // Time moves before the datagram arrives, so the first one is received at 100 s plus one
    // frame.
    clock_.advance_seconds(CANNED_FRAME_SECONDS);
    wall_clock_.advance_ms(FRAME_MS);
    bridge_.receive_telemetry_packet(datagram);
    check_staged_events();
}

void EngineDrive::check_staged_events() const
{
    check_events(bridge_.haptic_engine().last_payloads());
    check_events(bridge_.trigger_engine().last_payloads());
}

}  // namespace orv::fuzz
