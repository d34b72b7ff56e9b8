#pragma once

#include <QColor>
#include <QWidget>

#include <array>
#include <vector>

namespace orv {

// The small live graph of a telemetry card: a dark plot with a grid, the
// samples (each clamped to -1..1) joined by lines in the card colour and the
// newest three marked with dots. Without live samples it shows the
// placeholder curve of its `pattern` (0 to 3). Repaints only when the samples
// change.
class TelemetryGraphPreview : public QWidget {
    Q_OBJECT

public:
    static constexpr int MIN_HEIGHT = 78;
    static constexpr int INSET = 2;
    static const std::array<std::array<double, 11>, 4> PLACEHOLDER_PATTERNS;

    TelemetryGraphPreview(int graph_pattern, const QColor& graph_color, const std::vector<double>& samples = {},
                          QWidget* parent = nullptr);

    // Replaces the samples; repaints only when they differ.
    void set_live_samples(const std::vector<double>& samples);

    // The samples drawn now: the live ones, else the placeholder pattern.
    std::vector<double> shown_samples() const;

    // The plot rectangle and the pixel of sample `index` of `count`.
    QRect plot_rect() const;
    QPoint sample_point(int index, int count, double sample) const;

    int pattern = 0;
    QColor color;
    std::vector<double> live_samples;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paint_grid(QPainter& painter, const QRect& plot) const;
    void paint_curve(QPainter& painter, const std::vector<double>& samples) const;
};

}  // namespace orv
