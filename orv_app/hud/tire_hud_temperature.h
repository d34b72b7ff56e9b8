#pragma once

#include <QColor>
#include <QString>

namespace orv {

// A tyre temperature as the game sends it (°F) in °C; 0 for a reading of 0
// or below, which the game sends while it has no temperature.
double tire_celsius(double fahrenheit);

// The tyre's fill: dark when cold, through teal and green to yellow when
// hot (stops at 20, 55, 95 and 140 °C, eased between them).
QColor tire_temperature_color(double celsius);

// The whole °C shown on a tyre, "--" without a reading. Capped at 999 so an
// absurd reading cannot grow past the tyre.
QString tire_temperature_text(double fahrenheit);

}  // namespace orv
