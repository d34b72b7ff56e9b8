#pragma once

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace orv::telemetry_bytes {

// Little-endian reads at a byte offset. Each checks the length first and gives
// nullopt rather than reading past the end of the datagram.
std::optional<float> _float(QByteArrayView data, std::size_t offset);
std::optional<std::int32_t> _int(QByteArrayView data, std::size_t offset);
std::optional<std::uint32_t> _uint(QByteArrayView data, std::size_t offset);
std::optional<std::uint16_t> _ushort(QByteArrayView data, std::size_t offset);
std::optional<std::int8_t> _sbyte(QByteArrayView data, std::size_t offset);
std::optional<std::uint8_t> _byte(QByteArrayView data, std::size_t offset);

}  // namespace orv::telemetry_bytes
