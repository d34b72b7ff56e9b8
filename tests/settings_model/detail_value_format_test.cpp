/*
 * Checks the functions that read a DetailValue as a number, a text or a switch state, and those
 * that turn slider positions into shown text or stored values. Tables of cases drive the larger
 * tests: one loop passes each row to the function under test and compares the result with the
 * expected value. No state is shared, so tests and rows can be reordered or extended freely.
 */
#include "settings_model/detail_format.h"
#include "settings_model/detail_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv {
namespace {

// The strict reading goes by the kind held, not by how the content looks: the text "7" gives no
// number, while the integer 7 widens to 7.0.
TEST(DetailValue, BooleansAndTextsAreNotNumbers)
{
    EXPECT_EQ(detail_number(DetailValue{true}), std::nullopt);
    EXPECT_EQ(detail_number(DetailValue{std::string("7")}), std::nullopt);
    EXPECT_EQ(detail_number(DetailValue{std::int64_t{7}}), 7.0);
    EXPECT_EQ(detail_number(DetailValue{1.6}), 1.6);
    EXPECT_EQ(detail_number(DetailValue{KeptJson{"[7]"}}), std::nullopt);
}

TEST(DetailValue, NumericTextsReadAsTheirNumber)
{
    // A text counts only if all of it, apart from surrounding spaces, is a number. " 4.9 " gives
    // 4.9, but "7 cm" gives nothing rather than 7.
    const std::vector<std::pair<DetailValue, std::optional<double>>> cases = {
        {std::int64_t{7}, 7.0},         {2.5, 2.5},
        {std::string(" 4.9 "), 4.9},    {std::string("-3"), -3.0},
        {std::string("7 cm"), std::nullopt}, {std::string(""), std::nullopt},
        {true, std::nullopt},           {KeptJson{"[7]"}, std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(detail_number_or_numeric_text(value), expected) << detail_value_text(value);
    }
}

TEST(DetailValue, TextOfEachKind)
{
    struct Case {
        DetailValue value;
        std::string expected;
    };
    // A whole double loses its fraction, so 2.0 and the integer 2 share one text and the kind
    // cannot be recovered from it. Kept JSON comes out verbatim.
    const Case cases[] = {
        {true, "true"},  {false, "false"},  {std::int64_t{-12}, "-12"},
        {0.1, "0.1"},    {2.0, "2"},        {std::string("Soft Pulse"), "Soft Pulse"},
        {KeptJson{"[1,2]"}, "[1,2]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detail_value_text(c.value), c.expected);
    }
}

TEST(DetailValue, SwitchStateOfEachKind)
{
    struct Case {
        DetailValue value;
        bool expected;
    };
    // Numbers are on when they are not zero, so 0.5 must not be truncated first. Texts are
    // compared without case or outer spaces, and a word that does not mean off, such as "yes", is
    // on. "[0]" is on because the array has an element, whatever that element is.
    const Case cases[] = {
        {true, true},
        {false, false},
        {std::int64_t{0}, false},
        {std::int64_t{2}, true},
        {0.0, false},
        {0.5, true},
        {std::string("false"), false},
        {std::string(" OFF "), false},
        {std::string(""), false},
        {std::string("0"), false},
        {std::string("yes"), true},
        {std::string("True"), true},
        {KeptJson{"null"}, false},
        {KeptJson{"[]"}, false},
        {KeptJson{"{}"}, false},
        {KeptJson{"[0]"}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detail_as_bool(c.value), c.expected) << detail_value_text(c.value);
    }
}

TEST(FormatLrBalance, SplitsTenBetweenLeftAndRight)
{
    struct Case {
        double value;
        double minimum;
        double maximum;
        std::string expected;
    };
    // The right share is the value's way through the range in tenths, and the left share is what
    // remains of ten. For 60 on 20..100 that is 40 / 80, five tenths, so "5:5". When the maximum
    // is not above the minimum the value itself is the right share: 3.5 rounds to the even 4 and
    // gives "6:4".
    const Case cases[] = {
        {0, 0, 10, "10:0"},
        {5, 0, 10, "5:5"},
        {10, 0, 10, "0:10"},
        {3, 0, 10, "7:3"},
        {15, 0, 10, "0:10"},        // beyond the range: clamped
        {-4, 0, 10, "10:0"},
        {2.5, 0, 10, "8:2"},        // a half share goes to the even neighbour
        {50, 0, 200, "8:2"},        // 2.5 tenths of the way
        {60, 20, 100, "5:5"},
        {7, 5, 5, "3:7"},           // degenerate range: the value is the right share
        {12, 5, 5, "0:10"},
        {3.5, 9, 1, "6:4"},
        {std::nan(""), 0, 10, "10:0"},
        {5, std::nan(""), 10, "10:0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_lr_balance_value(c.value, c.minimum, c.maximum), c.expected)
            << c.value << " on " << c.minimum << ".." << c.maximum;
    }
    EXPECT_EQ(format_lr_balance_value(3), "7:3");
}

TEST(FormatDetailValue, FollowsTheDisplayStyle)
{
    struct Case {
        std::string_view style;
        std::int64_t value;
        std::int64_t minimum;
        std::int64_t maximum;
        std::string expected;
    };
    // The tenths style does not clamp: 0 lies below the minimum 1 and still prints "0.0". For -5
    // the whole part is zero, so the sign has to be written separately. The smallest int64 has no
    // positive counterpart in that type, so its digits cannot be obtained by plain negation.
    const Case cases[] = {
        {"decimal_tenths", 16, 1, 50, "1.6"},
        {"decimal_tenths", 50, 1, 50, "5.0"},
        {"decimal_tenths", 0, 1, 50, "0.0"},
        {"decimal_tenths", 7, 1, 50, "0.7"},
        {"decimal_tenths", -5, 1, 50, "-0.5"},
        {"decimal_tenths", std::numeric_limits<std::int64_t>::min(), 1, 50, "-922337203685477580.8"},
        {"lr_balance", 3, 0, 10, "7:3"},
        {"lr_balance", 100, 0, 200, "5:5"},
        {"", 42, 0, 100, "42"},
        {"", -7, -20, 10, "-7"},
        {"unknown_style", 16, 0, 10, "16"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_detail_value(c.style, c.value, c.minimum, c.maximum), c.expected)
            << c.style << " " << c.value;
    }
}

TEST(DetailValueFromSlider, TenthsBecomeDecimalsAndEverythingElseStaysInteger)
{
    // The comparison is exact, so the result must be the double nearest to 2.3. Dividing 23 by
    // 10.0 gives it; multiplying by 0.1 would give 2.3000000000000003.
    EXPECT_EQ(detail_value_from_slider("decimal_tenths", 23), DetailValue{2.3});
    EXPECT_EQ(detail_value_from_slider("decimal_tenths", 1), DetailValue{0.1});
    EXPECT_EQ(detail_value_from_slider("decimal_tenths", 50), DetailValue{5.0});
    EXPECT_EQ(detail_value_from_slider("", 23), DetailValue{std::int64_t{23}});
    EXPECT_EQ(detail_value_from_slider("lr_balance", 4), DetailValue{std::int64_t{4}});
}

TEST(NormalizeTriggerTenths, ClampsRoundsAndFallsBack)
{
    struct Case {
        DetailValue value;
        double fallback;
        double expected;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // Rounding must judge the stored value itself. Multiplying 0.35 by ten gives exactly 3.5 in
    // floating point, which would then round to 0.4 instead of 0.3. Infinities count as numbers
    // and clamp to 0.1 or 5.0, whereas NaN and unreadable texts take the fallback.
    const Case cases[] = {
        {std::string("abc"), 1.0, 1.0},
        {std::int64_t{9}, 1.0, 5.0},
        {std::int64_t{0}, 1.0, 0.1},
        {1.6, 1.0, 1.6},
        {1.25, 1.0, 1.2},       // an exact binary half goes to the even tenth
        {1.35, 1.0, 1.4},       // stored just above 1.35
        {0.35, 1.0, 0.3},       // stored just below 0.35
        {2.349999, 1.0, 2.3},
        {std::string(" 2.5 "), 1.0, 2.5},
        {std::string("+3"), 1.0, 3.0},
        {std::string("1e0"), 1.0, 1.0},
        {std::string("2.5x"), 1.0, 1.0},
        {std::string(""), 1.0, 1.0},
        {std::string("nan"), 1.0, 1.0},
        {true, 1.0, 1.0},       // a switch is not a number
        {std::string("x"), 2.0, 2.0},
        {std::string("x"), 9.0, 5.0},   // the fallback is clamped too
        {std::string("x"), std::nan(""), 0.1},
        {std::nan(""), 1.0, 1.0},
        {infinity, 1.0, 5.0},
        {-infinity, 1.0, 0.1},
        {std::int64_t{-3}, 1.0, 0.1},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(normalize_trigger_tenths_value(c.value, c.fallback), c.expected)
            << detail_value_text(c.value);
    }
    // Without a second argument the fallback is 1.0.
    EXPECT_DOUBLE_EQ(normalize_trigger_tenths_value(std::string("abc")), 1.0);
}

}  // namespace
}  // namespace orv
