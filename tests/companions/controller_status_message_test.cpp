/*
 * Checks the status datagram in both directions: controller_status_message() writes a
 * ControllerStatus as text, and the reading rule turns that text back into named fields. Values
 * out of range are followed through the same round trip. The simulated controller is sampled at
 * chosen times, and the reading rule is also tested alone with malformed input.
 */
#include "ondrel/controller_status_message.h"
#include "ondrel/simulated_controller.h"
#include "status_datagram_rule.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cmath>
#include <limits>
#include <string>

namespace orv::ondrel {
namespace {

// Returns NaN after reporting a missing or text field; NaN equals nothing, so the caller's
// comparison fails too instead of passing by chance.
double number(const std::map<std::string, test::StatusValue>& fields, const std::string& key)
{
    const auto found = fields.find(key);
    if (found == fields.end() || !std::holds_alternative<double>(found->second)) {
        ADD_FAILURE() << key << " is missing or not a number";
        return std::nan("");
    }
    return std::get<double>(found->second);
}

TEST(ControllerStatusMessage, ReadsBackWithTheApplicationsRule)
{
    ControllerStatus status{.left_pct = 12.5, .right_pct = 100.0, .left_raw = 32, .right_raw = 255, .buttons = {}};
    status.buttons[11] = true;  // cross
    const std::string message = controller_status_message(status);
    EXPECT_TRUE(message.starts_with("DUALSENSE_INPUT|leftPct=12.5|rightPct=100|left=32|right=255|touchpad=0|"))
        << message;
    EXPECT_LE(message.size(), MAX_STATUS_DATAGRAM_BYTES);

    const auto fields = test::read_status_datagram(QByteArray::fromStdString(message));
    ASSERT_TRUE(fields);
    // Four trigger values plus one field per button key; a key written twice would make the map
    // smaller.
    EXPECT_EQ(fields->size(), 4 + DUALSENSE_BUTTON_KEYS.size());
    EXPECT_DOUBLE_EQ(number(*fields, "leftPct"), 12.5);
    for (const std::string_view key : DUALSENSE_BUTTON_KEYS) {
        EXPECT_DOUBLE_EQ(number(*fields, std::string(key)), key == "cross" ? 1.0 : 0.0) << key;
    }
}

TEST(ControllerStatusMessage, ValuesOutsideTheirRangesAreLimited)
{
    // NaN compares false with both limits, so it needs a result of its own, 0; the other values go
    // to the nearest limit.
    const ControllerStatus status{.left_pct = std::numeric_limits<double>::quiet_NaN(),
                                  .right_pct = 250.0,
                                  .left_raw = -5,
                                  .right_raw = 999,
                                  .buttons = {}};
    const auto fields = test::read_status_datagram(QByteArray::fromStdString(controller_status_message(status)));
    ASSERT_TRUE(fields);
    EXPECT_DOUBLE_EQ(number(*fields, "leftPct"), 0.0);
    EXPECT_DOUBLE_EQ(number(*fields, "rightPct"), 100.0);
    EXPECT_DOUBLE_EQ(number(*fields, "left"), 0.0);
    EXPECT_DOUBLE_EQ(number(*fields, "right"), 255.0);
}

TEST(SimulatedController, TriggersTravelHalfACycleApartWithinTheirRanges)
{
    const ControllerStatus start = SimulatedController::status_at(0.0);
    EXPECT_DOUBLE_EQ(start.left_pct, 0.0);
    EXPECT_DOUBLE_EQ(start.right_pct, 100.0);
    const ControllerStatus half = SimulatedController::status_at(SimulatedController::TRAVEL_CYCLE_SECONDS / 2);
    EXPECT_NEAR(half.left_pct, 100.0, 1e-9);
    EXPECT_NEAR(half.right_pct, 0.0, 1e-9);
    for (double t = 0.0; t < 2 * SimulatedController::TRAVEL_CYCLE_SECONDS; t += 0.37) {
        const ControllerStatus status = SimulatedController::status_at(t);
        EXPECT_GE(status.left_pct, 0.0);
        EXPECT_LE(status.left_pct, 100.0);
        // The raw value is the percentage on a scale of 0 to 255, rounded to a whole number, so it
        // may be off by at most one half.
        EXPECT_LE(std::abs(status.left_raw - status.left_pct * 2.55), 0.5 + 1e-9) << t;
        EXPECT_EQ(status.buttons, (std::array<bool, DUALSENSE_BUTTON_KEYS.size()>{}));
    }
}

TEST(StatusDatagramRule, OnlyDualSenseInputDatagramsWithFieldsCount)
{
    EXPECT_FALSE(test::read_status_datagram("DUALSENSE_STATUS|a=1"));
    EXPECT_FALSE(test::read_status_datagram("DUALSENSE_INPUT"));
    // One field has no equals sign and the other has no key, so no field is left.
    EXPECT_FALSE(test::read_status_datagram("DUALSENSE_INPUT|novalue|=3"));
    // Blanks around the datagram are ignored, text stays text, and the last value of a repeated
    // key counts.
    const auto fields = test::read_status_datagram("  DUALSENSE_INPUT|leftPct=12.5|cross=1|mode=race|cross=0 \n");
    ASSERT_TRUE(fields);
    EXPECT_EQ(std::get<std::string>(fields->at("mode")), "race");
    EXPECT_DOUBLE_EQ(std::get<double>(fields->at("cross")), 0.0);
}

}  // namespace
}  // namespace orv::ondrel
