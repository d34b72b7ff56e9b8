#pragma once

#include "ondrel/controller_backend.h"

#include <cstddef>

namespace orv::ondrel {

// The backend used while no hardware driver exists: it keeps what it was last
// told and plays nothing, so the server runs its whole event path without a
// controller. Threading: as ControllerBackend.
class NullBackend final : public ControllerBackend {
public:
    std::string description() const override;
    void write_triggers(const TriggerOutput& left, const TriggerOutput& right) override;
    void play_haptics(std::span<const VoiceLevel> voices) override;

    const TriggerOutput& last_left() const { return left_; }
    const TriggerOutput& last_right() const { return right_; }
    std::size_t trigger_writes() const { return trigger_writes_; }
    std::size_t last_voice_count() const { return last_voice_count_; }

private:
    TriggerOutput left_;
    TriggerOutput right_;
    std::size_t trigger_writes_ = 0;
    std::size_t last_voice_count_ = 0;
};

}  // namespace orv::ondrel
