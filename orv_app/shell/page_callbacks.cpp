/*
 * Runs a page operation by key; an empty function is skipped like a missing key.
 */
#include "shell/page_callbacks.h"

namespace orv {

void call_page_callback(const PageCallbacks& callbacks, const QString& key, const QVariant& argument)
{
    const auto found = callbacks.find(key);
    if (found != callbacks.end() && found->second) {
        found->second(argument);
    }
}

}  // namespace orv
