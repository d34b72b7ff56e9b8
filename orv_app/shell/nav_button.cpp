/*
 * Shows whether a sidebar button's page is open through its icon tint and a style property. The
 * constructor ends by running the same path as inactive, so a new button already has its icon and
 * property.
 */
#include "shell/nav_button.h"

#include "shell/icon_cache.h"
#include "shell/theme.h"

#include <QIcon>
#include <QStyle>

namespace orv {

NavButton::NavButton(const QString& page_id, const QString& text, const QString& icon_file, QWidget* parent)
    : QPushButton(text, parent), page_id_(page_id), icon_file_(icon_file)
{
    setObjectName(QStringLiteral("NavButton"));
    setMinimumHeight(25);
    setIconSize(QSize(ICON_SIZE, ICON_SIZE));
    setCursor(Qt::PointingHandCursor);
    set_active(false);
}

void NavButton::set_active(bool active)
{
    active_ = active;
    setProperty("active", active ? QStringLiteral("true") : QStringLiteral("false"));
    const QColor tint = palette_color(active ? QStringLiteral("accent") : QStringLiteral("muted"));
    const QPixmap pixmap = tinted_icon(icon_file_, tint, ICON_SIZE);
    setIcon(pixmap.isNull() ? QIcon() : QIcon(pixmap));
    // Property selectors in a style sheet are matched when a widget is polished, so without this
    // pair the old look would stay.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

bool NavButton::is_active() const
{
    return active_;
}

QString NavButton::page_id() const
{
    return page_id_;
}

}  // namespace orv
