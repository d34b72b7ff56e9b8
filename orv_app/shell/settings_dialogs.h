#pragma once

#include "shell/settings_flows.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace orv {

// The settings flows' questions as message boxes, the recovery dialog and
// the backup menu, all modal over the main window.
class WidgetSettingsDialogs : public SettingsDialogs {
public:
    explicit WidgetSettingsDialogs(QWidget* window);

    bool ask_open_settings_folder_for_newer_file(const QString& text) override;
    void warn_settings_load_failed(const QString& text) override;
    void inform_no_user_presets_to_recover(const QString& text) override;
    bool confirm_user_preset_recovery(const QString& intro, const QStringList& items) override;
    std::optional<int> choose_backup(const QStringList& entries) override;
    bool confirm_load_backup(const QString& file_name) override;
    bool open_folder(const QString& path) override;

private:
    QPointer<QWidget> window_;
};

// The "Settings Load Failed" warning box over `window`, not yet shown.
QMessageBox* make_settings_load_failed_box(const QString& text, QWidget* window);

}  // namespace orv
