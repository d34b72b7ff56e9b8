#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orv::ondrel {

// Bytes the CRC-32 takes at the end of a report that carries one.
inline constexpr std::size_t CRC32_SIZE = sizeof(std::uint32_t);

// The CRC-32 of zlib and Ethernet (reflected polynomial 0xEDB88320, start and
// final value 0xFFFFFFFF), continued from `previous` so that a seed byte and
// the message can be fed in two calls. crc32_ieee("123456789") is 0xCBF43926.
// Threading: a pure function.
std::uint32_t crc32_ieee(std::span<const std::uint8_t> bytes, std::uint32_t previous = 0);

}  // namespace orv::ondrel
