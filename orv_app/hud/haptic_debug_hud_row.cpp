/*
 * Turns a raw haptic spec into the bounded label, level and marker of each side, and formats a
 * level as fixed-width text for the debug HUD.
 */
#include "hud/haptic_debug_hud_row.h"

#include "common/numeric.h"
#include "hud/debug_hud_short_names.h"

#include <algorithm>

namespace orv {

namespace {

constexpr double MAX_LEVEL = 100.0;
// The top of the marker's band: the haptic effects sit well below it.
constexpr double MAX_MARKER_HZ = 160.0;

HapticDebugChannel channel(const QString& short_name, const QString& side, double share, double frequency)
{
    // A share of 0.25 becomes level 25, and a share above 1 stops at 100.
    HapticDebugChannel result{short_name + u' ' + side, clamp_finite(share * MAX_LEVEL, 0.0, MAX_LEVEL), {}};
    // Tests the clamped level, so a negative share counts as silent and gets no marker.
    if (result.level > 0.0 && frequency > 0.0) {  // NaN is not above 0
        result.marker_hz = std::min(frequency, MAX_MARKER_HZ);
    }
    return result;
}

}  // namespace

std::array<HapticDebugChannel, 2> haptic_debug_channels(std::string_view effect, const HapticDebugSpec& spec)
{
    const QString short_name = haptic_debug_short_name(effect);
    return {channel(short_name, QStringLiteral("L"), spec.left, spec.frequency),
            channel(short_name, QStringLiteral("R"), spec.right, spec.frequency)};
}

QString haptic_debug_level_text(double level)
{
    // Clamping before rounding keeps the text to three digits. Halves go to the even number: 6.5
    // gives "006" and 7.5 gives "008".
    return QString::number(round_half_even_to_int(clamp_finite(level, 0.0, MAX_LEVEL))).rightJustified(3, u'0');
}

}  // namespace orv
