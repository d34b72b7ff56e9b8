/*
 * Computes a CRC-32 a byte at a time, low bit first, from a table built at compile time.
 */
#include "ondrel/crc32.h"

#include <array>

namespace orv::ondrel {

namespace {

constexpr std::uint32_t REFLECTED_POLYNOMIAL = 0xEDB88320u;

constexpr std::array<std::uint32_t, 256> make_table()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t index = 0; index < table.size(); ++index) {
        std::uint32_t value = index;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1u) != 0 ? (value >> 1) ^ REFLECTED_POLYNOMIAL : value >> 1;
        }
        table[index] = value;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> TABLE = make_table();

}  // namespace

std::uint32_t crc32_ieee(std::span<const std::uint8_t> bytes, std::uint32_t previous)
{
    // Undoes the inversion made on return, so an earlier result passed as `previous` continues
    // over the next bytes; 0 starts a new checksum with all bits set.
    std::uint32_t crc = ~previous;
    for (const std::uint8_t byte : bytes) {
        crc = TABLE[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    }
    return ~crc;
}

}  // namespace orv::ondrel
