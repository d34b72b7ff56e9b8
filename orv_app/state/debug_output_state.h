#pragma once

#include "common/ordered_map.h"

#include <map>
#include <string>

namespace orv {

// Numbers by key, as the effect engines report their last output of one effect.
using OutputSpecMapping = std::map<std::string, double>;
// Those mappings by effect name.
using OutputSpecsByEffect = std::map<std::string, OutputSpecMapping>;

// The last trigger output of one trigger effect.
struct TriggerDebugSpec {
    double force = 0.0;  // 0 to 255
    double wall_start = 0.0;
    double wall_end = 100.0;
    double pulse_amp = 0.0;  // 0 to 255
    double pulse_rate = 0.0;
    double pulse_start = 0.0;
    double vibrate_amp = 0.0;  // 0 to 8
    double vibrate_freq = 0.0;
    double vibrate_start = 0.0;
    double updated_at = 0.0;  // monotonic seconds of the last change

    // Each field from the key of its name; missing keys keep the defaults.
    static TriggerDebugSpec from_mapping(const OutputSpecMapping& mapping);

    friend bool operator==(const TriggerDebugSpec&, const TriggerDebugSpec&) = default;
};

// The last haptic output of one haptic effect.
struct HapticDebugSpec {
    double level = 0.0;  // percent, 0 to 100
    double left = 0.0;  // 0 to 1
    double right = 0.0;  // 0 to 1
    double frequency = 0.0;  // Hz
    double updated_at = 0.0;

    static HapticDebugSpec from_mapping(const OutputSpecMapping& mapping);

    friend bool operator==(const HapticDebugSpec&, const HapticDebugSpec&) = default;
};

// The last outputs of every debugged trigger effect, for the debug HUD.
struct TriggerDebugState {
    OrderedMap<TriggerDebugSpec> specs = default_specs();
    double last_updated_at = 0.0;

    static OrderedMap<TriggerDebugSpec> default_specs();
    // Replaces all specs: names absent from `specs_by_effect` fall back to
    // defaults, names outside the debug table are ignored.
    void update_specs(const OutputSpecsByEffect& specs_by_effect);

    friend bool operator==(const TriggerDebugState&, const TriggerDebugState&) = default;
};

struct HapticDebugState {
    OrderedMap<HapticDebugSpec> specs = default_specs();
    double last_updated_at = 0.0;

    static OrderedMap<HapticDebugSpec> default_specs();
    void update_specs(const OutputSpecsByEffect& specs_by_effect);

    friend bool operator==(const HapticDebugState&, const HapticDebugState&) = default;
};

}  // namespace orv
