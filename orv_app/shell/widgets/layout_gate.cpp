/*
 * Compares the child's current size hints with those last handed to the layout, and asks for a new
 * layout only when they differ. The two hint methods refresh the remembered sizes, so event() only
 * reads them.
 */
#include "shell/widgets/layout_gate.h"

#include <QEvent>

namespace orv {

LayoutGate::LayoutGate(QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child)
{
    child_->setParent(this);
    setSizePolicy(child_->sizePolicy());
}

QSize LayoutGate::sizeHint() const
{
    last_hint_ = child_->sizeHint();
    return last_hint_;
}

QSize LayoutGate::minimumSizeHint() const
{
    last_minimum_hint_ = child_->minimumSizeHint();
    return last_minimum_hint_;
}

bool LayoutGate::event(QEvent* event)
{
    if (event->type() != QEvent::LayoutRequest) {
        return QWidget::event(event);
    }
    // The layout asks for the new hints when it runs again.
    if (child_->sizeHint() != last_hint_ || child_->minimumSizeHint() != last_minimum_hint_) {
        updateGeometry();
    }
    // The request counts as handled in both cases and does not reach QWidget::event.
    return true;
}

void LayoutGate::resizeEvent(QResizeEvent*)
{
    child_->setGeometry(rect());
}

}  // namespace orv
