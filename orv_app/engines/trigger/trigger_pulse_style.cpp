/*
 * Sorts the text of a pulse style setting into a kick, a strong pulse or a soft pulse. Both rules
 * test the kick words first, then the strong words, and take the soft pulse for anything else.
 * They differ in how kick words are compared: the brake rule treats '_' and '-' as spaces, while
 * the traction rule takes them literally.
 */
#include "engines/trigger/trigger_pulse_style.h"

#include "settings_model/text_case.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace orv {

namespace {

// Entries compared through style_text_matches must be in lower case with spaces, because only the
// setting's side is normalised; an entry "strong_pulse" could never match.
constexpr std::array<std::string_view, 3> STRONG_PULSE_WORDS{"rumble", "strong", "strong pulse"};
constexpr std::array<std::string_view, 2> PULSE_KICK_WORDS{"pulse kick", "kick"};
constexpr std::array<std::string_view, 3> TRACTION_KICK_WORDS{"pulse_kick", "pulse kick", "kick"};

char loose_style_char(char character)
{
    if (character == '_' || character == '-') {
        return ' ';
    }
    // The cast is needed because std::tolower is undefined for most negative values, which a
    // signed char yields for bytes above 127.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
}

template <std::size_t Count>
bool matches_any(std::string_view text, const std::array<std::string_view, Count>& words)
{
    return std::any_of(words.begin(), words.end(), [text](std::string_view word) { return style_text_matches(text, word); });
}

// `text`, trimmed and in lower case, equals `lower_word`; '_' and '-' stay
// as they are.
bool trimmed_text_equals_ignoring_case(std::string_view text, std::string_view lower_word)
{
    const std::string_view trimmed = trim_ascii(text);
    return trimmed.size() == lower_word.size()
        && std::equal(trimmed.begin(), trimmed.end(), lower_word.begin(), [](char left, char right) {
               return std::tolower(static_cast<unsigned char>(left)) == right;
           });
}

}  // namespace

bool style_text_matches(std::string_view text, std::string_view word)
{
    // Trimming runs before '_' and '-' become spaces, so "_kick" keeps its five characters and
    // does not match "kick". Each character maps to exactly one, which is why the sizes can be
    // compared up front.
    const std::string_view trimmed = trim_ascii(text);
    return trimmed.size() == word.size()
        && std::equal(trimmed.begin(), trimmed.end(), word.begin(),
                      [](char left, char right) { return loose_style_char(left) == right; });
}

bool is_strong_pulse_style(std::string_view text)
{
    return matches_any(text, STRONG_PULSE_WORDS);
}

TriggerPulseStyle brake_slip_pulse_style(std::string_view text)
{
    if (matches_any(text, PULSE_KICK_WORDS)) {
        return TriggerPulseStyle::PULSE_KICK;
    }
    if (is_strong_pulse_style(text)) {
        return TriggerPulseStyle::STRONG_PULSE;
    }
    return TriggerPulseStyle::SOFT_PULSE;
}

TriggerPulseStyle traction_slip_pulse_style(std::string_view text)
{
    // "Pulse-Kick" is a kick for the brake rule but matches none of these words and ends as a soft
    // pulse here. The strong words below stay loose, so "Strong-Pulse" is strong under both rules.
    const bool is_kick = std::any_of(TRACTION_KICK_WORDS.begin(), TRACTION_KICK_WORDS.end(),
        [text](std::string_view word) { return trimmed_text_equals_ignoring_case(text, word); });
    if (is_kick) {
        return TriggerPulseStyle::PULSE_KICK;
    }
    if (is_strong_pulse_style(text)) {
        return TriggerPulseStyle::STRONG_PULSE;
    }
    return TriggerPulseStyle::SOFT_PULSE;
}

}  // namespace orv
