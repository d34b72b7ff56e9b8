#pragma once

#include <QString>

#include <array>

namespace orv {

// The pages of the main window, in the sidebar's order, with the English
// label of each navigation button (translated at display time).
struct PageEntry {
    const char* id;
    const char* label;
};

inline constexpr const char* PAGE_SELECT_DUALSENSE = "select_dualsense";
inline constexpr const char* PAGE_HAPTIC = "haptic";
inline constexpr const char* PAGE_TRIGGER = "trigger";
inline constexpr const char* PAGE_HUD = "hud";
inline constexpr const char* PAGE_TELEMETRY = "telemetry";
inline constexpr const char* PAGE_OPTIONS = "options";
inline constexpr const char* PAGE_SOUND_TO_HAPTIC = "sound_to_haptic";

inline constexpr std::array<PageEntry, 7> PAGES = {{
    {PAGE_SELECT_DUALSENSE, "SELECT DUALSENSE"},
    {PAGE_HAPTIC, "HAPTIC EFFECTS"},
    {PAGE_TRIGGER, "TRIGGER EFFECTS"},
    {PAGE_HUD, "HUD DASHBOARD"},
    {PAGE_TELEMETRY, "TELEMETRY"},
    {PAGE_OPTIONS, "OPTIONS"},
    {PAGE_SOUND_TO_HAPTIC, "SOUND TO HAPTIC"},
}};

// Whether `id` names one of the pages.
bool is_known_page(const QString& id);

}  // namespace orv
