#pragma once

#include <string>
#include <string_view>

namespace orv {

// ASCII-only case and whitespace helpers for detail keys and choice texts.
// Bytes outside ASCII are passed through untouched so UTF-8 stays intact.

std::string to_lower_ascii(std::string_view text);

std::string_view trim_ascii(std::string_view text);

// Every '_' and '-' replaced by a space.
std::string separators_to_spaces(std::string_view text);

// The first letter of every run of letters upper case, the rest lower case
// ("pulse_gear_1" with separators as spaces gives "Pulse Gear 1"; "2x" gives
// "2X"). Non-ASCII bytes count as letters that keep their case, so a word
// with an accented letter is not split in two.
std::string title_case_ascii(std::string_view text);

// Every occurrence of `from` replaced by `to`, scanning left to right.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

}  // namespace orv
