/*
 * Decodes fixed-width little-endian numbers from a byte view. One bounds-checked template
 * assembles the unsigned bits, and the typed readers return them as they are or reinterpret them
 * as a signed or floating value of the same width.
 */
#include "telemetry/little_endian.h"

#include <bit>
#include <cstring>

namespace orv::telemetry_bytes {

namespace {

template <typename Unsigned>
std::optional<Unsigned> read_unsigned(QByteArrayView data, std::size_t offset)
{
    const auto size = static_cast<std::size_t>(data.size());
    // The offset is compared with the size first because both are unsigned: subtracting a larger
    // offset would wrap to a huge number and pass the second test. With 324 bytes, a 4-byte read
    // at 322 has only 2 left and gives nullopt.
    if (offset > size || size - offset < sizeof(Unsigned)) {
        return std::nullopt;
    }
    Unsigned value = 0;
    for (std::size_t index = 0; index < sizeof(Unsigned); ++index) {
        // The cast to an unsigned byte prevents sign extension where char is signed; otherwise
        // 0xFF would set the higher bits too.
        const auto byte = static_cast<std::uint8_t>(data[static_cast<qsizetype>(offset + index)]);
        // Byte 0 is the lowest, whatever the host's byte order: 0x44 then 0x01 gives 0x44 | 0x0100
        // = 324.
        value = static_cast<Unsigned>(value | (static_cast<Unsigned>(byte) << (8 * index)));
    }
    return value;
}

}  // namespace

std::optional<float> _float(QByteArrayView data, std::size_t offset)
{
    const auto bits = read_unsigned<std::uint32_t>(data, offset);
    if (!bits) {
        return std::nullopt;
    }
    return std::bit_cast<float>(*bits);
}

std::optional<std::int32_t> _int(QByteArrayView data, std::size_t offset)
{
    const auto bits = read_unsigned<std::uint32_t>(data, offset);
    if (!bits) {
        return std::nullopt;
    }
    return std::bit_cast<std::int32_t>(*bits);
}

std::optional<std::uint32_t> _uint(QByteArrayView data, std::size_t offset)
{
    return read_unsigned<std::uint32_t>(data, offset);
}

std::optional<std::uint16_t> _ushort(QByteArrayView data, std::size_t offset)
{
    return read_unsigned<std::uint16_t>(data, offset);
}

std::optional<std::int8_t> _sbyte(QByteArrayView data, std::size_t offset)
{
    const auto bits = read_unsigned<std::uint8_t>(data, offset);
    if (!bits) {
        return std::nullopt;
    }
    // Keeps the bit pattern, so byte 0xFF becomes -1 and 0x80 becomes -128.
    return std::bit_cast<std::int8_t>(*bits);
}

std::optional<std::uint8_t> _byte(QByteArrayView data, std::size_t offset)
{
    return read_unsigned<std::uint8_t>(data, offset);
}

}  // namespace orv::telemetry_bytes
