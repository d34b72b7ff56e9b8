/*
 * Converts a tyre's Fahrenheit reading into the colour and the text that show it. The colour is
 * found from a table of Celsius stops by easing between the two around the value; the text is a
 * rounded, capped number. A missing reading converts to 0 °C and so takes the coldest colour.
 */
#include "hud/tire_hud_temperature.h"

#include "common/numeric.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace orv {

namespace {

struct ColorStop {
    double celsius;
    QColor color;
};

// Keep these in rising order: the lookup takes the first stop at or above the value and blends it
// with the one before.
const std::array<ColorStop, 4> COLOR_STOPS{{
    {20.0, QColor("#151a20")},
    {55.0, QColor("#004548")},
    {95.0, QColor("#4f8700")},
    {140.0, QColor("#b8ad00")},
}};

constexpr double MAX_SHOWN_CELSIUS = 999.0;

// Truncated toward zero, as the colour table's mixes are defined.
int mixed_channel(int lower, int upper, double amount)
{
    return static_cast<int>(truncate_to_int(lower + (upper - lower) * amount));
}

QColor mixed(const QColor& lower, const QColor& upper, double amount)
{
    return {mixed_channel(lower.red(), upper.red(), amount), mixed_channel(lower.green(), upper.green(), amount),
            mixed_channel(lower.blue(), upper.blue(), amount)};
}

}  // namespace

double tire_celsius(double fahrenheit)
{
    // 212 gives 100. Readings between 0 and 32 are valid and come out negative.
    return fahrenheit > 0.0 ? (fahrenheit - 32.0) * 5.0 / 9.0 : 0.0;
}

QColor tire_temperature_color(double celsius)
{
    // Written so that not a number falls to the coldest colour.
    if (!(celsius > COLOR_STOPS.front().celsius)) {
        return COLOR_STOPS.front().color;
    }
    for (std::size_t upper = 1; upper < COLOR_STOPS.size(); ++upper) {
        const ColorStop& low = COLOR_STOPS[upper - 1];
        const ColorStop& high = COLOR_STOPS[upper];
        if (celsius <= high.celsius) {
            // 75 °C lies halfway from 55 to 95, so the amount is 0.5 and red goes from 0 towards
            // 79: 39.5, truncated to 39.
            return mixed(low.color, high.color, smoothstep(low.celsius, high.celsius, celsius));
        }
    }
    // Hotter than the last stop keeps its colour.
    return COLOR_STOPS.back().color;
}

QString tire_temperature_text(double fahrenheit)
{
    // Negated so that not a number also shows as "--".
    if (!(fahrenheit > 0.0)) {
        return QStringLiteral("--");
    }
    const double celsius = std::min(tire_celsius(fahrenheit), MAX_SHOWN_CELSIUS);
    return QString::number(round_half_even_to_int(celsius));
}

}  // namespace orv
