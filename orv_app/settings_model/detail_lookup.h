#pragma once

#include "settings_model/detail_value.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// A slider range.
struct DetailRange {
    std::int64_t minimum = 0;
    std::int64_t maximum = 10;

    friend bool operator==(const DetailRange&, const DetailRange&) = default;
};

// Whether the key is shown as a left/right balance (compared in lower case).
bool is_lr_balance_key(std::string_view key);

// The row label of a detail key: "L/R Balance" for a balance key, else the
// shared override, else the key title-cased with " ms" and " RPM" kept in
// their usual spelling.
std::string detail_label(std::string_view key);

// The general slider range of a key for its current integer value, used
// where an effect has no range override. The range always contains the value,
// so a stored value is never clipped just by being shown.
DetailRange detail_range(std::string_view key, std::int64_t value);

// One of `options` for a stored choice value, tolerant of case, '_' and '-'
// and of older spellings ("rumble", "wave", "kick", ...); the first option
// when nothing matches. With no options, the value as text. A null value is
// an absent key.
std::string normalize_choice_value(const DetailValue* value, std::span<const std::string_view> options);
std::string normalize_choice_value(const DetailValue* value, const std::vector<std::string>& options);

}  // namespace orv
