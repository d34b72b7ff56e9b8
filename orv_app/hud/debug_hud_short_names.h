#pragma once

#include <QString>

#include <string_view>

namespace orv {

// The names the debug HUDs' rows show, short enough for the space left of
// the meters; a name without a short form is shown whole.
QString trigger_debug_short_name(std::string_view effect);
QString haptic_debug_short_name(std::string_view effect);

}  // namespace orv
