/*
 * Checks whether the discovered runtime folder holds a server that can run without help from the
 * system. The audit copies the permission from the plan, looks for the required files under the
 * runtime root and tests the executable the plan found. `ok()` needs these three results together,
 * and `summary()` reports the first that fails in its own order.
 */
#include "output/output_service_package_audit.h"

#include "common/platform_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

namespace orv {

namespace {

bool is_self_contained_executable(const std::optional<std::string>& executable)
{
    if (!executable) {
        return false;
    }
    const QFileInfo info(QString::fromStdString(*executable));
#ifdef Q_OS_WIN
    // Size stands in for a look inside the file: 10485760 bytes pass, 10485759 do not.
    return info.isFile() && info.size() >= MINIMUM_SELF_CONTAINED_EXE_BYTES;
#else
    return info.isFile() && info.isExecutable();
#endif
}

std::string joined(const std::vector<std::string>& names, const std::string& separator)
{
    std::string text;
    for (const std::string& name : names) {
        // The separator goes before each name but the first, so an empty list gives an empty text.
        if (!text.empty()) {
            text += separator;
        }
        text += name;
    }
    return text;
}

}  // namespace

const std::array<std::string, 1>& required_published_files()
{
    // Built on the first call, so `REQUIRED_PUBLISHED_FILES`, which is bound during static
    // initialization, never refers to an array that is not yet constructed.
    static const std::array<std::string, 1> files{executable_file_name(OUTPUT_SERVER_BASE_NAME)};
    return files;
}

bool OutputServicePackageAudit::ok() const
{
    return execution_allowed && missing_required.empty() && self_contained_executable;
}

std::string OutputServicePackageAudit::summary() const
{
    if (ok()) {
        return "Package-local output runtime is complete: " + runtime_root;
    }
    // Permission comes first: a complete folder that may not run is still reported as
    // reference-only.
    if (!execution_allowed) {
        return "Output runtime is reference-only; package-local runtime is required.";
    }
    if (!self_contained_executable) {
        return "Output runtime is not the self-contained x64 build; a package-local .NET runtime is required.";
    }
    return "Output runtime is missing: " + joined(missing_required, ", ");
}

OutputServicePackageAudit audit_output_service_package(const OutputServicePlan& plan)
{
    OutputServicePackageAudit audit;
    audit.runtime_root = plan.runtime_root;
    audit.execution_allowed = plan.execution_allowed();
    const QDir runtime_dir(QString::fromStdString(plan.runtime_root));
    for (const std::string& name : REQUIRED_PUBLISHED_FILES) {
        const bool present = QFileInfo(runtime_dir.filePath(QString::fromStdString(name))).isFile();
        (present ? audit.present_required : audit.missing_required).push_back(name);
    }
    audit.self_contained_executable = is_self_contained_executable(plan.server_executable);
    return audit;
}

}  // namespace orv
