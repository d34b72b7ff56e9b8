/*
 * Checks the JSON text made from telemetry, from single numbers and strings up to whole frames and
 * per-datagram records. The first tests compare the low-level number, string and object helpers
 * with exact text, or parse the text and compare values. The later ones build or route a frame,
 * serialise it and parse it back with nlohmann::json to check keys, types and values. Where key
 * order matters the text is parsed as ordered_json, because the plain json type sorts its keys.
 */
#include "korvane-replay/frame_json.h"
#include "korvane-replay/json_text.h"
#include "telemetry/packet_router.h"
#include "telemetry/telemetry_packet_writer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace orv {
namespace {

using Limits = std::numeric_limits<float>;

// Whole numbers keep a ".0" so that a reader still sees a floating-point value. JSON has no NaN or
// infinity, so those become strings, and the sign of a NaN is dropped.
TEST(JsonText, FloatsPrintTheirShortestForm)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.1F, "0.1"},
        {0.3F, "0.3"},
        {7500.5F, "7500.5"},
        {3.0F, "3.0"},
        {-2.0F, "-2.0"},
        {0.0F, "0.0"},
        {-0.0F, "-0.0"},
        {16777216.0F, "16777216.0"},
        {1e20F, "1e+20"},
        {Limits::max(), "3.4028235e+38"},
        {Limits::denorm_min(), "1e-45"},
        {Limits::quiet_NaN(), "\"nan\""},
        {-Limits::quiet_NaN(), "\"nan\""},
        {Limits::infinity(), "\"inf\""},
        {-Limits::infinity(), "\"-inf\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(json_float(c.value), c.text);
    }
    EXPECT_EQ(json_double(1.0 / 60.0), "0.016666666666666666");
    EXPECT_EQ(json_double(0.016667), "0.016667");
}

// Whatever the bit pattern, a JSON reader must get the same float back.
TEST(JsonText, EveryFiniteFloatReadsBackBitForBit)
{
    // The fixed seed makes each run draw the same patterns, so a failure can be repeated.
    std::mt19937 random(20240610);
    for (int draw = 0; draw < 20000; ++draw) {
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // An exponent of all ones means infinity or NaN, about one pattern in 256. Those print as
        // strings and have no number to read back.
        if (!std::isfinite(value)) {
            continue;
        }
        const std::string text = json_float(value);
        const nlohmann::json parsed = nlohmann::json::parse(text);
        ASSERT_TRUE(parsed.is_number_float()) << text;
        // Narrows the parsed double to float as a reader would, then compares bits, because ==
        // would accept 0.0 for -0.0.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(parsed.get<double>())),
                  std::bit_cast<std::uint32_t>(value))
            << text;
    }
}

TEST(JsonText, StringsAreEscapedAndNeverThrow)
{
    EXPECT_EQ(json_string("say \"hi\"\\\n"), R"("say \"hi\"\\\n")");
    EXPECT_EQ(json_string(std::string("\x01", 1)), R"("\u0001")");
    const std::string invalid_utf8 = "bad \xff byte";
    // The byte FF can never occur in UTF-8. It must come back as EF BF BD, the replacement
    // character U+FFFD, instead of making the conversion fail.
    EXPECT_EQ(nlohmann::json::parse(json_string(invalid_utf8)).get<std::string>(), "bad \xEF\xBF\xBD byte");
}

TEST(JsonText, ObjectKeepsInsertionOrder)
{
    EXPECT_EQ(JsonObjectText().finish(), "{}");
    // Values are added as finished JSON text, so "null" appears without quotes. Putting z before a
    // would expose any sorting.
    EXPECT_EQ(JsonObjectText().add("z", "1").add("a", "null").finish(), R"({"z":1,"a":null})");
}

// Takes the middle keys from the field table itself, so a new telemetry field is expected here
// without an edit. The source note must stay last.
std::vector<std::string> expected_frame_keys()
{
    std::vector<std::string> keys = {"game_mode", "parser_name", "packet_size", "parsed"};
    for (const TelemetryFieldDescriptor& field : telemetry_frame_fields()) {
        keys.emplace_back(field.name);
    }
    keys.emplace_back("source_note");
    return keys;
}

std::vector<std::string> keys_of(const nlohmann::ordered_json& object)
{
    std::vector<std::string> keys;
    for (const auto& item : object.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

TEST(FrameJson, EmptyFrameHasEveryFieldNull)
{
    // A packet of 232 zero bytes is routed to a parser by its game and size but does not count as
    // parsed, which leaves the telemetry fields unset.
    const TelemetryRouteResult route = route_telemetry_packet(GameMode::MOTORSPORT, QByteArray(232, '\0'));
    const auto frame = nlohmann::ordered_json::parse(telemetry_frame_json(route.frame));
    EXPECT_EQ(keys_of(frame), expected_frame_keys());
    EXPECT_EQ(frame["game_mode"], "motorsport");
    EXPECT_EQ(frame["parser_name"], "Forza Motorsport Dash");
    EXPECT_EQ(frame["packet_size"], 232);
    EXPECT_EQ(frame["parsed"], false);
    EXPECT_EQ(frame["source_note"], route.details);
    for (const TelemetryFieldDescriptor& field : telemetry_frame_fields()) {
        EXPECT_TRUE(frame[std::string(field.name)].is_null()) << field.name;
    }
}

TEST(FrameJson, FieldsKeepTheirTypes)
{
    TelemetryFrame source;
    source.is_race_on = true;
    // The largest unsigned 32-bit value, which would turn negative if it passed through a signed
    // 32-bit integer.
    source.timestamp_ms = 4294967295;
    source.rpm = 0.1F;
    source.gear = 3;
    source.steer = -128.0F;
    source.speed = 36.0F;
    // The same kind of field can hold an integer or a float, and the JSON must keep whichever it
    // was given.
    source.wheel_in_puddle_fl = TelemetryNumber{std::int64_t{2}};
    source.wheel_in_puddle_fr = TelemetryNumber{0.5F};
    source.boost = Limits::quiet_NaN();
    source.power = -Limits::infinity();

    const auto frame = nlohmann::json::parse(telemetry_frame_json(source));
    EXPECT_EQ(frame["game_mode"], "horizon");
    EXPECT_TRUE(frame["is_race_on"].is_boolean());
    EXPECT_TRUE(frame["timestamp_ms"].is_number_integer());
    EXPECT_EQ(frame["timestamp_ms"], 4294967295);
    EXPECT_TRUE(frame["gear"].is_number_integer());
    EXPECT_EQ(frame["gear"], 3);
    EXPECT_TRUE(frame["rpm"].is_number_float());
    // The text 0.1 parses to the double nearest 0.1, which differs from the widened float, so it
    // is narrowed before the comparison.
    EXPECT_EQ(static_cast<float>(frame["rpm"].get<double>()), 0.1F);
    EXPECT_EQ(frame["steer"].dump(), "-128.0");
    EXPECT_EQ(frame["speed"].dump(), "36.0");
    EXPECT_TRUE(frame["wheel_in_puddle_fl"].is_number_integer());
    EXPECT_TRUE(frame["wheel_in_puddle_fr"].is_number_float());
    EXPECT_TRUE(frame["wheel_in_puddle_rl"].is_null());
    EXPECT_EQ(frame["boost"], "nan");
    EXPECT_EQ(frame["power"], "-inf");
    EXPECT_TRUE(frame["drift"].is_null());
    // The text itself, not only its value once parsed: no widened-double digits.
    EXPECT_NE(telemetry_frame_json(source).find(R"("rpm":0.1,)"), std::string::npos);
}

TEST(FrameJson, RoutedDatagramLine)
{
    TelemetryFrame source;
    // 6250.25 is exact in binary, so it survives the packet's float and can be compared below
    // without narrowing.
    source.rpm = 6250.25F;
    source.gear = 2;
    const QByteArray packet = write_telemetry_packet(source, TelemetryPacketLayout::HORIZON_DASH);
    const TelemetryRouteResult route = route_telemetry_packet(GameMode::HORIZON, packet);
    const std::string line = routed_datagram_json(0.016667, route);
    // A record must stay on one line, so that output with one record per line can be split at
    // newlines.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const auto record = nlohmann::ordered_json::parse(line);
    EXPECT_EQ(keys_of(record), (std::vector<std::string>{"t", "size", "parsed", "details", "frame"}));
    EXPECT_EQ(record["t"], 0.016667);
    EXPECT_EQ(record["size"], 324);
    EXPECT_EQ(record["parsed"], true);
    EXPECT_EQ(record["details"], "Horizon parser selected. Core telemetry fields parsed.");
    EXPECT_EQ(record["frame"]["rpm"], 6250.25);
    EXPECT_EQ(record["frame"]["gear"], 2);
    EXPECT_EQ(record["frame"]["source_note"], "Horizon Dash core fields parsed.");
}

}  // namespace
}  // namespace orv
