#include "shell/widgets/toggle_button.h"

#include <QStyle>

namespace orv {

ToggleButton::ToggleButton(bool on, QWidget* parent) : QPushButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setChecked(on);
    show_checked_state();
    // `toggled` fires inside the click, before `clicked` reaches the row's
    // callback, so the new state shows even when the page is rebuilt later.
    connect(this, &QPushButton::toggled, this, [this] { show_checked_state(); });
}

void ToggleButton::show_checked_state()
{
    const bool on = isChecked();
    setText(on ? QStringLiteral("ON") : QStringLiteral("OFF"));
    setObjectName(on ? QStringLiteral("ToggleOn") : QStringLiteral("ToggleOff"));
    // A new object name only takes its style rule after a re-polish.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

}  // namespace orv
