#pragma once

#include "common/clock.h"
#include "output/output_event_payload.h"
#include "settings_model/effect_setting.h"

#include <string>
#include <string_view>
#include <vector>

namespace orv {

// A sample of the events a preset would produce, for the output status texts.
struct OutputProfilePreview {
    std::string game_label;
    std::string preset_name;
    std::vector<OutputEventPayload> payloads;

    // "{game} / {preset}: no output payloads staged", or
    // "{game} / {preset}: {n} payload(s) staged: {names joined by ", "}".
    std::string summary() const;
    // The wire form of each payload, in order.
    std::vector<std::string> messages() const;
};

// A gear-shift layer's details as the gear-shift builder reads them: a copy
// of the setting's details with `volume` set to the setting's value (0 when
// disabled); an absent setting gives a map holding only volume 0.
DetailsMap gear_shift_preview_details(const EffectSetting* setting);

// GEAR_SHIFT when any bite layer is enabled, then RUMBLE_KERBS and ROAD_BUMPS
// when enabled, each at rest (zero levels) with the preset's volume and pitch.
OutputProfilePreview build_haptic_profile_preview(
    std::string_view game_label, std::string_view preset_name, const EffectSettingsMap& effects);

// TRIGGER_BRAKE, TRIGGER_THROTTLE and TRIGGER_GEAR_SHIFT for the preset's
// enabled brake, throttle and gear-shift kick effects.
OutputProfilePreview build_trigger_profile_preview(std::string_view game_label, std::string_view preset_name,
                                                   const EffectSettingsMap& effects, const WallClock& clock);

}  // namespace orv
