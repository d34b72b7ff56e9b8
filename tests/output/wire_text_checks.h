#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace orv::test {

// True when a wire message spells a non-finite number anywhere, in any case.
inline bool has_non_finite_text(std::string_view message)
{
    std::string lower(message);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

}  // namespace orv::test
