#pragma once

#include <cstdint>
#include <optional>

namespace orv {

// Main window geometry; no position means the platform places the window.
struct WindowState {
    std::optional<std::int64_t> x;
    std::optional<std::int64_t> y;
    std::int64_t width = 836;
    std::int64_t height = 640;

    friend bool operator==(const WindowState&, const WindowState&) = default;
};

}  // namespace orv
