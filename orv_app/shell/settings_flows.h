#pragma once

#include "common/clock.h"
#include "persistence/settings_store.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace orv {

class AppState;

// What the settings flows ask the user. The window passes the widget
// implementation (WidgetSettingsDialogs); tests pass a scripted one.
class SettingsDialogs {
public:
    virtual ~SettingsDialogs() = default;
    // Question "Settings Format Is Newer", Yes the default. True for Yes.
    virtual bool ask_open_settings_folder_for_newer_file(const QString& text) = 0;
    // Warning "Settings Load Failed".
    virtual void warn_settings_load_failed(const QString& text) = 0;
    // Information "No User Presets To Recover".
    virtual void inform_no_user_presets_to_recover(const QString& text) = 0;
    // The recovery dialog; true only when accepted.
    virtual bool confirm_user_preset_recovery(const QString& intro, const QStringList& items) = 0;
    // Pop-up menu at the window's centre; the index of the chosen entry, or
    // nothing when dismissed.
    virtual std::optional<int> choose_backup(const QStringList& entries) = 0;
    // Question "Load Backup", No the default. True for Yes.
    virtual bool confirm_load_backup(const QString& file_name) = 0;
    // Opens a folder in the system's file browser.
    virtual bool open_folder(const QString& path) = 0;
};

// Answers every question with "no" and opens nothing: for windows that run
// with nobody in front of them (the tests, the gallery), where a question
// would otherwise open a modal message box.
class DecliningSettingsDialogs final : public SettingsDialogs {
public:
    bool ask_open_settings_folder_for_newer_file(const QString&) override { return false; }
    void warn_settings_load_failed(const QString&) override {}
    void inform_no_user_presets_to_recover(const QString&) override {}
    bool confirm_user_preset_recovery(const QString&, const QStringList&) override { return false; }
    std::optional<int> choose_backup(const QStringList&) override { return std::nullopt; }
    bool confirm_load_backup(const QString&) override { return false; }
    bool open_folder(const QString&) override { return false; }
};

struct SettingsFlowsOptions {
    // The settings file; absent: settings_file_path().
    std::optional<std::string> settings_path;
};

// A settings file of another format found at start: shown to the user once
// the event loop runs.
struct PendingSettingsNotice {
    enum class Kind { Newer, Older };
    Kind kind;
    nlohmann::ordered_json snapshot;
};

// How many backups the restore menu offers, newest first.
inline constexpr int BACKUP_MENU_SIZE = 5;

// The question of the "Load Backup" box, kept here with every other text of
// these flows.
QString load_backup_question_text(const QString& file_name);

// The "Settings Load Failed" warning for the settings store's error text,
// which names the file and the reason.
QString settings_load_failed_text(const QString& error_text);

// When the settings file is read and written, and what the user is told.
//
// Preset content (effect settings and advanced values of every slot) reaches
// the file only through a full save (the SAVE button, a restore, an accepted
// recovery). Every other save writes the current preferences with the preset
// content as last written or loaded. A file that failed to load is never
// written by the close-time save, and a file of another version or format is
// copied to the backups folder before its first replacement.
//
// Every operation writes its outcome into the state's footer; the caller
// refreshes the shell afterwards and re-renders the page when told to.
class SettingsFlows {
public:
    SettingsFlows(AppState& state, SettingsDialogs& dialogs, const WallClock& wall_clock,
                  SettingsFlowsOptions options = {});

    // Reads the file at start, then remembers the state as the persisted snapshot.
    void load_initial_settings();
    // Shows the notice kept by the start-up load, once: the warning of a
    // file that failed to load, or the notice of a file of another format.
    // True when the page must be re-rendered.
    bool show_pending_settings_notice();
    // The one save routine; true when the file was written.
    bool save_current_settings(const QString& success_message, const QString& details_prefix = {},
                               bool include_preset_changes = false);
    // The state's snapshot with all preset content as last persisted.
    nlohmann::ordered_json snapshot_preserving_saved_presets() const;
    void remember_persisted_preset_snapshot(const nlohmann::ordered_json& snapshot);
    // The SAVE button: a full save.
    void request_save();
    // The LOAD BACKUP button; true when the page must be re-rendered.
    bool request_load_backup();
    // The close-time save: never asks, ignores store errors.
    void auto_save_dirty_settings_on_close();
    // Creates the settings folder when missing and opens it.
    bool open_settings_folder();

    bool settings_load_failed() const { return settings_load_failed_; }
    // No settings file existed at start: this is the first start here.
    bool settings_file_missing() const { return settings_file_missing_; }
    bool settings_upgrade_pending() const { return settings_upgrade_pending_; }
    const std::optional<PendingSettingsNotice>& pending_settings_notice() const { return pending_settings_notice_; }
    const nlohmann::ordered_json& persisted_preset_snapshot() const { return persisted_preset_snapshot_; }
    // The settings file this instance reads and writes.
    const std::string& settings_path() const { return settings_path_; }

private:
    void apply_same_format_snapshot(const nlohmann::ordered_json& snapshot);
    void keep_other_format_notice(PendingSettingsNotice::Kind kind, const nlohmann::ordered_json& snapshot);
    void show_newer_format_notice(const nlohmann::ordered_json& snapshot);
    bool recover_older_user_presets(const nlohmann::ordered_json& snapshot);
    bool restore_backup(const std::string& backup_path);
    // Writes the state that replaced the file's content (a restored backup,
    // recovered presets) after backing the file up. A store error goes to the
    // footer under `failure_message` and gives nothing.
    std::optional<SaveResult> save_replaced_state(const QString& failure_message);
    std::optional<nlohmann::ordered_json> load_backup_snapshot(const std::string& backup_path);
    std::optional<std::string> backup_root() const;
    QString settings_folder() const;
    void write_footer(const QString& message, const QString& details);

    AppState& state_;
    SettingsDialogs& dialogs_;
    const WallClock& wall_clock_;
    std::string settings_path_;
    std::optional<PendingSettingsNotice> pending_settings_notice_;
    // The store's error text of a start-up load that failed, until warned.
    std::optional<QString> pending_load_failure_;
    bool settings_load_failed_ = false;
    bool settings_file_missing_ = false;
    bool settings_upgrade_pending_ = false;
    nlohmann::ordered_json persisted_preset_snapshot_ = nlohmann::ordered_json::object();
};

}  // namespace orv
