// Stands in for the output server in process tests. It prints its working
// folder and its arguments to standard output, so a test can read back from
// the log file how it was started, and then behaves by mode:
//   run          runs until asked to end (SIGTERM), then says so and exits 0;
//   ignore-term  ignores the request to end, so only a kill stops it;
//   exit         exits at once with code 0.
// The mode comes from "--mode NAME" or, when the caller's argument list is
// fixed, from the KORVANE_STAND_IN_MODE environment variable; "run" otherwise.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

namespace {

volatile std::sig_atomic_t end_requested = 0;

extern "C" void note_end_request(int)
{
    end_requested = 1;
}

extern "C" void ignore_end_request(int) {}

std::string mode_from(int argc, char** argv)
{
    for (int index = 1; index + 1 < argc; ++index) {
        if (std::string_view(argv[index]) == "--mode") {
            return argv[index + 1];
        }
    }
    if (const char* mode = std::getenv("KORVANE_STAND_IN_MODE")) {
        return mode;
    }
    return "run";
}

}  // namespace

int main(int argc, char** argv)
{
    std::cout << "cwd=" << std::filesystem::current_path().string() << '\n';
    for (int index = 1; index < argc; ++index) {
        std::cout << argv[index] << '\n';
    }
    const std::string mode = mode_from(argc, argv);
    std::cerr << "stand-in child mode=" << mode << std::endl;
    if (mode == "exit") {
        std::cout << "exiting" << std::endl;
        return 0;
    }
    // A handler instead of SIG_IGN keeps the request observable and portable.
    std::signal(SIGTERM, mode == "ignore-term" ? ignore_end_request : note_end_request);
    std::cout << "ready" << std::endl;
    while (end_requested == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::cout << "end requested" << std::endl;
    return 0;
}
