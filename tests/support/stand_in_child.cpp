// Stands in for the output server in process tests. It prints its working
// folder and its arguments to standard output, so a test can read back from
// the log file how it was started, and then behaves by mode:
//   run          runs until asked to end (SIGTERM), then says so and exits 0;
//   ignore-term  ignores the request to end, so only a kill stops it;
//   exit         exits at once with code 0.
// Modes that must control every byte they print skip the lines above:
//   print-exit   waits KORVANE_STAND_IN_DELAY_MS (none when unset), prints
//                KORVANE_STAND_IN_STDOUT and KORVANE_STAND_IN_STDERR (each as
//                given, possibly absent) and exits with
//                KORVANE_STAND_IN_EXIT_CODE (0 when unset);
//   flood-stderr waits 1 s, writes 1 MiB to standard error, creates the file
//                KORVANE_STAND_IN_MARKER, then runs like "run".
// The mode comes from "--mode NAME" or, when the caller's argument list is
// fixed, from the KORVANE_STAND_IN_MODE environment variable; "run" otherwise.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

std::string environment_text(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

int print_and_exit()
{
    const std::string delay = environment_text("KORVANE_STAND_IN_DELAY_MS");
    std::this_thread::sleep_for(std::chrono::milliseconds(delay.empty() ? 0 : std::atoi(delay.c_str())));
    std::cout << environment_text("KORVANE_STAND_IN_STDOUT") << std::flush;
    std::cerr << environment_text("KORVANE_STAND_IN_STDERR") << std::flush;
    const std::string code = environment_text("KORVANE_STAND_IN_EXIT_CODE");
    return code.empty() ? 0 : std::atoi(code.c_str());
}

// Shows whether the parent keeps reading (or redirecting) the error output:
// with an unread pipe the write blocks and the marker never appears.
void flood_standard_error()
{
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::string chunk(1024, 'e');
    for (int index = 0; index < 1024; ++index) {
        std::cerr << chunk;
    }
    std::cerr << std::flush;
    std::ofstream(environment_text("KORVANE_STAND_IN_MARKER")) << "flooded\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (mode_from(argc, argv) == "print-exit") {
        return print_and_exit();
    }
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
    if (mode == "flood-stderr") {
        flood_standard_error();
    }
    std::cout << "ready" << std::endl;
    while (end_requested == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::cout << "end requested" << std::endl;
    return 0;
}
