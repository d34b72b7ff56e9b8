#pragma once

#include <QPushButton>

namespace orv {

// The ON/OFF button of the rows. Checkable, with a pointing-hand cursor; its
// text ("ON"/"OFF") and object name (`ToggleOn`/`ToggleOff`, which select the
// style rule) follow the checked state at once on every click, before any
// page re-render. Callers connect `clicked` for their own callback.
class ToggleButton : public QPushButton {
    Q_OBJECT

public:
    explicit ToggleButton(bool on, QWidget* parent = nullptr);

private:
    void show_checked_state();
};

}  // namespace orv
