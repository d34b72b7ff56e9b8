#pragma once

#include "persistence/scratch_file_system.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace orv::test {

// A folder that refuses writes for the length of one test, also for root:
// root passes every permission check, so as root a read-only scratch file
// system is mounted on it (which hides what the folder held); otherwise the
// folder's permissions are taken away. Either is undone by the destructor.
// `fill` puts the folder's files in place before it turns read-only.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder, const std::function<void(const QString&)>& fill = {});
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // False when the folder could not be made read-only; `skip_reason` says why.
    bool ready() const { return ready_; }
    const std::string& skip_reason() const { return skip_reason_; }

private:
    QString folder_;
    std::optional<ScratchFileSystem> scratch_;
    bool ready_ = false;
    std::string skip_reason_;
};

}  // namespace orv::test
