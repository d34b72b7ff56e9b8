#pragma once

#include "shell/hud_window_handle.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWidget>

#include <optional>
#include <string>
#include <tuple>

class QPainter;

namespace orv {

class AppState;

// The fixed facts of one HUD window, sizes and positions in canonical pixels
// (pixels at a 100 % main UI scale): its HUD name, window title, base size at
// HUD scale 100 % and the position used while the state holds none.
struct HudSpec {
    const char* name;
    const char* title;
    int width;
    int height;
    int default_x;
    int default_y;
};

// A HUD overlay: a frameless, always-on-top tool window that floats above the
// game without taking its focus. The base decides when the window shows
// (enabled, not hidden by the controller shortcut, and under standby hide
// only while driving telemetry arrives), its size, position and opacity from
// the state in canonical pixels converted through the startup UI scale, and
// lets the player drag it, snapping to a grid of canonical pixels.
// Subclasses only paint. An unchanged state costs sync_to_state only
// comparisons (the geometry signature), since the fast HUDs sync at 60 Hz.
// Threading: GUI thread only; the state must outlive the window.
class HudOverlayBase : public QWidget, public HudWindowHandle {
public:
    HudOverlayBase(AppState& state, const HudSpec& spec);

    QString hud_name() const override;
    void sync_to_state() override;
    bool is_shown() const override;
    // While the window stands where the state put it, the position the state
    // gave (also when the window had to be pulled onto a screen); otherwise
    // its logical position converted.
    QPoint canonical_position() const override;
    QPoint default_position() const override;
    void repaint_window() override;
    void close_window() override;

    // Whether the state asks for the window to be shown now.
    bool should_show() const;
    // The content painted at the window's current size into a transparent
    // image in device pixels, as a repaint would (filters advance): for the
    // gallery, the tests and the benchmarks.
    QImage render_image();

protected:
    // Base size in canonical pixels at HUD scale 100 %; the RPM HUD's depends
    // on its style.
    virtual QSize base_size() const;
    // Paints the HUD into `logical_size` (the window's size in logical
    // pixels) with an antialiased painter. The base paints nothing.
    virtual void paint_hud(QPainter& painter, const QSizeF& logical_size);

    AppState& app_state() { return state_; }
    const AppState& app_state() const { return state_; }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    using GeometrySignature = std::tuple<int, int, int, int, int>;  // width, height, x, y, opacity %

    // Where the state last put the window (logical), and the canonical
    // position it was given for it.
    struct Placement {
        QPoint logical;
        QPoint canonical;
    };

    void apply_geometry_from_state(bool force);
    // The stored position, or the default while none is stored.
    QPoint stored_canonical_position() const;
    QPoint snapped_position(QPoint logical) const;
    void watch_screens();
    void place_again_on_screens();
    void paint_into(QPainter& painter);

    AppState& state_;
    HudSpec spec_;
    double scale_factor_;
    std::optional<QPoint> drag_offset_;
    std::optional<GeometrySignature> applied_;
    std::optional<Placement> placement_;
    bool closed_for_good_ = false;
};

}  // namespace orv
