/*
 * Turns an event name and its raw parameters into an OutputEventPayload whose values are already
 * text. The initializer-list overloads wrap their list in a span and forward to the span
 * overloads, which reserve room and let append_formatted add the pairs in order. Keys are copied
 * unchanged, so they must not hold '|' or '='.
 */
#include "output/event_builders.h"

namespace orv {

namespace {

void append_formatted(OutputEventPayload& payload, std::span<const EventParam> params)
{
    for (const EventParam& param : params) {
        payload.params.emplace_back(std::string(param.key), format_event_value(param.value));
    }
}

}  // namespace

OutputEventPayload event(std::string_view name, std::span<const EventParam> params)
{
    OutputEventPayload payload{std::string(name), {}};
    payload.params.reserve(params.size());
    append_formatted(payload, params);
    return payload;
}

OutputEventPayload event(std::string_view name, std::initializer_list<EventParam> params)
{
    return event(name, std::span<const EventParam>(params.begin(), params.size()));
}

OutputEventPayload trigger_event(std::string_view name, std::span<const EventParam> params, const WallClock& clock)
{
    OutputEventPayload payload{std::string(name), {}};
    // One extra slot for `ts`, which has to be appended before the caller's parameters to come
    // first.
    payload.params.reserve(params.size() + 1);
    payload.params.emplace_back("ts", format_event_integer(clock.now_ms()));
    append_formatted(payload, params);
    return payload;
}

OutputEventPayload trigger_event(
    std::string_view name, std::initializer_list<EventParam> params, const WallClock& clock)
{
    return trigger_event(name, std::span<const EventParam>(params.begin(), params.size()), clock);
}

}  // namespace orv
