#include "korvane-gallery/gallery_camera.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace orv::gallery {

QString GalleryCamera::take(QWidget& widget, const QString& file_name) const
{
    // Zero-delay timers (a page's first device scan, a re-render) and posted
    // layout requests run before the picture; twice, since the first pass
    // can post more.
    QApplication::processEvents();
    QApplication::processEvents();
    const QImage image = widget.grab().toImage();
    if (image.isNull()) {
        return QStringLiteral("nothing to grab");
    }
    if (!image.save(path(file_name), "PNG")) {
        return QStringLiteral("cannot write ") + path(file_name);
    }
    return {};
}

}  // namespace orv::gallery
