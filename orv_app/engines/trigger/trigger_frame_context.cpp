/*
 * Answers questions about one effect's setting for a frame, with a name the map lacks read as
 * disabled and without details.
 */
#include "engines/trigger/trigger_frame_context.h"

namespace orv {

bool TriggerFrameContext::enabled(std::string_view name) const
{
    const EffectSetting* setting = effect(name);
    return setting != nullptr && setting->enabled;
}

const DetailsMap* TriggerFrameContext::details(std::string_view name) const
{
    const EffectSetting* setting = effect(name);
    return setting != nullptr ? &setting->details : nullptr;
}

}  // namespace orv
