/*
 * Assembles a runnable copy of the application in a temporary folder for an end-to-end test. The
 * programs and resource folders are copied first, then a settings file is generated through the
 * application's own state and persistence code. Each step reports failure as a non-empty string,
 * and the first failure ends the work.
 */
#include "app_end_to_end/app_package.h"

#include "companions/ondrel_process.h"
#include "persistence/preset_loader.h"
#include "persistence/settings_locations.h"
#include "persistence/settings_snapshot_export.h"
#include "persistence/settings_store.h"
#include "state/app_state.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace orv::test {

namespace {

const QString BUILT_PACKAGE = QStringLiteral(KORVANE_PACKAGE_DIR);

// The parent folder is made first because QFile::copy does not create it. QFile::copy also refuses
// to overwrite, so an existing target gives false.
bool copy_file(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    return QFile::copy(from, to) && QFile::setPermissions(to, QFileInfo(from).permissions());
}

// Keeps the subfolders by reusing each file's path relative to the source: a/b.png under `from`
// becomes a/b.png under `to`. A missing or empty source gives false, since no file was copied.
bool copy_tree(const QString& from, const QString& to)
{
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    bool copied = false;
    while (files.hasNext()) {
        const QString path = files.next();
        if (!copy_file(path, to + QLatin1Char('/') + QDir(from).relativeFilePath(path))) {
            return false;
        }
        copied = true;
    }
    return copied;
}

}  // namespace

AppPorts free_app_ports()
{
    // One request for all three ports keeps them distinct; separate requests could return the same
    // port again.
    const std::vector<std::uint16_t> ports = ondrel::test::free_udp_ports(3);
    return {ports[0], ports[1], ports[2]};
}

std::string AppPackage::create(std::uint16_t telemetry_input_port)
{
    if (!folder_.isValid()) {
        return "no temp folder";
    }
    // This must come before the settings, which load their presets from the copied config_presets
    // folder.
    if (std::string error = copy_programs(); !error.empty()) {
        return error;
    }
    return write_settings(telemetry_input_port);
}

QString AppPackage::executable() const
{
    return folder_.filePath(QStringLiteral("korvane"));
}

std::string AppPackage::copy_programs()
{
    if (!copy_file(QStringLiteral(KORVANE_PATH), executable())) {
        return "cannot copy " KORVANE_PATH;
    }
    if (!copy_file(QStringLiteral(ONDREL_PATH), file(QStringLiteral("runtime/Ondrel")))) {
        return "cannot copy " ONDREL_PATH;
    }
    for (const char* folder : {"Resource", "config_presets"}) {
        const QString name = QString::fromLatin1(folder);
        if (!copy_tree(BUILT_PACKAGE + QLatin1Char('/') + name, file(name))) {
            return "cannot copy the package's " + std::string(folder) + " folder";
        }
    }
    return {};
}

// The settings as the application itself would save them: the built-in
// presets, a saved controller and the input port.
std::string AppPackage::write_settings(std::uint16_t telemetry_input_port)
{
    AppState state;
    load_builtin_presets_into_state(state, file(QStringLiteral("config_presets")).toStdString());
    state.udp_port = telemetry_input_port;
    state.dualsense_device.selected_device = DEVICE;
    const std::string path = settings_file_path(root().toStdString());
    // The copying steps do not create the settings folder, so it is made before saving.
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    // An exception from saving becomes a message, so that create reports it like its other
    // failures.
    try {
        save_settings_snapshot(export_app_state(state), path);
    } catch (const std::exception& error) {
        return std::string("cannot write the settings: ") + error.what();
    }
    return {};
}

}  // namespace orv::test
