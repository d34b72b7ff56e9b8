/*
 * Turns a list of samples into a line graph painted over a grid. Each paint asks shown_samples for
 * the live or placeholder values, and sample_point maps them to pixels within plot_rect. The grid
 * and the curve share that rectangle and the same midline formula, so a sample of 0 falls on the
 * drawn midline. Setting different samples only schedules a repaint.
 */
#include "shell/widgets/telemetry_graph_preview.h"

#include "common/numeric.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

const QColor PLOT_FILL(0x08, 0x10, 0x17);
const QColor GRID_LINE(0x17, 0x23, 0x2d);
const QColor MIDLINE(0x26, 0x33, 0x3f);
constexpr int DOT_SIZE = 4;
constexpr int DOTTED_SAMPLES = 3;

// NaN needs its own test because std::clamp returns it unchanged, and it has no pixel position.
// Infinities clamp to -1 or 1.
double clamped_sample(double sample)
{
    return std::isnan(sample) ? 0.0 : std::clamp(sample, -1.0, 1.0);
}

}  // namespace

// The values are all positive, so these curves lie above the midline.
const std::array<std::array<double, 11>, 4> TelemetryGraphPreview::PLACEHOLDER_PATTERNS = {{
    {0.18, 0.22, 0.35, 0.62, 0.58, 0.74, 0.52, 0.68, 0.48, 0.57, 0.42},
    {0.12, 0.15, 0.18, 0.24, 0.33, 0.46, 0.61, 0.66, 0.72, 0.78, 0.83},
    {0.5, 0.42, 0.56, 0.36, 0.63, 0.44, 0.7, 0.39, 0.58, 0.48, 0.66},
    {0.22, 0.28, 0.26, 0.3, 0.74, 0.68, 0.34, 0.31, 0.72, 0.76, 0.29},
}};

TelemetryGraphPreview::TelemetryGraphPreview(int graph_pattern, const QColor& graph_color,
                                             const std::vector<double>& samples, QWidget* parent)
    : QWidget(parent), pattern(graph_pattern), color(graph_color), live_samples(samples)
{
    setMinimumHeight(MIN_HEIGHT);
}

void TelemetryGraphPreview::set_live_samples(const std::vector<double>& samples)
{
    // A list that contains NaN never equals itself, so it is stored and repainted on each call.
    if (samples == live_samples) {
        return;
    }
    live_samples = samples;
    update();
}

std::vector<double> TelemetryGraphPreview::shown_samples() const
{
    if (!live_samples.empty()) {
        return live_samples;
    }
    // A pattern number from a settings file may be out of range.
    const auto& placeholder = PLACEHOLDER_PATTERNS[static_cast<std::size_t>(std::clamp(pattern, 0, 3))];
    return {placeholder.begin(), placeholder.end()};
}

QRect TelemetryGraphPreview::plot_rect() const
{
    return rect().adjusted(INSET, INSET, -INSET, -INSET);
}

// For a plot at (2, 2) sized 100 by 74, sample 5 of 11 gets x = 2 + 100 * 5 / 10 = 52. The midline
// is 39, so a value of 1 gives y = 39 - 35.52 = 3.48 before conversion. The factor 0.48, just
// under half, keeps extremes off the plot's edges.
QPoint TelemetryGraphPreview::sample_point(int index, int count, double sample) const
{
    const QRect plot = plot_rect();
    const double midline = plot.top() + plot.height() / 2.0;
    // The lower bound of 1 avoids dividing by zero for a single sample, which lands on the left
    // edge.
    const double x = plot.left() + plot.width() * static_cast<double>(index) / std::max(1, count - 1);
    const double y = midline - plot.height() * 0.48 * clamped_sample(sample);
    return {static_cast<int>(truncate_to_int(x)), static_cast<int>(truncate_to_int(y))};
}

void TelemetryGraphPreview::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    paint_grid(painter, plot_rect());
    const std::vector<double> samples = shown_samples();
    // One live sample already replaces the placeholder but cannot form a line, so only the grid
    // shows.
    if (samples.size() >= 2) {
        paint_curve(painter, samples);
    }
}

void TelemetryGraphPreview::paint_grid(QPainter& painter, const QRect& plot) const
{
    painter.fillRect(plot, PLOT_FILL);
    painter.setPen(GRID_LINE);
    for (int fifth = 1; fifth < 5; ++fifth) {
        const int x = plot.left() + plot.width() * fifth / 5;
        painter.drawLine(x, plot.top(), x, plot.bottom());
    }
    painter.setPen(MIDLINE);
    const int midline = static_cast<int>(truncate_to_int(plot.top() + plot.height() / 2.0));
    painter.drawLine(plot.left(), midline, plot.right(), midline);
}

void TelemetryGraphPreview::paint_curve(QPainter& painter, const std::vector<double>& samples) const
{
    const int count = static_cast<int>(samples.size());
    std::vector<QPoint> points;
    points.reserve(samples.size());
    for (int index = 0; index < count; ++index) {
        points.push_back(sample_point(index, count, samples[static_cast<std::size_t>(index)]));
    }
    painter.setPen(QPen(color, 1));
    painter.drawPolyline(points.data(), count);
    // Without a pen the dots get no outline that would enlarge them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // With only two samples the start would be -1, so it is held at 0 and both get dots.
    for (int index = std::max(0, count - DOTTED_SAMPLES); index < count; ++index) {
        const QPoint& point = points[static_cast<std::size_t>(index)];
        painter.drawEllipse(QRect(point.x() - DOT_SIZE / 2, point.y() - DOT_SIZE / 2, DOT_SIZE, DOT_SIZE));
    }
}

}  // namespace orv
