#pragma once

#include <stdexcept>
#include <string>

namespace orv {

// The one failure the settings store raises. Its text names the file and is
// shown to the user unchanged, so every text is built here and nowhere else.
//
// The store raises rather than returning a result record because its callers
// (the window's load, save and restore flows) all handle a failure the same
// way: show the text and stop. It is raised only by the settings store and
// should be caught by those flows; nothing else in the program throws.
class SettingsStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    static SettingsStoreError backup_failed(const std::string& backup_path);
    static SettingsStoreError read_failed(const std::string& path);
    static SettingsStoreError not_valid_json(const std::string& path);
    static SettingsStoreError root_not_object(const std::string& path);
    static SettingsStoreError write_failed(const std::string& path);
};

}  // namespace orv
