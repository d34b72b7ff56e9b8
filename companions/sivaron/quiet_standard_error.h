#pragma once

namespace orv::sivaron {

// Sends the process's standard error to the null device for its lifetime.
// The sound libraries under PortAudio (ALSA, JACK) print pages of probing
// noise while they start and open devices; the application shows this
// program's error output to the user, so only our own one-line messages may
// reach it. Nothing else may write to standard error meanwhile.
// Threading: main thread only, while no other thread runs. No effect on
// Windows, where the libraries stay quiet.
class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace orv::sivaron
