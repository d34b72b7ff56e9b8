#include "output/sound_to_haptic_device_list.h"

#include "output/child_output_decoding.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace orv {

namespace {

// A list of names is one level deep; a little room is left for odd elements.
constexpr int MAX_DEVICE_LIST_DEPTH = 16;

SoundToHapticResult failed(std::string details)
{
    return {false, false, std::move(details), {}};
}

// Names are text; any other JSON value becomes its JSON spelling.
std::string element_text(const nlohmann::json& element)
{
    if (element.is_string()) {
        return element.get<std::string>();
    }
    return element.dump();
}

std::string trimmed_device_name(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

}  // namespace

QString decode_sound_to_haptic_output(const QByteArray& bytes)
{
    return QString::fromStdString(decode_child_output(bytes));
}

SoundToHapticResult read_sound_to_haptic_device_list(int exit_code, const QString& output, const QString& errors)
{
    if (exit_code != 0) {
        for (const QString& message : {errors.trimmed(), output.trimmed()}) {
            if (!message.isEmpty()) {
                return failed(message.toStdString());
            }
        }
        return failed("Device scan failed.");
    }
    return parse_sound_to_haptic_device_list(output);
}

SoundToHapticResult parse_sound_to_haptic_device_list(const QString& output)
{
    const std::string text = output.trimmed().toStdString();
    nlohmann::json document = nlohmann::json::array();
    int deepest = 0;
    // Deep values are dropped while parsing, so that turning an element into
    // text can never recurse deep enough to exhaust the stack.
    const auto keep_shallow = [&deepest](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        deepest = std::max(deepest, depth);
        return depth <= MAX_DEVICE_LIST_DEPTH;
    };
    if (!text.empty()) {
        try {
            document = nlohmann::json::parse(text, keep_shallow);
        } catch (const nlohmann::json::exception& error) {
            return failed(std::string("Device scan returned invalid JSON: ") + error.what());
        }
    }
    if (deepest > MAX_DEVICE_LIST_DEPTH) {
        return failed("Device scan returned invalid JSON: the values are nested too deeply.");
    }
    if (!document.is_array()) {
        return failed("Device scan returned invalid JSON: expected an array of device names.");
    }
    std::vector<std::string> names;
    for (const nlohmann::json& element : document) {
        std::string name = trimmed_device_name(element_text(element));
        if (!name.empty()) {
            names.push_back(std::move(name));
        }
    }
    const std::string details = "Found " + std::to_string(names.size()) + " playback capture device(s).";
    return {true, true, details, std::move(names)};
}

}  // namespace orv
