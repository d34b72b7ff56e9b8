/*
 * Builds the fallback details anew and returns them by value; the numbers are wrapped in
 * `std::int64_t` so that they enter the map with that type, not as plain int.
 */
#include "persistence/preset_loader_tables.h"

namespace orv {

DetailsMap current_trigger_default_details()
{
    return DetailsMap{
        {"enabled", true},
        {"value", std::int64_t{CURRENT_TRIGGER_DEFAULT_VALUE}},
        {"volume", std::int64_t{7}},
        {"condition_strictness", std::int64_t{5}},
        {"wheelspin_buzz", std::int64_t{2}},
        {"throttle_pressure", std::int64_t{0}},
        {"throttle_traction", std::int64_t{0}},
        {"accel_g_punch", std::int64_t{3}},
        {"rpm_rev_limit", std::int64_t{8}},
    };
}

}  // namespace orv
