/*
 * Renders SVG files into pixmaps, either in their own colours or tinted, and remembers each result
 * for the life of the program. A request checks the size and the file, looks in the cache, and
 * only then draws, at ICON_RENDER_SCALE times the asked size. The two caches are shared without a
 * lock, so calls belong on the GUI thread, where QPixmap is used anyway.
 */
#include "shell/icon_cache.h"

#include "shell/theme.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <map>
#include <optional>
#include <tuple>

namespace orv {
namespace {

using PixmapKey = std::tuple<QString, int, int>;
using TintKey = std::tuple<QString, QRgb, int>;

// Module-wide caches, never emptied: the shell re-tints the navigation icons
// on every page switch and the sound icon on every refresh.
std::map<PixmapKey, QPixmap>& svg_pixmap_cache()
{
    static std::map<PixmapKey, QPixmap> cache;
    return cache;
}

std::map<TintKey, QPixmap>& icon_cache()
{
    static std::map<TintKey, QPixmap> cache;
    return cache;
}

QImage transparent_image(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is drawn over
    // it.
    image.fill(Qt::transparent);
    return image;
}

// The SVG drawn into a transparent image of `width` x `height` device pixels;
// nothing when the file is not a valid SVG.
std::optional<QImage> render_svg(const QString& path, int width, int height)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return std::nullopt;
    }
    QImage image = transparent_image(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(0, 0, width, height));
    return image;
}

QPixmap high_resolution_pixmap(const QImage& image)
{
    QPixmap pixmap = QPixmap::fromImage(image);
    // The ratio makes the larger pixmap keep its asked size in layouts: at a scale of 3, a 20
    // pixel icon has 60 device pixels and still measures 20.
    pixmap.setDevicePixelRatio(ICON_RENDER_SCALE);
    return pixmap;
}

// "Source in" keeps only the pixels the SVG covered, each with its own alpha.
QImage tinted(const QImage& shape, const QColor& colour)
{
    QImage result = transparent_image(shape.width(), shape.height());
    QPainter painter(&result);
    painter.drawImage(0, 0, shape);
    // Set only after the shape is drawn: on a still empty image "source in" would leave nothing.
    // An edge pixel with half alpha ends up in the tint colour at half alpha.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), colour);
    return result;
}

// Kept apart because callers answer them differently: a missing file gives an empty result, a file
// that is no SVG is loaded by Qt as it is.
enum class TintOutcome { MISSING, NOT_SVG, RENDERED };

struct TintResult {
    TintOutcome outcome;
    QPixmap pixmap;
};

TintResult tinted_pixmap(const QString& path, const QColor& colour, int size)
{
    // Tested before the cache, so a deleted file counts as missing even when its icon is stored. A
    // file changed on disk, however, keeps its old picture.
    if (size <= 0 || !QFileInfo(path).isFile()) {
        return {TintOutcome::MISSING, {}};
    }
    // rgba() includes the alpha, so two strengths of one colour are stored separately.
    const TintKey key{path, colour.rgba(), size};
    const auto cached = icon_cache().find(key);
    if (cached != icon_cache().end()) {
        return {TintOutcome::RENDERED, cached->second};
    }
    const int device_size = size * ICON_RENDER_SCALE;
    const std::optional<QImage> shape = render_svg(path, device_size, device_size);
    if (!shape) {
        // Failures are not stored; the file is parsed again on the next call.
        return {TintOutcome::NOT_SVG, {}};
    }
    QPixmap pixmap = high_resolution_pixmap(tinted(*shape, colour));
    icon_cache().emplace(key, pixmap);
    return {TintOutcome::RENDERED, pixmap};
}

}  // namespace

QPixmap _svg_pixmap(const QString& path, int width, int height)
{
    if (width <= 0 || height <= 0 || !QFileInfo(path).isFile()) {
        return {};
    }
    const PixmapKey key{path, width, height};
    const auto cached = svg_pixmap_cache().find(key);
    if (cached != svg_pixmap_cache().end()) {
        return cached->second;
    }
    const std::optional<QImage> image = render_svg(path, width * ICON_RENDER_SCALE, height * ICON_RENDER_SCALE);
    if (!image) {
        // Unlike the tinted functions, there is no fallback to Qt's own loading: an invalid SVG
        // gives an empty pixmap.
        return {};
    }
    QPixmap pixmap = high_resolution_pixmap(*image);
    svg_pixmap_cache().emplace(key, pixmap);
    return pixmap;
}

QIcon _tinted_svg_icon(const QString& path, const QColor& colour, int size)
{
    const TintResult result = tinted_pixmap(path, colour, size);
    switch (result.outcome) {
    case TintOutcome::MISSING:
        return {};
    case TintOutcome::NOT_SVG:
        // The fallback shows the file in its own colours, without tint or size applied.
        return QIcon(path);
    case TintOutcome::RENDERED:
        break;
    }
    return QIcon(result.pixmap);
}

QPixmap tinted_icon(const QString& file_name, const QColor& colour, int size)
{
    const QString path = resource_path(file_name);
    const TintResult result = tinted_pixmap(path, colour, size);
    switch (result.outcome) {
    case TintOutcome::MISSING:
        return {};
    case TintOutcome::NOT_SVG:
        return QPixmap(path);
    case TintOutcome::RENDERED:
        break;
    }
    return result.pixmap;
}

}  // namespace orv
