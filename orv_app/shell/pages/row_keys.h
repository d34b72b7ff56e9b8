#pragma once

#include <QString>

#include <string_view>

namespace orv {

// The key of an effect's or setting's row, from which the pages and the
// window derive their callback keys: lower case, every "-" and "/" removed,
// every blank made "_" ("Gear Shift Bite - Core" -> "gear_shift_bite__core").
QString row_key(std::string_view name);

// The callback keys of an effect row and of a shared advanced setting.
QString row_callback_key(std::string_view name, const char* suffix);
QString advanced_value_key(std::string_view name);

}  // namespace orv
