#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace orv {

// The settings file's text form: UTF-8 JSON whose root is an object. Pure
// conversions between bytes and the document, without any file access.

// The settings document is a handful of levels deep. A deeper file is refused
// as not valid JSON: it cannot be a settings file, and copying or walking an
// arbitrarily deep document recurses once per level.
inline constexpr std::size_t SETTINGS_DOCUMENT_MAX_NESTING = 64;

enum class SettingsDocumentStatus {
    Read,
    NotValidJson,   // empty, truncated, malformed, not UTF-8, or nested too deep
    RootNotObject,  // valid JSON whose root is an array, text, number, ...
};

struct ParsedSettingsDocument {
    SettingsDocumentStatus status = SettingsDocumentStatus::NotValidJson;
    nlohmann::ordered_json snapshot;  // the object when `status` is Read
};

// Never throws, whatever the bytes hold.
ParsedSettingsDocument parse_settings_document(std::string_view bytes);

// Keys in the document's order, two spaces of indent per level, characters
// outside ASCII written as they are, one final line feed.
std::string serialize_settings_document(const nlohmann::ordered_json& snapshot);

}  // namespace orv
