/*
 * Checks how an event name and typed parameters become text fields, and how those join into a
 * "NAME|key=value" message. event() formats each value by its type and keeps the given order,
 * while trigger_event() also puts a timestamp in front, taken from a manual clock here.
 */
#include "output/event_builders.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace orv {
namespace {

TEST(Event, FormatsEveryValueByItsKindInTheGivenOrder)
{
    // The label is passed as a string literal, which C++ would rather convert to bool than to
    // std::string; it must still come out as text. Its bar and equals sign are replaced because
    // they separate fields in the message. Floats keep up to four decimals and lose trailing
    // zeros, so 100.0 becomes "100".
    const OutputEventPayload payload = event("SAMPLE", {
                                                           {"flag", true},
                                                           {"off", false},
                                                           {"count", -3},
                                                           {"ratio", 1.0 / 3.0},
                                                           {"whole", 100.0},
                                                           {"label", "  a|b=c "},
                                                           {"owned", std::string("both")},
                                                       });
    EXPECT_EQ(payload.name, "SAMPLE");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"flag", "1"}, {"off", "0"}, {"count", "-3"}, {"ratio", "0.3333"}, {"whole", "100"}, {"label", "a/b-c"},
        {"owned", "both"},
    };
    // Comparing lists of pairs checks the order as well as the values.
    EXPECT_EQ(payload.params, expected);
    EXPECT_EQ(payload.to_message(), "SAMPLE|flag=1|off=0|count=-3|ratio=0.3333|whole=100|label=a/b-c|owned=both");
}

TEST(Event, WithoutParametersIsTheBareName)
{
    // No trailing bar is added when there are no parameters.
    EXPECT_EQ(event("HAPTIC_STOP", {}).to_message(), "HAPTIC_STOP");
}

TEST(Event, NonFiniteFloatsAreWrittenAsZero)
{
    // A reader of the message would get "nan" or "inf" as a field value otherwise.
    const OutputEventPayload payload = event("X", {{"a", std::numeric_limits<double>::quiet_NaN()},
                                                   {"b", std::numeric_limits<double>::infinity()},
                                                   {"c", -std::numeric_limits<double>::infinity()}});
    EXPECT_EQ(payload.to_message(), "X|a=0|b=0|c=0");
}

TEST(TriggerEvent, PutsTheWallClockMillisecondsFirst)
{
    const ManualWallClock clock(1712345678901);
    EXPECT_EQ(trigger_event("TRIGGER_COLLISION_KICK", {{"side", "left"}, {"strength", 80}, {"durationMs", 60}}, clock)
                  .to_message(),
              "TRIGGER_COLLISION_KICK|ts=1712345678901|side=left|strength=80|durationMs=60");
    EXPECT_EQ(trigger_event("TRIGGER_RESET", {}, clock).to_message(), "TRIGGER_RESET|ts=1712345678901");

    // A parameter list built beforehand works like one written in place, and ts still goes before
    // its first entry.
    const std::vector<EventParam> kerb = {{"left", true}, {"right", false}, {"leftAmp", 3}};
    EXPECT_EQ(trigger_event("TRIGGER_KERB_BUZZ", kerb, clock).to_message(),
              "TRIGGER_KERB_BUZZ|ts=1712345678901|left=1|right=0|leftAmp=3");
}

}  // namespace
}  // namespace orv
