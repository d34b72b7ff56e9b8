// The window's header comes before any other Qt header (see main_window.h).
#include "korvane-gallery/gallery_menus.h"

#include "shell/interface_languages.h"
#include "shell/sidebar_menus.h"

#include <QMenu>

#include <array>
#include <memory>

namespace orv::gallery {

namespace {

using BuildMenu = std::unique_ptr<QMenu> (*)(const AppState&, const QString&, QWidget*);

struct MenuShot {
    const char* file_name;
    BuildMenu build;
};

constexpr std::array<MenuShot, 3> MENU_SHOTS = {{
    {"menu-select-game.png", build_game_menu},
    {"menu-select-preset.png", build_preset_menu},
    {"menu-copy-preset.png", build_copy_preset_menu},
}};

}  // namespace

bool write_menus(MainWindow& window, const GalleryCamera& camera, std::ostream& out, std::ostream& err)
{
    bool all_written = true;
    for (const MenuShot& shot : MENU_SHOTS) {
        const std::unique_ptr<QMenu> menu = shot.build(window.state, interface_languages(window.state).main, &window);
        // Popped up (not run) so that the style sheet and the size are those
        // of the real menu, then grabbed and closed.
        menu->popup(window.mapToGlobal(window.rect().center()));
        const QString file_name = QString::fromLatin1(shot.file_name);
        all_written = report_picture(camera, camera.take(*menu, file_name), file_name, out, err) && all_written;
        menu->close();
    }
    return all_written;
}

}  // namespace orv::gallery
