/*
 * Turns the raw bytes of one DualSense input report into a ControllerStatus. The transport, report
 * id and size select a layout of byte offsets, and one shared reader takes triggers, hat and
 * buttons from there. The size checks, and for the full Bluetooth report the CRC, come before the
 * reader, which indexes without checking.
 */
#include "ondrel/dualsense_input_report.h"

#include "ondrel/crc32.h"

#include <algorithm>
#include <string_view>

namespace orv::ondrel {

namespace {

constexpr std::uint8_t USB_INPUT_ID = 0x01;
constexpr std::uint8_t BLUETOOTH_INPUT_ID = 0x31;
constexpr std::uint8_t BLUETOOTH_BASIC_INPUT_ID = 0x01;
constexpr std::uint8_t BLUETOOTH_INPUT_CRC_SEED = 0xA1;  // HID header DATA | INPUT

// Where the fields sit in each report kind.
struct InputLayout {
    std::size_t left_trigger;
    std::size_t right_trigger;
    std::size_t buttons;  // three bytes: hat and face buttons, shoulders and sticks, PS and touchpad
};
// The full Bluetooth report holds the same fields as USB one byte later. The basic one puts the
// buttons before the triggers, and its last field, at offset 9, just fits the 10-byte minimum.
constexpr InputLayout USB_LAYOUT{5, 6, 8};
constexpr InputLayout BLUETOOTH_LAYOUT{6, 7, 9};
constexpr InputLayout BLUETOOTH_BASIC_LAYOUT{8, 9, 5};

constexpr int HAT_RELEASED = 8;

// A button of the status message and the bit that carries it, counted over
// the three button bytes.
struct ButtonBit {
    std::string_view key;
    int bit;
};
// Bits 0 to 3 belong to the hat. The rest count on across bytes: "options" at 13 is bit 5 of the
// second byte. Each key must also appear in DUALSENSE_BUTTON_KEYS.
constexpr ButtonBit BUTTON_BITS[] = {
    {"square", 4},   {"cross", 5},    {"circle", 6},   {"triangle", 7}, {"l1", 8},   {"r1", 9},
    {"l2Button", 10}, {"r2Button", 11}, {"create", 12}, {"options", 13}, {"l3", 14}, {"r3", 15},
    {"ps", 16},      {"touchpad", 17},
};

// The key must be in the list; an unknown one yields the list's size, which is past the end of the
// buttons array.
std::size_t button_index(std::string_view key)
{
    return static_cast<std::size_t>(std::find(DUALSENSE_BUTTON_KEYS.begin(), DUALSENSE_BUTTON_KEYS.end(), key) -
                                    DUALSENSE_BUTTON_KEYS.begin());
}

void set_button(ControllerStatus& status, std::string_view key, bool pressed)
{
    status.buttons[button_index(key)] = pressed;
}

// The hat counts clockwise from up (0) in eighths; 8 is released.
void read_hat(ControllerStatus& status, int hat)
{
    // The status starts with every button unpressed, so a released hat needs no writes.
    if (hat >= HAT_RELEASED) {
        return;
    }
    // Diagonals press two directions: 1 sets up and right, 5 sets down and left. Up is the range
    // that wraps around, covering 7, 0 and 1.
    set_button(status, "dpadUp", hat == 7 || hat <= 1);
    set_button(status, "dpadRight", hat >= 1 && hat <= 3);
    set_button(status, "dpadDown", hat >= 3 && hat <= 5);
    set_button(status, "dpadLeft", hat >= 5 && hat <= 7);
}

ControllerStatus read_layout(std::span<const std::uint8_t> report, const InputLayout& layout)
{
    ControllerStatus status;
    status.left_raw = report[layout.left_trigger];
    status.right_raw = report[layout.right_trigger];
    // Scales 0..255 to 0..100, so a raw 51 gives 20 and 255 gives exactly 100.
    status.left_pct = status.left_raw * 100.0 / 255.0;
    status.right_pct = status.right_raw * 100.0 / 255.0;
    // Joins the three bytes with the first lowest, which is the numbering BUTTON_BITS relies on.
    const std::uint32_t bits = static_cast<std::uint32_t>(report[layout.buttons]) |
                               static_cast<std::uint32_t>(report[layout.buttons + 1]) << 8 |
                               static_cast<std::uint32_t>(report[layout.buttons + 2]) << 16;
    read_hat(status, static_cast<int>(bits & 0x0Fu));
    for (const ButtonBit& button : BUTTON_BITS) {
        set_button(status, button.key, ((bits >> button.bit) & 1u) != 0);
    }
    return status;
}

bool bluetooth_crc_matches(std::span<const std::uint8_t> report)
{
    const std::size_t covered = report.size() - CRC32_SIZE;
    const std::uint8_t seed = BLUETOOTH_INPUT_CRC_SEED;
    // The seed byte is not in the report; it is fed first and its result continued over everything
    // except the four stored CRC bytes.
    const std::uint32_t crc = crc32_ieee(report.first(covered), crc32_ieee(std::span(&seed, 1)));
    std::uint32_t stored = 0;
    for (std::size_t index = 0; index < CRC32_SIZE; ++index) {
        stored |= static_cast<std::uint32_t>(report[covered + index]) << (8 * index);
    }
    return crc == stored;
}

std::optional<ControllerStatus> parse_bluetooth(std::span<const std::uint8_t> report)
{
    if (report[0] == BLUETOOTH_INPUT_ID && report.size() >= BLUETOOTH_INPUT_REPORT_SIZE) {
        // The CRC is looked up at the end of the span, so a longer buffer must be cut to the
        // report's exact size first.
        const auto full = report.first(BLUETOOTH_INPUT_REPORT_SIZE);
        if (!bluetooth_crc_matches(full)) {
            return std::nullopt;
        }
        return read_layout(full, BLUETOOTH_LAYOUT);
    }
    if (report[0] == BLUETOOTH_BASIC_INPUT_ID && report.size() >= BLUETOOTH_BASIC_INPUT_REPORT_SIZE) {
        return read_layout(report, BLUETOOTH_BASIC_LAYOUT);
    }
    return std::nullopt;
}

}  // namespace

std::optional<ControllerStatus> parse_dualsense_input_report(ControllerTransport transport,
                                                             std::span<const std::uint8_t> report)
{
    // Both branches below read report[0], so an empty report has to be turned away here.
    if (report.empty()) {
        return std::nullopt;
    }
    if (transport == ControllerTransport::Bluetooth) {
        return parse_bluetooth(report);
    }
    if (report[0] != USB_INPUT_ID || report.size() < USB_INPUT_REPORT_SIZE) {
        return std::nullopt;
    }
    return read_layout(report, USB_LAYOUT);
}

}  // namespace orv::ondrel
