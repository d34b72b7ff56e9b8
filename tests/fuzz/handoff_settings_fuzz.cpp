// The settings handoff file the output server reads at start: parsed, its
// values resolved into the server's configuration and logged. The bytes also
// serve as device names for the file the application writes, which the
// server must always read back without a warning.
#include "fuzz_finding.h"
#include "fuzz_input.h"
#include "ondrel/handoff_settings.h"
#include "ondrel/ondrel_options.h"
#include "ondrel/server_configuration.h"
#include "output/output_service_settings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

using orv::fuzz::expect;
namespace ondrel = orv::ondrel;

void check_reading(const ondrel::HandoffSettingsReading& reading)
{
    if (reading.state == ondrel::HandoffFileState::Malformed) {
        expect(!reading.error.empty(), "a malformed file has no reason");
        expect(!reading.settings.haptic_audio_device && !reading.settings.dsx_audio_volume_percent,
               "a malformed file set values");
        return;
    }
    expect(reading.state == ondrel::HandoffFileState::Read && reading.error.empty(), "a read file has an error");
    if (const std::optional<int> volume = reading.settings.dsx_audio_volume_percent) {
        expect(*volume >= 0 && *volume <= 100, "the volume is out of range");
    }
}

// Names that were valid UTF-8 come back exactly; others with their invalid
// bytes replaced.
void check_written_file_reads_back(const orv::OutputServiceSettingsPayload& payload, bool names_exact)
{
    const std::string text = orv::output_service_settings_json(payload);
    const ondrel::HandoffSettingsReading reading = ondrel::parse_handoff_settings(text);
    expect(reading.state == ondrel::HandoffFileState::Read && reading.warnings.empty(),
           "the server cannot read the handoff file the application writes", text);
    expect(reading.settings.dsx_audio_volume_percent == payload.dsx_audio_volume_percent &&
               reading.settings.dsx_audio_export_enabled == payload.dsx_audio_export_enabled &&
               reading.settings.dsx_udp_enabled == payload.dsx_udp_enabled,
           "the handoff file's values came back changed", text);
    if (names_exact) {
        expect(reading.settings.haptic_audio_device == payload.haptic_audio_device &&
                   reading.settings.dsx_audio_device == payload.dsx_audio_device,
               "a device name came back changed", text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = orv::fuzz::input_text(data, size);
    const ondrel::HandoffSettingsReading reading = ondrel::parse_handoff_settings(text);
    check_reading(reading);
    const ondrel::ServerConfiguration configuration =
        ondrel::resolve_server_configuration(ondrel::OndrelOptions{}, reading.settings, std::nullopt);
    static_cast<void>(ondrel::describe_configuration(configuration));

    const ondrel::HandoffSettings& settings = reading.settings;
    const orv::OutputServiceSettingsPayload read_back = orv::build_output_service_settings_payload(
        settings.haptic_audio_device.value_or(""), settings.dsx_audio_volume_percent.value_or(100),
        settings.dsx_audio_export_enabled.value_or(false), settings.dsx_audio_device.value_or(""),
        settings.dsx_udp_enabled.value_or(false));
    check_written_file_reads_back(read_back, true);
    // A device name as the system may report it: any bytes, invalid UTF-8 included.
    const std::string raw_name(text);
    check_written_file_reads_back(
        orv::build_output_service_settings_payload(raw_name, static_cast<double>(size), true, raw_name, true), false);
    return 0;
}
