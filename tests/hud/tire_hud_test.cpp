// The Tire HUD: the temperature colour scale and text, the tyres' layout,
// and the tyres drawn into images with temperature, slip fill and broken
// readings.
#include "hud/hud_image_checks.h"
#include "hud/tire_hud_layout.h"
#include "hud/tire_hud_overlay.h"
#include "hud/tire_hud_temperature.h"
#include "state/app_state.h"
#include "support/numeric_edges.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace orv {
namespace {

using test::INF;
using test::NaN;
using test::PIXELS_PER_UNIT;
using test::ScaledState;

// ---- temperature ----

struct TemperatureColorCase {
    const char* name;
    // Zero doubles as the value for no reading, so it gets the same colour as the first stop.
    double celsius;
    const char* color;
};

TEST(TireHudTemperature, ColourEasesBetweenTheStops)
{
    // Between two stops each channel is blended on its own and truncated. 37.5 is halfway from 20
    // to 55: red (21 + 0) / 2 = 10.5 gives 0a, green (26 + 69) / 2 = 47.5 gives 2f, blue (32 + 72)
    // / 2 = 52 gives 34. Outside the stops the end colours hold, and NaN takes the cold one.
    const std::vector<TemperatureColorCase> cases{
        {"no reading", 0.0, "#151a20"},
        {"at the first stop", 20.0, "#151a20"},
        {"halfway to teal, channels truncated", 37.5, "#0a2f34"},
        {"at a stop", 55.0, "#004548"},
        {"212 F: a little of the hottest stop", 100.0, "#528800"},
        {"at the hottest stop", 140.0, "#b8ad00"},
        {"beyond the hottest stop", 1e30, "#b8ad00"},
        {"very cold", -40.0, "#151a20"},
        {"not a number", NaN, "#151a20"},
        {"infinity", INF, "#b8ad00"},
    };
    for (const TemperatureColorCase& c : cases) {
        EXPECT_EQ(tire_temperature_color(c.celsius).name().toStdString(), c.color) << c.name;
    }
}

struct TextCase {
    const char* name;
    // Zero, a negative value and NaN all count as no reading: they convert to 0 °C and show as
    // dashes.
    double fahrenheit;
    double celsius;
    const char* text;
};

TEST(TireHudTemperature, CelsiusAndTextFromTheGamesFahrenheit)
{
    // The conversion is (F - 32) × 5 / 9, so 5 F gives -27 × 5 / 9 = -15. A reading is judged by
    // its Fahrenheit value, which is why a result below zero still gets its number as text.
    const std::vector<TextCase> cases{
        {"no reading", 0.0, 0.0, "--"},
        {"negative reading", -40.0, 0.0, "--"},
        {"not a number", NaN, 0.0, "--"},
        {"boiling", 212.0, 100.0, "100"},
        {"just above zero", 5.0, -15.0, "-15"},
        {"absurdly hot, capped to three digits", 1e30, (1e30 - 32.0) * 5.0 / 9.0, "999"},
    };
    for (const TextCase& c : cases) {
        if (std::isnan(c.fahrenheit)) {
            // The comparison is false for NaN, so a NaN passed through the conversion would fail
            // here.
            EXPECT_TRUE(tire_celsius(c.fahrenheit) == 0.0) << c.name;
        } else {
            EXPECT_DOUBLE_EQ(tire_celsius(c.fahrenheit), c.celsius) << c.name;
        }
        EXPECT_EQ(tire_temperature_text(c.fahrenheit).toStdString(), c.text) << c.name;
    }
}

// ---- layout ----

TEST(TireHudLayout, TwoCentredColumnsFrontRowOnTop)
{
    const auto& corners = tire_hud_corners();
    const std::vector<QRectF> expected{
        {8.68, 2.0, 35.0, 70.0}, {68.32, 2.0, 35.0, 70.0}, {8.68, 88.0, 35.0, 70.0}, {68.32, 88.0, 35.0, 70.0}};
    const std::vector<std::string> names{"fl", "fr", "rl", "rr"};
    // Both expected lists are indexed by the corner's position, so they must keep the order fl,
    // fr, rl, rr and be as long as the corner table.
    for (std::size_t index = 0; index < corners.size(); ++index) {
        EXPECT_EQ(corners[index].name, names[index]);
        EXPECT_NEAR(corners[index].rect.x(), expected[index].x(), 1e-9) << names[index];
        EXPECT_NEAR(corners[index].rect.y(), expected[index].y(), 1e-9) << names[index];
        EXPECT_NEAR(corners[index].rect.width(), expected[index].width(), 1e-9) << names[index];
        EXPECT_NEAR(corners[index].rect.height(), expected[index].height(), 1e-9) << names[index];
    }
    EXPECT_NEAR(tire_hud_corner_radius(), 7.7, 1e-9);
}

// ---- drawn tyres ----

const QColor SLIP_ORANGE("#a84800");
const QColor TEXT_WHITE("#eef3f4");

// A point of a tyre, as parts of its width and height from its top left.
QColor tire_pixel(const QImage& image, const QRectF& tire, double across, double down)
{
    // Rounding down picks the pixel that contains the point. For the front left tyre, 1/6 across
    // and 0.45 down is (8.68 + 5.83, 2 + 31.5) in layout units before scaling.
    return image.pixelColor(static_cast<int>(std::floor((tire.left() + tire.width() * across) * PIXELS_PER_UNIT)),
                            static_cast<int>(std::floor((tire.top() + tire.height() * down) * PIXELS_PER_UNIT)));
}

// The three channel differences are summed, not checked one by one: 13 off in each gives 39 and
// passes, 14 in each gives 42 and does not. Mostly transparent pixels are refused whatever their
// colour.
bool near_color(const QColor& actual, const QColor& expected)
{
    return actual.alpha() > 200 && std::abs(actual.red() - expected.red()) + std::abs(actual.green() - expected.green()) +
                                           std::abs(actual.blue() - expected.blue()) < 40;
}

// Searches the upper 55 % of the tyre, 38.5 of its 70 units. Antialiased glyph edges that blend
// too far into the background are not counted, so the result is smaller than the painted text.
int text_pixels(const QImage& image, const QRectF& tire)
{
    int count = 0;
    const QRectF area(tire.left() * PIXELS_PER_UNIT, tire.top() * PIXELS_PER_UNIT, tire.width() * PIXELS_PER_UNIT,
                      tire.height() * 0.55 * PIXELS_PER_UNIT);
    for (int y = static_cast<int>(area.top()); y < static_cast<int>(area.bottom()); ++y) {
        for (int x = static_cast<int>(area.left()); x < static_cast<int>(area.right()); ++x) {
            count += near_color(image.pixelColor(x, y), TEXT_WHITE) ? 1 : 0;
        }
    }
    return count;
}

// One corner's readings and what its tyre shows: the colour just above the
// middle (below the text) and near the bottom.
struct TireCase {
    const char* name;
    // An empty optional is a corner without a reading, which differs from a reading of 0 but is
    // drawn in the same cold colour.
    std::optional<float> fahrenheit;
    std::optional<float> combined_slip;
    // Both samples are compared exactly, so they have to lie on flat colour, clear of text and
    // outlines.
    QColor upper;
    QColor lower;
};

class TireHudImage : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the window is closed while the state it refers to
    // still exists.
    ~TireHudImage() override { window.close_window(); }

    // The temperature goes through a local table and the slip through the member pointer of the
    // corner itself. The table must therefore list the tyres in the order of tire_hud_corners(),
    // or one tyre would get another's temperature.
    void set_corner(std::size_t index, const TireCase& c)
    {
        std::optional<float>* temperatures[] = {&state.telemetry.last_tire_temp_fl, &state.telemetry.last_tire_temp_fr,
                                                &state.telemetry.last_tire_temp_rl, &state.telemetry.last_tire_temp_rr};
        *temperatures[index] = c.fahrenheit;
        state.telemetry.*tire_hud_corners()[index].combined_slip = c.combined_slip;
    }

    // Declared before the window, which is constructed with it; members are destroyed in reverse,
    // so the state also outlives the window.
    ScaledState state{"Tire"};
    TireHudOverlay window{state};
};

TEST_F(TireHudImage, WindowHasTheTireHudsSize)
{
    // With equal margins the layout spans 103.32 + 8.68 = 112 by 158 + 2 = 160 units, so this is
    // two pixels for each unit.
    EXPECT_EQ(window.size(), QSize(224, 320));
}

TEST_F(TireHudImage, TemperatureColourSlipFillAndText)
{
    const QColor cold("#151a20");
    const QColor at_100_celsius("#528800");
    const QColor hottest("#b8ad00");
    // 212 F is 100 °C. 300 F is about 149 °C, past the last stop at 140, so it takes the hottest
    // colour unblended.
    const std::vector<TireCase> corners{
        {"212 F, slipping 1.0: lower half orange", 212.0f, 1.0f, at_100_celsius, SLIP_ORANGE},
        {"0 F, negative slip counts by size", 0.0f, -1.0f, cold, SLIP_ORANGE},
        {"no readings", std::nullopt, std::nullopt, cold, cold},
        {"slip below the threshold shows none", 300.0f, 0.02f, hottest, hottest},
    };
    // Every corner is set before the single render, so a reading sent to the wrong tyre shows up
    // as a wrong colour on two of them.
    for (std::size_t index = 0; index < corners.size(); ++index) {
        set_corner(index, corners[index]);
    }
    const QImage image = window.render_image();
    for (std::size_t index = 0; index < corners.size(); ++index) {
        const QRectF& tire = tire_hud_corners()[index].rect;
        EXPECT_EQ(tire_pixel(image, tire, 1.0 / 6.0, 0.45), corners[index].upper) << corners[index].name;
        EXPECT_EQ(tire_pixel(image, tire, 1.0 / 6.0, 0.8), corners[index].lower) << corners[index].name;
        // The dashes of a tyre without a reading must pass this too, so the limit is low.
        EXPECT_GT(text_pixels(image, tire), 10) << corners[index].name;
    }
    // The slip fill of 1.0 ends at half the tyre's height.
    const QRectF& front_left = tire_hud_corners()[0].rect;
    // The two samples lie 0.04 × 70 = 2.8 units apart, on either side of the fill's edge at half
    // height.
    EXPECT_EQ(tire_pixel(image, front_left, 5.0 / 6.0, 0.48), at_100_celsius);
    EXPECT_EQ(tire_pixel(image, front_left, 5.0 / 6.0, 0.52), SLIP_ORANGE);
}

// Painted pixels outside every tyre (the outline's antialiasing included).
int pixels_off_the_tires(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Tests the centre of the pixel, converted back to layout units.
            const QPointF design((x + 0.5) / PIXELS_PER_UNIT, (y + 0.5) / PIXELS_PER_UNIT);
            bool on_a_tire = false;
            for (const TireCorner& corner : tire_hud_corners()) {
                // One unit of margin on each side leaves room for the outline; paint further out
                // counts as stray.
                on_a_tire = on_a_tire || corner.rect.adjusted(-1.0, -1.0, 1.0, 1.0).contains(design);
            }
            count += (qAlpha(image.pixel(x, y)) != 0 && !on_a_tire) ? 1 : 0;
        }
    }
    return count;
}

TEST_F(TireHudImage, BrokenReadingsDrawWithinTheTires)
{
    const float nan = std::nanf("");
    // An infinite temperature reading is drawn cold, although the colour scale alone maps infinity
    // to its hottest colour. Infinite slip likewise draws no fill, while a huge finite slip of
    // either sign fills the tyre.
    const std::vector<TireCase> corners{
        {"not a number", nan, nan, QColor("#151a20"), QColor("#151a20")},
        {"huge", 1e30f, 1e9f, QColor("#b8ad00"), SLIP_ORANGE},
        {"infinite", INFINITY, -INFINITY, QColor("#151a20"), QColor("#151a20")},
        {"huge negative", -1e30f, -1e9f, QColor("#151a20"), SLIP_ORANGE},
    };
    for (std::size_t index = 0; index < corners.size(); ++index) {
        set_corner(index, corners[index]);
    }
    const QImage image = window.render_image();
    EXPECT_EQ(pixels_off_the_tires(image), 0);
    for (std::size_t index = 0; index < corners.size(); ++index) {
        const QRectF& tire = tire_hud_corners()[index].rect;
        // A huge slip fills the whole tyre, so its upper sample is orange too.
        const bool full_slip = corners[index].lower == SLIP_ORANGE;
        // For the two huge cases the fill hides the temperature colour, so their `upper` value is
        // not compared.
        EXPECT_EQ(tire_pixel(image, tire, 1.0 / 6.0, 0.45), full_slip ? SLIP_ORANGE : corners[index].upper)
            << corners[index].name;
        EXPECT_EQ(tire_pixel(image, tire, 1.0 / 6.0, 0.8), corners[index].lower) << corners[index].name;
    }
}

}  // namespace
}  // namespace orv
