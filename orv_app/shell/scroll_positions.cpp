/*
 * Capture walks the scroll areas under a root and stores each keyed one's vertical value in a map;
 * restore walks them again and moves those it finds there. Both read the key through one helper,
 * and since capture stores no empty key, unkeyed areas find no entry.
 */
#include "shell/scroll_positions.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace orv {

namespace {

QString scroll_key(const QScrollArea& area)
{
    const QVariant key = area.property(SCROLL_KEY_PROPERTY);
    return key.typeId() == QMetaType::QString ? key.toString() : QString();
}

}  // namespace

void capture_scroll_positions(const QWidget& root, ScrollPositions& positions)
{
    const QList<QScrollArea*> areas = root.findChildren<QScrollArea*>();
    for (const QScrollArea* area : areas) {
        const QString key = scroll_key(*area);
        if (!key.isEmpty()) {
            positions[key] = area->verticalScrollBar()->value();
        }
    }
}

void restore_scroll_positions(const QWidget& root, const ScrollPositions& positions)
{
    const QList<QScrollArea*> areas = root.findChildren<QScrollArea*>();
    for (QScrollArea* area : areas) {
        const auto stored = positions.find(scroll_key(*area));
        if (stored == positions.end()) {
            continue;
        }
        QScrollBar* bar = area->verticalScrollBar();
        // The inner max keeps the upper bound from falling below the lower one, as std::clamp
        // requires. With a range of 0 to 300, a stored 500 becomes 300.
        bar->setValue(std::clamp(stored->second, bar->minimum(), std::max(bar->minimum(), bar->maximum())));
    }
}

}  // namespace orv
