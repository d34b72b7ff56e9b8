// The developer debug HUDs: the texts and values of their rows from good and
// broken engine output, where every row lands, and the meters drawn into
// images staying inside their tracks whatever the engines report.
#include "common/clock.h"
#include "hud/debug_hud_short_names.h"
#include "hud/haptic_debug_hud_overlay.h"
#include "hud/haptic_debug_hud_row.h"
#include "hud/hud_image_checks.h"
#include "hud/trigger_debug_hud_overlay.h"
#include "hud/trigger_debug_hud_row.h"
#include "shell/theme.h"
#include "state/app_state.h"
#include "state/debug_effect_names.h"
#include "support/numeric_edges.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::INF;
using test::looks_like;
using test::NaN;

// Keeps the pulse start markers of the Debug Trigger HUD in their places.
const ManualMonotonicClock STILL_CLOCK(0.0);

// The image tests find row cards and empty meter tracks by these two fills, so a change to the
// drawn colours has to be made here as well.
const QColor ROW_CARD("#0a1118");
const QColor LANE("#263240");

// The columns of `rows` that hold a pixel of `color`.
std::vector<int> columns_with(const QImage& image, int top, int bottom, const QColor& color)
{
    // Columns come back in ascending order and each at most once, so front() is the leftmost and
    // back() the rightmost column of a drawn shape. The result is empty when the colour is not
    // there, and front() and back() need a non-empty one. Both `top` and `bottom` are searched.
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = top; y <= bottom; ++y) {
            if (looks_like(image.pixelColor(x, y), color)) {
                columns.push_back(x);
                // One matching pixel is enough; going on down the column would list the same x
                // again.
                break;
            }
        }
    }
    return columns;
}

// ---- Debug Trigger rows ----

struct TriggerTextCase {
    const char* name;
    std::function<void(TriggerDebugSpec&)> set;
    const char* text;
};

// The force is shown as a share of 255. The pulse is the stronger of vibrate_amp, a share of 8
// shown as S, and pulse_amp, a share of 255 shown as H. Values that are not a number or negative
// count as zero, and values that are too large stop at 100.
TEST(TriggerDebugRow, TextShowsForcePulseKindAndPulse)
{
    // Worked numbers: 128 / 255 is 50.2 %, shown as 50; 18 / 255 is 7.1 %, shown as 07; 12 / 255
    // is 4.7 %, shown as 05. The tie is exact, since 2 / 8 and 63.75 / 255 are both 25 %.
    const std::vector<TriggerTextCase> cases{
        {"full force, soft pulse of 4 of 8", [](auto& s) { s.force = 255; s.vibrate_amp = 4; }, "100% S50"},
        // Without a pulse its place shows "--", never a "-00" that reads as a negative zero.
        {"nothing sent", [](auto&) {}, "00% --"},
        {"half force, strong pulse", [](auto& s) { s.force = 128; s.pulse_amp = 51; }, "50% H20"},
        {"one digit gets a leading zero", [](auto& s) { s.force = 18; s.pulse_amp = 12; }, "07% H05"},
        {"soft wins a tie", [](auto& s) { s.vibrate_amp = 2; s.pulse_amp = 63.75; }, "00% S25"},
        {"stronger strong pulse", [](auto& s) { s.vibrate_amp = 2; s.pulse_amp = 255; }, "00% H100"},
        {"force not a number", [](auto& s) { s.force = NaN; }, "00% --"},
        {"force of 1e9", [](auto& s) { s.force = 1e9; }, "100% --"},
        {"negative force and pulses", [](auto& s) { s.force = -5; s.pulse_amp = -9; s.vibrate_amp = -1; },
         "00% --"},
        {"infinite soft pulse", [](auto& s) { s.vibrate_amp = INF; s.pulse_amp = NaN; }, "00% S100"},
    };
    for (const TriggerTextCase& c : cases) {
        // A fresh spec for each case keeps the fields a case does not set at their defaults, so no
        // case depends on the one before it.
        TriggerDebugSpec spec;
        c.set(spec);
        EXPECT_EQ(trigger_debug_row_text(trigger_debug_row(spec)).toStdString(), c.text) << c.name;
    }
}

struct TriggerRowCase {
    const char* name;
    std::function<void(TriggerDebugSpec&)> set;
    // The walls and the pulse start are expected in percent of the trigger travel, from 0 to 100.
    double wall_start;
    double wall_end;
    double pulse_start;
    double pulse_rate;
};

TEST(TriggerDebugRow, WallAndPulseComeOrderedAndInsideTheTravel)
{
    // A case that sets no walls expects 0 to 100, the whole travel. Positions are limited to that
    // range, so -40 becomes 0 and 1e9 becomes 100, and walls reported the wrong way round are
    // exchanged. While a soft pulse is active, pulse_start and pulse_rate are ignored in favour of
    // vibrate_start and vibrate_freq.
    const std::vector<TriggerRowCase> cases{
        {"as reported", [](auto& s) { s.wall_start = 20; s.wall_end = 60; s.pulse_amp = 9; s.pulse_start = 20;
                                      s.pulse_rate = 12; }, 20, 60, 20, 12},
        {"walls swapped", [](auto& s) { s.wall_start = 80; s.wall_end = 30; }, 30, 80, 0, 0},
        {"walls broken", [](auto& s) { s.wall_start = NaN; s.wall_end = 1e9; }, 0, 100, 0, 0},
        {"soft pulse takes its own start and frequency",
         [](auto& s) { s.vibrate_amp = 3; s.vibrate_start = 70; s.vibrate_freq = 30; s.pulse_start = 5;
                       s.pulse_rate = 9; }, 0, 100, 70, 30},
        {"pulse start and rate broken", [](auto& s) { s.pulse_amp = 9; s.pulse_start = -40; s.pulse_rate = NaN; },
         0, 100, 0, 0},
        {"soft pulse beyond the travel, 0 Hz", [](auto& s) { s.vibrate_amp = 3; s.vibrate_start = 1e9;
                                                             s.vibrate_freq = 0; }, 0, 100, 100, 0},
    };
    for (const TriggerRowCase& c : cases) {
        TriggerDebugSpec spec;
        c.set(spec);
        const TriggerDebugRow row = trigger_debug_row(spec);
        EXPECT_DOUBLE_EQ(row.wall_start, c.wall_start) << c.name;
        EXPECT_DOUBLE_EQ(row.wall_end, c.wall_end) << c.name;
        EXPECT_DOUBLE_EQ(row.pulse.start, c.pulse_start) << c.name;
        EXPECT_DOUBLE_EQ(row.pulse.rate, c.pulse_rate) << c.name;
    }
}

struct MarkerCase {
    const char* name;
    double percent;
    double rate;
    double now_seconds;
    // The expected shift of the marker from its place, in whole meter units.
    int offset;
};

TEST(TriggerDebugRow, MarkerWobblesFurtherWithAStrongerPulse)
{
    // At rate 0 the wobble follows sin(3t), so t = pi / 6 is its first peak and the offset equals
    // the full swing of that pulse strength. A rate of 25 adds another 3 to the factor, which
    // moves the peak to pi / 12. If the rate were ignored, that case would give 3 * sin(pi / 4),
    // about 2.1, instead of 3.
    const double quarter_turn_at_rate_0 = std::numbers::pi / 6.0;  // sin(3t) = 1
    const std::vector<MarkerCase> cases{
        {"clock at 0", 100, 20, 0.0, 0},
        {"no pulse swings one unit", 0, 0, quarter_turn_at_rate_0, 1},
        {"35 % swings two units", 35, 0, quarter_turn_at_rate_0, 2},
        {"strong pulse swings three units at most", 100, 0, quarter_turn_at_rate_0, 3},
        {"faster with the rate", 100, 25, std::numbers::pi / 12.0, 3},  // (3 + 3) t = pi / 2
        {"clock too large for sin", 100, 0, INF, 0},
    };
    for (const MarkerCase& c : cases) {
        // The braces fill the pulse in member order: percent, start, rate and kind. Only the
        // percent and the rate vary here.
        EXPECT_EQ(trigger_debug_marker_offset({c.percent, 0.0, c.rate, u'H'}, c.now_seconds), c.offset) << c.name;
    }
}

TEST(DebugHudShortNames, ShortFormOrTheWholeName)
{
    EXPECT_EQ(trigger_debug_short_name("Brake Resistance - Predictive").toStdString(), "Brake Predict");
    EXPECT_EQ(trigger_debug_short_name("Throttle Resistance - Traction").toStdString(), "Traction");
    EXPECT_EQ(haptic_debug_short_name("Acceleration G Punch - Haptic").toStdString(), "Accel G");
    // A name without a short form must come back whole, so a new effect still gets a readable
    // label.
    EXPECT_EQ(haptic_debug_short_name("Impact - Smashable").toStdString(), "Impact - Smashable");
    EXPECT_EQ(trigger_debug_short_name("Kerb Wave").toStdString(), "Kerb Wave");
}

// ---- Debug Haptic rows ----

TEST(HapticDebugRow, ChannelsCarryLabelsLevelsAndTheMarkersPlace)
{
    // The second and third values are the left and right shares, the fourth is the frequency. The
    // level is the share times 100, so 0.25 gives 25, and the leading 40 does not scale it.
    const HapticDebugSpec spec{40.0, 0.25, 0.0, 80.0, 1.0};
    const auto [left, right] = haptic_debug_channels("Gear Shift Bite - Core", spec);
    EXPECT_EQ(left.label.toStdString(), "Shift Core L");
    EXPECT_EQ(right.label.toStdString(), "Shift Core R");
    EXPECT_DOUBLE_EQ(left.level, 25.0);
    EXPECT_EQ(left.marker_hz, 80.0);
    EXPECT_DOUBLE_EQ(right.level, 0.0);
    EXPECT_EQ(right.marker_hz, std::nullopt) << "a silent side shows no frequency";
}

struct ChannelCase {
    const char* name;
    // The left side's share of full output, nominally 0 to 1; the level is the same value on a
    // scale of 0 to 100.
    double share;
    double frequency;
    double level;
    std::optional<double> marker_hz;
    const char* level_text;
};

TEST(HapticDebugRow, BrokenOutputStaysInsideTheMeter)
{
    // A side without a level loses its marker even when the frequency is good, as the 60 Hz cases
    // with a broken or negative level show. Rounding belongs to the text alone: a share of 0.054
    // keeps the level 5.4 and reads "005".
    const std::vector<ChannelCase> cases{
        {"0 Hz shows no marker", 0.5, 0.0, 50.0, std::nullopt, "050"},
        {"frequency not a number", 0.5, NaN, 50.0, std::nullopt, "050"},
        {"1e9 Hz at the top of the band", 0.5, 1e9, 50.0, 160.0, "050"},
        {"level of 1e9", 1e9, 60.0, 100.0, 60.0, "100"},
        {"level not a number", NaN, 60.0, 0.0, std::nullopt, "000"},
        {"negative level", -0.3, 60.0, 0.0, std::nullopt, "000"},
        {"small level rounds to whole digits", 0.054, 60.0, 5.4, 60.0, "005"},
    };
    for (const ChannelCase& c : cases) {
        const HapticDebugChannel left = haptic_debug_channels("Road Bumps", {50.0, c.share, 0.0, c.frequency, 0.0})[0];
        EXPECT_DOUBLE_EQ(left.level, c.level) << c.name;
        EXPECT_EQ(left.marker_hz, c.marker_hz) << c.name;
        EXPECT_EQ(haptic_debug_level_text(left.level).toStdString(), c.level_text) << c.name;
    }
}

// ---- the windows drawn ----

// A state whose debug HUDs are enabled at `scale` percent, set before a
// window takes its size from it.
struct DebugHudState : AppState {
    explicit DebugHudState(int scale = 100)
    {
        // These names are the keys of the HUD items and must match them exactly, because the
        // result of get() is used directly.
        for (const char* name : {"Debug Trigger", "Debug Haptic"}) {
            hud.items.get(name)->enabled = true;
            hud.items.get(name)->scale = scale;
        }
    }
};

// The baselines of the eight trigger rows: three L2 rows, then five R2 rows
// below the group gap.
constexpr std::array<int, 8> TRIGGER_ROW_YS{53, 75, 97, 134, 156, 178, 200, 222};

// Rows within a group are 22 apart and the R2 group starts 15 lower than that step, at 134 instead
// of 119. The sample at y 116 lies in this gap.
TEST(TriggerDebugHudImage, EveryEffectHasItsRowInsideTheWindow)
{
    DebugHudState state;
    TriggerDebugHudOverlay window(state, STILL_CLOCK);
    window.sync_to_state();
    // The pixel positions below hold only at this size, that is at 100 percent, so a wrong size
    // ends the test here.
    ASSERT_EQ(window.size(), QSize(280, 238));
    const QImage image = window.render_image();
    for (const int y : TRIGGER_ROW_YS) {
        EXPECT_TRUE(looks_like(image.pixelColor(12, y), ROW_CARD)) << "row card at y " << y;
        EXPECT_TRUE(looks_like(image.pixelColor(150, y - 2), LANE)) << "empty force lane at y " << y;
    }
    EXPECT_FALSE(looks_like(image.pixelColor(12, 116), ROW_CARD)) << "the gap before the R2 group";
    window.close_window();
}

TEST(TriggerDebugHudImage, MeterShowsForceWallAndPulseStart)
{
    DebugHudState state;
    // The checks below read the first row, so "Brake Pressure" has to stay the first trigger
    // effect. The state is filled before sync_to_state() and render_image(), which turn it into
    // the picture.
    TriggerDebugSpec& brake = *state.trigger_debug.specs.get("Brake Pressure");
    brake.force = 128;  // 50 % of the meter: 51 units
    brake.wall_start = 20;  // lane 2 from 112 + 20 to 112 + 61
    brake.wall_end = 60;
    brake.vibrate_amp = 4;
    brake.vibrate_start = 80;  // marker over x 194; the clock stands at 0, so no wobble
    TriggerDebugHudOverlay window(state, STILL_CLOCK);
    window.sync_to_state();
    const QImage image = window.render_image();
    // The meter starts 3 above the baseline and is 102 units wide from x 112. The force lane is
    // sampled at meter_y + 1 and the wall lane at meter_y + 6. Half force ends at 112 + 51.2 =
    // 163.2, hence the samples at 162 and 164.
    const int meter_y = TRIGGER_ROW_YS[0] - 3;
    EXPECT_TRUE(looks_like(image.pixelColor(162, meter_y + 1), palette_color("accent_2"))) << "force to 50 %";
    EXPECT_TRUE(looks_like(image.pixelColor(164, meter_y + 1), LANE)) << "force ends at 50 %";
    EXPECT_TRUE(looks_like(image.pixelColor(140, meter_y + 6), palette_color("accent"))) << "inside the wall";
    EXPECT_TRUE(looks_like(image.pixelColor(128, meter_y + 6), LANE)) << "before the wall";
    EXPECT_TRUE(looks_like(image.pixelColor(175, meter_y + 6), LANE)) << "after the wall";
    // Comparing the whole list checks the marker's place and its width of three, and also that no
    // other cyan appears across these lines of the image.
    EXPECT_EQ(columns_with(image, meter_y - 2, meter_y + 12, palette_color("cyan")), (std::vector<int>{193, 194, 195}))
        << "the pulse start marker";
    window.close_window();
}

TEST(TriggerDebugHudImage, BrokenOutputIsDrawnInsideTheMeters)
{
    DebugHudState state;
    for (auto& [name, spec] : state.trigger_debug.specs) {
        // The values are assigned by position, so reordering the members of TriggerDebugSpec
        // changes which broken value each of them gets.
        spec = {1e9, NaN, 1e9, INF, INF, -1e9, NaN, NaN, NaN, NaN};
    }
    TriggerDebugHudOverlay window(state, STILL_CLOCK);
    window.sync_to_state();
    const QImage image = window.render_image();
    for (const int y : TRIGGER_ROW_YS) {
        const int meter_y = y - 3;
        const std::vector<int> force = columns_with(image, meter_y, meter_y + 2, palette_color("accent_2"));
        ASSERT_FALSE(force.empty()) << "row at " << y;
        // The full meter covers the 102 columns from 112 to 213. The marker stands at its left end
        // and hides a few of them, so up to four may be missing.
        EXPECT_GE(force.size(), 98U) << "the pulse start marker covers the first columns: row at " << y;
        EXPECT_EQ(force.back(), 213) << "force fills the meter, no further: row at " << y;
        const std::vector<int> marker = columns_with(image, meter_y - 2, meter_y + 12, palette_color("cyan"));
        ASSERT_FALSE(marker.empty()) << "row at " << y;
        // The tolerance of 4 is one column for half the marker's width plus the largest wobble of
        // 3.
        EXPECT_GE(marker.front(), 112 - 4) << "row at " << y;
        EXPECT_LE(marker.back(), 112 + 4) << "pulse start 0 wobbles at most 3 units: row at " << y;
    }
    window.close_window();
}

class HapticDebugHudRows : public ::testing::TestWithParam<int> {};

TEST_P(HapticDebugHudRows, EveryRowIsInsideTheWindow)
{
    const int scale = GetParam();
    DebugHudState state(scale);
    HapticDebugHudOverlay window(state);
    window.sync_to_state();
    ASSERT_EQ(window.size(), QSize(280 * scale / 100, HapticDebugHudOverlay::HEIGHT * scale / 100));
    const QImage image = window.render_image();
    // The rectangle and row_card() use unscaled window units; only the sampled pixel and the
    // window size are multiplied by the scale.
    const QRectF inside_panel(2, 30, 276, HapticDebugHudOverlay::HEIGHT - 32);  // below the heading
    // The rows are walked by the name list, so the list must be as long as the set of specs, or an
    // effect could go without a check.
    ASSERT_EQ(state.haptic_debug.specs.size(), HAPTIC_DEBUG_EFFECT_NAMES.size());
    for (std::size_t index = 0; index < HAPTIC_DEBUG_EFFECT_NAMES.size(); ++index) {
        const QRectF card = HapticDebugHudOverlay::row_card(index);
        EXPECT_TRUE(inside_panel.contains(card)) << "row " << index;
        // The first row has no predecessor, and index - 1 would wrap around for an unsigned 0.
        if (index > 0) {
            // Strictly greater means that neighbouring cards may not even touch.
            EXPECT_GT(card.top(), HapticDebugHudOverlay::row_card(index - 1).bottom()) << "row " << index;
        }
        // At 200 percent the unit point (12, y) is found at pixel (24, 2y).
        const QPointF sample = QPointF(12, card.center().y()) * scale / 100.0;
        EXPECT_TRUE(looks_like(image.pixelColor(sample.toPoint()), ROW_CARD)) << "row " << index;
    }
    window.close_window();
}

INSTANTIATE_TEST_SUITE_P(HudScales, HapticDebugHudRows, ::testing::Values(100, 200),
                         [](const ::testing::TestParamInfo<int>& scale) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names; they become Percent100 and Percent200.
                             return "Percent" + std::to_string(scale.param);
                         });

TEST(HapticDebugHudImage, ChannelShowsLevelAndFrequencyMarker)
{
    DebugHudState state;
    *state.haptic_debug.specs.get("Gear Shift Bite - Core") = {50.0, 0.5, 0.0, 80.0, 1.0};
    HapticDebugHudOverlay window(state);
    window.sync_to_state();
    const QImage image = window.render_image();
    // This is the centre line of the left channel in the first row, so the effect set above has to
    // be the first haptic effect. The right channel runs 12 lower.
    const int left_line = 43;
    // The track is 144 wide from x 112 to 256, so half a level ends before 184. The marker lies
    // over the same columns, and the end of the bar must still be visible there.
    EXPECT_EQ(columns_with(image, left_line - 1, left_line + 1, palette_color("accent_2")).back(), 183)
        << "the level bar ends at half the track";
    const std::vector<int> marker = columns_with(image, left_line - 4, left_line + 4, palette_color("accent"));
    ASSERT_FALSE(marker.empty());
    // The frequency scale ends at 160 Hz, so 80 Hz falls on the middle of the track at 184. The
    // marker is 14 columns wide, from 177 to 190.
    EXPECT_EQ(marker.front(), 177) << "80 Hz marker centred at 112 + 72";
    EXPECT_EQ(marker.back(), 190);
    EXPECT_TRUE(columns_with(image, left_line + 8, left_line + 16, palette_color("accent")).empty())
        << "the silent right channel has no marker";
    EXPECT_TRUE(looks_like(image.pixelColor(230, left_line), LANE)) << "the track beyond the level";
    window.close_window();
}

TEST(HapticDebugHudImage, BrokenOutputIsDrawnInsideTheMeters)
{
    DebugHudState state;
    for (auto& [name, spec] : state.haptic_debug.specs) {
        // By position, the left share and the frequency are far too large, and the right share is
        // not a number.
        spec = {NaN, 1e9, NaN, 1e9, NaN};
    }
    // One row gets a frequency of 0, so a single picture covers both the missing marker and the
    // one held at the top of the band.
    state.haptic_debug.specs.get("Road Bumps")->frequency = 0.0;
    HapticDebugHudOverlay window(state);
    window.sync_to_state();
    const QImage image = window.render_image();
    for (std::size_t index = 0; index < HAPTIC_DEBUG_EFFECT_NAMES.size(); ++index) {
        // Haptic rows are 31 apart, so row 1 has its left line at 74.
        const int left_line = 43 + 31 * static_cast<int>(index);
        const std::vector<int> bar = columns_with(image, left_line - 1, left_line + 1, palette_color("accent_2"));
        ASSERT_FALSE(bar.empty()) << "row " << index;
        EXPECT_EQ(bar.front(), 112) << "row " << index;
        EXPECT_EQ(bar.back(), 255) << "a level of 1e9 fills the track, no further: row " << index;
        EXPECT_TRUE(columns_with(image, left_line + 11, left_line + 13, palette_color("accent_2")).empty())
            << "a right level that is not a number draws no bar: row " << index;
        const std::vector<int> marker = columns_with(image, left_line - 4, left_line + 4, palette_color("accent"));
        if (HAPTIC_DEBUG_EFFECT_NAMES[index] == "Road Bumps") {
            EXPECT_TRUE(marker.empty()) << "0 Hz shows no marker";
            // The marker checks below would fail for this row, which is meant to have none.
            continue;
        }
        ASSERT_FALSE(marker.empty()) << "row " << index;
        // Only the marker's centre is held to the track's end at 256; half of its width reaches
        // past it, up to 262.
        EXPECT_EQ(marker.front(), 249) << "1e9 Hz at the band's top, 256: row " << index;
        EXPECT_EQ(marker.back(), 262) << "row " << index;
    }
    window.close_window();
}

}  // namespace
}  // namespace orv
