#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// A version as a release tag may write it: trimmed, one leading "v" or "V"
// removed.
std::string normalize_version(std::string_view version);

// The numbers of a version split at ".", each the leading digits of its
// piece (0 when the piece starts with anything else): "1.2.1-beta" gives
// 1, 2, 1.
std::vector<std::uint64_t> version_parts(std::string_view version);

// Part by part from the left; when one list is a prefix of the other, the
// longer one is greater (1.2.1.0 > 1.2.1).
bool version_greater(std::string_view candidate, std::string_view reference);

}  // namespace orv
