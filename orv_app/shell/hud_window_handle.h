#pragma once

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace orv {

class AppState;

// What the main window needs of one HUD window: its name, its refresh, its
// position for the close-time capture, a repaint after a theme change and its
// closing. The HUD windows implement it; the window never sees their classes.
class HudWindowHandle {
public:
    virtual ~HudWindowHandle() = default;

    virtual QString hud_name() const = 0;
    // Decides visibility, applies geometry and schedules a repaint.
    virtual void sync_to_state() = 0;
    virtual bool is_shown() const = 0;
    // Position in canonical (100 % scale) pixels.
    virtual QPoint canonical_position() const = 0;
    // Where the HUD stands while the state holds no position for it.
    virtual QPoint default_position() const = 0;
    virtual void repaint_window() = 0;
    // Closes the window for good: no later sync_to_state shows it again.
    virtual void close_window() = 0;
};

using HudWindowList = std::vector<std::unique_ptr<HudWindowHandle>>;

// Creates the HUD windows, each given the state, in their creation order;
// `developer_mode` adds the debug HUDs.
using HudWindowFactory = std::function<HudWindowList(AppState& state, bool developer_mode)>;

}  // namespace orv
