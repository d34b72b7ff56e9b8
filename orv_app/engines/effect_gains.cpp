/*
 * Folds a null map and a missing name into one null pointer, so both yield 1.0.
 */
#include "engines/effect_gains.h"

#include "common/numeric.h"

namespace orv {

double effect_gain(const EffectGainsMap* gains, std::string_view effect_name)
{
    const double* gain = gains != nullptr ? gains->get(effect_name) : nullptr;
    return gain != nullptr ? clamp_finite(*gain, 0.0, 1.0) : 1.0;
}

}  // namespace orv
