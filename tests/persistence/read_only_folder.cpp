/*
 * Makes a folder read-only for one test, by dropping its write permission or, for root, by
 * mounting a scratch file system that is filled and then remounted read-only.
 */
#include "persistence/read_only_folder.h"

#include <QDir>
#include <QFile>

namespace orv::test {

ReadOnlyFolder::ReadOnlyFolder(const QString& folder, const std::function<void(const QString&)>& fill)
    : folder_(folder)
{
    QDir().mkpath(folder_);
    if (!ScratchFileSystem::running_as_root()) {
        if (fill) {
            fill(folder_);
        }
        ready_ = QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner);
        if (!ready_) {
            skip_reason_ = "cannot take the write permission of " + folder_.toStdString();
        }
        return;
    }
    scratch_.emplace(folder_, 64);
    if (!scratch_->mounted()) {
        skip_reason_ = "as root a read-only folder needs a read-only mount: " + scratch_->skip_reason();
        return;
    }
    if (fill) {
        // Runs after the mount, which would hide files written earlier.
        fill(folder_);
    }
    ready_ = scratch_->make_read_only();
    if (!ready_) {
        skip_reason_ = "the scratch file system could not be made read-only";
    }
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    // Comes first, because until then the path leads to the mounted file system and not to the
    // folder underneath.
    scratch_.reset();  // unmounts
    QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace orv::test
