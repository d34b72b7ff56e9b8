#include "korvane-gallery/gallery_sandbox.h"

#include "persistence/preset_loader.h"
#include "persistence/settings_snapshot_export.h"
#include "persistence/settings_store.h"
#include "state/app_state.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace orv::gallery {

namespace {

// Copies every file below `from` into `to`; false when one copy fails or
// there was nothing to copy.
bool copy_folder(const QDir& from, const QDir& to)
{
    int copied = 0;
    for (QDirIterator entries(from.path(), QDir::Files, QDirIterator::Subdirectories); entries.hasNext();) {
        const QString source = entries.next();
        const QString target = to.filePath(from.relativeFilePath(source));
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target)) {
            return false;
        }
        ++copied;
    }
    return copied > 0;
}

}  // namespace

std::string GallerySandbox::create(const QString& package_source, const GalleryOptions& options)
{
    if (!folder_.isValid()) {
        return "cannot create a temporary folder";
    }
    const QDir source(package_source);
    const QDir package(QString::fromStdString(package_dir()));
    for (const QString& name : {QStringLiteral("Resource"), QStringLiteral("config_presets")}) {
        if (!copy_folder(QDir(source.filePath(name)), QDir(package.filePath(name)))) {
            return "cannot copy " + source.filePath(name).toStdString();
        }
    }
    return write_settings(options);
}

// The settings the window starts from: the built-in presets, the chosen game,
// languages and scale, and no saved controller, so that no output server is
// started.
std::string GallerySandbox::write_settings(const GalleryOptions& options) const
{
    AppState state;
    load_builtin_presets_into_state(state, path(QStringLiteral("package/config_presets")));
    state.set_game_mode(options.game);
    state.set_main_ui_language(options.ui_language);
    state.set_tooltip_language(options.tooltip_language);
    state.set_main_ui_scale(static_cast<double>(options.scale_percent));
    QDir().mkpath(QFileInfo(QString::fromStdString(settings_path())).path());
    try {
        save_settings_snapshot(export_app_state(state), settings_path());
    } catch (const std::exception& error) {
        return std::string("cannot write the settings: ") + error.what();
    }
    return {};
}

}  // namespace orv::gallery
