/*
 * Answers the dialog interface with real Qt message boxes and menus. Those calls block in a nested
 * event loop until the user responds, so other events can run and change state before they return.
 * If the window is destroyed first, window_ becomes null and later boxes open without a parent.
 */
#include "shell/window_dialogs.h"

#include <QDesktopServices>
#include <QMenu>
#include <QMessageBox>

namespace orv {

WidgetWindowDialogs::WidgetWindowDialogs(QWidget* window) : window_(window) {}

void WidgetWindowDialogs::show_information(const QString& title, const QString& text)
{
    QMessageBox::information(window_, title, text);
}

void WidgetWindowDialogs::show_warning(const QString& title, const QString& text)
{
    QMessageBox::warning(window_, title, text);
}

bool WidgetWindowDialogs::confirm_ok_cancel(const QString& title, const QString& text, bool ok_default)
{
    return QMessageBox::question(window_, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                                 ok_default ? QMessageBox::Ok : QMessageBox::Cancel) == QMessageBox::Ok;
}

bool WidgetWindowDialogs::ask_yes_no(const QString& title, const QString& text)
{
    return QMessageBox::question(window_, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

bool WidgetWindowDialogs::open_url(const QUrl& url)
{
    // True means the desktop accepted the request, not that the page loaded.
    return QDesktopServices::openUrl(url);
}

QAction* WidgetWindowDialogs::exec_menu(QMenu& menu, const QPoint& global_position)
{
    return menu.exec(global_position);
}

}  // namespace orv
