#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv::fuzz {

// A temporary folder for the whole process, made on first use and removed at
// exit, for the boundaries that only read files. Every run overwrites the
// same few names, so a long fuzzing session does not fill the disk.
class ScratchFolder {
public:
    // The folder of this process.
    static ScratchFolder& instance();

    // The path of `relative` inside the folder (subfolders are made).
    std::string path_of(std::string_view relative) const;

    // Writes the bytes to `relative`, replacing what was there; returns its path.
    std::string write(std::string_view relative, const std::uint8_t* data, std::size_t size) const;

private:
    ScratchFolder();

    std::string root_;
};

}  // namespace orv::fuzz
