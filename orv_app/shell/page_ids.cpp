/*
 * Checks an id against the PAGES table, matching case exactly.
 */
#include "shell/page_ids.h"

namespace orv {

bool is_known_page(const QString& id)
{
    for (const PageEntry& page : PAGES) {
        if (id == QLatin1String(page.id)) {
            return true;
        }
    }
    return false;
}

}  // namespace orv
