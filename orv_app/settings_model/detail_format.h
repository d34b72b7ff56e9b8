#pragma once

#include "settings_model/detail_value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// The text beside a slider: a "left:right" balance for the balance style,
// the value in tenths with one decimal ("1.6") for the tenths style, else the
// integer.
std::string format_detail_value(std::string_view display_style, std::int64_t value, std::int64_t minimum = 0,
                                std::int64_t maximum = 10);

// The value stored in a details map for a slider position: a decimal with one
// digit after the point for the tenths style, else the integer.
DetailValue detail_value_from_slider(std::string_view display_style, std::int64_t slider_value);

// A tenths value from anything a file or widget may hold: numbers and numeric
// texts are clamped to 0.1..5.0 and rounded to one decimal; booleans, other
// texts and NaN take `fallback` (which is clamped and rounded the same way).
double normalize_trigger_tenths_value(const DetailValue& value, double fallback = 1.0);

// "left:right" shares of 10 for a value on minimum..maximum; 0 on 0..10 is
// "10:0", 5 is "5:5", 10 is "0:10". A degenerate range reads the value
// itself as the right share.
std::string format_lr_balance_value(double value, double minimum = 0.0, double maximum = 10.0);

}  // namespace orv
