/*
 * Paints two round meters one above the other, engine power on top and either boost or vacuum
 * below. A repaint scales the painter to design units, takes one reading for each meter from the
 * telemetry state and draws it through a meter painter fitted to that meter's square. Taking a
 * reading also changes the telemetry state, so a meter is read once and the result is handed down
 * to the drawing methods. The needle trails for power and vacuum live here between repaints; the
 * boost meter has none.
 */
#include "hud/engine_hud_overlay.h"

#include "common/qt_text.h"
#include "hud/engine_hud_readings.h"
#include "hud/engine_meter_painter.h"
#include "state/app_state.h"
#include "state/hud_units.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace orv {

namespace {

const QColor TRACK_COLOR("#252c35");
const QColor POWER_ACTIVE_COLOR("#119C8E");
const QColor POWER_NEEDLE_COLOR("#13C9B4");
const std::array<QColor, 3> POWER_TRAIL_COLORS{QColor("#073b34"), QColor("#0a6f60"), QColor("#13C9B4")};
const QColor BOOST_COLOR("#f1c40f");
const QColor VACUUM_ARC_COLOR("#2f5e73");
const QColor VACUUM_VALUE_COLOR("#2ea8ff");
const std::array<QColor, 3> VACUUM_TRAIL_COLORS{QColor("#173542"), QColor("#234f63"), QColor("#2f5e73")};

// Below these the active arc would be a stub under the needle's cap.
constexpr double MIN_ACTIVE_RATIO = 0.025;
constexpr double MIN_ACTIVE_BOOST_DEGREES = 3.0;

// Font sizes as parts of the meter's diameter.
constexpr double UNIT_FONT_FRACTION = 0.083;
// At the diameter of 76 the three fractions already give 6, 7 and 5 points, so the minimums only
// matter if the design size shrinks.
constexpr int MIN_UNIT_FONT = 5;
constexpr double VALUE_FONT_FRACTION = 0.105;
constexpr int MIN_VALUE_FONT = 5;
constexpr double VACUUM_UNIT_FONT_FRACTION = 0.075;
constexpr int MIN_VACUUM_UNIT_FONT = 4;

// Comes to 8 units, 5 % of the height of 160; the limits of 4 and 10 only matter if HEIGHT
// changes.
double meter_gap()
{
    return std::clamp(EngineHudOverlay::HEIGHT * 0.05, 4.0, 10.0);
}

// Two meters and the gap have to fit the height, and one meter the width. At 76 by 160 both limits
// agree: (160 - 8) / 2 = 76.
double meter_diameter()
{
    return std::min<double>(EngineHudOverlay::WIDTH, (EngineHudOverlay::HEIGHT - meter_gap()) / 2.0);
}

double meter_left()
{
    return (EngineHudOverlay::WIDTH - meter_diameter()) / 2.0;
}

}  // namespace

EngineHudOverlay::EngineHudOverlay(AppState& state)
    : HudOverlayBase(state, {"Engine", "Engine HUD", WIDTH, HEIGHT, 788, 100})
{
}

QRectF EngineHudOverlay::power_meter_square()
{
    return {meter_left(), 0.0, meter_diameter(), meter_diameter()};
}

// Starts at 76 + 8 = 84 and ends at 160, exactly on the overlay's bottom edge.
QRectF EngineHudOverlay::lower_meter_square()
{
    return {meter_left(), meter_diameter() + meter_gap(), meter_diameter(), meter_diameter()};
}

void EngineHudOverlay::paint_hud(QPainter& painter, const QSizeF& logical_size)
{
    // One factor, taken from the width, serves both axes so that the meters stay round: a logical
    // width of 152 gives 2.
    const double scale = logical_size.width() / WIDTH;
    painter.scale(scale, scale);
    paint_power_meter(painter);
    paint_boost_or_vacuum_meter(painter);
}

void EngineHudOverlay::paint_power_meter(QPainter& painter)
{
    const PowerMeterReading reading = read_power_meter(app_state().telemetry);
    const std::string& unit = app_state().hud.power_unit;
    const EngineMeterPainter meter(painter, power_meter_square());
    meter.draw_shell({0.0, POWER_SWEEP_DEGREES});
    meter.draw_arc(0.0, POWER_SWEEP_DEGREES, TRACK_COLOR);
    // A ratio of 0.025 is 3 degrees of the 120 degree sweep. The trail and the needle are still
    // drawn below it, so only the coloured arc goes missing near zero.
    if (reading.ratio > MIN_ACTIVE_RATIO) {
        meter.draw_arc(0.0, reading.needle_degrees, POWER_ACTIVE_COLOR);
    }
    // Pushed on every repaint, even when the needle rests, and before the trail is drawn, so the
    // trail includes the current angle.
    power_trail_.push(reading.needle_degrees);
    meter.draw_trail(power_trail_, POWER_TRAIL_COLORS);
    meter.draw_unit_label(qt_text(hud_power_unit_label(unit)), meter.point_size(UNIT_FONT_FRACTION, MIN_UNIT_FONT));
    meter.draw_centred_value(qt_text(format_hud_power_value(reading.smoothed_watts, unit)),
                             meter.point_size(VALUE_FONT_FRACTION, MIN_VALUE_FONT), POWER_ACTIVE_COLOR);
    meter.draw_needle(reading.needle_degrees, POWER_NEEDLE_COLOR);
}

void EngineHudOverlay::paint_boost_or_vacuum_meter(QPainter& painter)
{
    // The choice of meter comes with each reading, so the lower meter can change from one repaint
    // to the next.
    const BoostMeterReading reading = read_boost_meter(app_state().telemetry);
    const EngineMeterPainter meter(painter, lower_meter_square());
    if (reading.shows_boost_meter) {
        // A later return to the vacuum meter must not sweep a trail from an
        // angle remembered before the boost meter took over.
        vacuum_trail_.clear();
        paint_boost_meter(meter, reading);
    } else {
        paint_vacuum_meter(meter, reading);
    }
}

void EngineHudOverlay::paint_boost_meter(const EngineMeterPainter& meter, const BoostMeterReading& reading) const
{
    const std::string& unit = app_state().hud.boost_unit;
    // Unlike the power needle, this angle is not part of the reading: the positive side is scaled
    // here by a maximum derived from the car's peak.
    const double needle =
        boost_needle_degrees(reading.smoothed_psi, boost_display_positive_max(reading.peak_psi));
    // Needle and text share this colour and change it at 0 psi. Both choices are constants of this
    // file, so the reference stays valid.
    const QColor& value_color = reading.smoothed_psi < 0.0 ? VACUUM_VALUE_COLOR : BOOST_COLOR;
    meter.draw_shell({-BOOST_SWEEP_DEGREES, 0.0, BOOST_SWEEP_DEGREES});
    meter.draw_arc(-BOOST_SWEEP_DEGREES, 0.0, TRACK_COLOR);
    meter.draw_arc(0.0, BOOST_SWEEP_DEGREES, TRACK_COLOR);
    // Both signs count, since vacuum turns the needle left of straight up. On the -18 psi side 3
    // degrees is 0.45 psi.
    if (std::abs(needle) >= MIN_ACTIVE_BOOST_DEGREES) {
        meter.draw_arc(0.0, needle, needle > 0.0 ? BOOST_COLOR : VACUUM_ARC_COLOR);
    }
    meter.draw_unit_label(qt_text(hud_boost_unit_label(unit)), meter.point_size(UNIT_FONT_FRACTION, MIN_UNIT_FONT));
    meter.draw_needle(needle, value_color);
    meter.draw_right_value(qt_text(format_hud_boost_value(reading.smoothed_psi, unit)),
                           meter.point_size(VALUE_FONT_FRACTION, MIN_VALUE_FONT), value_color);
}

void EngineHudOverlay::paint_vacuum_meter(const EngineMeterPainter& meter, const BoostMeterReading& reading)
{
    const std::string& unit = app_state().hud.boost_unit;
    // For -6 psi the ratio is (-6 + 15) / 15 = 0.6 and the needle stands at 210 + 0.6 * 150 = 300
    // degrees. At 0 psi it reaches 360, straight up.
    const double ratio = vacuum_ratio(reading.smoothed_psi);
    const double needle = vacuum_needle_degrees(ratio);
    meter.draw_shell({VACUUM_START_DEGREES, VACUUM_START_DEGREES + VACUUM_SWEEP_DEGREES});
    meter.draw_arc(VACUUM_START_DEGREES, VACUUM_START_DEGREES + VACUUM_SWEEP_DEGREES, TRACK_COLOR);
    if (ratio > MIN_ACTIVE_RATIO) {
        meter.draw_arc(VACUUM_START_DEGREES, needle, VACUUM_ARC_COLOR);
    }
    vacuum_trail_.push(needle);
    meter.draw_trail(vacuum_trail_, VACUUM_TRAIL_COLORS);
    meter.draw_unit_label(qt_text(hud_boost_unit_label(unit)),
                          meter.point_size(VACUUM_UNIT_FONT_FRACTION, MIN_VACUUM_UNIT_FONT));
    meter.draw_needle(needle, VACUUM_VALUE_COLOR);
    // The text uses the same -15 to 0 psi limits as the needle, so the two agree even when the
    // smoothed boost lies outside them.
    meter.draw_right_value(qt_text(format_hud_boost_value(vacuum_psi(reading.smoothed_psi), unit)),
                           meter.point_size(VALUE_FONT_FRACTION, MIN_VALUE_FONT), VACUUM_VALUE_COLOR);
}

}  // namespace orv
