#pragma once

#include <string_view>

namespace orv {

// The application version, shown in the window and written into saved files.
inline constexpr std::string_view APP_VERSION = "1.2.1";

}  // namespace orv
