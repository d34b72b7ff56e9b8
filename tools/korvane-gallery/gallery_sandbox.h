#pragma once

#include "korvane-gallery/gallery_options.h"

#include <QString>
#include <QTemporaryDir>

#include <string>

namespace orv::gallery {

// A throwaway home for one gallery run: a package folder holding copies of
// the package's Resource/ and config_presets/, and a settings file written
// from the options, so that nothing of the user's is read or written.
class GallerySandbox {
public:
    GallerySandbox() = default;

    // Lays out the folder from the package at `package_source`. Empty on
    // success, else what went wrong.
    std::string create(const QString& package_source, const GalleryOptions& options);

    std::string package_dir() const { return path(QStringLiteral("package")); }
    std::string settings_path() const { return path(QStringLiteral("program/user_data/korvane_settings.json")); }

private:
    std::string path(const QString& relative) const { return folder_.filePath(relative).toStdString(); }
    std::string write_settings(const GalleryOptions& options) const;

    QTemporaryDir folder_;
};

}  // namespace orv::gallery
