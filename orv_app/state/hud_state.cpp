/*
 * Builds the starting HUD items from the name table, explicitly disabled because a fresh
 * HudItemState starts enabled.
 */
#include "state/hud_state.h"

#include "state/state_tables.h"

namespace orv {

OrderedMap<HudItemState> HudState::default_hud_items()
{
    OrderedMap<HudItemState> items;
    for (const std::string_view name : HUD_NAMES) {
        HudItemState item;
        item.enabled = false;
        items.insert_or_assign(name, item);
    }
    return items;
}

}  // namespace orv
