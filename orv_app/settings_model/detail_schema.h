#pragma once

#include "settings_model/detail_tables.h"
#include "settings_model/detail_value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orv {

// One slider row of an effect's details page.
struct DetailRowSpec {
    std::string label;
    std::string key;
    std::int64_t value = 0;  // the slider position
    std::int64_t minimum = 0;
    std::int64_t maximum = 10;
    std::string display_style;  // empty, LR_BALANCE_STYLE or DECIMAL_TENTHS_STYLE

    friend bool operator==(const DetailRowSpec&, const DetailRowSpec&) = default;
};

struct DetailGroupSpec {
    std::string title;
    std::vector<DetailRowSpec> rows;

    friend bool operator==(const DetailGroupSpec&, const DetailGroupSpec&) = default;
};

// One switch or choice row.
struct DetailOptionSpec {
    std::string label;
    std::string key;
    std::variant<bool, std::string> value;  // bool for a toggle, text for a choice
    std::string kind;                       // TOGGLE_OPTION_KIND or CHOICE_OPTION_KIND
    std::vector<std::string> options;       // the choice texts; empty for a toggle

    friend bool operator==(const DetailOptionSpec&, const DetailOptionSpec&) = default;
};

struct DetailOptionGroupSpec {
    std::string title;
    std::vector<DetailOptionSpec> rows;

    friend bool operator==(const DetailOptionGroupSpec&, const DetailOptionGroupSpec&) = default;
};

// The slider groups of one effect. Only keys present in `details` get a row,
// so the preset's content decides what is shown; balance rows lead in their
// own "Balance" group. An effect without a schema, or none of whose schema
// keys is stored, shows its stored numeric details under "Additional".
// `group_map` picks the group table and with it the range overrides.
std::vector<DetailGroupSpec> grouped_numeric_details(std::string_view effect_name, const DetailsMap& details,
                                                     DetailGroupMap group_map);

// The switch and choice groups of one trigger effect, for the keys present
// in `details`.
std::vector<DetailOptionGroupSpec> grouped_option_details(std::string_view effect_name, const DetailsMap& details);

}  // namespace orv
