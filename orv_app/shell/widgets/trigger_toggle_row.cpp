/*
 * Lays out a row with two separate click targets. The toggle handles its own left press and
 * reports through on_toggle, while presses on the rest of the row reach mousePressEvent and run
 * on_select. Both callbacks are optional and are checked before use.
 */
#include "shell/widgets/trigger_toggle_row.h"

#include "shell/theme.h"
#include "shell/widgets/row_parts.h"
#include "shell/widgets/toggle_button.h"

#include <QMouseEvent>

#include <utility>

namespace orv {

TriggerToggleRow::TriggerToggleRow(const QString& name, bool enabled, std::function<void()> on_toggle,
                                   const QString& description, std::function<void()> select_callback,
                                   QWidget* parent)
    : QWidget(parent), effect_name(name), on_select(std::move(select_callback))
{
    QGridLayout* grid = row_grid(this, ROW_GAP, 3);
    QLabel* name_label = row_name_label(name, "TriggerRowName");
    // Lets presses on the name fall through to the row, which then handles them as a selection.
    // The summary below needs the same.
    name_label->setAttribute(Qt::WA_TransparentForMouseEvents);

    toggle = new ToggleButton(enabled);
    toggle->setFixedWidth(CONTROL_WIDTH);
    if (on_toggle) {
        connect(toggle, &QPushButton::clicked, this, [on_toggle] { on_toggle(); });
    }

    summary = new QLabel(description);
    summary->setObjectName(QStringLiteral("TriggerDescription"));
    summary->setWordWrap(true);
    summary->setAttribute(Qt::WA_TransparentForMouseEvents);

    grid->addWidget(name_label, 0, 0);
    grid->addWidget(toggle, 0, 1, Qt::AlignTop);
    // The summary spans both columns, so its wrapped text can also use the width under the toggle.
    grid->addWidget(summary, 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    if (on_select) {
        setCursor(Qt::PointingHandCursor);
    }
}

void TriggerToggleRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && on_select) {
        // A copy: selecting may rebuild the page and delete this row.
        const std::function<void()> select = on_select;
        select();
    }
    QWidget::mousePressEvent(event);
}

}  // namespace orv
