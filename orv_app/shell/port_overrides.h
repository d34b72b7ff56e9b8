#pragma once

// The engine bridge comes before any Qt header (see engine_bridge.h).
#include "shell/main_window.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <optional>

namespace orv {

// Environment variables that move the window's two fixed local ports, so that
// an end-to-end run of the whole program never collides with a Korvane (or
// another test) already using the standard ones:
//   KORVANE_OUTPUT_EVENT_PORT     where events go and where the output server
//                                 is told to listen (standard 18801)
//   KORVANE_DUALSENSE_INPUT_PORT  where the controller status receiver
//                                 listens (standard 18802)
inline constexpr const char* OUTPUT_EVENT_PORT_VARIABLE = "KORVANE_OUTPUT_EVENT_PORT";
inline constexpr const char* DUALSENSE_INPUT_PORT_VARIABLE = "KORVANE_DUALSENSE_INPUT_PORT";

// The port in `variable`; nothing when it is unset or not a whole number
// from 1 to 65535, which keeps the standard port.
inline std::optional<std::uint16_t> port_from_environment(const char* variable)
{
    bool ok = false;
    const int port = qEnvironmentVariableIntValue(variable, &ok);
    if (!ok || port < 1 || port > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(port);
}

inline void apply_port_overrides_from_environment(MainWindowOptions& options)
{
    if (const std::optional<std::uint16_t> port = port_from_environment(OUTPUT_EVENT_PORT_VARIABLE)) {
        options.bridge.output.event_port = *port;
    }
    if (const std::optional<std::uint16_t> port = port_from_environment(DUALSENSE_INPUT_PORT_VARIABLE)) {
        options.dualsense_input_port = *port;
    }
}

}  // namespace orv
