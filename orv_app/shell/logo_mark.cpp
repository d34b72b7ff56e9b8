/*
 * Draws a fixed square widget from an SVG held in the process-wide icon cache, so each paint looks
 * the pixmap up instead of keeping a copy here. When the pixmap comes back null, the paint falls
 * back to text in palette colours.
 */
#include "shell/logo_mark.h"

#include "shell/icon_cache.h"
#include "shell/theme.h"

#include <QFont>
#include <QPainter>

namespace orv {

LogoMark::LogoMark(QWidget* parent) : QWidget(parent)
{
    setFixedSize(SIZE, SIZE);
}

QString LogoMark::LOGO_PATH()
{
    return resource_path(QString::fromUtf8(LOGO_FILE));
}

void LogoMark::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap logo = _svg_pixmap(LOGO_PATH(), SIZE, SIZE);
    if (logo.isNull()) {
        paint_initials(painter);
        return;
    }
    // The pixmap holds 100 x 100 device pixels for 25 logical ones (render scale 4), so the target
    // is given in logical units and Qt scales into it.
    painter.drawPixmap(QRect(0, 0, SIZE, SIZE), logo);
}

// A large first letter in the accent with the rest small beside it, on the
// same baseline.
void LogoMark::paint_initials(QPainter& painter) const
{
    const QString initials = QString::fromUtf8(INITIALS);

    QFont first_font(QStringLiteral("Segoe UI"));
    first_font.setPointSize(14);
    first_font.setWeight(QFont::Black);
    painter.setFont(first_font);
    painter.setPen(palette_color(QStringLiteral("accent")));
    painter.drawText(QPoint(0, 17), initials.left(1));

    QFont rest_font(QStringLiteral("Segoe UI"));
    rest_font.setPointSize(5);
    rest_font.setWeight(QFont::Bold);
    painter.setFont(rest_font);
    painter.setPen(palette_color(QStringLiteral("text")));
    // With a QPoint, y is the text's baseline and not its top, so both calls must share 17.
    painter.drawText(QPoint(15, 17), initials.mid(1));
}

}  // namespace orv
