#pragma once

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QString>

namespace orv {

// The small grey description under a row's name (`InlineDescription`, 8 px,
// word-wrapped). Transparent for the mouse, so a press on it reaches the row
// frame behind it (which selects the effect).
QLabel* _inline_description(const QString& text);

// A row's name, word-wrapped; its look comes from the style sheet rule of its
// object name (`RowName`, or `TriggerRowName` for the larger trigger rows).
// Named rules rather than per-label style sheets keep a page rebuild fast.
QLabel* row_name_label(const QString& text, const char* object_name = "RowName");

// A value badge: `ValueBadge` or `DetailValueBadge` (the style rule), centred
// text, a fixed width.
QLabel* value_badge_label(const QString& text, const QString& object_name, int width);

// The grid every row lays itself out in: margins 0, 2, 0, 2 and the given
// spacings, installed on `row`.
QGridLayout* row_grid(QWidget* row, int horizontal_spacing, int vertical_spacing);

// The line of a row's controls: a widget with a horizontal layout without
// margins; callers add their own gaps, so the sliders of all row kinds line up.
struct ControlLine {
    QWidget* widget;
    QHBoxLayout* layout;
};
ControlLine control_line(int spacing);

// The control line of the slider rows: the slider, its value badge and the
// widget in the toggle's place (the toggle, or a blank of its width), each
// after a row gap, then a stretch. Both slider row kinds use it, so their
// sliders line up.
ControlLine slider_control_line(QWidget* slider, QWidget* value_badge, QWidget* toggle_place);

// A row's name, its optional description and its control line placed in the
// grid: the name in row 0, the description (when not empty) in row 1, the
// control line below, each across `columns` columns. Returns the description
// label or null.
QLabel* place_row_parts(QGridLayout* grid, QLabel* name, const QString& description_text, QWidget* controls,
                        int columns);

}  // namespace orv
