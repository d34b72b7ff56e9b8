// The controller status datagram, as the window's controller input receiver
// reads it: parsed, then turned into the pressed-button combination the
// gamepad shortcuts compare. The first bytes also make a controller reading
// that the output server writes and the window reads back.
#include "fuzz_finding.h"
#include "ondrel/controller_status_message.h"
#include "output/dualsense_input_event.h"
#include "shell/dualsense_combo.h"

#include <QByteArrayView>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <variant>

namespace {

using orv::fuzz::expect;

void check_values(const orv::DualSenseInputValues& values)
{
    expect(!values.empty(), "a status without fields was accepted");
    for (const auto& [key, value] : values) {
        expect(!key.empty(), "a status field has an empty key");
        if (const double* number = std::get_if<double>(&value)) {
            expect(std::isfinite(*number), "a status field holds a number that is not finite", key);
        }
    }
}

// Bytes 0..15: the two travel percentages, 16..23 the two raw values, then
// three bytes of button bits.
constexpr std::size_t READING_BYTES = 27;

orv::ondrel::ControllerStatus reading_from(const std::uint8_t* data)
{
    orv::ondrel::ControllerStatus status;
    std::memcpy(&status.left_pct, data, sizeof(double));
    std::memcpy(&status.right_pct, data + 8, sizeof(double));
    std::int32_t raw = 0;
    std::memcpy(&raw, data + 16, sizeof raw);
    status.left_raw = raw;
    std::memcpy(&raw, data + 20, sizeof raw);
    status.right_raw = raw;
    for (std::size_t index = 0; index < status.buttons.size(); ++index) {
        status.buttons[index] = ((data[24 + index / 8] >> (index % 8)) & 1U) != 0;
    }
    return status;
}

double number_of(const orv::DualSenseInputValues& values, std::string_view key)
{
    const orv::DualSenseInputValue* value = values.get(key);
    expect(value != nullptr && std::holds_alternative<double>(*value), "the window misses a field the server wrote",
           std::string(key));
    return std::get<double>(*value);
}

// Whatever the controller reports, the server's datagram fits the window's
// read size and the window reads every field back within its range.
void check_server_round_trip(const orv::ondrel::ControllerStatus& status)
{
    const std::string message = orv::ondrel::controller_status_message(status);
    expect(message.size() <= orv::ondrel::MAX_STATUS_DATAGRAM_BYTES, "the status datagram is too long", message);
    const auto values = orv::parse_dualsense_input_datagram(QByteArrayView(message.data(), message.size()));
    expect(values.has_value(), "the window refuses the server's status datagram", message);
    for (const std::string_view key : {"leftPct", "rightPct"}) {
        const double percent = number_of(*values, key);
        expect(percent >= 0.0 && percent <= 100.0, "a travel percentage is out of range", message);
    }
    for (const std::string_view key : {"left", "right"}) {
        const double raw = number_of(*values, key);
        expect(raw >= 0.0 && raw <= 255.0 && raw == std::floor(raw), "a raw travel is out of range", message);
    }
    for (std::size_t index = 0; index < status.buttons.size(); ++index) {
        const double pressed = number_of(*values, orv::ondrel::DUALSENSE_BUTTON_KEYS[index]);
        expect(pressed == (status.buttons[index] ? 1.0 : 0.0), "a button came back changed", message);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto values = orv::parse_dualsense_input_datagram(QByteArrayView(data, static_cast<qsizetype>(size)));
    if (values) {
        check_values(*values);
        const QString combo = orv::dualsense_combo_from_status(*values);
        static_cast<void>(orv::dualsense_combo_part_count(combo));
        static_cast<void>(orv::normalize_dualsense_combo_text(combo));
    }
    // A shortcut's text as a settings file may hold it.
    static_cast<void>(orv::normalize_dualsense_combo_text(
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))));
    if (size >= READING_BYTES) {
        check_server_round_trip(reading_from(data));
    }
    return 0;
}
