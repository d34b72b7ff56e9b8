#pragma once

#include <QString>

#include <map>

class QWidget;

namespace orv {

// The dynamic property that names a scroll area whose position survives page
// re-renders; areas without it (or with an empty one) are not remembered.
inline constexpr const char* SCROLL_KEY_PROPERTY = "scroll_key";

using ScrollPositions = std::map<QString, int>;

// Records the vertical position of every keyed scroll area inside `root`
// into `positions`, keeping the entries of areas not present now.
void capture_scroll_positions(const QWidget& root, ScrollPositions& positions);

// Moves every keyed scroll area inside `root` whose key is in `positions` to
// the stored position, clamped to its scroll bar's current range.
void restore_scroll_positions(const QWidget& root, const ScrollPositions& positions);

}  // namespace orv
