#pragma once

#include <QString>

#include <cstdint>
#include <string_view>

namespace orv {

// The texts of the Haptic Low Boost Gain dialog, which follows the tooltip
// language: "title", "description", "gain", "caution", "apply", "close",
// "off", "ready", "live", "saved", "save_failed", "apply_failed". A language
// the table does not have gets a short English text; an unknown key gives an
// empty text.
QString low_boost_text(const QString& tooltip_language, std::string_view key);

// The gain as the dialog shows it: the "off" text at 0 or below, else
// "{gain}/10".
QString low_boost_displayed_value(std::int64_t gain, const QString& tooltip_language);

// What an Apply achieved, in the order the status line weighs it.
struct LowBoostApplyOutcome {
    bool saved = false;            // the preference save succeeded
    bool server_running = false;   // the output server process runs
    bool applied_live = false;     // the running server took the new gain
};

// The status line after an Apply of `gain`.
QString low_boost_status_text(const LowBoostApplyOutcome& outcome, std::int64_t gain,
                              const QString& tooltip_language);

// The status line while the slider only previews `gain`.
QString low_boost_preview_text(std::int64_t gain, const QString& tooltip_language);

}  // namespace orv
