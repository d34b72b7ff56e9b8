/*
 * Puts the settings flows' questions on screen with Qt widgets and turns each answer into a plain
 * value. The message boxes, the recovery dialog and the backup menu run modally, so a call returns
 * once the user has answered. No settings are read or changed here; the caller acts on the result.
 */
#include "shell/settings_dialogs.h"

#include "shell/settings_recovery_dialog.h"

#include <QAction>
#include <QCursor>
#include <QDesktopServices>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

namespace orv {

WidgetSettingsDialogs::WidgetSettingsDialogs(QWidget* window) : window_(window) {}

bool WidgetSettingsDialogs::ask_open_settings_folder_for_newer_file(const QString& text)
{
    // Yes is the default here because it merely opens a folder; closing the box counts as No.
    return QMessageBox::question(window_, QStringLiteral("Settings Format Is Newer"), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

QMessageBox* make_settings_load_failed_box(const QString& text, QWidget* window)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Settings Load Failed"), text, QMessageBox::Ok,
                                window);
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

void WidgetSettingsDialogs::warn_settings_load_failed(const QString& text)
{
    // The box lives on the heap because it deletes itself on closing, so it must not be touched
    // after exec().
    QMessageBox* box = make_settings_load_failed_box(text, window_);
    // Deleted when it closes, also should the window go first.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->exec();
}

void WidgetSettingsDialogs::inform_no_user_presets_to_recover(const QString& text)
{
    QMessageBox::information(window_, QStringLiteral("No User Presets To Recover"), text);
}

bool WidgetSettingsDialogs::confirm_user_preset_recovery(const QString& intro, const QStringList& items)
{
    SettingsRecoveryDialog dialog(intro, items, window_);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<int> WidgetSettingsDialogs::choose_backup(const QStringList& entries)
{
    QMenu menu(window_);
    for (const QString& entry : entries) {
        menu.addAction(entry);
    }
    // The window is held by a QPointer, which turns null once the window is destroyed; the menu
    // then opens at the mouse cursor.
    const QPoint centre = window_ != nullptr ? window_->mapToGlobal(window_->rect().center()) : QCursor::pos();
    QAction* chosen = menu.exec(centre);
    if (chosen == nullptr) {
        return std::nullopt;
    }
    // Actions keep the order in which they were added, so this position is also the index into
    // `entries`.
    const qsizetype index = menu.actions().indexOf(chosen);
    if (index < 0) {
        return std::nullopt;
    }
    return static_cast<int>(index);
}

bool WidgetSettingsDialogs::confirm_load_backup(const QString& file_name)
{
    // No is the default, so a hasty Enter does not replace the current settings.
    return QMessageBox::question(window_, QStringLiteral("Load Backup"), load_backup_question_text(file_name),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

bool WidgetSettingsDialogs::open_folder(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace orv
