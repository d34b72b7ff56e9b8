/*
 * Turns the settings handoff file into optional values plus a list of warnings.
 * read_handoff_settings checks that the file exists, opens and is small enough, then gives its
 * text to parse_handoff_settings, which runs one typed reader per key. A bad value costs only its
 * own key, while a bad file yields no settings at all and an error text.
 */
#include "ondrel/handoff_settings.h"

#include <QFile>
#include <QString>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace orv::ondrel {

namespace {

using Json = nlohmann::json;

// A text given for a flag reads: settings key 'dsx_udp_enabled' is not a boolean (it is string);
// ignored.
std::string type_warning(std::string_view key, std::string_view wanted, const Json& value)
{
    return "settings key '" + std::string(key) + "' is not " + std::string(wanted) + " (it is " +
           value.type_name() + "); ignored";
}

// A missing key is normal and leaves the field absent without a word. A key that is present with a
// JSON null is a wrong type and is warned about.
void read_text(const Json& object, std::string_view key, std::optional<std::string>& field,
               std::vector<std::string>& warnings)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        return;
    }
    if (!found->is_string()) {
        warnings.push_back(type_warning(key, "a text", *found));
        return;
    }
    field = found->get<std::string>();
}

void read_flag(const Json& object, std::string_view key, std::optional<bool>& field,
               std::vector<std::string>& warnings)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        return;
    }
    // Only true and false count; the numbers 0 and 1 are refused with a warning.
    if (!found->is_boolean()) {
        warnings.push_back(type_warning(key, "a boolean", *found));
        return;
    }
    field = found->get<bool>();
}

// A whole number; 80.0 counts as 80, 80.5 does not. Outside 0..100 it is
// limited, with a warning.
void read_percent(const Json& object, std::string_view key, std::optional<int>& field,
                  std::vector<std::string>& warnings)
{
    const auto found = object.find(key);
    if (found == object.end()) {
        return;
    }
    // get<double>() throws for a value that is not a number, so the type is tested first. NaN then
    // stands for "not a number" and fails the finite check below.
    const double value = found->is_number() ? found->get<double>() : std::nan("");
    if (!std::isfinite(value) || value != std::trunc(value) || found->is_boolean()) {
        warnings.push_back(type_warning(key, "a whole number", *found));
        return;
    }
    // Limited while still a double, because casting a value beyond int's range is undefined. 150
    // gives 100 and -5 gives 0, each with a warning.
    const double limited = std::clamp(value, 0.0, 100.0);
    if (limited != value) {
        warnings.push_back("settings key '" + std::string(key) + "' is outside 0..100; using " +
                           std::to_string(static_cast<int>(limited)));
    }
    field = static_cast<int>(limited);
}

void warn_unknown_keys(const Json& object, std::vector<std::string>& warnings)
{
    // Must list the same keys that parse_handoff_settings reads. A key added only there would be
    // read and still reported as unknown.
    static const std::set<std::string> known{"haptic_audio_device", "dsx_audio_volume_percent",
                                             "dsx_audio_export_enabled", "dsx_audio_device", "dsx_udp_enabled"};
    for (const auto& [key, unused_value] : object.items()) {
        if (!known.contains(key)) {
            warnings.push_back("settings key '" + key + "' is not known; ignored");
        }
    }
}

// The settings stay empty, so the caller falls back to its defaults.
HandoffSettingsReading malformed(std::string error)
{
    HandoffSettingsReading reading;
    reading.state = HandoffFileState::Malformed;
    reading.error = std::move(error);
    return reading;
}

}  // namespace

HandoffSettingsReading parse_handoff_settings(std::string_view text)
{
    // The last argument turns parse exceptions off: invalid text, the empty text included, comes
    // back as a discarded value instead.
    const Json object = Json::parse(text, nullptr, false);
    if (object.is_discarded()) {
        return malformed("not valid JSON");
    }
    if (!object.is_object()) {
        return malformed(std::string("the top level is ") + object.type_name() + ", not an object");
    }
    HandoffSettingsReading reading;
    reading.state = HandoffFileState::Read;
    // A reference into the result, so what the readers store is what gets returned.
    HandoffSettings& settings = reading.settings;
    read_text(object, "haptic_audio_device", settings.haptic_audio_device, reading.warnings);
    read_percent(object, "dsx_audio_volume_percent", settings.dsx_audio_volume_percent, reading.warnings);
    read_flag(object, "dsx_audio_export_enabled", settings.dsx_audio_export_enabled, reading.warnings);
    read_text(object, "dsx_audio_device", settings.dsx_audio_device, reading.warnings);
    read_flag(object, "dsx_udp_enabled", settings.dsx_udp_enabled, reading.warnings);
    warn_unknown_keys(object, reading.warnings);
    return reading;
}

HandoffSettingsReading read_handoff_settings(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.exists()) {
        // A default reading has the state Missing and no error, which keeps "no file yet" apart
        // from a file that cannot be used.
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return malformed("unreadable: " + file.errorString().toStdString());
    }
    // Checked before readAll, so that an oversized file is not loaded into memory. A file of
    // exactly the limit is still read.
    if (file.size() > MAX_HANDOFF_FILE_BYTES) {
        return malformed("larger than " + std::to_string(MAX_HANDOFF_FILE_BYTES) + " bytes");
    }
    const QByteArray content = file.readAll();
    // The view points into `content`, which lives until the parse has returned; the result keeps
    // its own copies of the texts.
    return parse_handoff_settings(std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
}

}  // namespace orv::ondrel
