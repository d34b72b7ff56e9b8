#pragma once

#include "common/clock.h"
#include "engines/drift/drift_signals.h"
#include "state/drift_hud_state.h"
#include "state/sample_history.h"
#include "state/telemetry_card_state.h"
#include "state/telemetry_item_values.h"
#include "state/telemetry_last_fields.h"
#include "state/tire_hud_values.h"
#include "telemetry/telemetry_frame.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

// Horizon sends race-on while the car stands in menus and the free-roam world,
// so its HUD telemetry also needs motion; these constants tune that test.
inline constexpr double HUD_DRIVING_SPEED_KMH = 1.0;
inline constexpr double HUD_DRIVING_WHEEL_SPEED = 0.5;
inline constexpr double HUD_STATIONARY_POSITION_JUMP_METERS = 15.0;
inline constexpr int HUD_POSITION_JUMP_CONFIRM_PACKETS = 6;
inline constexpr double HUD_POSITION_STABILITY_METERS = 5.0;

using WorldPosition = std::array<double, 3>;

// The last received telemetry, the packet counters, the graph histories of
// the telemetry page and the state of the HUD derivations. Written by the
// engine bridge once per datagram; read by the pages and the HUD windows.
class TelemetryState : public TelemetryLastFields {
public:
    static constexpr std::size_t HISTORY_LIMIT = SAMPLE_HISTORY_CAPACITY;

    // Time stands still at 0 until a clock is given.
    TelemetryState();
    explicit TelemetryState(const MonotonicClock& clock);

    std::vector<TelemetryCardState> cards = default_telemetry_cards();

    std::int64_t packet_count = 0;
    std::string last_parser_name;
    std::int64_t last_packet_size = 0;
    bool last_parsed = false;
    std::string last_note = "No telemetry frame received yet.";

    // Graph samples by item name exactly as recorded, oldest first.
    std::map<std::string, SampleHistory, std::less<>> histories;
    std::map<std::string, SampleHistory, std::less<>> output_histories;

    bool hud_horizon_driving_confirmed = false;
    std::optional<WorldPosition> hud_last_world_position;
    std::optional<WorldPosition> hud_position_jump_candidate;
    int hud_position_jump_candidate_packets = 0;

    // RPM HUD: dropout filter and the shift guide learned from upshifts.
    std::optional<double> rpm_hud_display_rpm;
    int rpm_hud_zero_dropouts = 0;
    std::int64_t rpm_hud_peak_guide_car_ordinal = 0;
    double rpm_hud_peak_guide_rpm = 0.0;
    std::int64_t rpm_hud_previous_car_ordinal = 0;
    std::optional<std::int64_t> rpm_hud_previous_gear;
    double rpm_hud_previous_rpm = 0.0;

    // Engine HUD: peaks and smoothed values per car ordinal.
    std::map<std::int64_t, double> engine_hud_power_peak_by_car;
    std::map<std::int64_t, double> engine_hud_boost_peak_by_car;
    std::map<std::int64_t, double> engine_hud_power_display_by_car;
    std::map<std::int64_t, double> engine_hud_boost_display_by_car;
    // The cars those maps hold, least recently seen first (engine_hud_smoothing.h).
    std::vector<std::int64_t> engine_hud_recent_cars;

    // Steer HUD: the displayed balance and its sign hysteresis.
    int steer_hud_last_sign = 0;
    double steer_hud_last_sign_changed_at = 0.0;
    int steer_hud_pending_sign = 0;
    int steer_hud_pending_count = 0;
    double steer_hud_stable_balance = 0.0;
    // The balance computed for `packet_count` == steer_hud_balance_cache_packet.
    std::int64_t steer_hud_balance_cache_packet = -1;
    std::pair<double, double> steer_hud_balance_cache{0.0, 0.0};  // (balance, grip loss)

    DriftHudState drift_hud;

    void record_frame(const TelemetryFrame& frame);

    // The clock the state was given: the HUD windows animate and age their
    // marks on it, so tests, replays and the gallery drive them too.
    const MonotonicClock& clock() const { return *clock_; }

    bool has_active_hud_telemetry() const;

    std::optional<double> raw_telemetry_value_for(std::string_view item) const;
    std::string display_value_for(std::string_view item) const;
    // Not const: the Steer graph reads the steering balance, whose stabiliser
    // advances once per recorded frame.
    std::optional<double> graph_value_for(std::string_view item);
    GForceValues g_force_values() const;
    std::array<double, 4> tire_slip_levels() const;
    double steer_balance_value();

    // HUD derivations. The non-const ones advance a filter on every call
    // (a HUD calls them once per repaint) or, for the steering balance, once
    // per recorded datagram.
    double stable_rpm_hud_value();
    double current_rpm_hud_peak_guide();
    static double rpm_display_max_rpm(double max_rpm);
    static std::string format_gear_for_hud(std::optional<std::int64_t> gear);
    static std::string rpm_gear_color(double rpm, double max_rpm, double idle_rpm);

    static double convert_hud_speed(double speed_kmh, std::string_view unit);
    static std::string hud_speed_unit_label(std::string_view unit);
    double smoothed_engine_hud_power(double watts);
    double smoothed_engine_hud_boost(double psi);
    static double convert_hud_power(double watts, std::string_view unit);
    static std::string hud_power_unit_label(std::string_view unit);
    static std::string format_hud_power_value(double watts, std::string_view unit);
    static double convert_hud_boost(double psi, std::string_view unit);
    static std::string hud_boost_unit_label(std::string_view unit);
    static std::string format_hud_boost_value(double psi, std::string_view unit);
    static double boost_display_positive_max(double peak_psi);
    static bool engine_hud_should_show_boost_meter(double peak_psi, double boost_psi);

    double tire_temperature_f(std::string_view corner) const;
    double recommended_brake_level() const;
    double recommended_throttle_level() const;
    AxleSlip brake_slip_values() const;
    AxleSlip throttle_driven_slip_values() const;

    OversteerBalance raw_oversteer_balance() const;
    OversteerBalance current_oversteer_balance();
    double hud_slip_angle_value() const;
    double hud_slip_angle_degrees() const;

    // The item's history (the output history for output graph items), oldest first.
    std::vector<float> samples_for(std::string_view item) const;
    // Ignores names that are not output graph items and NaN; clamps to -1..1.
    void append_output_sample(std::string_view output_item, double value);

    // The names whose graph values are recorded after every parsed frame:
    // the cards' names, then the fixed list, each once.
    std::vector<std::string> recorded_history_names() const;

private:
    double now_seconds() const { return clock_->now_seconds(); }
    std::optional<WorldPosition> world_position() const;
    bool vehicle_in_motion() const;
    bool is_horizon_race_frame() const;
    void update_stationary_teleport_detection();
    void update_horizon_driving_latch();
    void forget_jump_candidate();
    void record_history_samples();

    const MonotonicClock* clock_;
};

}  // namespace orv
