#pragma once

#include <QDir>
#include <QString>

class QWidget;

namespace orv::gallery {

// Writes pictures of widgets into the output folder, as they would appear on
// screen at the application's scale (device pixels).
class GalleryCamera {
public:
    explicit GalleryCamera(const QDir& out_dir) : out_dir_(out_dir) {}

    // Lets pending layout and paint work run, grabs `widget` and saves it as
    // `file_name`. Empty on success, else why nothing was written.
    QString take(QWidget& widget, const QString& file_name) const;

    QString path(const QString& file_name) const { return out_dir_.filePath(file_name); }

private:
    QDir out_dir_;
};

}  // namespace orv::gallery
