/*
 * Turns the text of a release version into numbers that can be compared. A comparison trims the
 * text, drops a leading v, cuts the rest at the dots and compares the two lists from the left.
 * Malformed text raises no error: a piece without leading digits counts as 0.
 */
#include "runtime/release_version.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace orv {

namespace {

std::string_view trimmed_version_text(std::string_view text)
{
    // The cast matters because std::isspace is undefined for negative char values.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The leading digits of `piece` as a number; a run too long for 64 bits
// stays at the largest value instead of wrapping.
std::uint64_t leading_number(std::string_view piece)
{
    std::uint64_t number = 0;
    for (const char c : piece) {
        if (c < '0' || c > '9') {
            break;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, as the product itself could wrap. With 1844674407370955161
        // read so far, a further 5 just fits, while a 6 returns the maximum.
        if (number > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            return std::numeric_limits<std::uint64_t>::max();
        }
        number = number * 10 + digit;
    }
    return number;
}

}  // namespace

std::string normalize_version(std::string_view version)
{
    version = trimmed_version_text(version);
    if (!version.empty() && (version.front() == 'v' || version.front() == 'V')) {
        version.remove_prefix(1);
    }
    return std::string(version);
}

std::vector<std::uint64_t> version_parts(std::string_view version)
{
    const std::string normalized = normalize_version(version);
    std::vector<std::uint64_t> parts;
    std::string_view rest = normalized;
    // Yields at least one part: empty text gives 0, and "1." gives 1, 0.
    while (true) {
        const std::size_t dot = rest.find('.');
        parts.push_back(leading_number(rest.substr(0, dot)));
        if (dot == std::string_view::npos) {
            return parts;
        }
        rest.remove_prefix(dot + 1);
    }
}

bool version_greater(std::string_view candidate, std::string_view reference)
{
    const std::vector<std::uint64_t> left = version_parts(candidate);
    const std::vector<std::uint64_t> right = version_parts(reference);
    // The arguments are swapped to ask whether the reference is less than the candidate. Equal
    // versions give false, and 1.10 beats 1.9 because parts compare as numbers.
    return std::lexicographical_compare(right.begin(), right.end(), left.begin(), left.end());
}

}  // namespace orv
