/*
 * Works out where the bridge's executable can be and which arguments it is run with, without
 * starting anything. A base folder gives the project folder, the project folder gives the
 * candidate paths, and the search returns the first candidate that is a file on disk. The run
 * arguments are built separately from the saved settings and the DualSense device name.
 */
#include "output/sound_to_haptic_command.h"

#include "common/platform_paths.h"
#include "common/qt_text.h"

#include <QFileInfo>
#include <QString>

namespace orv {

namespace {

// The array order is the search order, so a Release build wins when both exist.
constexpr std::string_view BUILD_CONFIGURATIONS[] = {"Release", "Debug"};
constexpr std::string_view TARGET_FRAMEWORK_FOLDER = "net8.0-windows";

// Strips only the ends, so spaces inside a device name survive and a blank name becomes empty.
std::string trimmed(std::string_view text)
{
    return qt_text(text).trimmed().toStdString();
}

}  // namespace

std::string sound_to_haptic_project_dir(const std::string& base_dir)
{
    return join_native_path(base_dir, SOUND_TO_HAPTIC_PROJECT_FOLDER);
}

std::vector<std::string> sound_to_haptic_executable_candidates(const std::string& project_dir)
{
    const std::string file_name = executable_file_name(SOUND_TO_HAPTIC_EXECUTABLE_BASE);
    std::vector<std::string> candidates;
    for (const std::string_view configuration : BUILD_CONFIGURATIONS) {
        const std::string bin = join_native_path(project_dir, "bin");
        const std::string framework =
            join_native_path(join_native_path(bin, configuration), TARGET_FRAMEWORK_FOLDER);
        candidates.push_back(join_native_path(framework, file_name));
    }
    return candidates;
}

std::optional<std::string> find_sound_to_haptic_executable(const std::string& project_dir)
{
    for (const std::string& candidate : sound_to_haptic_executable_candidates(project_dir)) {
        // A folder that happens to carry the program's name is not the program.
        if (QFileInfo(QString::fromStdString(candidate)).isFile()) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::vector<std::string> sound_to_haptic_run_arguments(const SoundToHapticState& settings,
                                                       std::string_view dualsense_device)
{
    // Each value is its own argument, so names with spaces need no quoting here. A high cut is a
    // low-pass filter, hence high_cut_hz under "--low-pass-hz".
    std::vector<std::string> arguments = {
        "--capture-name",          trimmed(settings.capture_device),
        "--gain-percent",          std::to_string(settings.master_gain),
        "--low-cut-percent",       std::to_string(settings.low_volume_cut),
        "--low-pass-hz",           std::to_string(settings.high_cut_hz),
        "--dynamic-boost-percent", std::to_string(settings.dynamic_boost),
    };
    // A name of blanks only counts as no saved device, so "--output-name" is never passed with an
    // empty value.
    const std::string output_device = trimmed(dualsense_device);
    if (!output_device.empty()) {
        arguments.insert(arguments.end(), {"--output-name", output_device});
    }
    return arguments;
}

}  // namespace orv
