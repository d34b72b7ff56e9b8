// Trigger events mirrored into DSX, one event per line in the output
// server's wire form ("NAME|key=value|..."): each applied to the trigger
// board a 60 Hz frame after the last, then the state of both triggers
// written as the datagram DSX reads. Every mode must carry parameters
// within DSX's ranges.
#include "fuzz_finding.h"
#include "fuzz_input.h"
#include "output/dsx_event_translation.h"
#include "output/dsx_trigger_board.h"
#include "output/dsx_wire_message.h"
#include "output/output_event_payload.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using orv::fuzz::expect;

constexpr double FRAME_SECONDS = 1.0 / 60.0;

// The wire form split back: a part without '=' is a key with an empty value.
orv::OutputEventPayload payload_of(std::string_view line)
{
    orv::OutputEventPayload payload;
    std::size_t bar = line.find('|');
    payload.name = std::string(line.substr(0, bar));
    while (bar != std::string_view::npos) {
        const std::size_t begin = bar + 1;
        bar = line.find('|', begin);
        const std::string_view part = line.substr(begin, bar == std::string_view::npos ? bar : bar - begin);
        const std::size_t equals = part.find('=');
        payload.params.emplace_back(std::string(part.substr(0, equals)),
                                    equals == std::string_view::npos ? std::string() : std::string(part.substr(equals + 1)));
    }
    return payload;
}

bool within(std::int64_t value, std::int64_t low, std::int64_t high)
{
    return value >= low && value <= high;
}

void check_state(const orv::DsxTriggerState& state)
{
    const auto& p = state.parameters;
    switch (state.mode) {
    case orv::DSX_MODE_NORMAL:
        expect(p.empty(), "the normal mode carries parameters");
        return;
    case orv::DSX_MODE_RESISTANCE:
        expect(p.size() == 2 && within(p[0], 0, 9) && within(p[1], 0, 8), "a resistance is out of DSX's range");
        return;
    case orv::DSX_MODE_V3_VIBRATION:
        expect(p.size() == 3 && within(p[0], 1, 9) && within(p[1], 0, 8) &&
                   within(p[2], 1, orv::DSX_VIBRATION_FREQ_MAX),
               "a vibration is out of DSX's range");
        return;
    default:
        orv::fuzz::report_finding("a trigger state has a mode the bridge does not use", std::to_string(state.mode));
    }
}

void check_wire_message(const std::string& message)
{
    const auto parsed = nlohmann::json::parse(message, nullptr, false);
    expect(!parsed.is_discarded() && parsed.is_object() && parsed.contains("instructions") &&
               parsed["instructions"].size() == 2,
           "the DSX datagram is not the instruction pair", message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    orv::DsxTriggerBoard board;
    double now = 10.0;
    for (const std::string_view line : orv::fuzz::input_lines(orv::fuzz::input_text(data, size))) {
        const orv::OutputEventPayload payload = payload_of(line);
        check_state(orv::dsx_continuous_state(payload));
        static_cast<void>(orv::apply_dsx_event(payload, board, now));
        now += FRAME_SECONDS;
        const orv::DsxTriggerState left = board.state_to_send(orv::DsxTrigger::left, now);
        const orv::DsxTriggerState right = board.state_to_send(orv::DsxTrigger::right, now);
        check_state(left);
        check_state(right);
        check_wire_message(orv::dsx_wire_message(left, right));
    }
    return 0;
}
