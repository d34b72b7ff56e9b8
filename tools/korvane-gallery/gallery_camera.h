#pragma once

#include <QDir>
#include <QString>

#include <ostream>

class QImage;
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

    // Saves an image already drawn (a HUD's content) as `file_name`.
    QString save(const QImage& image, const QString& file_name) const;

    QString path(const QString& file_name) const { return out_dir_.filePath(file_name); }

private:
    QDir out_dir_;
};

// Reports a picture written (its path on `out`) or not (`error` on `err`);
// false when it was not.
bool report_picture(const GalleryCamera& camera, const QString& error, const QString& file_name, std::ostream& out,
                    std::ostream& err);

}  // namespace orv::gallery
