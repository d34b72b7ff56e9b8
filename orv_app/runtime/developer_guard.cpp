/*
 * Decides whether developer-only features may run, from two inputs: a marker file in the package
 * directory and environment variables. Both are read through the functions in GuardEnvironment on
 * each call, so nothing is cached here and a changed variable counts at the next check. Developer
 * mode and the output test both ask for the marker first, so a public package refuses before a
 * variable is read. Variable text is trimmed and lower-cased before it is compared with the
 * accepted words.
 */
#include "runtime/developer_guard.h"

#include "common/platform_paths.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace orv {

namespace {

constexpr std::array<std::string_view, 5> TRUTHY_VALUES = {"enabled", "1", "on", "true", "yes"};

// Maps " On\n" to "on" and all-blank text to empty. The casts to unsigned char are needed because
// std::isspace and std::tolower are undefined for negative values, which non-ASCII bytes can have.
std::string normalised(std::string_view value)
{
    const auto is_blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!value.empty() && is_blank(value.front())) {
        value.remove_prefix(1);
    }
    while (!value.empty() && is_blank(value.back())) {
        value.remove_suffix(1);
    }
    std::string text(value);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

// An unset variable counts as empty, which is not truthy.
std::string variable_value(const GuardEnvironment& environment, std::string_view name)
{
    if (!environment.read_variable) {
        return {};
    }
    return normalised(environment.read_variable(name).value_or(std::string()));
}

std::optional<std::string> read_process_variable(std::string_view name)
{
    // The copy supplies the terminating null that Qt's lookup needs and a string_view does not
    // promise.
    const QByteArray key(name.data(), static_cast<qsizetype>(name.size()));
    if (!qEnvironmentVariableIsSet(key.constData())) {
        return std::nullopt;
    }
    return qEnvironmentVariable(key.constData()).toStdString();
}

bool package_marker_present()
{
    const std::string marker = join_native_path(package_directory(), PUBLIC_RELEASE_MARKER);
    // With an error_code the lookup returns false on a filesystem error instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(to_filesystem_path(marker), error);
}

}  // namespace

GuardEnvironment system_guard_environment()
{
    return GuardEnvironment{read_process_variable, package_marker_present};
}

bool is_truthy_setting(std::string_view value)
{
    const std::string text = normalised(value);
    return std::find(TRUTHY_VALUES.begin(), TRUTHY_VALUES.end(), text) != TRUTHY_VALUES.end();
}

bool public_release_build(const GuardEnvironment& environment)
{
    // Calling an empty std::function throws, so an absent one is tested for first and counts as no
    // marker.
    return environment.public_release_marker_present && environment.public_release_marker_present();
}

bool developer_mode_enabled(const GuardEnvironment& environment)
{
    if (public_release_build(environment)) {
        return false;
    }
    return is_truthy_setting(variable_value(environment, DEVELOPER_MODE_ENV));
}

RuntimeExecutionGuardResult check_real_output_execution_guard(const GuardEnvironment& environment)
{
    if (public_release_build(environment)) {
        return {false, "Real output test execution is unavailable in public builds.",
                "The PUBLIC_RELEASE package marker disables developer-only output tests."};
    }
    const std::string value = variable_value(environment, REAL_OUTPUT_TEST_ENV);
    if (is_truthy_setting(value)) {
        // The details quote the normalised value, so a variable set to " YES " is shown as "=yes".
        return {true, "Real output test execution enabled.", std::string(REAL_OUTPUT_TEST_ENV) + "=" + value};
    }
    return {false, "Real output test execution is disabled.",
            "Set " + std::string(REAL_OUTPUT_TEST_ENV) +
                "=1 for this process only when intentionally testing a package-local DualSense output runtime."};
}

}  // namespace orv
