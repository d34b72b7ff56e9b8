#include "output/output_service_plan.h"

#include "common/platform_paths.h"
#include "common/qt_text.h"
#include "common/writable_location.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <array>

namespace orv {

namespace {

struct SearchPlace {
    std::string_view source;
    QString folder;
};

std::string native_path(const QString& path)
{
    // Paths are compared as strings elsewhere, so the runtime and state folders must both come
    // through here to get the same form.
    return QDir::toNativeSeparators(QDir::cleanPath(path)).toStdString();
}

std::optional<std::string> existing_file(const QDir& folder, std::string_view name)
{
    const QString path = folder.filePath(qt_text(name));
    // A folder with the expected name does not count as the file.
    if (!QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    return native_path(path);
}

std::optional<std::string> existing_folder(const QDir& folder, std::string_view name)
{
    const QString path = folder.filePath(qt_text(name));
    if (!QFileInfo(path).isDir()) {
        return std::nullopt;
    }
    return native_path(path);
}

// The order is the priority, because discovery stops at the first available place. The sibling
// comes last so that a copy inside the package wins over another installation.
std::array<SearchPlace, 5> search_places(const QString& root)
{
    const QDir root_dir(root);
    // The folder that contains the root: for /opt/app this is /opt, and the sibling searched is
    // /opt/Korvane.
    const QDir parent_dir = QFileInfo(root).dir();
    return {{
        {SOURCE_PACKAGE_RUNTIME, root_dir.filePath(QStringLiteral("runtime"))},
        {SOURCE_CANDIDATE, root},
        {SOURCE_PACKAGED_INTERNAL_RUNTIME, root_dir.filePath(QStringLiteral("_internal/runtime"))},
        {SOURCE_PACKAGED_INTERNAL, root_dir.filePath(QStringLiteral("_internal"))},
        {SOURCE_SIBLING, parent_dir.filePath(QStringLiteral("Korvane"))},
    }};
}

OutputServicePlan plan_for_place(const std::string& app_root, const SearchPlace& place)
{
    const QDir folder(place.folder);
    OutputServicePlan plan;
    plan.app_root = app_root;
    plan.source = std::string(place.source);
    plan.runtime_root = native_path(place.folder);
    plan.server_root = existing_folder(folder, OUTPUT_SERVER_PROJECT_FOLDER);
    // The project file is looked for only inside the server folder; without that folder
    // `server_project` stays absent.
    if (plan.server_root) {
        plan.server_project = existing_file(QDir(QString::fromStdString(*plan.server_root)), OUTPUT_SERVER_PROJECT);
    }
    plan.server_executable = existing_file(folder, executable_file_name(OUTPUT_SERVER_BASE_NAME));
    plan.server_dll = existing_file(folder, OUTPUT_SERVER_DLL);
    plan.start_script = existing_file(folder, OUTPUT_SERVER_START_SCRIPT);
    plan.stop_script = existing_file(folder, OUTPUT_SERVER_STOP_SCRIPT);
    return plan;
}

// Asked only of the place chosen: the check creates a file there. The same
// rule as the settings', so a system install keeps both in the player's data
// location.
OutputServicePlan with_state_folders(OutputServicePlan plan, const QString& folder)
{
    const QString state = portable_folder_accepts_writes(folder.toStdString())
                              ? folder
                              : QDir(QString::fromStdString(user_data_location())).filePath(QStringLiteral("runtime"));
    plan.state_root = native_path(state);
    plan.logs_root = native_path(QDir(state).filePath(qt_text(OUTPUT_SERVER_LOGS_FOLDER)));
    return plan;
}

OutputServicePlan plan_without_assets(const std::string& app_root, const QString& root)
{
    OutputServicePlan plan;
    plan.app_root = app_root;
    // `source` keeps its "none" default, so `execution_allowed()` is false for this plan.
    plan.runtime_root = app_root;
    return with_state_folders(plan, root);
}

}  // namespace

bool OutputServicePlan::available() const
{
    // A stop script or a bare server folder is not enough, since neither gives anything to start
    // or build.
    return server_executable.has_value() || server_dll.has_value() || server_project.has_value()
           || start_script.has_value();
}

bool OutputServicePlan::execution_allowed() const
{
    // An allow list: the sibling, "none" and a label added later are refused until named here.
    return source == SOURCE_PACKAGE_RUNTIME || source == SOURCE_CANDIDATE
           || source == SOURCE_PACKAGED_INTERNAL_RUNTIME || source == SOURCE_PACKAGED_INTERNAL;
}

std::string OutputServicePlan::summary() const
{
    if (!available()) {
        return "Output-service assets were not found.";
    }
    return "Output-service assets found from " + source + ".";
}

OutputServicePlan discover_output_service(const std::optional<std::string>& root)
{
    // An absolute root gives the sibling search a real parent folder even
    // when the caller passed "." or another relative path.
    const QString absolute_root =
        QDir::cleanPath(QDir(QString::fromStdString(root.value_or(package_directory()))).absolutePath());
    const std::string app_root = native_path(absolute_root);
    for (const SearchPlace& place : search_places(absolute_root)) {
        OutputServicePlan plan = plan_for_place(app_root, place);
        if (plan.available()) {
            return with_state_folders(plan, place.folder);
        }
    }
    return plan_without_assets(app_root, absolute_root);
}

}  // namespace orv
