/*
 * Checks how event datagrams are split, validated and matched against the standard vocabulary.
 * Messages made by the event builders go through the reader and must come back with the same name
 * and parameters, and the vocabulary is checked against those builders for key order. Hand-written
 * texts then mark the border between what is accepted and what is refused. A refused reading still
 * carries an error, the name and pairs split so far and a printable message, but no vocabulary
 * entry.
 */
#include "builder_events.h"
#include "event_reading.h"
#include "ondrel/event_datagram_reader.h"
#include "ondrel/event_vocabulary.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace orv::ondrel {
namespace {

using test::read;

const EventVocabulary& vocabulary()
{
    return EventVocabulary::standard();
}

// Builder and reader are held together here: a builder that gains, renames or reorders a key
// without the vocabulary following fails under its label.
TEST(EventDatagramReader, EveryBuilderEventValidatesWithItsParametersInOrder)
{
    const ManualWallClock clock(1700000000123);
    for (const test::BuiltEvent& built : test::every_builder_event(clock)) {
        const EventReading reading = read(built.payload.to_message());
        EXPECT_TRUE(reading.valid()) << built.label << ": " << reading.error;
        EXPECT_EQ(reading.name, built.payload.name) << built.label;
        EXPECT_EQ(reading.params, built.payload.params) << built.label;
        // The assertion guards the dereference below it; unlike the expectations it ends the whole
        // test, so later events go unchecked.
        ASSERT_NE(reading.spec, nullptr) << built.label;
        EXPECT_EQ(reading.spec->name, built.payload.name) << built.label;
    }
}

// A wall clock set back (a time sync, a changed date, a dead clock battery)
// stamps events with earlier, zero or negative times; the server takes a
// stamp as a label and accepts every one.
TEST(EventDatagramReader, EventsStampedByAClockSetBackStillValidate)
{
    // In milliseconds: an hour before a present-day time, the epoch itself, just before it, a day
    // before it, and the lowest 64-bit value, whose size has no positive counterpart in that type.
    const std::int64_t stamps[] = {1'700'000'000'000 - 3'600'000, 0, -1, -86'400'000,
                                   std::numeric_limits<std::int64_t>::min()};
    for (const std::int64_t stamp : stamps) {
        // Adds the stamp to each failure message, as the label alone would not tell the five
        // rounds apart.
        SCOPED_TRACE(stamp);
        const ManualWallClock clock(stamp);
        for (const test::BuiltEvent& built : test::every_builder_event(clock)) {
            const EventReading reading = read(built.payload.to_message());
            EXPECT_TRUE(reading.valid()) << built.label << ": " << reading.error;
        }
    }
}

TEST(EventVocabulary, KnowsEachBuilderKeyInTheBuildersOrder)
{
    const ManualWallClock clock(5);
    for (const test::BuiltEvent& built : test::every_builder_event(clock)) {
        const EventSpec* spec = vocabulary().find(built.payload.name);
        ASSERT_NE(spec, nullptr) << built.label;
        // The payload's keys are the vocabulary entry's keys, optional ones left out.
        std::size_t next = 0;
        // Both lists are walked in step, and next does not go back. With entry keys a, b, c and
        // payload keys a, c, the walk skips b and passes; with c, a it runs off the end at a.
        // After that next stays at the end, so the remaining keys fail too.
        for (const auto& [key, value] : built.payload.params) {
            while (next < spec->params.size() && spec->params[next].key != key) {
                ++next;
            }
            EXPECT_LT(next, spec->params.size()) << built.label << ": '" << key << "' out of order or unknown";
        }
        // The flag must agree with the name's prefix in both directions.
        EXPECT_EQ(spec->trigger, built.payload.name.starts_with("TRIGGER_")) << built.label;
    }
}

TEST(EventVocabulary, OptionalTriggerKeysHaveNoDefaultAndTimestampsComeFirst)
{
    const EventSpec* brake = vocabulary().find("TRIGGER_BRAKE");
    ASSERT_NE(brake, nullptr);
    EXPECT_EQ(brake->params.front().key, "ts");
    EXPECT_EQ(brake->params.front().kind, ParamKind::Timestamp);
    ASSERT_NE(brake->find("end"), nullptr);
    // No default means that leaving out "end" can be told from giving it a value.
    EXPECT_FALSE(brake->find("end")->default_text.has_value());
    EXPECT_EQ(brake->find("mode")->kind, ParamKind::Text);
    // Defaults are kept as text, like received parameters, hence "1500" in quotes.
    EXPECT_EQ(vocabulary().find("HAPTIC_TEST")->find("durationMs")->default_text, "1500");
}

TEST(EventDatagramReader, HandWrittenEventsMayLeaveOutOrReorderParameters)
{
    // Accepted are keys in any order, a bare name, blanks and a line ending around the message,
    // negative zero, exponents and a number without a leading digit. A side may be a number or a
    // word.
    const char* accepted[] = {
        "ROAD_BUMPS|right=1|left=0.5",
        "HAPTIC_TEST",
        "  HAPTIC_TEST|hz=80\r\n",
        "ROAD_BUMPS|left=-0",
        "ROAD_BUMPS|left=1e-3|hz=.5",
        "TRIGGER_RESET|ts=0",
        "TRIGGER_BRAKE|ts=1|mode=rigid|force=12",
        "TRIGGER_GEAR_SHIFT|ts=1|side=-1",
        "TRIGGER_COLLISION_KICK|ts=1|side=left|strength=40",
        "TRIGGER_KERB_BUZZ|ts=1|left=1|leftAmp=3",
    };
    for (const char* message : accepted) {
        const EventReading reading = read(message);
        EXPECT_TRUE(reading.valid()) << message << ": " << reading.error;
    }
}

struct RejectedCase {
    const char* label;
    // A std::string rather than a pointer, because one case holds a NUL byte in its middle, where
    // a C string would end.
    std::string bytes;
    const char* error_part;
    const char* name;  // as far as it was split; null: not checked
};

// The expected names show the order of the checks. Blanks and line endings at the ends go first,
// so " \r\n" counts as empty rather than as control characters. Length and bytes are checked
// before splitting, which leaves the name empty; errors in the parts come later and keep it.
// Offset 16 is the length of "ROAD_BUMPS|left=", and the NUL case passes 18 because its text is 10
// + 1 + 7 bytes long.
TEST(EventDatagramReader, MalformedDatagramsAreRejectedWithTheirReason)
{
    const RejectedCase cases[] = {
        {"empty", "", "empty datagram", ""},
        {"blanks only", " \r\n", "empty datagram", ""},
        {"no name", "|left=1", "missing event name", ""},
        {"unknown name", "NOT_AN_EVENT|a=1", "unknown event 'NOT_AN_EVENT'", "NOT_AN_EVENT"},
        {"names are case-sensitive", "road_bumps|left=1", "unknown event", "road_bumps"},
        {"part without '='", "ROAD_BUMPS|left", "has no '='", "ROAD_BUMPS"},
        {"empty key", "ROAD_BUMPS|=1", "empty key", "ROAD_BUMPS"},
        {"trailing bar", "ROAD_BUMPS|left=1|", "has no '='", "ROAD_BUMPS"},
        {"double bar", "ROAD_BUMPS||left=1", "has no '='", "ROAD_BUMPS"},
        {"repeated key", "ROAD_BUMPS|left=1|left=2", "given twice", "ROAD_BUMPS"},
        {"unknown key", "ROAD_BUMPS|colour=red", "unknown parameter 'colour'", "ROAD_BUMPS"},
        {"key of another event", "TRIGGER_THROTTLE|ts=1|mode=rigid", "unknown parameter 'mode'", "TRIGGER_THROTTLE"},
        {"empty number", "ROAD_BUMPS|left=", "not a number", "ROAD_BUMPS"},
        {"word for a number", "ROAD_BUMPS|left=abc", "not a number", "ROAD_BUMPS"},
        {"nan", "ROAD_BUMPS|left=nan", "not a number", "ROAD_BUMPS"},
        {"infinity", "ROAD_BUMPS|left=inf", "not a number", "ROAD_BUMPS"},
        {"too large to be finite", "ROAD_BUMPS|left=1e400", "not a number", "ROAD_BUMPS"},
        {"leading blank", "ROAD_BUMPS|left= 1", "not a number", "ROAD_BUMPS"},
        {"plus sign", "ROAD_BUMPS|left=+1", "not a number", "ROAD_BUMPS"},
        {"hexadecimal", "ROAD_BUMPS|left=0x10", "not a number", "ROAD_BUMPS"},
        {"decimal comma", "ROAD_BUMPS|left=1,5", "not a number", "ROAD_BUMPS"},
        {"trigger without ts", "TRIGGER_RESET", "has no 'ts'", "TRIGGER_RESET"},
        {"fractional ts", "TRIGGER_BRAKE|ts=1.5|force=3", "whole milliseconds", "TRIGGER_BRAKE"},
        {"ts beyond 64 bits", "TRIGGER_RESET|ts=99999999999999999999", "whole milliseconds", "TRIGGER_RESET"},
        {"control character", "HAPTIC_TEST|hz=80\x01", "control character 0x01", ""},
        {"embedded NUL", std::string("ROAD_BUMPS\0|left=1", 18), "control character 0x00", ""},
        {"non-ASCII", "ROAD_BUMPS|left=\xc3\xa9", "non-ASCII byte 0xC3 at offset 16", ""},
        {"too long", std::string(MAX_EVENT_DATAGRAM_BYTES + 1, 'A'), "longer than 65536", ""},
        {"longest accepted length is read", std::string(MAX_EVENT_DATAGRAM_BYTES, 'A'), "unknown event", nullptr},
    };
    for (const RejectedCase& c : cases) {
        const EventReading reading = read(c.bytes);
        EXPECT_FALSE(reading.valid()) << c.label;
        // Looks for a part of the text, so the wording around it may change freely.
        EXPECT_NE(reading.error.find(c.error_part), std::string::npos) << c.label << ": " << reading.error;
        if (c.name != nullptr) {
            EXPECT_EQ(reading.name, c.name) << c.label;
        }
        // Holds for known names with a bad parameter as well: an entry is handed out with valid
        // readings alone.
        EXPECT_EQ(reading.spec, nullptr) << c.label;
    }
}

// Splitting stops at "x", which has no '=', so the pair before it is kept and "length=3" after it
// is not.
TEST(EventDatagramReader, KeepsThePairsBeforeAMalformedPartForTheRecord)
{
    const EventReading reading = read("IMPACT|power=1|x|length=3");
    EXPECT_FALSE(reading.valid());
    const std::vector<std::pair<std::string, std::string>> expected{{"power", "1"}};
    EXPECT_EQ(reading.params, expected);
}

TEST(EventDatagramReader, BrokenBytesGiveAMessageThatIsValidUtf8)
{
    // The literal is split because a hex escape takes every hex digit that follows: "\xfeABC"
    // would be read as one escape.
    const EventReading reading = read("\xff\xfe" "ABC\xc3");
    EXPECT_FALSE(reading.valid());
    const QString decoded = QString::fromUtf8(reading.message);
    // Decoding replaces broken bytes, so the text comes back equal only if it was valid UTF-8
    // already.
    EXPECT_EQ(decoded.toStdString(), reading.message);
    EXPECT_TRUE(decoded.contains("ABC"));
}

}  // namespace
}  // namespace orv::ondrel
