/*
 * Lets several widgets share one tooltip through a single event filter that answers their tooltip
 * events itself and leaves other events to the base class.
 */
#include "shell/widgets/stable_tooltip.h"

#include <QHelpEvent>
#include <QToolTip>

namespace orv {

StableToolTipFilter::StableToolTipFilter(QWidget* tooltip_owner, const QString& tooltip_text)
    : QObject(tooltip_owner), owner(tooltip_owner), text(tooltip_text)
{
}

bool StableToolTipFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip) {
        return QObject::eventFilter(watched, event);
    }
    if (text.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos() + QPoint(OFFSET_X, OFFSET_Y), text, owner.data());
    // True stops the event here, so the watched widget does not handle it as well.
    return true;
}

StableToolTipFilter* _install_stable_tooltip(QWidget* owner, const QString& text, const std::vector<QWidget*>& parts)
{
    if (owner == nullptr || text.isEmpty()) {
        return nullptr;
    }
    // As a child of the owner the filter is deleted with it, and Qt then drops it from the parts
    // by itself.
    auto* filter = new StableToolTipFilter(owner, text);
    owner->setToolTip(QString());
    owner->installEventFilter(filter);
    for (QWidget* part : parts) {
        if (part == nullptr) {
            continue;
        }
        part->setToolTip(QString());
        part->installEventFilter(filter);
    }
    return filter;
}

}  // namespace orv
