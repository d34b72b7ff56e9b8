#pragma once

#include "ondrel/controller_status_message.h"
#include "ondrel/dualsense_output_report.h"

#include <cstdint>
#include <optional>
#include <span>

namespace orv::ondrel {

// Input report sizes, report id included.
inline constexpr std::size_t USB_INPUT_REPORT_SIZE = 64;
inline constexpr std::size_t BLUETOOTH_INPUT_REPORT_SIZE = 78;
inline constexpr std::size_t BLUETOOTH_BASIC_INPUT_REPORT_SIZE = 10;

// The trigger positions and buttons of one input report: USB report 0x01,
// Bluetooth report 0x31 (its CRC-32, seeded with 0xA1, is checked), or the
// basic Bluetooth report 0x01 a controller sends before it is asked for the
// full one. Anything else (another report, too short, a bad CRC) is nothing.
// Threading: a pure function.
std::optional<ControllerStatus> parse_dualsense_input_report(ControllerTransport transport,
                                                             std::span<const std::uint8_t> report);

}  // namespace orv::ondrel
