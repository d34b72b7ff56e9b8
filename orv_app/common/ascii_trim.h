#pragma once

#include <string>
#include <string_view>

namespace orv {

// The text without the ASCII blanks (space, tab, CR, LF, FF, VT) at either
// end, as the device and effect names are compared.
std::string trim_ascii_blanks(std::string_view text);

}  // namespace orv
