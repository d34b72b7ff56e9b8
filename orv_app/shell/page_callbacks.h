#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <map>

namespace orv {

// A page's controls look their operation up by key; a missing key leaves the
// control unconnected. A callback that takes two values (a detail key and its
// new value) receives them as a QVariantList of two.
using PageCallbacks = std::map<QString, std::function<void(const QVariant&)>>;

// Calls the operation under `key` with `argument`; does nothing when the page
// was given no such key.
void call_page_callback(const PageCallbacks& callbacks, const QString& key, const QVariant& argument = {});

}  // namespace orv
