/*
 * Builds the output reports that set both adaptive triggers. USB and Bluetooth share one common
 * block holding the two effect blocks, placed at a different offset in each; Bluetooth adds a
 * sequence number, a tag and a closing CRC. Reports start zeroed, so whatever is not written stays
 * 0.
 */
#include "ondrel/dualsense_output_report.h"

#include "ondrel/crc32.h"

#include <algorithm>
#include <span>

namespace orv::ondrel {

namespace {

constexpr std::uint8_t USB_REPORT_ID = 0x02;
constexpr std::uint8_t BLUETOOTH_REPORT_ID = 0x31;
constexpr std::uint8_t BLUETOOTH_TAG = 0x10;
// The CRC of a Bluetooth output report starts with the HID transaction
// header (DATA | OUTPUT) that the host stack puts in front of it.
constexpr std::uint8_t BLUETOOTH_OUTPUT_CRC_SEED = 0xA2;
// The common block follows the header: the id alone on USB; id, sequence and tag on Bluetooth.
constexpr std::size_t USB_COMMON_OFFSET = 1;
constexpr std::size_t BLUETOOTH_COMMON_OFFSET = 3;

// Offsets inside the common block.
constexpr std::size_t FEATURE_SELECT = 0;
// The two effects start 11 bytes apart, so a longer block for the right trigger would run into the
// left one's.
constexpr std::size_t RIGHT_TRIGGER_EFFECT = 10;
constexpr std::size_t LEFT_TRIGGER_EFFECT = 21;
constexpr std::uint8_t SELECT_RIGHT_TRIGGER = 0x04;
constexpr std::uint8_t SELECT_LEFT_TRIGGER = 0x08;

void write_common_block(std::vector<std::uint8_t>& report, std::size_t common, const TriggerEffectBlock& left,
                        const TriggerEffectBlock& right)
{
    // Both triggers are selected every time, so a caller changing one must still pass the other's
    // current block.
    report[common + FEATURE_SELECT] = SELECT_RIGHT_TRIGGER | SELECT_LEFT_TRIGGER;
    std::copy(right.begin(), right.end(), report.begin() + static_cast<std::ptrdiff_t>(common + RIGHT_TRIGGER_EFFECT));
    std::copy(left.begin(), left.end(), report.begin() + static_cast<std::ptrdiff_t>(common + LEFT_TRIGGER_EFFECT));
}

// Has to run last, because it covers every byte before the final four; a later change to the
// report would invalidate it.
void write_bluetooth_crc(std::vector<std::uint8_t>& report)
{
    const std::size_t covered = report.size() - CRC32_SIZE;
    const std::uint8_t seed = BLUETOOTH_OUTPUT_CRC_SEED;
    const std::uint32_t crc =
        crc32_ieee(std::span(report.data(), covered), crc32_ieee(std::span(&seed, 1)));
    // Lowest byte first: 0xCBF43926 is stored as 26 39 F4 CB.
    for (std::size_t index = 0; index < CRC32_SIZE; ++index) {
        report[covered + index] = static_cast<std::uint8_t>((crc >> (8 * index)) & 0xFFu);
    }
}

}  // namespace

std::string_view transport_name(ControllerTransport transport)
{
    return transport == ControllerTransport::Usb ? "usb" : "bt";
}

std::vector<std::uint8_t> encode_usb_trigger_report(const TriggerEffectBlock& left, const TriggerEffectBlock& right)
{
    std::vector<std::uint8_t> report(USB_OUTPUT_REPORT_SIZE, 0);
    report[0] = USB_REPORT_ID;
    write_common_block(report, USB_COMMON_OFFSET, left, right);
    return report;
}

std::vector<std::uint8_t> encode_bluetooth_trigger_report(const TriggerEffectBlock& left,
                                                          const TriggerEffectBlock& right, int sequence)
{
    std::vector<std::uint8_t> report(BLUETOOTH_OUTPUT_REPORT_SIZE, 0);
    report[0] = BLUETOOTH_REPORT_ID;
    // The low four bits of the sequence go into the upper half of the byte: 3 becomes 0x30, and 16
    // wraps to 0x00.
    report[1] = static_cast<std::uint8_t>((sequence & 0x0F) << 4);
    report[2] = BLUETOOTH_TAG;
    write_common_block(report, BLUETOOTH_COMMON_OFFSET, left, right);
    write_bluetooth_crc(report);
    return report;
}

// The sequence matters only for Bluetooth; on USB it is ignored.
std::vector<std::uint8_t> encode_trigger_report(ControllerTransport transport, const TriggerEffectBlock& left,
                                                const TriggerEffectBlock& right, int sequence)
{
    return transport == ControllerTransport::Usb ? encode_usb_trigger_report(left, right)
                                                 : encode_bluetooth_trigger_report(left, right, sequence);
}

}  // namespace orv::ondrel
