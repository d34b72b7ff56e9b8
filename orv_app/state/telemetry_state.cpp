/*
 * Takes in one telemetry frame at a time and answers the lookups of pages and HUD windows from the
 * stored result. record_frame first replaces the last_ fields, then updates the driving latch, the
 * HUD records and finally the graph histories, each of which reads those fields. Value lookups
 * translate the item name to its canonical form, whereas histories are keyed by the name as
 * recorded. For Horizon frames the latch decides whether HUD telemetry counts as active: motion
 * sets it, and a confirmed teleport or a frame outside a race clears it.
 */
#include "state/telemetry_state.h"

#include "state/drift_hud_components.h"
#include "state/rpm_hud_derivation.h"
#include "state/telemetry_items.h"
#include "telemetry/packet_router.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// Static storage keeps the clock alive for every default-constructed state that points to it.
const MonotonicClock& still_clock()
{
    static const ManualMonotonicClock clock(0.0);
    return clock;
}

// Recorded after every parsed frame besides the cards, so the telemetry page
// has a history at hand when the user picks one of them.
constexpr std::array<std::string_view, 12> ALWAYS_RECORDED_ITEMS = {
    "Speed", "RPM", "Boost", "Torque", "Boost / Torque", "Throttle", "Brake", "Steer", "Gear", "Drift / Slip",
    "G-force", "Tire",
};

// The game's placeholder position before it places the car is (0, 0, 0).
constexpr double PLACEHOLDER_POSITION_MAGNITUDE = 0.01;

// Absent, NaN and infinite values fail the test; the sign is ignored, so a wheel turning backwards
// counts too.
bool finite_at_least(const std::optional<float>& value, double threshold)
{
    return value && std::isfinite(*value) && std::abs(*value) >= threshold;
}

double distance_between(const WorldPosition& from, const WorldPosition& to)
{
    return std::hypot(to[0] - from[0], to[1] - from[1], to[2] - from[2]);
}

// The map's transparent comparator lets the lookup use the view directly; a string is built only
// for an item's first sample.
void append_to_history(std::map<std::string, SampleHistory, std::less<>>& histories, std::string_view name,
    double sample)
{
    auto found = histories.find(name);
    if (found == histories.end()) {
        found = histories.emplace(std::string(name), SampleHistory{}).first;
    }
    found->second.append(static_cast<float>(sample));
}

}  // namespace

TelemetryState::TelemetryState() : clock_(&still_clock()) {}

// Only the address is kept, so the clock must outlive this state and its copies.
TelemetryState::TelemetryState(const MonotonicClock& clock) : clock_(&clock) {}

// Unparsed frames are counted and overwrite the fields too, but they add no history samples and
// leave the shift guide alone.
void TelemetryState::record_frame(const TelemetryFrame& frame)
{
    ++packet_count;
    last_parser_name = frame.parser_name;
    last_packet_size = frame.packet_size;
    last_parsed = frame.parsed;
    copy_last_fields_from(frame);
    last_note = frame.source_note;

    // Both updates read the last_ fields, so they must follow the copy above.
    update_stationary_teleport_detection();
    update_horizon_driving_latch();

    if (last_parsed) {
        record_rpm_shift_guide(*this);
    }
    record_drift_hud_frame(drift_hud, *this, last_parsed);
    if (last_parsed) {
        record_history_samples();
    }
}

bool TelemetryState::has_active_hud_telemetry() const
{
    const double max_rpm = last_max_rpm ? static_cast<double>(*last_max_rpm) : 0.0;
    // An absent race flag compares unequal to true, so it counts as not racing, just as an absent
    // maximum RPM counts as 0.
    if (!last_parsed || last_is_race_on != true || !std::isfinite(max_rpm) || max_rpm <= 0.0) {
        return false;
    }
    if (last_parser_name == HORIZON_PARSER_NAME) {
        return hud_horizon_driving_confirmed;
    }
    return true;
}

std::optional<double> TelemetryState::raw_telemetry_value_for(std::string_view item) const
{
    // Unlike the display and graph lookups, this one does not check last_parsed.
    return raw_item_value(*this, canonical_telemetry_name(item));
}

std::string TelemetryState::display_value_for(std::string_view item) const
{
    if (!last_parsed) {
        return "--";
    }
    return item_display_text(*this, canonical_telemetry_name(item));
}

std::optional<double> TelemetryState::graph_value_for(std::string_view item)
{
    if (!last_parsed) {
        return std::nullopt;
    }
    const std::string canonical = canonical_telemetry_name(item);
    if (item_graphs_steer_balance(canonical)) {
        return std::clamp(steer_balance_value(), -1.0, 1.0);
    }
    return item_graph_value(*this, canonical);
}

GForceValues TelemetryState::g_force_values() const
{
    // The qualifier is needed because the member of the same name hides the free function here.
    return orv::g_force_values(*this);
}

std::array<double, 4> TelemetryState::tire_slip_levels() const
{
    return orv::tire_slip_levels(*this);
}

double TelemetryState::steer_balance_value()
{
    return current_oversteer_balance().balance;
}

std::vector<float> TelemetryState::samples_for(std::string_view item) const
{
    // The name is looked up as given: samples recorded under "RPM" are not found under "rpm".
    const auto& source = is_output_graph_item(item) ? output_histories : histories;
    const auto found = source.find(item);
    return found == source.end() ? std::vector<float>{} : found->second.samples();
}

void TelemetryState::append_output_sample(std::string_view output_item, double value)
{
    // NaN has to be refused here because std::clamp would let it through; infinities end up at -1
    // or 1.
    if (!is_output_graph_item(output_item) || std::isnan(value)) {
        return;
    }
    append_to_history(output_histories, output_item, std::clamp(value, -1.0, 1.0));
}

// Names are compared by exact spelling, so two spellings of one item each get their own history.
std::vector<std::string> TelemetryState::recorded_history_names() const
{
    std::vector<std::string> names;
    names.reserve(cards.size() + ALWAYS_RECORDED_ITEMS.size());
    const auto add_once = [&names](std::string_view name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.emplace_back(name);
        }
    };
    for (const TelemetryCardState& card : cards) {
        add_once(card.name);
    }
    for (const std::string_view name : ALWAYS_RECORDED_ITEMS) {
        add_once(name);
    }
    return names;
}

std::optional<WorldPosition> TelemetryState::world_position() const
{
    if (!last_position_x || !last_position_y || !last_position_z) {
        return std::nullopt;
    }
    const WorldPosition position{*last_position_x, *last_position_y, *last_position_z};
    const bool all_finite = std::all_of(position.begin(), position.end(), [](double v) { return std::isfinite(v); });
    // All three axes must be near zero, so a car at (0, 5, 0) still has a valid position.
    const bool placeholder = std::all_of(position.begin(), position.end(),
        [](double v) { return std::abs(v) <= PLACEHOLDER_POSITION_MAGNITUDE; });
    if (!all_finite || placeholder) {
        return std::nullopt;
    }
    return position;
}

bool TelemetryState::vehicle_in_motion() const
{
    // Speed is compared with its sign, so a negative value does not count as motion; the wheel
    // test below ignores direction.
    const double speed = last_speed ? static_cast<double>(*last_speed) : 0.0;
    if (std::isfinite(speed) && speed >= HUD_DRIVING_SPEED_KMH) {
        return true;
    }
    return finite_at_least(last_wheel_rotation_speed_fl, HUD_DRIVING_WHEEL_SPEED)
        || finite_at_least(last_wheel_rotation_speed_fr, HUD_DRIVING_WHEEL_SPEED)
        || finite_at_least(last_wheel_rotation_speed_rl, HUD_DRIVING_WHEEL_SPEED)
        || finite_at_least(last_wheel_rotation_speed_rr, HUD_DRIVING_WHEEL_SPEED);
}

bool TelemetryState::is_horizon_race_frame() const
{
    return last_parser_name == HORIZON_PARSER_NAME && last_parsed && last_is_race_on == true;
}

void TelemetryState::forget_jump_candidate()
{
    hud_position_jump_candidate.reset();
    hud_position_jump_candidate_packets = 0;
}

// A standing Horizon car whose position jumps and then stays put was moved by
// the game (a menu, a fast travel): it is no longer being driven, so the latch
// that keeps its HUD telemetry visible is cleared once the jump is confirmed.
void TelemetryState::update_stationary_teleport_detection()
{
    const std::optional<WorldPosition> position = is_horizon_race_frame() ? world_position() : std::nullopt;
    if (!position) {
        hud_last_world_position.reset();
        forget_jump_candidate();
        return;
    }
    // Saved before the overwrite; otherwise the jump distance below would always be 0.
    const std::optional<WorldPosition> previous = hud_last_world_position;
    hud_last_world_position = position;
    if (vehicle_in_motion()) {
        forget_jump_candidate();
        return;
    }
    if (hud_position_jump_candidate) {
        // Measured from the landing point, not from the previous frame, so slow creeping cannot
        // add up unnoticed. A standing car that jumps 20 m starts the count at 1, and five more
        // frames within 5 m of the landing point bring it to 6 and clear the latch.
        if (distance_between(*hud_position_jump_candidate, *position) <= HUD_POSITION_STABILITY_METERS) {
            if (++hud_position_jump_candidate_packets >= HUD_POSITION_JUMP_CONFIRM_PACKETS) {
                hud_horizon_driving_confirmed = false;
                forget_jump_candidate();
            }
            return;
        }
        // Falls through on purpose: if this frame is itself 15 m or more from the previous one, it
        // starts a new candidate at once.
        forget_jump_candidate();
    }
    if (previous && distance_between(*previous, *position) >= HUD_STATIONARY_POSITION_JUMP_METERS) {
        hud_position_jump_candidate = position;
        hud_position_jump_candidate_packets = 1;
    }
}

void TelemetryState::update_horizon_driving_latch()
{
    if (!is_horizon_race_frame()) {
        hud_horizon_driving_confirmed = false;
        return;
    }
    // Once set, the latch survives standing still, so a car stopped during a race keeps its HUD
    // telemetry.
    hud_horizon_driving_confirmed = hud_horizon_driving_confirmed || vehicle_in_motion();
}

void TelemetryState::record_history_samples()
{
    for (const std::string& name : recorded_history_names()) {
        // Items without a value are skipped rather than padded, so histories can differ in length
        // and their indexes need not match the same frame. The value comes from the canonical item
        // but is stored under the recorded name: "Tire" holds the graph value of "Wheel Slip".
        if (const std::optional<double> value = graph_value_for(name)) {
            append_to_history(histories, name, *value);
        }
    }
}

}  // namespace orv
