#pragma once

#include "ondrel/dualsense_trigger_effect.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orv::ondrel {

// How the controller is connected; the reports differ between the two.
enum class ControllerTransport { Usb, Bluetooth };

// "usb" or "bt", as the report log writes it.
std::string_view transport_name(ControllerTransport transport);

// Output report sizes, report id included.
inline constexpr std::size_t USB_OUTPUT_REPORT_SIZE = 48;
inline constexpr std::size_t BLUETOOTH_OUTPUT_REPORT_SIZE = 78;

// The output report that sets both triggers' effects and nothing else: only
// the two trigger bits of the first feature-select byte are set, so rumble,
// lights, volumes and the haptics' audio routing keep whatever another
// program (or the controller itself) last set.
// USB: report 0x02, then the 47-byte common block.
// Bluetooth: report 0x31, a sequence tag (0..15 in the high nibble), the tag
// byte 0x10, the common block, zero padding, and the CRC-32 of the byte 0xA2
// followed by the first 74 bytes, little-endian, in the last four bytes.
// Threading: pure functions.
std::vector<std::uint8_t> encode_usb_trigger_report(const TriggerEffectBlock& left, const TriggerEffectBlock& right);
std::vector<std::uint8_t> encode_bluetooth_trigger_report(const TriggerEffectBlock& left,
                                                          const TriggerEffectBlock& right, int sequence);

// Whichever of the two the transport needs; `sequence` counts Bluetooth reports.
std::vector<std::uint8_t> encode_trigger_report(ControllerTransport transport, const TriggerEffectBlock& left,
                                                const TriggerEffectBlock& right, int sequence);

}  // namespace orv::ondrel
