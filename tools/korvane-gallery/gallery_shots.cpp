// The window's header comes before any other Qt header (see main_window.h).
#include "shell/main_window.h"

#include "common/qt_text.h"
#include "korvane-gallery/gallery_shots.h"
#include "persistence/settings_locations.h"
#include "persistence/settings_store_error.h"
#include "shell/page_ids.h"
#include "shell/pages/haptic_low_boost_dialog.h"
#include "shell/settings_dialogs.h"
#include "shell/udp_port_dialog.h"
#include "shell/widgets/telemetry_item_picker.h"
#include "state/telemetry_items.h"

#include <QStringList>

namespace orv::gallery {

namespace {

// Where the picker opens: over the telemetry page's first card, below the
// title bar and the status strip.
constexpr int PICKER_OFFSET_X = 150;
constexpr int PICKER_OFFSET_Y = 90;

// The item picker of the first telemetry card: the selected game's items with
// the card's own item marked, opened where a click on the card's name would
// open it.
QWidget* open_telemetry_picker(MainWindow& window)
{
    QStringList items;
    for (const std::string_view item : telemetry_items_for_game(window.state.game_mode)) {
        items.append(qt_text(item));
    }
    const QString current = qt_text(window.state.telemetry.cards.front().name);
    auto* picker = new TelemetryItemPicker(items, current, [](const QString&) {});
    const QRect frame = window.geometry();
    picker->open_at(frame.topLeft() + QPoint(PICKER_OFFSET_X, PICKER_OFFSET_Y), frame);
    return picker;
}

// The warning of a settings file that failed to load, as the first pass of
// the event loop shows it for a file that is not valid JSON.
QWidget* open_settings_load_failed_warning(MainWindow& window)
{
    const SettingsStoreError error = SettingsStoreError::not_valid_json(settings_file_path());
    QMessageBox* box = make_settings_load_failed_box(settings_load_failed_text(QString::fromUtf8(error.what())), &window);
    box->show();
    return box;
}

}  // namespace

std::vector<QString> gallery_page_ids()
{
    std::vector<QString> ids;
    for (const PageEntry& page : PAGES) {
        ids.push_back(QString::fromLatin1(page.id));
    }
    return ids;
}

// To add a dialog: give its entry an opener that shows it without exec(), as
// the UDP port dialog's does. An entry without one is a dialog still to build.
std::vector<DialogShot> gallery_dialog_shots()
{
    return {
        {QStringLiteral("udp-port"), [](MainWindow& window) -> QWidget* { return window._show_udp_port_dialog(); }},
        {QStringLiteral("low-boost"),
         [](MainWindow& window) -> QWidget* { return window._show_haptic_low_boost_dialog(); }},
        {QStringLiteral("telemetry-picker"), open_telemetry_picker},
        {QStringLiteral("settings-load-failed"), open_settings_load_failed_warning},
    };
}

}  // namespace orv::gallery
