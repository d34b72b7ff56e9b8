/*
 * Builds each settings store failure as a fixed sentence followed by the path as display_path
 * renders it. The functions return the error by value, so raising it is left to the caller's
 * throw.
 */
#include "persistence/settings_store_error.h"

#include "persistence/settings_locations.h"

namespace orv {

SettingsStoreError SettingsStoreError::backup_failed(const std::string& backup_path)
{
    // The runtime_error base keeps its own copy of the text, so the temporary string built here
    // may end with the statement.
    return SettingsStoreError("Could not create settings backup: " + display_path(backup_path));
}

SettingsStoreError SettingsStoreError::read_failed(const std::string& path)
{
    return SettingsStoreError("Could not read settings file: " + display_path(path));
}

SettingsStoreError SettingsStoreError::not_valid_json(const std::string& path)
{
    return SettingsStoreError("Settings file is not valid JSON: " + display_path(path));
}

SettingsStoreError SettingsStoreError::root_not_object(const std::string& path)
{
    return SettingsStoreError("Settings file root must be a JSON object: " + display_path(path));
}

SettingsStoreError SettingsStoreError::write_failed(const std::string& path)
{
    return SettingsStoreError("Could not write settings file: " + display_path(path));
}

}  // namespace orv
