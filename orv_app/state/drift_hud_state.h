#pragma once

#include "common/ordered_map.h"

namespace orv {

// What the Drift HUD shows: the drift fade engine's state and score, copied in
// after every datagram, and the oversteer components computed from telemetry.
struct DriftHudState {
    bool active = false;
    bool fade_active = false;
    double score = 0.0;
    double oversteer_component = 0.0;
    OrderedMap<double> components = default_components();

    static OrderedMap<double> default_components()
    {
        return {{"over", 0.0}, {"angle", 0.0}, {"drive", 0.0}, {"wheel", 0.0}, {"grip", 0.0}};
    }

    void reset()
    {
        active = false;
        fade_active = false;
        score = 0.0;
        oversteer_component = 0.0;
        for (auto& component : components) {
            component.second = 0.0;
        }
    }

    friend bool operator==(const DriftHudState&, const DriftHudState&) = default;
};

}  // namespace orv
