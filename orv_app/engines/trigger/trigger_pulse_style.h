#pragma once

#include <string_view>

namespace orv {

// How a slip warning is felt. Presets spell the style in many ways ("Soft
// Pulse", "strong_pulse", "rumble", "kick"), so the style text is matched
// loosely rather than compared exactly.
enum class TriggerPulseStyle {
    SOFT_PULSE,  // a vibration from a trigger zone on (the default)
    STRONG_PULSE,  // the trigger's own pulse at a rate
    PULSE_KICK,  // the resistance itself square-waves between two levels
};

// Whether `text`, trimmed, in lower case and with '_' and '-' read as spaces,
// equals `word` (given in that form, e.g. "strong pulse"). Allocates nothing.
bool style_text_matches(std::string_view text, std::string_view word);

// "rumble", "strong" and "strong pulse" (in the loose form above).
bool is_strong_pulse_style(std::string_view text);

// The style of the brake walls' slip pulses: "pulse kick" and "kick" are the
// kick, the strong words the strong pulse, anything else the soft pulse.
TriggerPulseStyle brake_slip_pulse_style(std::string_view text);

// The style of the traction wall's slip pulses. Its kick words are read as
// written, only trimmed and in any case: "pulse_kick", "pulse kick" and
// "kick"; so "pulse-kick", a kick on the brake, is a soft pulse here. The
// strong words are matched loosely as for the brake.
TriggerPulseStyle traction_slip_pulse_style(std::string_view text);

}  // namespace orv
