/*
 * Builds the table of events the server understands by calling the real builders and reading the
 * names and keys off their payloads. The add_ functions collect one spec per event, and spec_from
 * turns a payload, or a pair of them, into a name, a trigger flag and an ordered parameter list.
 * standard() keeps the result for the life of the program, and the two find methods look up an
 * event by name and then a parameter by key.
 */
#include "ondrel/event_vocabulary.h"

#include "common/clock.h"
#include "output/event_builders.h"
#include "output/haptic_event_builders.h"
#include "output/trigger_event_builders.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace orv::ondrel {

namespace {

constexpr std::string_view TIMESTAMP_KEY = "ts";

bool is_trigger_event(std::string_view name)
{
    return name.starts_with("TRIGGER_");
}

// The first match is returned as a copy. An empty optional means that the payload lacks the key,
// which spec_from passes on as "no default".
std::optional<std::string> value_of(const OutputEventPayload& payload, std::string_view key)
{
    for (const auto& [param_key, value] : payload.params) {
        if (param_key == key) {
            return value;
        }
    }
    return std::nullopt;
}

// `with_every_key` is the builder's output with its optional keys given;
// `with_defaults` the same builder with nothing set, which supplies defaults.
EventSpec spec_from(const OutputEventPayload& with_defaults, const OutputEventPayload& with_every_key,
                    std::initializer_list<std::string_view> text_keys = {})
{
    // The trigger flag comes from the name's prefix alone, so a new trigger event must keep
    // `TRIGGER_` at its start to be marked as one.
    EventSpec spec{with_every_key.name, is_trigger_event(with_every_key.name), {}};
    // The order of the spec follows this payload, so it has to be the one that holds all the keys.
    // Its values are ignored; only names and order are taken from it.
    for (const auto& [key, unused_value] : with_every_key.params) {
        EventParamSpec param{key, ParamKind::Number, value_of(with_defaults, key)};
        if (key == TIMESTAMP_KEY) {
            param.kind = ParamKind::Timestamp;
            // The value found here is merely the clock's reading when the table was built, so it
            // must not be offered as a default. Because this branch comes first, `ts` is a
            // Timestamp even if it is also listed in text_keys.
            param.default_text.reset();
        } else if (std::find(text_keys.begin(), text_keys.end(), key) != text_keys.end()) {
            param.kind = ParamKind::Text;
        }
        spec.params.push_back(std::move(param));
    }
    return spec;
}

// For builders whose keys are all present without options: the one payload serves as both
// arguments, so each key except `ts` gets its own value as the default.
EventSpec spec_from(const OutputEventPayload& payload, std::initializer_list<std::string_view> text_keys = {})
{
    return spec_from(payload, payload, text_keys);
}

void add_haptic_events(std::vector<EventSpec>& events)
{
    // Empty options make each builder write its own defaults. No text keys are named for these
    // events, so none of their parameters becomes Text.
    events.push_back(spec_from(haptic_low_boost({})));
    events.push_back(spec_from(haptic_test({})));
    events.push_back(spec_from(gear_shift({})));
    events.push_back(spec_from(rev_limit({})));
    events.push_back(spec_from(rumble_kerbs({})));
    events.push_back(spec_from(tire_limit_load({})));
    events.push_back(spec_from(wheelspin_buzz({})));
    events.push_back(spec_from(accel_g_punch_haptic({})));
    events.push_back(spec_from(road_bumps({})));
    events.push_back(spec_from(impact({})));
    events.push_back(spec_from(impact_side({})));
    events.push_back(spec_from(impact_smashable({})));
}

void add_trigger_builder_events(std::vector<EventSpec>& events, const WallClock& clock)
{
    // The brake's mode and the kick's side are sent as a word or a number.
    events.push_back(spec_from(trigger_brake({}, clock), trigger_brake({.start = 0.0, .end = 255.0}, clock), {"mode"}));
    events.push_back(spec_from(trigger_throttle({}, clock), trigger_throttle({.start = 0.0}, clock)));
    events.push_back(spec_from(trigger_gear_shift({}, clock), trigger_gear_shift({.start = 0.0}, clock), {"side"}));
    events.push_back(spec_from(trigger_reset(clock)));
}

// The trigger engine builds these three with the generic trigger builder and
// computes every value itself; the values here are what the server assumes
// for a key a hand-written event leaves out.
void add_trigger_engine_events(std::vector<EventSpec>& events, const WallClock& clock)
{
    using I = std::int64_t;
    // Both the order of this list and its values matter: the payload is the source of the wire
    // order as well as of the defaults. A key left out here would be missing from the spec.
    events.push_back(spec_from(trigger_event("TRIGGER_COLLISION_KICK",
                                             {{"side", std::string("both")}, {"strength", I{0}}, {"durationMs", I{80}}},
                                             clock),
                               {"side"}));
    events.push_back(spec_from(trigger_event("TRIGGER_IMPACT_TICK",
                                             {{"amp", I{0}}, {"freq", I{40}}, {"startZone", I{1}}, {"durationMs", I{80}}},
                                             clock)));
    events.push_back(spec_from(trigger_event("TRIGGER_KERB_BUZZ",
                                             {{"left", I{0}},
                                              {"right", I{0}},
                                              {"leftAmp", I{0}},
                                              {"leftFreq", I{40}},
                                              {"leftStartZone", I{1}},
                                              {"rightAmp", I{0}},
                                              {"rightFreq", I{40}},
                                              {"rightStartZone", I{1}}},
                                             clock)));
}

std::vector<EventSpec> standard_events()
{
    // The time this clock gives has no effect on the table, since spec_from drops the default of
    // `ts`.
    const ManualWallClock clock;
    std::vector<EventSpec> events;
    add_haptic_events(events);
    add_trigger_builder_events(events, clock);
    add_trigger_engine_events(events, clock);
    return events;
}

}  // namespace

// Null when the event has no such parameter. The pointer leads into `params`, so it holds only as
// long as that vector is left unchanged.
const EventParamSpec* EventSpec::find(std::string_view key) const
{
    const auto found = std::find_if(params.begin(), params.end(), [key](const EventParamSpec& param) {
        return param.key == key;
    });
    return found == params.end() ? nullptr : &*found;
}

EventVocabulary::EventVocabulary(std::vector<EventSpec> events) : events_(std::move(events)) {}

const EventVocabulary& EventVocabulary::standard()
{
    // A function-local static is built on the first call, and the language makes threads that
    // arrive meanwhile wait for it. Later calls return the same object.
    static const EventVocabulary vocabulary(standard_events());
    return vocabulary;
}

// A linear search for the exact name, case included; null for an unknown event. The pointer leads
// into this vocabulary's own storage, so it must not outlive the vocabulary.
const EventSpec* EventVocabulary::find(std::string_view name) const
{
    const auto found = std::find_if(events_.begin(), events_.end(), [name](const EventSpec& spec) {
        return spec.name == name;
    });
    return found == events_.end() ? nullptr : &*found;
}

}  // namespace orv::ondrel
