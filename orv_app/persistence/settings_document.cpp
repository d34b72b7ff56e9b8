#include "persistence/settings_document.h"

#include <algorithm>
#include <utility>

namespace orv {
namespace {

// Bracket depth outside string literals; enough to refuse a hostile file
// before the parser builds it, without judging its syntax.
std::size_t deepest_nesting(std::string_view bytes)
{
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char byte : bytes) {
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (byte == '\\') {
                escaped = true;
            } else if (byte == '"') {
                in_string = false;
            }
            continue;
        }
        if (byte == '"') {
            in_string = true;
        } else if (byte == '{' || byte == '[') {
            deepest = std::max(deepest, ++depth);
        } else if ((byte == '}' || byte == ']') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

ParsedSettingsDocument parse_settings_document(std::string_view bytes)
{
    if (deepest_nesting(bytes) > SETTINGS_DOCUMENT_MAX_NESTING) {
        return {};
    }
    // The parser checks every string for well-formed UTF-8, and any byte
    // outside ASCII elsewhere is a syntax error, so malformed UTF-8 lands
    // here as a discarded value like any other syntax error.
    nlohmann::ordered_json parsed;
    try {
        parsed = nlohmann::ordered_json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    } catch (const nlohmann::ordered_json::exception&) {
        // Not expected with exceptions switched off; kept so that no future
        // parser error can escape into the window.
        return {};
    }
    if (parsed.is_discarded()) {
        return {};
    }
    if (!parsed.is_object()) {
        return {SettingsDocumentStatus::RootNotObject, {}};
    }
    return {SettingsDocumentStatus::Read, std::move(parsed)};
}

std::string serialize_settings_document(const nlohmann::ordered_json& snapshot)
{
    // A text that is not UTF-8 (a device name handed over by another program,
    // say) is written with replacement characters rather than failing the
    // whole save.
    std::string text = snapshot.dump(2, ' ', /*ensure_ascii=*/false, nlohmann::ordered_json::error_handler_t::replace);
    text += '\n';
    return text;
}

}  // namespace orv
