#pragma once

#include "settings_model/detail_value.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv {

// The limits every event builder applies to its raw values. Each one returns a
// finite value whatever it is given, so nothing non-finite reaches the wire.

// Limits the value to lo..hi. NaN yields hi; the infinities go to their bound.
double float_clamp(double value, double lo, double hi);

// The larger of 0 and the value. A value that is not finite yields 0: there is
// no upper bound an infinity could saturate to.
double non_negative(double value);

// Rounds to the nearest integer with halves to even (2.5 -> 2, 3.5 -> 4),
// then limits it to lo..hi. NaN yields lo, the "nothing" end of every integer
// parameter (no force, no pulse, the shortest duration); the infinities go to
// their bound.
std::int64_t integer_clamp(double value, std::int64_t lo, std::int64_t hi);

// A detail value read as a decimal: integers and decimals as they are, a text
// when all of it (surrounding white space aside) reads as a decimal, as
// " 7 " or "+2.5e1". Booleans are toggles, not numbers, and NaN carries no
// value: both give nothing.
std::optional<double> detail_as_float(const DetailValue& value);

// The entry of `details` under `key` as a decimal, float-clamped to lo..hi.
// A missing entry, an entry that is not a number and a null map all give the
// fallback (which is clamped too). A pointer, so per-frame callers pass the
// effect's own map without copying it.
double detail_read(const DetailsMap* details, std::string_view key, double fallback, double lo, double hi);

// Left and right shares of a gear-shift layer.
struct StereoSplit {
    double left = 0.0;
    double right = 0.0;
};

// mix = the layer's `balance` detail (fallback 5, 0..10) / 10. An upshift
// (direction >= 0) plays left 1 - mix and right mix; a downshift mirrors it.
StereoSplit gear_shift_stereo_split(const DetailsMap* details, std::int64_t direction);

// Round-half-even of (percent clamped to 0..100) / 100 x 255 (50 -> 128,
// 10 -> 26). A percent that is not a number counts as 0.
std::int64_t percent_to_byte(double percent);

// The trigger's start byte for a wall that should be felt at `perceived_percent`
// of the travel. The trigger's response is not linear, so the perceived
// position is first mapped to a raw percent through a calibration table
// (never above 80 %), then converted with percent_to_byte (50 -> 124,
// 100 -> 204). A percent that is not a number counts as 0.
std::int64_t wall_position_percent_to_start_byte(double perceived_percent);

}  // namespace orv
