#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv {

class AppState;

// The outcome of loading the built-in presets. The window keeps it for
// diagnosis; it is not shown to the user.
class PresetLoadReport {
public:
    PresetLoadReport(std::size_t loaded_files, std::vector<std::string> missing_files, std::string source_root)
        : loaded_files_(loaded_files), missing_files_(std::move(missing_files)), source_root_(std::move(source_root))
    {
    }

    // Files read into a slot.
    std::size_t loaded_files() const { return loaded_files_; }
    // Paths of files that were missing, unreadable, not JSON or not an object.
    const std::vector<std::string>& missing_files() const { return missing_files_; }
    // The `config_presets` folder that was used.
    const std::string& source_root() const { return source_root_; }

private:
    std::size_t loaded_files_;
    std::vector<std::string> missing_files_;
    std::string source_root_;
};

// The `config_presets` folder in the application's package directory.
std::string default_config_presets_root();

// Reads the twelve built-in preset files below `root` (the default folder
// when none is given) into every game profile's slots and their originals,
// then loads the current game's profile into the working maps. Runs at start,
// before the settings file is applied. A file problem only lists the path in
// the report and leaves its slot as it was.
PresetLoadReport load_builtin_presets_into_state(AppState& state, const std::optional<std::string>& root = std::nullopt);

}  // namespace orv
