#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace orv {

// Parses one of the JSON text tables compiled into the program
// (":/texts/<file_name>"). Nothing when the table is not part of this build or
// is not valid JSON, so callers can fall back to the English texts.
std::optional<nlohmann::json> load_text_resource(const QString& file_name);

}  // namespace orv
