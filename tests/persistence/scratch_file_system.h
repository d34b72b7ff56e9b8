#pragma once

#include <QString>

#include <string>

namespace orv::test {

// A small memory file system mounted on an empty folder for one test, so that
// a test can fill it up or turn it read-only without touching the machine's
// disks. Mounting needs root on Linux; elsewhere, or when the mount is
// refused, `mounted` is false and `skip_reason` says why. The destructor
// unmounts it, and the folder is empty again afterwards.
class ScratchFileSystem {
public:
    ScratchFileSystem(const QString& folder, int size_kib);
    ~ScratchFileSystem();
    ScratchFileSystem(const ScratchFileSystem&) = delete;
    ScratchFileSystem& operator=(const ScratchFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& skip_reason() const { return skip_reason_; }

    // Remounts it read-only: every later write fails, even for root.
    bool make_read_only();

    // Root passes every permission check, so a test that relies on file
    // permissions must know.
    static bool running_as_root();

    // Writes `file_path` until its file system refuses more bytes; true when
    // it did so within a bound.
    static bool fill_up(const QString& file_path);

private:
    QString folder_;
    bool mounted_ = false;
    std::string skip_reason_;
};

}  // namespace orv::test
