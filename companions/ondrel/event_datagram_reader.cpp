#include "ondrel/event_datagram_reader.h"

#include "ondrel/event_number.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

namespace orv::ondrel {

namespace {

// Error texts quote what was received, cut short so a log line stays a line.
constexpr std::size_t QUOTE_LIMIT = 40;

std::string quoted_excerpt(std::string_view text)
{
    if (text.size() <= QUOTE_LIMIT) {
        return "'" + std::string(text) + "'";
    }
    return "'" + std::string(text.substr(0, QUOTE_LIMIT)) + "...'";
}

std::string byte_text(unsigned char byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(byte));
    return text;
}

// Makes the copy that goes into the reading's message; the checks themselves work on the raw
// bytes.
std::string safe_text(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The first byte that has no place in an event's text, if any: anything
// outside ASCII, and control characters inside the trimmed text.
std::optional<std::string> unreadable_byte(std::string_view bytes, std::string_view text)
{
    // Runs over the untrimmed bytes, so the reported offset counts from the start of the datagram.
    // Control characters are looked for only in the trimmed text, because a trailing line feed is
    // allowed.
    for (std::size_t offset = 0; offset < bytes.size(); ++offset) {
        const auto byte = static_cast<unsigned char>(bytes[offset]);
        if (byte >= 0x80) {
            return "non-ASCII byte " + byte_text(byte) + " at offset " + std::to_string(offset);
        }
    }
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return "control character " + byte_text(byte) + " in the event text";
        }
    }
    return std::nullopt;
}

// Fills name and params; returns the first splitting error, if any. Pairs
// before a malformed part are kept for the record.
std::optional<std::string> split_event(std::string_view text, EventReading& reading)
{
    std::size_t bar = text.find('|');
    reading.name = std::string(text.substr(0, bar));
    if (reading.name.empty()) {
        return std::string("missing event name");
    }
    while (bar != std::string_view::npos) {
        const std::size_t begin = bar + 1;
        bar = text.find('|', begin);
        const std::string_view part = text.substr(begin, bar == std::string_view::npos ? bar : bar - begin);
        const std::size_t equals = part.find('=');
        if (equals == std::string_view::npos) {
            return "parameter " + quoted_excerpt(part) + " has no '='";
        }
        if (equals == 0) {
            return "parameter " + quoted_excerpt(part) + " has an empty key";
        }
        reading.params.emplace_back(std::string(part.substr(0, equals)), std::string(part.substr(equals + 1)));
    }
    return std::nullopt;
}

std::optional<std::string> value_error(const EventParamSpec& param, const std::string& value)
{
    if (param.kind == ParamKind::Number && !parse_event_number(value)) {
        return "parameter '" + param.key + "' is not a number: " + quoted_excerpt(value);
    }
    if (param.kind == ParamKind::Timestamp && !parse_event_integer(value)) {
        return "parameter '" + param.key + "' is not whole milliseconds: " + quoted_excerpt(value);
    }
    return std::nullopt;
}

std::optional<std::string> params_error(const EventSpec& spec, const EventReading& reading)
{
    std::set<std::string_view> seen;
    for (const auto& [key, value] : reading.params) {
        const EventParamSpec* param = spec.find(key);
        if (param == nullptr) {
            return "unknown parameter " + quoted_excerpt(key) + " for " + spec.name;
        }
        if (!seen.insert(key).second) {
            return "parameter '" + key + "' is given twice";
        }
        if (auto error = value_error(*param, value)) {
            return error;
        }
    }
    if (spec.trigger && !seen.contains("ts")) {
        return "trigger event " + spec.name + " has no 'ts'";
    }
    return std::nullopt;
}

std::optional<std::string> event_error(std::string_view bytes, const EventVocabulary& vocabulary,
                                       EventReading& reading)
{
    if (bytes.size() > MAX_EVENT_DATAGRAM_BYTES) {
        return "datagram of " + std::to_string(bytes.size()) + " bytes is longer than " +
               std::to_string(MAX_EVENT_DATAGRAM_BYTES);
    }
    const std::string_view text = trimmed(bytes);
    if (auto error = unreadable_byte(bytes, text)) {
        return error;
    }
    if (text.empty()) {
        return std::string("empty datagram");
    }
    if (auto error = split_event(text, reading)) {
        return error;
    }
    reading.spec = vocabulary.find(reading.name);
    if (reading.spec == nullptr) {
        return "unknown event " + quoted_excerpt(reading.name);
    }
    return params_error(*reading.spec, reading);
}

}  // namespace

EventReading read_event_datagram(std::string_view bytes, const EventVocabulary& vocabulary)
{
    EventReading reading;
    reading.message = safe_text(bytes);
    if (auto error = event_error(bytes, vocabulary, reading)) {
        reading.error = std::move(*error);
        // A parameter error comes after the lookup has set spec, so it is cleared here; a non-null
        // spec then means a valid event.
        reading.spec = nullptr;
    }
    return reading;
}

}  // namespace orv::ondrel
