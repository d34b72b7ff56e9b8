#pragma once

#include <optional>
#include <string_view>

namespace orv {

// The values a real car in either game can report, with room to spare. A
// screen shows a value outside its range, or one that is not finite, as
// "--": it comes from a broken or hostile sender, and printed as it came it
// would not fit its box. The engines still receive every value as sent.
struct DisplayRange {
    double low = 0.0;
    double high = 0.0;

    // False for NaN.
    constexpr bool contains(double value) const { return value >= low && value <= high; }
};

// Road cars top out near 500 km/h.
inline constexpr DisplayRange SPEED_KMH_RANGE{0.0, 1000.0};
// Engine, maximum and idle revolutions; the fastest-revving engines reach about 20 000.
inline constexpr DisplayRange ENGINE_RPM_RANGE{0.0, 30000.0};
// Negative under engine braking; the strongest engines give about 2 000 Nm.
inline constexpr DisplayRange TORQUE_NM_RANGE{-20000.0, 20000.0};
// Negative under engine braking; about 13 000 hp either way.
inline constexpr DisplayRange POWER_WATTS_RANGE{-10.0e6, 10.0e6};
// Gauge pressure in psi: a full vacuum is -14.7; drag engines run about 60 of boost.
inline constexpr DisplayRange BOOST_PSI_RANGE{-15.0, 150.0};
// 0 is reverse, 11 the transient value between gears, the others forward gears.
inline constexpr DisplayRange GEAR_RANGE{0.0, 11.0};
// Throttle, brake, clutch and handbrake bytes.
inline constexpr DisplayRange PEDAL_RANGE{0.0, 255.0};
inline constexpr DisplayRange STEER_RANGE{-128.0, 127.0};
// m/s²: even the hardest impacts stay far below 200 g.
inline constexpr DisplayRange ACCELERATION_RANGE{-2000.0, 2000.0};
// Every other value with decimals: at most seven digits before the point.
inline constexpr DisplayRange FRACTIONAL_RANGE{-1.0e6, 1.0e6};
// Every other whole value (ordinals, counters, the time stamp): the games send them in 32 bits.
inline constexpr DisplayRange WHOLE_RANGE{-4294967295.0, 4294967295.0};

// The physical range of a canonical telemetry item's raw value; nullopt for
// an item without one of its own (it then takes FRACTIONAL_RANGE or WHOLE_RANGE
// by the way it is shown).
std::optional<DisplayRange> physical_item_range(std::string_view item);

}  // namespace orv
