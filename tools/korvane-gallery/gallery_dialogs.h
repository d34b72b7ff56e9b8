#pragma once

#include "shell/window_dialogs.h"

#include <QMessageBox>
#include <QPointer>

namespace orv::gallery {

// Shows the window's message boxes without waiting for an answer, so that
// the gallery can picture the last one; every question is answered "no" and
// every menu dismissed, and nothing is opened.
class ShowingWindowDialogs final : public WindowDialogs {
public:
    void show_information(const QString& title, const QString& text) override;
    void show_warning(const QString& title, const QString& text) override;
    bool confirm_ok_cancel(const QString& title, const QString& text, bool ok_default) override;
    bool ask_yes_no(const QString& title, const QString& text) override;
    bool open_url(const QUrl&) override { return false; }
    QAction* exec_menu(QMenu&, const QPoint&) override { return nullptr; }

    // The box shown last, still open; null when none is (or it was closed).
    QPointer<QMessageBox> last_box;
    // The window the boxes open over, as the application's own boxes do.
    QPointer<QWidget> window;

private:
    void show_box(QMessageBox::Icon icon, const QString& title, const QString& text,
                  QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button);
};

}  // namespace orv::gallery
