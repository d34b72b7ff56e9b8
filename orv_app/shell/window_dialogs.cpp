#include "shell/window_dialogs.h"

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

bool WidgetWindowDialogs::confirm_ok_cancel(const QString& title, const QString& text)
{
    return QMessageBox::question(window_, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

QAction* WidgetWindowDialogs::exec_menu(QMenu& menu, const QPoint& global_position)
{
    return menu.exec(global_position);
}

}  // namespace orv
