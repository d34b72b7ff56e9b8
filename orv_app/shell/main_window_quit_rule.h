#pragma once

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
// Threading: create on the window's thread; the window must outlive the rule.
class MainWindowQuitRule : public QObject {
public:
    explicit MainWindowQuitRule(QWidget& main_window, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void quit_when_closed();

    QWidget& main_window_;
};

}  // namespace orv
