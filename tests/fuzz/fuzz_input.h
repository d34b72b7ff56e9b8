#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orv::fuzz {

// The fuzzer's bytes as text, unchanged.
inline std::string_view input_text(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// An input that stands for a sequence of datagrams holds one per line; the
// line feed is not part of a datagram (a datagram with a line feed inside
// cannot be written this way, which the single-datagram targets cover).
inline std::vector<std::string_view> input_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

}  // namespace orv::fuzz
