#pragma once

#include <QByteArray>

#include <optional>
#include <string>

namespace orv::ondrel {

// Points the sound server's ALSA clients ("pulse", "pipewire", "default")
// opened while it lives at one sink, and puts things back when it goes: the
// sound server's ALSA plugins read the target from the environment
// (PULSE_SINK, PIPEWIRE_NODE) when a device is opened, so only streams opened
// meanwhile go there. Linux only; elsewhere it does nothing.
// Threading: changes the process environment; use on the thread that opens
// the streams, while no other thread reads the environment.
class SoundServerTarget {
public:
    explicit SoundServerTarget(const std::string& sink_name);
    ~SoundServerTarget();

    SoundServerTarget(const SoundServerTarget&) = delete;
    SoundServerTarget& operator=(const SoundServerTarget&) = delete;

private:
    struct Saved {
        const char* name;
        std::optional<QByteArray> value;
    };
    static Saved replace(const char* name, const std::string& value);
    static void restore(const Saved& saved);

    Saved pulse_;
    Saved pipewire_;
};

}  // namespace orv::ondrel
