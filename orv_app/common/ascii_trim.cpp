#include "common/ascii_trim.h"

namespace orv {

std::string trim_ascii_blanks(std::string_view text)
{
    constexpr std::string_view BLANKS = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(BLANKS);
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace orv
