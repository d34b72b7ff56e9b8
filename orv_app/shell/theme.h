#pragma once

#include <QColor>
#include <QRgb>
#include <QString>

#include <array>
#include <string_view>

namespace orv {

// One role of the colour palette and its current colour.
struct PaletteEntry {
    std::string_view role;
    QRgb rgb;
};

// The colour palette shared by the shell, the widgets and the HUD windows.
// `accent` and `accent_outline` follow the selected game (apply_game_accent);
// every other role keeps its colour for the life of the process. Constant
// initialised, so widgets built during static initialisation of other files
// still read the right colours.
inline constinit std::array<PaletteEntry, 13> COLORS = {{
    {"bg", 0xff0b1015},
    {"surface", 0xff111820},
    {"surface_2", 0xff151e28},
    {"surface_3", 0xff1a2632},
    {"line", 0xff273442},
    {"text", 0xffedf4fb},
    {"muted", 0xff8da1b6},
    {"faint", 0xff526474},
    {"accent", 0xffe2267d},
    {"accent_outline", 0xffff5aa2},
    {"accent_2", 0xffffd119},
    {"cyan", 0xff23b7ff},
    {"green", 0xff2bd47d},
}};

// The accent colours of each game, keyed by the game's text value.
struct GameAccent {
    std::string_view game;
    QRgb rgb;
};

inline constexpr std::array<GameAccent, 2> GAME_ACCENTS = {{
    {"horizon", 0xffe2267d},
    {"motorsport", 0xff8b5cf6},
}};

inline constexpr std::array<GameAccent, 2> GAME_ACCENT_OUTLINES = {{
    {"horizon", 0xffff5aa2},
    {"motorsport", 0xffa78bfa},
}};

// Widths and gaps of the slider, toggle and choice rows, in pixels.
inline constexpr int SLIDER_WIDTH = 116;
inline constexpr int VALUE_WIDTH = 20;
inline constexpr int CONTROL_WIDTH = 27;
inline constexpr int ROW_GAP = 6;

inline constexpr const char* APP_TITLE = "Korvane";

// The folder of icons and the logo, beside the application package.
inline constexpr const char* RESOURCE_DIR = "Resource";

// The navigation icon of each page, a file in the resource folder.
struct NavIconFile {
    std::string_view page_id;
    std::string_view file_name;
};

inline constexpr std::array<NavIconFile, 7> NAV_ICON_FILES = {{
    {"select_dualsense", "icon_dualsense_pad.svg"},
    {"haptic", "icon_Haptic.svg"},
    {"trigger", "icon_Trigger.svg"},
    {"hud", "icon_HUD.svg"},
    {"telemetry", "icon_Telemetry.svg"},
    {"options", "icon_option.svg"},
    {"sound_to_haptic", "icon_sound2haptic.svg"},
}};

// The current colour of a palette role; an invalid colour for an unknown role.
QColor palette_color(const QString& role);

// The current colour of a role as "#rrggbb", for style sheets.
QString palette_hex(const QString& role);

// Sets `accent` and `accent_outline` for the game ("horizon" or "motorsport",
// in any letter case; any other value counts as "horizon") and returns the new
// accent. Widgets already built follow once the style sheet is set again.
QColor apply_game_accent(const QString& game);

// The application style sheet, generated from the current palette.
QString stylesheet();

// "<application folder>/Resource".
QString resource_dir();

// The full path of a file in the resource folder.
QString resource_path(const QString& file_name);

// The icon file name of a page; empty for an unknown page.
QString nav_icon_file(const QString& page_id);

}  // namespace orv
