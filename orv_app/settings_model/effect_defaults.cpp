/*
 * Turns each constant default table into a map through the shared builders, which clamp the values
 * and leave every effect's details empty.
 */
#include "settings_model/effect_defaults.h"

namespace orv {

EffectSettingsMap default_haptic_effects()
{
    return make_effect_settings(HAPTIC_EFFECT_DEFAULTS);
}

NumericSettingsMap default_haptic_advanced()
{
    return make_numeric_settings(HAPTIC_ADVANCED_DEFAULTS);
}

EffectSettingsMap default_trigger_effects()
{
    return make_effect_settings(TRIGGER_EFFECT_DEFAULTS);
}

NumericSettingsMap default_trigger_advanced()
{
    return make_numeric_settings(TRIGGER_ADVANCED_DEFAULTS);
}

}  // namespace orv
