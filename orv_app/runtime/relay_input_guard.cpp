/*
 * Tells whether a relay target leads back to this app's own input port. Hosts are compared as text
 * with a short list after trimming and lower-casing; nothing is resolved, so another name or
 * address of this machine does not match.
 */
#include "runtime/relay_input_guard.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace orv {

namespace {

// The input socket listens on every IPv4 interface, so each of these reaches it.
constexpr std::array<std::string_view, 5> LOCAL_HOSTS = {"", "127.0.0.1", "0.0.0.0", "localhost", "::1"};

std::string trimmed_lower(std::string_view text)
{
    const auto is_blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return lower;
}

}  // namespace

bool relay_target_matches_input(std::string_view host, std::int64_t port, std::int64_t udp_port)
{
    const std::string normalised = trimmed_lower(host);
    const bool local = std::find(LOCAL_HOSTS.begin(), LOCAL_HOSTS.end(), normalised) != LOCAL_HOSTS.end();
    // Both parts must hold: " LocalHost " with port 5000 matches input port 5000, but not 5001.
    return local && port == udp_port;
}

}  // namespace orv
