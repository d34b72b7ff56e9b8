#pragma once

#include "output/output_event_payload.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv {

// Reading an output event's parameters for DSX and converting the output
// server's ranges (bytes, percents) to DSX's (zones 0..9, strengths 0..8).

// An integer parameter of an event: its key, its range and the value a
// missing key stands for.
struct DsxIntField {
    std::string_view key;
    std::int64_t lo = 0;
    std::int64_t hi = 0;
    std::int64_t fallback = 0;
};

// The first parameter under the key, or nothing.
std::optional<std::string_view> dsx_param_text(const OutputEventPayload& payload, std::string_view key);

// The value as a number rounded half to even and clamped to the field's range.
// A missing key gives the fallback; a value that does not read as a number
// gives the field's minimum, the "no effect" end of every field.
std::int64_t read_dsx_int_field(const OutputEventPayload& payload, const DsxIntField& field);

// round(start / 255 x 9) clamped to 0..9; vibration modes pass a floor of 1.
std::int64_t dsx_start_zone_from_byte(std::int64_t start_byte, std::int64_t lowest_zone = 0);

// A force of 0..8 is already a strength; a larger byte is scaled by 8 / 255.
std::int64_t dsx_strength_from_force(std::int64_t force);

// 0 stays 0 (no effect); anything else is scaled to 1..8 so a weak effect is
// still felt.
std::int64_t dsx_amplitude_from_percent(std::int64_t percent);
std::int64_t dsx_amplitude_from_byte(std::int64_t byte);

// Which triggers an event's `side` addresses.
struct DsxSides {
    bool left = true;
    bool right = true;
};

// "left", "l", "-1" -> left only; "right", "r", "1" -> right only (trimmed,
// any case); anything else, missing included, -> both.
DsxSides dsx_sides_from_text(std::optional<std::string_view> side);

}  // namespace orv
