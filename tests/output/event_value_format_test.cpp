/*
 * Fixes the text form of event values and of whole events, which a receiver has to split again at
 * its separators. Numbers are written without exponents or needless zeros, and free text loses the
 * characters that would break the framing. The last test joins a name and its parameters into one
 * message, so it shows why those characters matter.
 */
#include "output/event_value_format.h"
#include "output/output_event_payload.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace orv {
namespace {

struct FloatCase {
    double value;
    const char* expected;
};

TEST(FormatEventFloat, FixedFourDecimalsWithoutTrailingZeros)
{
    // Zeros are dropped only after the decimal point, so 100 and 1e20 keep theirs. A negative
    // value that rounds to nothing keeps its sign and is written as -0.
    const FloatCase cases[] = {
        {0.6, "0.6"},
        {1.0 / 3.0, "0.3333"},
        {2.0 / 3.0, "0.6667"},
        {100.0, "100"},
        {0.0, "0"},
        {0.00001, "0"},
        {-0.00001, "-0"},
        {-0.0, "-0"},
        {0.00005, "0.0001"},
        {0.25, "0.25"},
        {-1.5, "-1.5"},
        {123456789.123456, "123456789.1235"},
        {1e20, "100000000000000000000"},
        {-2.5e15, "-2500000000000000"},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(format_event_float(c.value), c.expected) << c.value;
    }
}

TEST(FormatEventFloat, HalfwayDecimalsFollowTheExactBinaryValue)
{
    // 0.00015 is stored just below the half and 1.00005 just above it.
    EXPECT_EQ(format_event_float(0.00015), "0.0001");
    EXPECT_EQ(format_event_float(1.00005), "1.0001");
    EXPECT_EQ(format_event_float(0.12345), "0.1235");
}

TEST(FormatEventFloat, LargestDoubleIsWrittenInFull)
{
    const std::string text = format_event_float(std::numeric_limits<double>::max());
    // The largest double is about 1.8e308, so it has 309 digits before the point; the minus sign
    // makes 310.
    EXPECT_EQ(text.size(), 309U);
    EXPECT_EQ(text.substr(0, 6), "179769");
    EXPECT_EQ(format_event_float(-std::numeric_limits<double>::max()).size(), 310U);
}

TEST(FormatEventFloat, NonFiniteValuesNeverReachTheWire)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (const double value : {std::numeric_limits<double>::quiet_NaN(), inf, -inf}) {
        EXPECT_EQ(format_event_float(value), "0");
    }
}

TEST(FormatEventValue, EachKindHasItsOwnText)
{
    EXPECT_EQ(format_event_value(true), "1");
    EXPECT_EQ(format_event_value(false), "0");
    EXPECT_EQ(format_event_value(std::int64_t{42}), "42");
    EXPECT_EQ(format_event_value(std::int64_t{-7}), "-7");
    // The smallest 64-bit integer has no positive counterpart in its type, so its digits can't be
    // made by negating it first.
    EXPECT_EQ(format_event_value(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(format_event_value(100.0), "100");
    EXPECT_EQ(format_event_value(std::string("left")), "left");
}

TEST(FormatEventText, SeparatorsAreReplacedAndBlanksTrimmed)
{
    // A bar parts the parameters and an equals sign parts key from value, so both are replaced
    // inside text. Only outer blanks go: the spaces in "x - / y" stay, and UTF-8 bytes pass
    // unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"a|b=c", "a/b-c"},
        {"  both \t", "both"},
        {" x = | y ", "x - / y"},
        {"||==", "//--"},
        {"", ""},
        {" \n ", ""},
        {"Pad\xC3\xA9", "Pad\xC3\xA9"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(format_event_text(input), expected) << input;
    }
}

TEST(OutputEventPayload, WireFormJoinsParametersInOrder)
{
    // Without parameters the message is the bare name, with no bar after it.
    const OutputEventPayload bare{"TRIGGER_RESET", {}};
    EXPECT_EQ(bare.to_message(), "TRIGGER_RESET");

    const OutputEventPayload bumps{"ROAD_BUMPS", {{"left", "0.25"}, {"right", "0.5"}, {"hz", "65"}, {"volume", "10"}}};
    EXPECT_EQ(bumps.to_message(), "ROAD_BUMPS|left=0.25|right=0.5|hz=65|volume=10");

    // An empty value keeps its key and equals sign, so the parameter is still present for the
    // receiver.
    const OutputEventPayload empty_value{"X", {{"k", ""}}};
    EXPECT_EQ(empty_value.to_message(), "X|k=");
}

}  // namespace
}  // namespace orv
