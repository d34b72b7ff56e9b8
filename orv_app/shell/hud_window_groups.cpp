/*
 * Sorts the HUD windows into refresh groups by name and refreshes a group on request. The groups
 * hold plain pointers, while the window list keeps ownership, so they must be built again if the
 * list drops a window.
 */
#include "shell/hud_window_groups.h"

#include <algorithm>
#include <string_view>

namespace orv {

namespace {

// A template because the name tables may hold different text types; each entry only has to convert
// to a string_view.
template <typename Name, std::size_t N>
bool named_in(const QString& name, const std::array<Name, N>& names)
{
    return std::any_of(names.begin(), names.end(), [&name](const auto& entry) {
        const std::string_view text(entry);
        return name == QLatin1String(text.data(), static_cast<qsizetype>(text.size()));
    });
}

}  // namespace

HudWindowGroups group_hud_windows(const HudWindowList& windows)
{
    HudWindowGroups groups;
    for (const std::unique_ptr<HudWindowHandle>& window : windows) {
        const QString name = window->hud_name();
        if (named_in(name, FAST_HUD_NAMES)) {
            groups.fast.push_back(window.get());
        } else if (named_in(name, NORMAL_HUD_NAMES)) {
            groups.normal.push_back(window.get());
        } else if (named_in(name, DEBUG_HUD_NAMES)) {
            groups.debug.push_back(window.get());
        } else {
            // A name found in no table lands here, so a misspelt table entry silently takes its
            // window off the timers.
            groups.event.push_back(window.get());
        }
    }
    return groups;
}

void sync_hud_windows(const std::vector<HudWindowHandle*>& windows)
{
    for (HudWindowHandle* window : windows) {
        window->sync_to_state();
    }
}

}  // namespace orv
