/*
 * Swaps two environment variables for the sink's name on construction and puts the earlier values
 * back on destruction, so the object's lifetime bounds the change.
 */
#include "ondrel/sound_server_target.h"

#include <QtGlobal>

namespace orv::ondrel {

SoundServerTarget::SoundServerTarget(const std::string& sink_name)
    : pulse_(replace("PULSE_SINK", sink_name)), pipewire_(replace("PIPEWIRE_NODE", sink_name))
{
}

SoundServerTarget::~SoundServerTarget()
{
    restore(pipewire_);
    restore(pulse_);
}

SoundServerTarget::Saved SoundServerTarget::replace(const char* name, const std::string& value)
{
    Saved saved{.name = name, .value = std::nullopt};
#ifdef Q_OS_LINUX
    // A variable that was set but empty is saved as an empty value, not as nullopt, so restore()
    // sets it again instead of removing it.
    if (qEnvironmentVariableIsSet(name)) {
        saved.value = qgetenv(name);
    }
    qputenv(name, QByteArray::fromStdString(value));
#else
    Q_UNUSED(value);
#endif
    return saved;
}

void SoundServerTarget::restore(const Saved& saved)
{
#ifdef Q_OS_LINUX
    if (saved.value) {
        qputenv(saved.name, *saved.value);
    } else {
        qunsetenv(saved.name);
    }
#else
    Q_UNUSED(saved);
#endif
}

}  // namespace orv::ondrel
