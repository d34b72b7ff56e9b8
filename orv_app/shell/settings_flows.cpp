/*
 * Decides when the settings file is read, written or backed up, and reports the outcome through
 * the state's footer. At start the file is loaded and, if its format matches, applied; a failure
 * or another format is kept as a pending notice that is shown later and may lead to a recovery of
 * user presets. Saves export the state, write it and remember the written snapshot, which later
 * supplies the preset content for saves that must leave presets alone. The flags for a failed load
 * and a pending upgrade decide whether the close-time save runs and whether it makes a backup
 * first.
 */
#include "shell/settings_flows.h"

#include "common/app_version.h"
#include "common/qt_text.h"
#include "persistence/device_name_bound.h"
#include "persistence/settings_backup.h"
#include "persistence/settings_locations.h"
#include "persistence/settings_snapshot_apply.h"
#include "persistence/settings_snapshot_export.h"
#include "persistence/settings_snapshot_preserve.h"
#include "persistence/settings_snapshot_schema.h"
#include "persistence/settings_store.h"
#include "persistence/settings_store_error.h"
#include "persistence/user_preset_recovery.h"
#include "shell/interface_languages.h"
#include "shell/texts/ui_texts.h"
#include "state/app_state.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {
namespace {

using Json = nlohmann::ordered_json;

QString file_name_of(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).fileName();
}

// A member of the file as the user reads it; "unknown" when absent or empty.
QString file_value_text(const Json& snapshot, std::string_view key)
{
    // An absent member is expected to arrive here as a JSON null, so it and an explicit null read
    // the same.
    const Json& value = snapshot_member(snapshot, key);
    if (value.is_null()) {
        return QStringLiteral("unknown");
    }
    // Strings are taken out directly because dump() would keep their JSON quotes; a number such as
    // 3 goes through dump() and becomes "3".
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        return text.empty() ? QStringLiteral("unknown") : QString::fromStdString(text);
    }
    return QString::fromStdString(value.dump());
}

QString file_app_version(const Json& snapshot) { return file_value_text(snapshot, "app_version"); }
QString file_schema(const Json& snapshot) { return file_value_text(snapshot, "schema"); }

QString current_schema_text() { return QString::number(SNAPSHOT_SCHEMA); }

QString format_details(const Json& snapshot, const QString& closing_sentence)
{
    // All four values go into one arg() call, which fills the markers in a single pass, so a "%1"
    // inside text taken from the file stays as it is.
    return QStringLiteral("Current settings format %1; file format %2 from app %3. %4")
        .arg(current_schema_text(), file_schema(snapshot), file_app_version(snapshot), closing_sentence);
}

// The four lines comparing this app with the file, shared by the newer-format
// notice and the recovery dialog.
QString version_lines(const Json& snapshot)
{
    // The file's two values may read "unknown", since both come through file_value_text.
    return QStringLiteral("Current app version: %1\nCurrent settings format: %2\nFile app version: %3\n"
                          "File settings format: %4")
        .arg(qt_text(APP_VERSION), current_schema_text(), file_app_version(snapshot), file_schema(snapshot));
}

QString newer_format_notice_text(const Json& snapshot)
{
    return QStringLiteral("The settings file uses a newer data format.\n\n") + version_lines(snapshot) +
           QStringLiteral("\n\nUse the latest app version, or remove the settings file if you want a clean start.\n"
                          "Open the settings folder now?");
}

QString recovery_intro_text(const Json& snapshot)
{
    return QStringLiteral("The settings file uses an older data format.\n\n") + version_lines(snapshot) +
           QStringLiteral("\n\nOnly compatible User 1/User 2 preset values will be imported. Built-in presets are "
                          "kept from the current app version.");
}

QString no_user_presets_text()
{
    return QStringLiteral("The settings file uses an older data format, but no compatible User 1/User 2 preset "
                          "settings were found.\n\nBuilt-in presets are not imported during version recovery.");
}

QStringList to_string_list(const std::vector<std::string>& items)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& item : items) {
        list.push_back(QString::fromStdString(item));
    }
    return list;
}

// "{index}. {timestamp}  {name}", the time being the file's modification time.
QString backup_menu_entry(int index, const std::string& backup_path)
{
    const QFileInfo file(QString::fromStdString(backup_path));
    // The time is shown in the user's zone; a file that vanished since it was listed gives an
    // empty stamp.
    const QString stamp = file.lastModified().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return QStringLiteral("%1. %2  %3").arg(QString::number(index), stamp, file.fileName());
}

QString count_text(std::size_t count) { return QString::number(static_cast<qulonglong>(count)); }

// Names the keys whose device or capture names the apply refused for their
// length (leading blank); empty when none was.
QString refused_device_names_note(const Json& snapshot)
{
    const std::vector<std::string> keys = overlong_device_name_keys(snapshot);
    if (keys.empty()) {
        return {};
    }
    // The leading blank lets callers append the note straight after a finished sentence or
    // summary, and the empty result above adds nothing there.
    return QStringLiteral(" Refused device names longer than %1 characters: %2.")
        .arg(count_text(DEVICE_NAME_MAX_CHARS), to_string_list(keys).join(QStringLiteral(", ")));
}

}  // namespace

QString load_backup_question_text(const QString& file_name)
{
    return QStringLiteral("Replace current settings with this backup?\n\n") + file_name;
}

QString settings_load_failed_text(const QString& error_text)
{
    // These promises are kept elsewhere: auto_save_dirty_settings_on_close returns early after a
    // failed load, and save_current_settings writes through the store's backup routine. Change the
    // text together with them.
    return QStringLiteral("The settings file could not be loaded:\n") + error_text +
           QStringLiteral("\n\nDefault settings and the built-in presets are in use for this session. Nothing is "
                          "written to the settings file at exit.\n\nSaving from the window replaces the file, "
                          "after copying it to the settings backups folder.");
}

// The state, the dialogs and the clock are held by reference and must outlive this object. The
// path is settled once here, so every later load and save uses the same file.
SettingsFlows::SettingsFlows(AppState& state, SettingsDialogs& dialogs, const WallClock& wall_clock,
                             SettingsFlowsOptions options)
    : state_(state),
      dialogs_(dialogs),
      wall_clock_(wall_clock),
      settings_path_(options.settings_path ? *options.settings_path : settings_file_path())
{
}

// Must run before show_pending_settings_notice, which shows what is stored here. No dialog is
// opened during the load; the outcome goes to the footer and to the pending members.
void SettingsFlows::load_initial_settings()
{
    std::optional<Json> snapshot;
    try {
        snapshot = load_settings_snapshot(settings_path_);
    } catch (const SettingsStoreError& error) {
        // This flag outlives the warning: pending_load_failure_ is cleared once shown, while the
        // flag keeps blocking the close-time save.
        settings_load_failed_ = true;
        pending_load_failure_ = QString::fromUtf8(error.what());
        write_footer(QStringLiteral("Settings load failed."), *pending_load_failure_);
    }
    // A failed load also leaves the snapshot empty, so it is excluded explicitly; otherwise an
    // unreadable file would pass for a first start.
    settings_file_missing_ = !settings_load_failed_ && !snapshot.has_value();
    if (snapshot.has_value()) {
        // Zero means the file has this app's format; a positive result means the file's is newer,
        // a negative one that it is older.
        const int comparison = compare_snapshot_schema(*snapshot);
        if (comparison == 0) {
            apply_same_format_snapshot(*snapshot);
        } else {
            keep_other_format_notice(comparison > 0 ? PendingSettingsNotice::Kind::Newer
                                                    : PendingSettingsNotice::Kind::Older,
                                     *snapshot);
        }
    }
    // Runs on every path. After a failed load, a missing file or another format, nothing was
    // applied, so the remembered presets are those the state started with and not the file's.
    remember_persisted_preset_snapshot(export_app_state(state_));
}

void SettingsFlows::apply_same_format_snapshot(const Json& snapshot)
{
    const std::vector<std::string> restored = apply_app_state_snapshot(state_, snapshot);
    // The audit feeds the footer text alone; it does not decide what is applied.
    const SnapshotAudit audit = audit_snapshot_structure(snapshot);
    const QString version = file_app_version(snapshot);
    QString note;
    // A file without an app version reads as "unknown", which differs from APP_VERSION, so it is
    // also backed up before being replaced.
    if (version != qt_text(APP_VERSION)) {
        // Another app version wrote the file: keep a copy before stamping it
        // with this version, and make sure the close writes it.
        settings_upgrade_pending_ = true;
        state_.mark_unsaved_changes();
        note = QStringLiteral(" Compatible app %1 settings will be backed up and stamped as %2 on save or normal exit.")
                   .arg(version, qt_text(APP_VERSION));
    }
    // The note and the refused names come last and may both be empty, leaving just the count and
    // the audit summary.
    write_footer(QStringLiteral("Settings loaded."),
                 QStringLiteral("Loaded %1 compatible settings from app user_data; %2.%3%4")
                     .arg(count_text(restored.size()), QString::fromStdString(audit.summary()), note,
                          refused_device_names_note(snapshot)));
}

void SettingsFlows::keep_other_format_notice(PendingSettingsNotice::Kind kind, const Json& snapshot)
{
    // The file is not applied, and it must not be replaced without a copy.
    settings_upgrade_pending_ = true;
    // The whole snapshot is copied, because the recovery of older presets later works from this
    // copy and does not read the file again.
    pending_settings_notice_ = PendingSettingsNotice{kind, snapshot};
    if (kind == PendingSettingsNotice::Kind::Newer) {
        write_footer(QStringLiteral("Settings file uses a newer format."),
                     format_details(snapshot, QStringLiteral("Use the latest app version or remove the settings file.")));
    } else {
        write_footer(QStringLiteral("Older settings format detected."),
                     format_details(snapshot, QStringLiteral("Compatible import confirmation will be shown.")));
    }
}

bool SettingsFlows::show_pending_settings_notice()
{
    // At most one of the two notices is pending after a start-up load: a failure leaves no
    // snapshot whose format could be compared.
    if (pending_load_failure_.has_value()) {
        const QString error_text = std::move(*pending_load_failure_);
        // Cleared before the dialog opens, because a modal dialog runs its own event loop and a
        // second call during it must find nothing left to show.
        pending_load_failure_.reset();
        dialogs_.warn_settings_load_failed(settings_load_failed_text(error_text));
        return false;
    }
    if (!pending_settings_notice_.has_value()) {
        return false;
    }
    const PendingSettingsNotice notice = std::move(*pending_settings_notice_);
    // Taken and cleared first for the same reason, which also means that a declined recovery is
    // not offered again in this session.
    pending_settings_notice_.reset();
    if (notice.kind == PendingSettingsNotice::Kind::Newer) {
        show_newer_format_notice(notice.snapshot);
        // A newer file changes nothing in the state, so the page needs no new render.
        return false;
    }
    return recover_older_user_presets(notice.snapshot);
}

void SettingsFlows::show_newer_format_notice(const Json& snapshot)
{
    if (dialogs_.ask_open_settings_folder_for_newer_file(newer_format_notice_text(snapshot))) {
        open_settings_folder();
    }
}

// Returns true once presets were applied to the state, whether or not the save that follows
// succeeds. Both early exits leave the state's settings untouched and report the skipped import in
// the footer.
bool SettingsFlows::recover_older_user_presets(const Json& snapshot)
{
    const QStringList items = to_string_list(list_recoverable_user_preset_items(snapshot));
    // Checked before asking, so the user is not shown a confirmation with an empty list.
    if (items.isEmpty()) {
        dialogs_.inform_no_user_presets_to_recover(no_user_presets_text());
        write_footer(QStringLiteral("Older settings import skipped."),
                     QStringLiteral("No compatible User 1/User 2 preset values were found."));
        return false;
    }
    if (!dialogs_.confirm_user_preset_recovery(recovery_intro_text(snapshot), items)) {
        write_footer(QStringLiteral("Older settings import skipped."),
                     QStringLiteral("The app is using clean default settings for this session."));
        return false;
    }

    // From here on the state differs from the file, so save_replaced_state follows at once to
    // write it and back up the older file.
    const std::vector<std::string> restored = apply_user_preset_recovery(state_, snapshot);
    const SnapshotAudit audit = audit_snapshot_structure(snapshot);
    // The success text is written only with a result; on a store error save_replaced_state has
    // already put the failure in the footer, and this must not cover it.
    if (const std::optional<SaveResult> result =
            save_replaced_state(QStringLiteral("Older settings imported, but save failed."))) {
        write_footer(QStringLiteral("Older User presets imported."),
                     QStringLiteral("Imported %1 User 1/User 2 settings; saved as %2; %3")
                         .arg(count_text(restored.size()), file_name_of(result->settings_path),
                              QString::fromStdString(audit.summary())));
    }
    // True even when the save failed, since the imported values are in the state and the page must
    // show them.
    return true;
}

// Writes the file with a backup, then updates the flags and the remembered snapshot. On a store
// error it changes only the footer, so unsaved marks and a pending upgrade stay in place for the
// next attempt.
bool SettingsFlows::save_current_settings(const QString& success_message, const QString& details_prefix,
                                          bool include_preset_changes)
{
    // Without preset changes, edited preset values stay in the state but are left out of the file.
    // If a slot value was saved as 10 and is now 20, the file still gets 10 along with the current
    // preferences.
    const Json snapshot = include_preset_changes ? export_app_state(state_) : snapshot_preserving_saved_presets();
    SaveResult result;
    try {
        result = save_settings_snapshot_with_backup(wall_clock_, snapshot, settings_path_);
    } catch (const SettingsStoreError& error) {
        write_footer(QStringLiteral("Settings save failed."), QString::fromUtf8(error.what()));
        return false;
    }

    // The backup has just been made, so the close-time save no longer has to make one.
    settings_upgrade_pending_ = false;
    // Remembers exactly what was written, not a fresh export, so that preset edits left out of
    // this save do not count as persisted.
    remember_persisted_preset_snapshot(snapshot);
    // A save that left presets out may only clear the mark for preferences; clearing everything
    // would hide preset edits that are not in the file.
    if (include_preset_changes) {
        state_.mark_settings_saved();
    } else {
        state_.mark_preferences_saved();
    }

    const QString backup_text = result.backup_path.has_value()
                                    ? QStringLiteral(" backup: ") + file_name_of(*result.backup_path)
                                    : QStringLiteral(" first save, no previous backup");
    // With prefix "A", summary "B" and backup "c.json" the details read "A B; backup: c.json"; an
    // empty prefix adds no leading blank.
    QString details = QString::fromStdString(summarize_snapshot(snapshot)) + QLatin1Char(';') + backup_text;
    if (!details_prefix.isEmpty()) {
        details = details_prefix + QLatin1Char(' ') + details;
    }
    write_footer(success_message + QStringLiteral(": ") + file_name_of(result.settings_path), details);
    return true;
}

Json SettingsFlows::snapshot_preserving_saved_presets() const
{
    // The state is held by reference: exporting brings its current profile up
    // to date, which changes no value the user sees.
    return preserve_saved_preset_content(export_app_state(state_), persisted_preset_snapshot_);
}

void SettingsFlows::remember_persisted_preset_snapshot(const Json& snapshot)
{
    // Later saves without preset changes take their preset content from here, so pass only a
    // snapshot that matches what was loaded or written, or the starting state.
    persisted_preset_snapshot_ = snapshot;
}

void SettingsFlows::request_save()
{
    // Comes before the save so that the footer ends up showing the save's outcome.
    state_.mark_save_requested();
    // The result is not needed: success and failure are both already in the footer. The final true
    // makes this a full save with preset content.
    save_current_settings(ui_text(QStringLiteral("Settings saved"), interface_languages(state_).main),
                          {}, true);
}

// Lists the backups, lets the user pick and confirm one, then restores it. Each exit before the
// restore returns false with the settings unchanged and the reason in the footer.
bool SettingsFlows::request_load_backup()
{
    const std::vector<std::string> backups = list_settings_backups(backup_root());
    if (backups.empty()) {
        write_footer(QStringLiteral("No settings backups found."),
                     QStringLiteral("Save settings at least twice to create a restorable backup."));
        return false;
    }

    // Caps the menu at BACKUP_MENU_SIZE: 8 backups give 5 entries, 2 backups give 2.
    const std::size_t offered = std::min(backups.size(), static_cast<std::size_t>(BACKUP_MENU_SIZE));
    QStringList entries;
    for (std::size_t index = 0; index < offered; ++index) {
        // Labels count from 1 while the choice counts from 0: picking the entry "2." returns 1,
        // which selects backups[1].
        entries.push_back(backup_menu_entry(static_cast<int>(index) + 1, backups[index]));
    }
    const std::optional<int> choice = dialogs_.choose_backup(entries);
    // The index comes through an interface, so it is checked against the number offered before it
    // is used; a value out of range is treated like a dismissed menu.
    if (!choice.has_value() || *choice < 0 || static_cast<std::size_t>(*choice) >= offered) {
        state_.mark_load_backup_requested();
        // Sets only the details; the footer's message stays as it is after the mark above.
        state_.footer.details = "Backup restore cancelled before selection.";
        return false;
    }

    const std::string& backup_path = backups[static_cast<std::size_t>(*choice)];
    if (!dialogs_.confirm_load_backup(file_name_of(backup_path))) {
        write_footer(QStringLiteral("Load backup cancelled."), QStringLiteral("Current settings were not changed."));
        return false;
    }
    return restore_backup(backup_path);
}

// Reads a backup and gives it back only if it has this app's format. Each failure writes its own
// footer text and returns nothing, and the state's settings are not touched.
std::optional<Json> SettingsFlows::load_backup_snapshot(const std::string& backup_path)
{
    const QString name = file_name_of(backup_path);
    std::optional<Json> snapshot;
    try {
        snapshot = load_settings_snapshot(backup_path);
    } catch (const SettingsStoreError& error) {
        write_footer(QStringLiteral("Load backup failed."), QString::fromUtf8(error.what()));
        return std::nullopt;
    }
    // The store reports an empty or missing file as no snapshot rather than as an error, so it
    // needs its own message.
    if (!snapshot.has_value()) {
        write_footer(QStringLiteral("Load backup failed."), QStringLiteral("Backup file is empty or missing: ") + name);
        return std::nullopt;
    }
    // Older and newer formats are both refused here; the preset recovery offered at start is not
    // used for backups.
    if (compare_snapshot_schema(*snapshot) != 0) {
        write_footer(QStringLiteral("Backup format is not compatible yet."),
                     QStringLiteral("Current settings format %1; backup format %2 from app %3. Use a compatible "
                                    "backup or start with clean settings.")
                         .arg(current_schema_text(), file_schema(*snapshot), file_app_version(*snapshot)));
        return std::nullopt;
    }
    return snapshot;
}

bool SettingsFlows::restore_backup(const std::string& backup_path)
{
    // The snapshot is fully checked before anything is applied, so an unusable backup cannot leave
    // the state half replaced.
    const std::optional<Json> snapshot = load_backup_snapshot(backup_path);
    if (!snapshot.has_value()) {
        return false;
    }

    const std::vector<std::string> restored = apply_app_state_snapshot(state_, *snapshot);
    const SnapshotAudit audit = audit_snapshot_structure(*snapshot);
    // As in the recovery, the success text appears only when the file was written; otherwise the
    // failure message stays.
    if (const std::optional<SaveResult> result =
            save_replaced_state(QStringLiteral("Backup loaded, but save failed."))) {
        write_footer(QStringLiteral("Backup restored: ") + file_name_of(backup_path),
                     QStringLiteral("Restored %1 settings. Current file replaced: %2; %3%4")
                         .arg(count_text(restored.size()), file_name_of(result->settings_path),
                              QString::fromStdString(audit.summary()), refused_device_names_note(*snapshot)));
    }
    // The restored values are in the state even if the save failed, so the page must be rendered
    // again.
    return true;
}

std::optional<SaveResult> SettingsFlows::save_replaced_state(const QString& failure_message)
{
    // A full export, unlike the preserving snapshot, because the preset content itself has just
    // been replaced and must reach the file.
    const Json exported = export_app_state(state_);
    try {
        // With backup, so that the file being replaced can itself be restored.
        SaveResult result = save_settings_snapshot_with_backup(wall_clock_, exported, settings_path_);
        // These three steps run only after a successful write; a store error skips them, so a
        // pending upgrade still gets its backup at the next save.
        settings_upgrade_pending_ = false;
        remember_persisted_preset_snapshot(exported);
        state_.mark_settings_saved();
        return result;
    } catch (const SettingsStoreError& error) {
        // The state now holds values the file does not: keep SAVE marked.
        state_.mark_preset_unsaved_changes();
        write_footer(failure_message, QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

void SettingsFlows::auto_save_dirty_settings_on_close()
{
    // After a failed load the state does not hold the file's content, so writing it would lose
    // settings the user may still rescue. With no unsaved changes there is nothing to write.
    if (settings_load_failed_ || !state_.unsaved_changes) {
        return;
    }
    // Closing does not commit preset edits: they are replaced by the last persisted ones, and only
    // preferences are carried over.
    const Json snapshot = snapshot_preserving_saved_presets();
    try {
        // A file from another version or format is copied before its first replacement; ordinary
        // closes write without adding a backup.
        if (settings_upgrade_pending_) {
            save_settings_snapshot_with_backup(wall_clock_, snapshot, settings_path_);
        } else {
            save_settings_snapshot(snapshot, settings_path_);
        }
    } catch (const SettingsStoreError&) {
        return;  // the window is closing: nobody is left to tell
    }
    settings_upgrade_pending_ = false;
    remember_persisted_preset_snapshot(snapshot);
    // Marks just the preferences as saved, because any preset edits were left out of the snapshot.
    state_.mark_preferences_saved();
}

bool SettingsFlows::open_settings_folder()
{
    const QString folder = settings_folder();
    // mkpath also succeeds when the folder already exists, so false means it could not be created
    // and there is nothing to open.
    if (!QDir().mkpath(folder)) {
        return false;
    }
    return dialogs_.open_folder(folder);
}

std::optional<std::string> SettingsFlows::backup_root() const
{
    // Backups live in {settings file's folder's parent}/user_data/settings_backups.
    QDir root = QFileInfo(QString::fromStdString(settings_path_)).absoluteDir();
    root.cdUp();
    // For a settings file /a/user_data/s.json the folder is /a/user_data and the result is /a; a
    // relative path is made absolute first.
    return QDir::cleanPath(root.absolutePath()).toStdString();
}

QString SettingsFlows::settings_folder() const
{
    // The folder that holds the file itself, one level below what backup_root returns for the same
    // path.
    return QFileInfo(QString::fromStdString(settings_path_)).absolutePath();
}

void SettingsFlows::write_footer(const QString& message, const QString& details)
{
    // Both fields are replaced together, so details of an earlier operation do not remain under a
    // new message.
    state_.footer.message = message.toStdString();
    state_.footer.details = details.toStdString();
}

}  // namespace orv
