#pragma once

#include <QByteArray>

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The folder made for the log starts with this, followed by random characters.
inline constexpr std::string_view SOUND_TO_HAPTIC_ERROR_LOG_FOLDER_PREFIX = "korvane-";
inline constexpr std::string_view SOUND_TO_HAPTIC_ERROR_LOG_NAME = "sound_to_haptic.err.log";

// The file that receives the running bridge's error output: emptied before
// every start, read back when the bridge ends.
//
// Without a given path, the first start makes a folder for it under the
// user's runtime folder (else the temporary folder) that only this user may
// enter, so nobody else can place a file or a link at the log's name, as they
// could at a name guessed in the shared temporary folder. Whatever lies at the
// log's name before a start is removed and the log made anew, never opened
// through a link.
// Threading: window thread only.
class SoundToHapticErrorLog {
public:
    explicit SoundToHapticErrorLog(std::string path = {});

    // Empty until the first start when no path was given.
    const std::string& path() const { return path_; }

    // An empty log, in a new private folder when none was made yet; the
    // system's reason when the folder or the file cannot be made.
    std::optional<std::string> prepare_for_start();
    // The log's contents; empty when it cannot be read.
    QByteArray read() const;

private:
    std::string path_;
};

}  // namespace orv
