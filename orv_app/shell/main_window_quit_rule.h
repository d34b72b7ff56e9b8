#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace orv {

// Ends the application's event loop once the main window has closed, whatever
// other windows still exist. Qt's own rule waits for the last window that
// counts as primary, so a HUD, a dialog left open or any other stray window
// would keep a process running that the player can no longer see or close.
// Whether the window accepted its close is known only after its own handler,
// so the check runs on the next pass of the event loop: a refused close (the
// window stays visible) ends nothing.
// Header-only: the executable and the window tests share it.
// Threading: create on the window's thread; the window must outlive the rule.
class MainWindowQuitRule : public QObject {
public:
    explicit MainWindowQuitRule(QWidget& main_window, QObject* parent = nullptr)
        : QObject(parent), main_window_(main_window)
    {
        main_window_.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &main_window_ && event->type() == QEvent::Close) {
            QMetaObject::invokeMethod(this, [this] { quit_when_closed(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void quit_when_closed()
    {
        if (!main_window_.isVisible()) {
            QCoreApplication::exit(0);
        }
    }

    QWidget& main_window_;
};

}  // namespace orv
