/*
 * Draws the haptic output as two columns of horizontal bars growing away from a centre line. Each
 * paint first feeds the current samples into spectrum_ and lets it decay, then draws the
 * background and the bars from its bins and peaks. Painting therefore changes state: an extra
 * repaint, or a render_image call on the base class, also records samples and advances the decay.
 * Levels are scaled per side against that side's own peak before they become bar lengths.
 */
#include "hud/haptic_viz_hud_overlay.h"

#include "common/numeric.h"
#include "hud/haptic_viz_bar_colors.h"
#include "hud/haptic_viz_samples.h"
#include "hud/hud_paint_tools.h"
#include "state/app_state.h"

#include <QPainter>

#include <algorithm>

namespace orv {

namespace {

const QColor VIZ_BACKGROUND_COLOR("#151a20");
const QColor VIZ_FRAME_COLOR("#252c35");
const QColor CENTRE_LINE_COLOR("#3a4652");
const QColor LABEL_COLOR("#3a4652");

constexpr double CENTRE_X = 34.0;
constexpr double LEFT_ZERO_X = 30.0;
constexpr double RIGHT_ZERO_X = 38.0;
constexpr double LINE_TOP = 1.0;
constexpr double LINE_BOTTOM = 158.0;
constexpr int LABEL_FONT = 8;
const QRectF LEFT_LABEL_BOX(0, 9, 30, 14);
const QRectF RIGHT_LABEL_BOX(38, 9, 30, 14);

constexpr double BARS_TOP = 6.0;
constexpr double VIZ_BAR_HEIGHT = 6.0;
constexpr double BAR_GAP = 1.0;
// Bars fill whole design pixels beside the zero lines: the left one from
// its end up to column 29, the right one from column 39 up to its end.
constexpr double LEFT_BAR_RIGHT_EDGE = 30.0;
constexpr double LEFT_BAR_LENGTH = 27.0;
constexpr double LEFT_BAR_MIN_X = 2.0;
constexpr double RIGHT_BAR_LEFT_EDGE = 39.0;
constexpr double RIGHT_BAR_LENGTH = 26.0;
constexpr double RIGHT_BAR_MAX_END = 65.0;
// A peak below this would blow faint noise up to full bars.
constexpr double MIN_PEAK = 0.01;
constexpr double MIN_SHOWN_LEVEL = 0.01;

double bar_top(std::size_t row)
{
    return BARS_TOP + (VIZ_BAR_HEIGHT + BAR_GAP) * static_cast<double>(row);
}

// The right edge stays fixed and the level moves the left one: level 0.5 spans x 16.5 to 30, level
// 1 spans 3 to 30.
QRectF left_bar(std::size_t row, double level)
{
    const double end = std::max(LEFT_BAR_MIN_X, LEFT_BAR_RIGHT_EDGE - LEFT_BAR_LENGTH * level);
    return {QPointF(end, bar_top(row)), QPointF(LEFT_BAR_RIGHT_EDGE, bar_top(row) + VIZ_BAR_HEIGHT)};
}

QRectF right_bar(std::size_t row, double level)
{
    // The end named is the last column the bar covers.
    const double end = std::min(RIGHT_BAR_MAX_END, RIGHT_ZERO_X + RIGHT_BAR_LENGTH * level) + 1.0;
    return {QPointF(RIGHT_BAR_LEFT_EDGE, bar_top(row)), QPointF(end, bar_top(row) + VIZ_BAR_HEIGHT)};
}

// A band's level against the strongest sample of its side, 0..1.
double shown_level(double level, double peak)
{
    // The floor on the peak also prevents dividing by zero before any sample has come in. A level
    // of 0.005 with a peak of 0.005 shows as 0.5, not as a full bar.
    return clamp_finite(level / std::max(MIN_PEAK, peak), 0.0, 1.0);
}


}  // namespace

HapticVizHudOverlay::HapticVizHudOverlay(AppState& state) : HapticVizHudOverlay(state, state.telemetry.clock()) {}

// The clock is kept by reference and must outlive the overlay.
HapticVizHudOverlay::HapticVizHudOverlay(AppState& state, const MonotonicClock& clock)
    : HudOverlayBase(state, {"Haptic Viz", "Haptic Viz HUD", WIDTH, HEIGHT, 536, 100}), clock_(clock)
{
}

QRectF HapticVizHudOverlay::full_left_bar(std::size_t row)
{
    // Uses the same helper as paint_bars, so the rectangle matches what is painted at level 1: row
    // 0 covers y 6 to 12, row 19 covers 139 to 145.
    return left_bar(row, 1.0);
}

QRectF HapticVizHudOverlay::full_right_bar(std::size_t row)
{
    return right_bar(row, 1.0);
}

void HapticVizHudOverlay::paint_hud(QPainter& painter, const QSizeF& logical_size)
{
    update_spectrum();
    // Crisp pixel bars: the spectrum reads like a level meter.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double scale = logical_size.width() / WIDTH;
    painter.scale(scale, scale);
    paint_background(painter);
    paint_bars(painter);
}

void HapticVizHudOverlay::update_spectrum()
{
    // Recording comes before the decay, so a level raised in this pass also falls by the time
    // since the previous repaint before it is drawn.
    for (const HapticVizSample& sample : haptic_viz_samples(app_state().haptic_debug)) {
        spectrum_.record(sample);
    }
    spectrum_.decay(clock_.now_seconds());
}

void HapticVizHudOverlay::paint_background(QPainter& painter) const
{
    painter.fillRect(QRectF(0, 0, WIDTH, HEIGHT), VIZ_BACKGROUND_COLOR);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(VIZ_FRAME_COLOR, 1.0));
    // A one-unit pen draws the right and bottom edges just past the rectangle's size, so the size
    // is one less to keep the frame inside the window.
    painter.drawRect(QRectF(0, 0, WIDTH - 1, HEIGHT - 1));
    painter.setPen(QPen(CENTRE_LINE_COLOR, 1.0));
    painter.drawLine(QPointF(CENTRE_X, LINE_TOP), QPointF(CENTRE_X, LINE_BOTTOM));
    painter.setPen(QPen(VIZ_FRAME_COLOR, 1.0));
    for (const double zero_x : {LEFT_ZERO_X, RIGHT_ZERO_X}) {
        painter.drawLine(QPointF(zero_x, LINE_TOP), QPointF(zero_x, LINE_BOTTOM));
    }
    painter.setFont(hud_sans_font(LABEL_FONT, true));
    painter.setPen(LABEL_COLOR);
    painter.drawText(LEFT_LABEL_BOX, Qt::AlignCenter, QStringLiteral("L"));
    painter.drawText(RIGHT_LABEL_BOX, Qt::AlignCenter, QStringLiteral("R"));
}

void HapticVizHudOverlay::paint_bars(QPainter& painter) const
{
    const auto& bins = spectrum_.bins();
    for (std::size_t row = 0; row < bins.size(); ++row) {
        // High frequencies at the top.
        const HapticVizBin& bin = bins[bins.size() - 1 - row];
        // Bars of the two sides are not comparable in strength: 0.2 fills the left side if its
        // peak is 0.2, yet reaches a quarter on the right if that peak is 0.8.
        const double left = shown_level(bin.left, spectrum_.left_peak());
        if (left >= MIN_SHOWN_LEVEL) {
            painter.fillRect(left_bar(row, left), haptic_viz_bar_color(HapticVizChannel::LEFT, row));
        }
        const double right = shown_level(bin.right, spectrum_.right_peak());
        if (right >= MIN_SHOWN_LEVEL) {
            painter.fillRect(right_bar(row, right), haptic_viz_bar_color(HapticVizChannel::RIGHT, row));
        }
    }
}

}  // namespace orv
