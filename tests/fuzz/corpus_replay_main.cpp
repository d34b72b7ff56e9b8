// Replays fuzz inputs through the entry functions without libFuzzer, so the
// seed corpora (and every input a fuzzing run found and kept) stay a plain
// regression test in every build:
//
//     korvane_fuzz_corpus_replay TARGET PATH...
//
// Each PATH is an input file or a folder whose files (recursively, in name
// order) are inputs. A crash or a broken promise ends the process with an
// error, as in the fuzzer; a replay that finds no input at all fails too, so
// that a mistyped path cannot pass.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

// Every entry function, renamed per target when compiled for this program.
#define KORVANE_FUZZ_TARGET(name) extern "C" int korvane_fuzz_##name(const std::uint8_t* data, std::size_t size);
#include "fuzz_target_table.inc"
#undef KORVANE_FUZZ_TARGET

namespace {

using EntryFunction = int (*)(const std::uint8_t*, std::size_t);

struct FuzzTarget {
    std::string_view name;
    EntryFunction entry;
};

constexpr FuzzTarget TARGETS[] = {
#define KORVANE_FUZZ_TARGET(name) {#name, &korvane_fuzz_##name},
#include "fuzz_target_table.inc"
#undef KORVANE_FUZZ_TARGET
};

const FuzzTarget* find_target(std::string_view name)
{
    for (const FuzzTarget& target : TARGETS) {
        if (target.name == name) {
            return &target;
        }
    }
    return nullptr;
}

std::vector<std::filesystem::path> input_files(const std::filesystem::path& path)
{
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(path)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    } else if (std::filesystem::is_regular_file(path)) {
        files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

int usage()
{
    std::fprintf(stderr, "usage: korvane_fuzz_corpus_replay TARGET PATH...\ntargets:");
    for (const FuzzTarget& target : TARGETS) {
        std::fprintf(stderr, " %.*s", static_cast<int>(target.name.size()), target.name.data());
    }
    std::fprintf(stderr, "\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const FuzzTarget* target = argc >= 3 ? find_target(argv[1]) : nullptr;
    if (target == nullptr) {
        return usage();
    }
    std::size_t replayed = 0;
    for (int index = 2; index < argc; ++index) {
        for (const std::filesystem::path& file : input_files(argv[index])) {
            const std::vector<std::uint8_t> bytes = file_bytes(file);
            // Announced first, so that the input of a crash is the last line.
            std::printf("%s\n", file.string().c_str());
            std::fflush(stdout);
            target->entry(bytes.data(), bytes.size());
            ++replayed;
        }
    }
    std::printf("%s: %zu inputs replayed\n", argv[1], replayed);
    return replayed > 0 ? 0 : 1;
}
