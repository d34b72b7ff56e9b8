#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace orv {

// SVG files are rendered at four times their logical size and marked with
// that device pixel ratio, so icons stay sharp at every UI scale.
inline constexpr int ICON_RENDER_SCALE = 4;

// The SVG file at `path` rendered at `width` x `height` logical pixels, cached
// for the life of the process. A null pixmap when the file is missing or is
// not a valid SVG.
QPixmap _svg_pixmap(const QString& path, int width, int height);

// A square icon of the SVG's shape filled with one colour (each pixel keeps
// the SVG's alpha), cached. A missing file gives an empty icon; a file that is
// not a valid SVG is loaded plainly and not cached.
QIcon _tinted_svg_icon(const QString& path, const QColor& colour, int size);

// The tinted pixmap of a file in the resource folder; null when missing.
QPixmap tinted_icon(const QString& file_name, const QColor& colour, int size);

}  // namespace orv
