/*
 * Keeps the latest trigger pair and voice count, each call replacing the values before it; the
 * trigger write count alone adds up over calls.
 */
#include "ondrel/null_backend.h"

namespace orv::ondrel {

std::string NullBackend::description() const
{
    return "no controller driver in this build: events update the model, nothing reaches a controller";
}

void NullBackend::write_triggers(const TriggerOutput& left, const TriggerOutput& right)
{
    left_ = left;
    right_ = right;
    ++trigger_writes_;
}

void NullBackend::play_haptics(std::span<const VoiceLevel> voices)
{
    last_voice_count_ = voices.size();
}

}  // namespace orv::ondrel
