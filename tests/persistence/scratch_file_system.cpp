/*
 * Mounts a small tmpfs on a folder and detaches it in the destructor, which acts only if the mount
 * succeeded. Failures are not thrown but leave a reason to skip the test. Outside Linux the same
 * methods exist and report failure, so callers need no platform checks.
 */
#include "persistence/scratch_file_system.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace orv::test {

#ifdef Q_OS_LINUX

ScratchFileSystem::ScratchFileSystem(const QString& folder, int size_kib) : folder_(folder)
{
    if (!running_as_root()) {
        skip_reason_ = "mounting a scratch file system needs root";
        return;
    }
    if (!QDir().mkpath(folder_)) {
        skip_reason_ = "cannot create the mount point " + folder_.toStdString();
        return;
    }
    const QByteArray target = QFile::encodeName(folder_);
    const QByteArray options = "size=" + QByteArray::number(size_kib) + "k,mode=0755";
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, options.constData()) != 0) {
        skip_reason_ = std::string("tmpfs mount refused: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

ScratchFileSystem::~ScratchFileSystem()
{
    if (mounted_) {
        // Detached, so that a file a failed test left open cannot keep it.
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }
}

bool ScratchFileSystem::running_as_root()
{
    // The effective user counts, since permission checks go by it.
    return ::geteuid() == 0;
}

bool ScratchFileSystem::make_read_only()
{
    // Without `MS_REMOUNT` a second, empty file system would be mounted on top.
    return mounted_ && ::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                               nullptr) == 0;
}

#else

ScratchFileSystem::ScratchFileSystem(const QString& folder, int) : folder_(folder)
{
    skip_reason_ = "scratch file systems are mounted on Linux only";
}

ScratchFileSystem::~ScratchFileSystem() = default;

bool ScratchFileSystem::running_as_root()
{
    return false;
}

bool ScratchFileSystem::make_read_only()
{
    return false;
}

#endif

bool ScratchFileSystem::fill_up(const QString& file_path)
{
    QFile file(file_path);
    // Unbuffered, so that a full file system shows in the result of `write` itself and not at a
    // later flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return false;
    }
    const QByteArray block(4096, 'f');
    // A bound, so that a file system that never fills cannot loop for ever.
    for (int written = 0; written < 64 * 1024; ++written) {
        if (file.write(block) != block.size()) {
            return true;
        }
    }
    return false;
}

}  // namespace orv::test
