// The controller's report encodings: trigger effect blocks, the USB and
// Bluetooth output reports, and the input reports read back.
#include "common/clock.h"
#include "ondrel/controller_model.h"
#include "ondrel/crc32.h"
#include "ondrel/dualsense_input_report.h"
#include "ondrel/dualsense_output_report.h"
#include "ondrel/dualsense_trigger_effect.h"
#include "ondrel/event_datagram_reader.h"
#include "ondrel/event_vocabulary.h"
#include "ondrel/report_log.h"
#include "ondrel/trigger_model.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace orv::ondrel {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(const TriggerEffectBlock& block)
{
    return {block.begin(), block.end()};
}

// 0xCBF43926 is the published check value of CRC-32 for the nine digits, so a wrong polynomial,
// start value or final inversion shows here before it upsets the report tests.
TEST(Crc32, MatchesTheStandardCheckValue)
{
    const std::string text = "123456789";
    EXPECT_EQ(crc32_ieee(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())), 0xCBF43926u);
    // Fed in two parts it is the same.
    const auto all = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // The second argument carries the sum so far: the inner call sums "1234" and the outer one
    // goes on with "56789". The Bluetooth sums need this chaining, since they start with a byte
    // that is not part of the report.
    EXPECT_EQ(crc32_ieee(all.subspan(4), crc32_ieee(all.first(4))), 0xCBF43926u);
}

// One row of the table: the name becomes the test's name and its failure text, and expected holds
// the full eleven-byte block.
struct EffectCase {
    const char* name;
    TriggerOutput output;
    Bytes expected;
};

class TriggerEffectEncoding : public testing::TestWithParam<EffectCase> {};

// "wall between zones 2 and 3" -> "WallBetweenZones2And3": a test name of
// letters and digits only, as GoogleTest wants it.
std::string camel_case_name(std::string_view words)
{
    // "pulse in zones 0..1 at 20 Hz" becomes "PulseInZones01At20Hz": separators vanish, and two
    // rows that differ only in them would collide.
    std::string name;
    bool word_start = true;
    for (const char c : words) {
        // The cast matters because isalnum is undefined for a negative char.
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            word_start = true;
            continue;
        }
        // Letters inside a word keep their case, and toupper leaves digits as they are.
        name += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        word_start = false;
    }
    return name;
}

// The expected blocks read as mode, zone mask in bytes 1 and 2 (low byte first), levels in bytes 3
// to 6 and frequency in byte 9. For the wall in zones 2 and 3 the mask is 0x04 + 0x08 = 0x0C.
// Level 4 is stored as 3 in bits 6 to 8 and 9 to 11, so 0xC0 + 0x600 = 0x06C0, written C0 06.
TEST_P(TriggerEffectEncoding, GivesTheControllersBytes)
{
    EXPECT_EQ(bytes_of(encode_trigger_effect(GetParam().output)), GetParam().expected) << GetParam().name;
}

// Zone masks and levels worked out by hand: zones 4..9 are mask 0x03F0;
// level 8 is stored as 7 in three bits per zone from bit 12 on.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TriggerEffectEncoding,
    testing::Values(
        EffectCase{"reset", TriggerOutput{}, {0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        EffectCase{"zero strength", {TriggerEffect::Resistance, 0, 0, 255, 0, {}}, {0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        EffectCase{"full wall from the middle",
                   {TriggerEffect::Resistance, 255, 113, 255, 0, {}},
                   {0x21, 0xF0, 0x03, 0x00, 0xF0, 0xFF, 0x3F, 0, 0, 0, 0}},
        EffectCase{"faint wall over the whole travel is level 1",
                   {TriggerEffect::Resistance, 1, 0, 255, 0, {}},
                   {0x21, 0xFF, 0x03, 0, 0, 0, 0, 0, 0, 0, 0}},
        EffectCase{"wall between zones 2 and 3 at level 4",
                   {TriggerEffect::Resistance, 120, 57, 85, 0, {}},
                   {0x21, 0x0C, 0x00, 0xC0, 0x06, 0x00, 0x00, 0, 0, 0, 0}},
        EffectCase{"pulse in zones 0..1 at 20 Hz",
                   {TriggerEffect::Pulse, 255, 0, 28, 20, {}},
                   {0x26, 0x03, 0x00, 0x3F, 0x00, 0x00, 0x00, 0, 0, 20, 0}},
        EffectCase{"vibration from zone 9 at 200 Hz, level 1",
                   {TriggerEffect::Vibration, 31, 255, 255, 200, {}},
                   {0x26, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0, 0, 200, 0}},
        EffectCase{"vibration at 0 Hz is off", {TriggerEffect::Vibration, 255, 0, 255, 0, {}},
                   {0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        EffectCase{"kick overlay pushes from its zone to the end",
                   {TriggerEffect::Resistance, 255, 255, 255, 0, TriggerOverlayKind::GearShiftKick},
                   {0x21, 0x00, 0x02, 0x00, 0x00, 0x00, 0x38, 0, 0, 0, 0}}),
    [](const testing::TestParamInfo<EffectCase>& param) { return camel_case_name(param.param.name); });

TEST(TriggerEffectEncoding, OutOfRangeOutputsStayValid)
{
    // Each field is pushed out of its range on one side or the other, and the second output also
    // has its start after its end.
    for (const TriggerOutput& output :
         {TriggerOutput{TriggerEffect::Resistance, 9999, -40, 9999, 0, {}},
          TriggerOutput{TriggerEffect::Pulse, -5, 300, -3, 100000, {}},
          TriggerOutput{TriggerEffect::Vibration, 256, 1000, 0, -1, {}}}) {
        const TriggerEffectBlock block = encode_trigger_effect(output);
        EXPECT_TRUE(block[0] == 0x05 || block[0] == 0x21 || block[0] == 0x26);
        // Ten zones fill bits 0 to 9 of the mask, so its high byte may use just its two lowest
        // bits; 0xFC covers the other six.
        EXPECT_EQ(block[2] & 0xFC, 0) << "only ten zones exist";
    }
}

// Whatever the application sends, the controller gets a block it knows: one
// of the three modes, zones within ten, a level within 1..8.
TEST(TriggerEffectEncoding, WildEventsStillGiveValidBlocks)
{
    // The texts mix numbers far out of range, words in place of numbers, and zones that end before
    // they start or lie beyond the tenth.
    const char* const events[] = {
        "TRIGGER_BRAKE|ts=1|force=99999|start=-5|end=nan",
        "TRIGGER_BRAKE|ts=1|force=200|pulse=1e9|pulseRate=-4|start=300|end=2",
        "TRIGGER_THROTTLE|ts=1|force=abc|vibrateAmp=80|vibrateFreq=9999|vibrateStartZone=-7",
        "TRIGGER_GEAR_SHIFT|ts=1|side=both|strength=1e9|durationMs=-1|start=999",
        "TRIGGER_COLLISION_KICK|ts=1|side=left|strength=inf|durationMs=1e12",
        "TRIGGER_IMPACT_TICK|ts=1|amp=-8|freq=1e6|startZone=42|durationMs=50",
        "TRIGGER_KERB_BUZZ|ts=1|left=1|right=1|leftAmp=99|leftFreq=-3|leftStartZone=99|rightAmp=nan",
    };
    ManualMonotonicClock clock(10.0);
    // One model takes all the events in turn, so effects of earlier events can still be running
    // when a later one arrives.
    ControllerModel model(clock, 1.0);
    for (const char* event : events) {
        // valid() is not asked here: a reading with an error is handed to the model as well and
        // must still leave encodable outputs.
        model.apply(read_event_datagram(event, EventVocabulary::standard()));
        for (const double later : {0.0, 0.01, 0.2}) {
            // The time is set from 10.0 rather than advanced, so every event is looked at from the
            // same three instants, and the clock steps back between events.
            clock.set_seconds(10.0 + later);
            for (const TriggerSide side : {TriggerSide::Left, TriggerSide::Right}) {
                const TriggerEffectBlock block = encode_trigger_effect(model.triggers().output(side, clock.now_seconds()));
                EXPECT_TRUE(block[0] == 0x05 || block[0] == 0x21 || block[0] == 0x26) << event;
                EXPECT_EQ(block[2] & 0xFC, 0) << event;
                // Ten levels of three bits take 30 bits and end in byte 6, so bytes 7 and 8 stay
                // zero; the range stops before byte 9, which holds the frequency.
                EXPECT_TRUE(std::all_of(block.begin() + 7, block.begin() + 9, [](std::uint8_t b) { return b == 0; }))
                    << event;
            }
        }
    }
}

// The level is strength times 8 over 255, rounded up. Strength 31 gives 0.97 and so level 1, while
// 32 gives 1.004 and so level 2; truncating would turn every strength below 32 into no effect.
TEST(TriggerEffectEncoding, LevelsRoundUpSoFaintEffectsAreFelt)
{
    EXPECT_EQ(trigger_effect_level(0), 0);
    EXPECT_EQ(trigger_effect_level(1), 1);
    EXPECT_EQ(trigger_effect_level(32), 2);
    EXPECT_EQ(trigger_effect_level(254), 8);
    EXPECT_EQ(trigger_effect_level(255), 8);
    // Strengths above 255 are held at 8, since level 9 would be stored as 8 and spill out of its
    // three bits into the next zone.
    EXPECT_EQ(trigger_effect_level(1000), 8);
}

// The function takes left before right, but the report holds the right block first, in bytes 11 to
// 21, and the left in 22 to 32. The two blocks differ here so that a swap is noticed.
TEST(OutputReports, UsbSetsOnlyTheTriggerBlocks)
{
    const TriggerEffectBlock left = encode_trigger_effect({TriggerEffect::Resistance, 255, 128, 255, 0, {}});
    const TriggerEffectBlock right = trigger_effect_off();
    const Bytes report = encode_usb_trigger_report(left, right);
    ASSERT_EQ(report.size(), USB_OUTPUT_REPORT_SIZE);
    EXPECT_EQ(report[0], 0x02);
    // 0x0C is 0x04 and 0x08, one select bit per trigger.
    EXPECT_EQ(report[1], 0x0C) << "left and right trigger selected, nothing else";
    EXPECT_EQ(Bytes(report.begin() + 11, report.begin() + 22), bytes_of(right));
    EXPECT_EQ(Bytes(report.begin() + 22, report.begin() + 33), bytes_of(left));
    // What remains around the two blocks, bytes 2 to 10 and 33 to the end, must be zero, so that a
    // trigger report carries no other setting along.
    Bytes rest(report.begin() + 2, report.begin() + 11);
    rest.insert(rest.end(), report.begin() + 33, report.end());
    EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](std::uint8_t byte) { return byte == 0; }));
}

// The body is the USB one moved two bytes on: the select bits go from 1 to 3, the right block from
// 11 to 13 and the left from 22 to 24. The sequence and tag bytes sit in front, and the sum takes
// the last four bytes.
TEST(OutputReports, BluetoothCarriesSequenceTagAndCrc)
{
    const Bytes report = encode_bluetooth_trigger_report(trigger_effect_off(), trigger_effect_off(), 0);
    ASSERT_EQ(report.size(), BLUETOOTH_OUTPUT_REPORT_SIZE);
    EXPECT_EQ(report[0], 0x31);
    EXPECT_EQ(report[1], 0x00);
    EXPECT_EQ(report[2], 0x10);
    EXPECT_EQ(report[3], 0x0C);
    EXPECT_EQ(report[13], 0x05);
    EXPECT_EQ(report[24], 0x05);
    // Worked out independently with zlib's crc32 over 0xA2 and bytes 0..73.
    EXPECT_EQ(Bytes(report.end() - 4, report.end()), (Bytes{0xE6, 0x95, 0x84, 0x32}));

    // The sequence fills the upper half of byte 1, so 5 gives 0x50; 21 leaves 5 after 16 is taken
    // off and gives the same byte.
    EXPECT_EQ(encode_bluetooth_trigger_report(trigger_effect_off(), trigger_effect_off(), 5)[1], 0x50);
    EXPECT_EQ(encode_bluetooth_trigger_report(trigger_effect_off(), trigger_effect_off(), 21)[1], 0x50)
        << "the sequence wraps at 16";
}

// The sequence 3 must show in the Bluetooth report and make no difference to the USB one, which
// has no place for it.
TEST(OutputReports, TransportChoosesTheEncoder)
{
    const TriggerEffectBlock off = trigger_effect_off();
    EXPECT_EQ(encode_trigger_report(ControllerTransport::Usb, off, off, 3), encode_usb_trigger_report(off, off));
    EXPECT_EQ(encode_trigger_report(ControllerTransport::Bluetooth, off, off, 3),
              encode_bluetooth_trigger_report(off, off, 3));
}

// The key's place in DUALSENSE_BUTTON_KEYS is its index in the buttons. Precondition: key is
// spelled as in that list, since the position found is used as it is.
bool pressed(const ControllerStatus& status, std::string_view key)
{
    const auto at = std::find(DUALSENSE_BUTTON_KEYS.begin(), DUALSENSE_BUTTON_KEYS.end(), key);
    return status.buttons[static_cast<std::size_t>(at - DUALSENSE_BUTTON_KEYS.begin())];
}

// The keys come out in the order of DUALSENSE_BUTTON_KEYS, not in report order, so expected lists
// must be written in that order too.
std::vector<std::string> pressed_keys(const ControllerStatus& status)
{
    std::vector<std::string> keys;
    for (std::size_t index = 0; index < DUALSENSE_BUTTON_KEYS.size(); ++index) {
        if (status.buttons[index]) {
            keys.emplace_back(DUALSENSE_BUTTON_KEYS[index]);
        }
    }
    return keys;
}

// The low half of buttons0 is the hat, where 0 means up. A report with no direction pressed
// therefore needs 8 there, not 0.
Bytes usb_input(std::uint8_t l2, std::uint8_t r2, std::uint8_t buttons0, std::uint8_t buttons1, std::uint8_t buttons2)
{
    Bytes report(USB_INPUT_REPORT_SIZE, 0);
    report[0] = 0x01;
    report[5] = l2;
    report[6] = r2;
    report[8] = buttons0;
    report[9] = buttons1;
    report[10] = buttons2;
    return report;
}

// 0x28 is hat 8 plus cross at 0x20, 0x21 is L1 at 0x01 plus options at 0x20, and 0x03 is PS at
// 0x01 plus touchpad at 0x02. A raw 51 of 255 is 20 percent.
TEST(InputReports, UsbReportGivesTriggersAndButtons)
{
    // Hat released (8), cross; L1 and options; PS and touchpad.
    const auto status = parse_dualsense_input_report(ControllerTransport::Usb, usb_input(255, 51, 0x28, 0x21, 0x03));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->left_raw, 255);
    EXPECT_EQ(status->right_raw, 51);
    EXPECT_DOUBLE_EQ(status->left_pct, 100.0);
    EXPECT_DOUBLE_EQ(status->right_pct, 20.0);
    EXPECT_EQ(pressed_keys(*status), (std::vector<std::string>{"touchpad", "ps", "options", "l1", "cross"}));
}

// The hat counts clockwise from up in eighths of a turn, so odd values press two keys at once. 8
// is the released state, and 15, which is no direction, presses nothing either.
TEST(InputReports, HatDirectionsIncludeDiagonals)
{
    const struct {
        int hat;
        std::vector<std::string> keys;
    } cases[] = {
        {0, {"dpadUp"}},   {1, {"dpadUp", "dpadRight"}},   {2, {"dpadRight"}}, {3, {"dpadRight", "dpadDown"}},
        {4, {"dpadDown"}}, {5, {"dpadDown", "dpadLeft"}}, {6, {"dpadLeft"}},  {7, {"dpadUp", "dpadLeft"}},
        {8, {}},           {15, {}},
    };
    for (const auto& each : cases) {
        const auto status = parse_dualsense_input_report(
            ControllerTransport::Usb, usb_input(0, 0, static_cast<std::uint8_t>(each.hat), 0, 0));
        ASSERT_TRUE(status);
        EXPECT_EQ(pressed_keys(*status), each.keys) << "hat " << each.hat;
    }
}

// The fields lie one byte further on than in the USB report: triggers at 6 and 7, buttons at 9 to
// 11. The sum 0x527B2D27 is written out low byte first, so changing any byte before it means
// working out a new one.
Bytes bluetooth_input()
{
    Bytes report(BLUETOOTH_INPUT_REPORT_SIZE, 0);
    report[0] = 0x31;
    report[6] = 200;
    report[7] = 10;
    report[9] = 0x28;   // hat released, cross
    report[10] = 0x01;  // L1
    report[11] = 0x01;  // PS
    // CRC of 0xA1 and bytes 0..73, worked out with zlib.
    report[74] = 0x27;
    report[75] = 0x2D;
    report[76] = 0x7B;
    report[77] = 0x52;
    return report;
}

TEST(InputReports, BluetoothReportIsReadWhenItsCrcHolds)
{
    const auto status = parse_dualsense_input_report(ControllerTransport::Bluetooth, bluetooth_input());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->left_raw, 200);
    EXPECT_EQ(status->right_raw, 10);
    EXPECT_TRUE(pressed(*status, "cross"));
    EXPECT_TRUE(pressed(*status, "l1"));
    EXPECT_TRUE(pressed(*status, "ps"));

    Bytes damaged = bluetooth_input();
    // One trigger value changes by one while the stored sum stays, so the sum is the sole reason
    // for the refusal.
    damaged[6] = 201;
    EXPECT_FALSE(parse_dualsense_input_report(ControllerTransport::Bluetooth, damaged));
}

// This short report shares the id 0x01 with the full USB one but has another layout, with the
// buttons in front of the triggers. The transport passed in therefore decides how it is read.
TEST(InputReports, BasicBluetoothReportBeforeTheFullOne)
{
    Bytes report(BLUETOOTH_BASIC_INPUT_REPORT_SIZE, 0);
    report[0] = 0x01;
    report[5] = 0x88;  // hat released, triangle
    report[6] = 0x02;  // R1
    report[8] = 17;
    report[9] = 34;
    const auto status = parse_dualsense_input_report(ControllerTransport::Bluetooth, report);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->left_raw, 17);
    EXPECT_EQ(status->right_raw, 34);
    EXPECT_EQ(pressed_keys(*status), (std::vector<std::string>{"r1", "triangle"}));
}

TEST(InputReports, MalformedReportsAreIgnored)
{
    // Round brackets matter: this is ten bytes of 0x01, whereas braces would make a list of two
    // bytes. The id is right, so the length alone must cause the refusal; the 40 bytes of 0x31
    // below work the same way.
    const Bytes too_short(10, 0x01);
    // Here the length is right and the id is wrong.
    Bytes other_id = usb_input(0, 0, 8, 0, 0);
    other_id[0] = 0x05;
    const Bytes bluetooth_short(40, 0x31);
    EXPECT_FALSE(parse_dualsense_input_report(ControllerTransport::Usb, {}));
    EXPECT_FALSE(parse_dualsense_input_report(ControllerTransport::Usb, too_short));
    EXPECT_FALSE(parse_dualsense_input_report(ControllerTransport::Usb, other_id));
    EXPECT_FALSE(parse_dualsense_input_report(ControllerTransport::Bluetooth, bluetooth_short));
    EXPECT_FALSE(parse_dualsense_input_report(ControllerTransport::Bluetooth, Bytes{0x01, 2, 3}));
}

// Each byte becomes two lower-case hex digits with nothing between them, so 0x02 keeps its leading
// zero. The line is parsed before comparing, which leaves spacing and field order open.
TEST(ReportLog, LineHoldsStampTransportAndHex)
{
    const Bytes report{0x02, 0x0C, 0xAB};
    const auto line = nlohmann::json::parse(ReportLog::line_for(42, ControllerTransport::Bluetooth, report));
    EXPECT_EQ(line, (nlohmann::json{{"monotonic_ns", 42}, {"transport", "bt"}, {"report", "020cab"}}));
}

}  // namespace
}  // namespace orv::ondrel
