/*
 * Filters the main window's events; a close attempt queues a visibility check that may end the
 * event loop.
 */
#include "shell/main_window_quit_rule.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace orv {

MainWindowQuitRule::MainWindowQuitRule(QWidget& main_window, QObject* parent)
    : QObject(parent), main_window_(main_window)
{
    main_window_.installEventFilter(this);
}

bool MainWindowQuitRule::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &main_window_ && event->type() == QEvent::Close) {
        // Destroying the rule first discards this queued call.
        QMetaObject::invokeMethod(this, [this] { quit_when_closed(); }, Qt::QueuedConnection);
    }
    // The base returns false, so the window still handles its close.
    return QObject::eventFilter(watched, event);
}

void MainWindowQuitRule::quit_when_closed()
{
    if (!main_window_.isVisible()) {
        QCoreApplication::exit(0);
    }
}

}  // namespace orv
