#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// The main UI scales the window offers, in percent, smallest first.
inline constexpr std::array<std::int64_t, 4> MAIN_UI_SCALE_VALUES = {90, 100, 110, 125};

// The member of MAIN_UI_SCALE_VALUES nearest to `value`: a number is truncated
// toward zero, a text must be a whole decimal number, anything else counts as
// 100. On a tie the smaller scale wins (95 gives 90, 105 gives 100).
std::int64_t normalize_main_ui_scale(const nlohmann::ordered_json& value);
std::int64_t normalize_main_ui_scale(std::int64_t percent);

// The scale saved in the settings file (default: the application's own), read
// before any widget exists. A file that is missing, unreadable or not shaped
// like a settings document gives 100.
std::int64_t read_startup_main_ui_scale(const std::optional<std::string>& settings_path = std::nullopt);

// The settings file of the program about to start, found before the
// application object exists (which is what usually tells where the program
// lies): by the same rule as `settings_file_path`, from the running
// executable's folder, `argv0` serving only when the system cannot say.
std::string startup_settings_path(const char* argv0);

// "0.90", "1.00", "1.10", "1.25": the scale as Qt's scale factor text.
QString qt_scale_factor_text(std::int64_t percent);

// Sets QT_SCALE_FACTOR for the application object about to be created; Qt
// reads it only once, so a later scale change needs a restart.
void apply_startup_main_ui_scale(std::int64_t percent);

}  // namespace orv
