#pragma once

#include "output/sound_to_haptic_result.h"

#include <QByteArray>
#include <QString>

namespace orv {

// Reading the bridge's answer to its device-list command.
// Threading: free functions without shared state; safe on any thread.

// The bridge's output or error bytes as text.
QString decode_sound_to_haptic_output(const QByteArray& bytes);

// The result of a device-list command that ran to its end: a non-zero exit is
// a failure with the bridge's message; otherwise the output must be a JSON
// array (empty output counts as an empty one) whose elements, as trimmed
// text, are the device names.
SoundToHapticResult read_sound_to_haptic_device_list(int exit_code, const QString& output, const QString& errors);

// The names in a JSON array of device names; invalid JSON is a failed result.
SoundToHapticResult parse_sound_to_haptic_device_list(const QString& output);

}  // namespace orv
