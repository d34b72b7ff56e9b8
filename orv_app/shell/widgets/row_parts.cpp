/*
 * Builds the pieces of a row and puts them together. The labels and control lines come back
 * without a parent, so they belong to the caller until a layout installed on a widget takes them
 * in. A row first makes its grid and control line, then hands both to place_row_parts with the
 * name label.
 */
#include "shell/widgets/row_parts.h"

#include "shell/theme.h"

namespace orv {

QLabel* _inline_description(const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("InlineDescription"));
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLabel* row_name_label(const QString& text, const char* object_name)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(object_name));
    label->setWordWrap(true);
    return label;
}

QLabel* value_badge_label(const QString& text, const QString& object_name, int width)
{
    auto* badge = new QLabel(text);
    badge->setObjectName(object_name);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedWidth(width);
    return badge;
}

QGridLayout* row_grid(QWidget* row, int horizontal_spacing, int vertical_spacing)
{
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 2, 0, 2);
    grid->setHorizontalSpacing(horizontal_spacing);
    grid->setVerticalSpacing(vertical_spacing);
    return grid;
}

ControlLine control_line(int spacing)
{
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // The layout belongs to the widget, so placing the widget somewhere carries the whole line
    // along.
    return {widget, layout};
}

ControlLine slider_control_line(QWidget* slider, QWidget* value_badge, QWidget* toggle_place)
{
    // Spacing 0 leaves ROW_GAP as the only gap between the parts.
    const ControlLine controls = control_line(0);
    for (QWidget* part : {slider, value_badge, toggle_place}) {
        controls.layout->addSpacing(ROW_GAP);
        controls.layout->addWidget(part);
    }
    controls.layout->addSpacing(ROW_GAP);
    // The stretch takes up the spare width, which keeps the parts together at the left.
    controls.layout->addStretch(1);
    return controls;
}

QLabel* place_row_parts(QGridLayout* grid, QLabel* name, const QString& description_text, QWidget* controls,
                        int columns)
{
    int row = 0;
    grid->addWidget(name, row++, 0, 1, columns);
    QLabel* description = nullptr;
    if (!description_text.isEmpty()) {
        description = _inline_description(description_text);
        grid->addWidget(description, row++, 0, 1, columns);
    }
    // The counter has moved on only for what was placed: the controls land in row 2 with a
    // description and in row 1 without.
    grid->addWidget(controls, row, 0, 1, columns);
    grid->setColumnStretch(0, 1);
    return description;
}

}  // namespace orv
