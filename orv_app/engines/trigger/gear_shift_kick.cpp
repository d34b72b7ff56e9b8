#include "engines/trigger/gear_shift_kick.h"

#include "common/numeric.h"
#include "engines/event_param_reading.h"
#include "engines/trigger/trigger_detail_reading.h"
#include "engines/trigger/trigger_effect_names.h"
#include "output/event_value_conversion.h"
#include "output/trigger_event_builders.h"
#include "settings_model/text_case.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace orv {

namespace {

constexpr IntegerDetail UPSHIFT_STRENGTH_PERCENT{"upshift_strength_percent", 70, 0, 100};
constexpr IntegerDetail DOWNSHIFT_STRENGTH_PERCENT{"downshift_strength_percent", 70, 0, 100};
constexpr IntegerDetail UPSHIFT_DURATION_MS{"upshift_duration_ms", 45, 20, 180};
constexpr IntegerDetail DOWNSHIFT_DURATION_MS{"downshift_duration_ms", 45, 20, 180};
constexpr IntegerDetail EARLY_INPUT_SOFT_ZONE{"early_input_soft_zone", 0, 0, 60};
constexpr IntegerDetail KICK_LATE_POSITION{"kick_late_position", 0, 0, 100};
constexpr IntegerDetail KICK_SOFTNESS{"kick_softness", 7, 0, 10};
constexpr IntegerDetail RELEASE_DURATION_MS{"release_duration_ms", 45, 0, 120};

// Trigger positions older than this describe a controller that is no longer
// reporting: the kick is not softened on their account.
constexpr double RECENT_INPUT_SECONDS = 1.0;
// A trigger still resting in the soft zone gets this share of the kick.
constexpr double SOFT_ZONE_MIN_SHARE = 0.35;

constexpr std::array<std::string_view, 5> BOTH_WORDS{"left+right", "l+r", "both", "lr", "b"};
constexpr std::array<std::string_view, 3> LEFT_WORDS{"1", "left", "l"};
constexpr std::array<std::string_view, 3> RIGHT_WORDS{"r", "2", "right"};

template <std::size_t Count>
bool is_one_of(const std::string& word, const std::array<std::string_view, Count>& words)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The kick settings of one shift direction.
struct ShiftKickDetails {
    std::int64_t strength = 0;  // percent
    std::int64_t duration_ms = 0;
    KickSide side = KickSide::RIGHT;
};

// The side as stored. A number (an older preset's 1 or 2) is read by its
// digits; any other value that is not a text matches no side word.
std::string stored_side_text(const DetailsMap* details, std::string_view key)
{
    const DetailValue* entry = details != nullptr ? details->get(key) : nullptr;
    if (entry == nullptr) {
        return {};
    }
    if (std::holds_alternative<std::int64_t>(*entry)) {
        return detail_value_text(*entry);
    }
    return std::string(read_text_detail(details, key, {}));
}

ShiftKickDetails shift_kick_details(const DetailsMap* details, bool upshift)
{
    if (upshift) {
        return {
            .strength = read_integer_detail(details, UPSHIFT_STRENGTH_PERCENT),
            .duration_ms = read_integer_detail(details, UPSHIFT_DURATION_MS),
            .side = kick_side_from_text(stored_side_text(details, "upshift_sides"), KickSide::RIGHT),
        };
    }
    return {
        .strength = read_integer_detail(details, DOWNSHIFT_STRENGTH_PERCENT),
        .duration_ms = read_integer_detail(details, DOWNSHIFT_DURATION_MS),
        .side = kick_side_from_text(stored_side_text(details, "downshift_sides"), KickSide::LEFT),
    };
}

double trigger_position_of(KickSide side, const TriggerInputState& inputs)
{
    switch (side) {
    case KickSide::LEFT:
        return inputs.dualsense_left_percent;
    case KickSide::RIGHT:
        return inputs.dualsense_right_percent;
    case KickSide::BOTH:
        break;
    }
    return std::max(inputs.dualsense_left_percent, inputs.dualsense_right_percent);
}

// A player who is only just pressing the trigger when the shift lands must
// not have it kicked out of their finger: inside the soft zone the kick
// shrinks towards 35 % of its strength. Positions that are not recent leave
// the strength as it is.
std::int64_t soften_for_early_input(
    std::int64_t strength, KickSide side, const DetailsMap* details, const TriggerFrameContext& context)
{
    const std::int64_t soft_zone = read_integer_detail(details, EARLY_INPUT_SOFT_ZONE);
    const double input_age = context.now_seconds - context.inputs.dualsense_input_at;
    if (soft_zone <= 0 || !(input_age <= RECENT_INPUT_SECONDS)) {
        return strength;
    }
    const double position = trigger_position_of(side, context.inputs);
    const double mix = clamp_finite(position / static_cast<double>(std::max<std::int64_t>(1, soft_zone)), 0.0, 1.0);
    const double share = SOFT_ZONE_MIN_SHARE + (1.0 - SOFT_ZONE_MIN_SHARE) * mix;
    return std::clamp<std::int64_t>(round_half_even_to_int(static_cast<double>(strength) * share), 0, 100);
}

std::string side_word(KickSide side)
{
    switch (side) {
    case KickSide::LEFT:
        return "left";
    case KickSide::RIGHT:
        return "right";
    case KickSide::BOTH:
        break;
    }
    return "both";
}

// A late position moves where the kick is felt along the travel; 0 leaves
// the output server's own start.
std::optional<double> kick_start_byte(const DetailsMap* details)
{
    const std::int64_t late_position = read_integer_detail(details, KICK_LATE_POSITION);
    if (late_position <= 0) {
        return std::nullopt;
    }
    return static_cast<double>(wall_position_percent_to_start_byte(static_cast<double>(late_position)));
}

}  // namespace

KickSide kick_side_from_text(std::string_view text, KickSide fallback)
{
    const std::string word = to_lower_ascii(trim_ascii(text));
    if (is_one_of(word, BOTH_WORDS)) {
        return KickSide::BOTH;
    }
    if (is_one_of(word, LEFT_WORDS)) {
        return KickSide::LEFT;
    }
    if (is_one_of(word, RIGHT_WORDS)) {
        return KickSide::RIGHT;
    }
    return fallback;
}

std::optional<OutputEventPayload> gear_shift_kick_payload(
    const TriggerFrameContext& context, const OutputEventPayload& source)
{
    if (!context.enabled(GEAR_SHIFT_KICK)) {
        return std::nullopt;
    }
    const bool upshift = round_half_even_to_int(event_param_number_or(source, "dir", 0.0)) > 0;
    // The howl plays the downshift on R2 in the kick's place.
    if (!upshift && context.enabled(SHIFT_DOWN_HOWL)) {
        return std::nullopt;
    }
    const DetailsMap* details = context.details(GEAR_SHIFT_KICK);
    const ShiftKickDetails kick = shift_kick_details(details, upshift);
    const std::int64_t strength = soften_for_early_input(kick.strength, kick.side, details, context);
    if (strength == 0) {
        return std::nullopt;
    }
    return trigger_gear_shift(
        {
            .side = side_word(kick.side),
            .strength = static_cast<double>(strength),
            .duration_ms = static_cast<double>(kick.duration_ms),
            .direction = upshift ? 1 : -1,
            .release_ms = static_cast<double>(read_integer_detail(details, RELEASE_DURATION_MS)),
            .softness = static_cast<double>(read_integer_detail(details, KICK_SOFTNESS)),
            .start = kick_start_byte(details),
        },
        context.wall_clock);
}

}  // namespace orv
