#pragma once

#include "state/debug_output_state.h"

#include <QChar>
#include <QString>

#include <string_view>

namespace orv {

// The pulse a trigger debug row shows: the soft pulse (the vibration) when
// it is at least as strong as the strong pulse, else the strong one.
struct TriggerDebugPulse {
    double percent = 0.0;  // 0..100
    double start = 0.0;  // percent of travel, 0..100
    double rate = 0.0;  // >= 0, finite
    QChar tag = u'-';  // 'S' soft, 'H' strong, '-' none
};

// One trigger effect's last output as its debug row shows it, every value
// bounded whatever the engine reported.
struct TriggerDebugRow {
    double force_percent = 0.0;  // 0..100
    double wall_start = 0.0;  // percent of travel, 0..100, <= wall_end
    double wall_end = 100.0;
    TriggerDebugPulse pulse;
};

TriggerDebugRow trigger_debug_row(const TriggerDebugSpec& spec);

// "{force}% {tag}{pulse}", both whole percents of at least two digits:
// "100% S50", "07% H05"; without a pulse "07% --".
QString trigger_debug_row_text(const TriggerDebugRow& row);

// How far (whole units, at most 3 either way) the pulse start marker sits
// off its place at `now_seconds`: it wobbles faster with the pulse rate and
// wider with the pulse strength.
int trigger_debug_marker_offset(const TriggerDebugPulse& pulse, double now_seconds);

// Whether the effect works on L2 (the brake trigger) rather than R2.
bool is_brake_trigger_effect(std::string_view effect);

}  // namespace orv
