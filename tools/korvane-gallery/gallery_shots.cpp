// The window's header comes before any other Qt header (see main_window.h).
#include "shell/main_window.h"

#include "korvane-gallery/gallery_shots.h"
#include "shell/page_ids.h"
#include "shell/pages/haptic_low_boost_dialog.h"
#include "shell/udp_port_dialog.h"

namespace orv::gallery {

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
        {QStringLiteral("telemetry-picker"), {}},
    };
}

}  // namespace orv::gallery
