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
    return save(widget.grab().toImage(), file_name);
}

QString GalleryCamera::save(const QImage& image, const QString& file_name) const
{
    if (image.isNull()) {
        return QStringLiteral("nothing to grab");
    }
    if (!image.save(path(file_name), "PNG")) {
        return QStringLiteral("cannot write ") + path(file_name);
    }
    return {};
}

bool report_picture(const GalleryCamera& camera, const QString& error, const QString& file_name, std::ostream& out,
                    std::ostream& err)
{
    if (!error.isEmpty()) {
        err << "korvane-gallery: " << file_name.toStdString() << ": " << error.toStdString() << '\n';
        return false;
    }
    out << camera.path(file_name).toStdString() << '\n';
    return true;
}

}  // namespace orv::gallery
