/*
 * Checks how recorded telemetry frames turn into the card texts, graph values, histories and HUD
 * flags of a TelemetryState, and how telemetry_frame_summary words a single frame. The frame
 * builders supply a known baseline; a test changes a few fields, passes the frame to record_frame
 * and reads the state back. Order matters in the history, latch and teleport tests, because each
 * frame builds on what earlier ones left behind: the driving latch, the last position, the jump
 * candidate and the samples. The table-driven tests start each case from a fresh frame, so no case
 * depends on the one before it.
 */
#include "state/telemetry_frame_summary.h"
#include "state/telemetry_items.h"
#include "state/telemetry_state.h"
#include "telemetry/packet_router.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace orv {
namespace {

// Baseline for the table-driven tests. Speed, rpm, boost and the other readings stay absent, so a
// case sees only what it sets itself. The expected texts rely on max_rpm being 8000 and the race
// being on: rpm 6000 reads "6000/8000" and graphs as 0.75. Changing a value here means changing
// those tables too.
TelemetryFrame motorsport_frame()
{
    TelemetryFrame frame;
    frame.game_mode = GameMode::MOTORSPORT;
    frame.parser_name = std::string(MOTORSPORT_PARSER_NAME);
    frame.packet_size = 331;
    frame.parsed = true;
    frame.is_race_on = true;
    frame.max_rpm = 8000.0f;
    frame.source_note = "Motorsport Dash core fields parsed.";
    return frame;
}

// A parsed Horizon frame of a car standing at `position` (x, y, z).
TelemetryFrame horizon_frame(float speed_kmh = 0.0f, WorldPosition position = {100.0, 5.0, 200.0})
{
    TelemetryFrame frame;
    frame.parser_name = std::string(HORIZON_PARSER_NAME);
    frame.packet_size = 324;
    frame.parsed = true;
    frame.is_race_on = true;
    frame.max_rpm = 8000.0f;
    frame.speed = speed_kmh;
    // The wheel speeds are present and zero rather than absent, so with a speed below 1 nothing in
    // the frame counts as motion. Tests then switch on one source of motion at a time.
    for (auto member : {&TelemetryFrame::wheel_rotation_speed_fl, &TelemetryFrame::wheel_rotation_speed_fr,
             &TelemetryFrame::wheel_rotation_speed_rl, &TelemetryFrame::wheel_rotation_speed_rr}) {
        frame.*member = 0.0f;
    }
    // Positions are stored as float, so only coordinates that float holds exactly, such as 123 and
    // 204, can be used to test a distance limit to the point.
    frame.position_x = static_cast<float>(position[0]);
    frame.position_y = static_cast<float>(position[1]);
    frame.position_z = static_cast<float>(position[2]);
    return frame;
}

// Leaves parsed at its default, which the recording test expects to be false. The size of 12 and
// the note differ from those of the parsed frames, so a test can tell that they were taken over
// from this frame.
TelemetryFrame unparsed_frame()
{
    TelemetryFrame frame;
    frame.parser_name = std::string(HORIZON_PARSER_NAME);
    frame.packet_size = 12;
    frame.source_note = "Expected 324 bytes.";
    return frame;
}

// Every telemetry field set to a distinct value (booleans true).
TelemetryFrame frame_with_every_field()
{
    TelemetryFrame frame = motorsport_frame();
    // The counter grows by one per field, so two numeric fields that were swapped while copying
    // would hold different numbers and fail the comparison. Swapped booleans cannot be told apart
    // this way.
    double next = 1.0;
    for (const TelemetryFieldDescriptor& field : telemetry_frame_fields()) {
        // Each descriptor holds a variant of member pointers, one alternative per field type. The
        // generic lambda is compiled for every alternative, and value_type strips the optional
        // wrapper to reach the stored type.
        std::visit(
            [&frame, &next](auto member) {
                using Stored = typename std::decay_t<decltype(frame.*member)>::value_type;
                if constexpr (std::is_same_v<Stored, bool>) {
                    frame.*member = true;
                } else if constexpr (std::is_same_v<Stored, TelemetryNumber>) {
                    // TelemetryNumber needs a branch of its own because it is built from a chosen
                    // number type, here float; other cases in these tests build it from
                    // std::int64_t.
                    frame.*member = TelemetryNumber{static_cast<float>(next)};
                } else {
                    frame.*member = static_cast<Stored>(next);
                }
            },
            field.member);
        next += 1.0;
    }
    return frame;
}

TEST(TelemetryStateRecording, BeforeTheFirstFrameNothingShows)
{
    TelemetryState state;
    EXPECT_EQ(state.last_note, "No telemetry frame received yet.");
    EXPECT_FALSE(state.has_active_hud_telemetry());
    // Covers even the items that count absent readings as 0 once a frame has arrived. Speed, for
    // example, graphs as 0.0 after a frame without speed, but has no graph value before the first
    // frame.
    for (const std::string_view item : TELEMETRY_ITEMS) {
        EXPECT_EQ(state.display_value_for(item), "--") << item;
        EXPECT_EQ(state.graph_value_for(item), std::nullopt) << item;
    }
    EXPECT_TRUE(state.samples_for("RPM").empty());
    EXPECT_EQ(state.cards, default_telemetry_cards());
}

TEST(TelemetryStateRecording, CopiesEveryFieldOfTheFrame)
{
    const TelemetryFrame frame = frame_with_every_field();
    TelemetryState state;
    state.record_frame(frame);

    EXPECT_EQ(state.packet_count, 1);
    EXPECT_EQ(state.last_parser_name, MOTORSPORT_PARSER_NAME);
    EXPECT_EQ(state.last_packet_size, 331);
    EXPECT_TRUE(state.last_parsed);
    EXPECT_EQ(state.last_note, frame.source_note);
    // The loop below indexes both descriptor tables with one counter, so a size mismatch has to
    // end the test before it reads past the shorter one. The tables must also list the fields in
    // the same order, which the name comparison checks for each pair.
    ASSERT_EQ(telemetry_last_fields().size(), telemetry_frame_fields().size());
    for (std::size_t index = 0; index < telemetry_frame_fields().size(); ++index) {
        const TelemetryFieldDescriptor& frame_field = telemetry_frame_fields()[index];
        const LastFieldDescriptor& last_field = telemetry_last_fields()[index];
        EXPECT_EQ(last_field.frame_field_name, frame_field.name);
        EXPECT_EQ(last_field_number(state, last_field.member), telemetry_field_value(frame, frame_field.name))
            << frame_field.name;
    }
}

TEST(TelemetryStateRecording, UnparsedFrameBlanksEverythingButStillCounts)
{
    TelemetryState state;
    // The first frame sets the driving latch and both add a Speed sample, so the unparsed frame
    // has a latch to clear and a history that must survive it.
    state.record_frame(horizon_frame(50.0f));
    state.record_frame(horizon_frame(50.0f));
    ASSERT_TRUE(state.hud_horizon_driving_confirmed);
    const std::vector<float> speed_history = state.samples_for("Speed");
    // Set by hand so that the reset to a default DriftHudState can be seen; a score that was
    // already zero would prove nothing.
    state.drift_hud.score = 3.0;

    state.record_frame(unparsed_frame());

    EXPECT_EQ(state.packet_count, 3);
    EXPECT_FALSE(state.last_parsed);
    EXPECT_EQ(state.last_packet_size, 12);
    EXPECT_EQ(state.last_note, "Expected 324 bytes.");
    // Compares only the TelemetryLastFields part of the state, so all the last values are checked
    // at once while the packet count and note, which do change, are left out.
    EXPECT_EQ(static_cast<const TelemetryLastFields&>(state), TelemetryLastFields{});
    EXPECT_FALSE(state.hud_horizon_driving_confirmed);
    EXPECT_FALSE(state.has_active_hud_telemetry());
    EXPECT_EQ(state.samples_for("Speed"), speed_history);
    EXPECT_EQ(state.drift_hud, DriftHudState{});
    for (const std::string_view item : TELEMETRY_ITEMS) {
        EXPECT_EQ(state.display_value_for(item), "--") << item;
    }
}

TEST(TelemetryStateHistories, RecordCardsAndFixedNamesOnce)
{
    TelemetryState state;
    state.cards[0].name = "Speed";
    // The comparison fixes the order as well as the content: the renamed first card puts Speed at
    // the front, the other names follow, and no name occurs twice.
    const std::vector<std::string> names = state.recorded_history_names();
    EXPECT_EQ(names, (std::vector<std::string>{"Speed", "Boost / Torque", "Haptic: Tire Limit Load", "RPM", "Boost",
                         "Torque", "Throttle", "Brake", "Steer", "Gear", "Drift / Slip", "G-force", "Tire"}));
}

// Reading a value ignores case and surrounding spaces and resolves aliases, while a history
// belongs to the exact name it was recorded under. RPM and CurrentEngineRpm therefore both show
// 4000/8000, yet only RPM has the sample 4000 / 8000 = 0.5 after the first frame.
TEST(TelemetryStateHistories, AliasesShareValuesButNotHistories)
{
    TelemetryState state;
    TelemetryFrame frame = motorsport_frame();
    frame.rpm = 4000.0f;
    state.record_frame(frame);
    EXPECT_EQ(state.display_value_for("rpm"), "4000/8000");
    EXPECT_EQ(state.display_value_for(" RPM "), "4000/8000");
    EXPECT_EQ(state.display_value_for("CurrentEngineRpm"), "4000/8000");
    EXPECT_EQ(state.samples_for("RPM"), std::vector<float>{0.5f});
    EXPECT_TRUE(state.samples_for("CurrentEngineRpm").empty());

    // Putting the alias on a card makes it a recorded name from the next frame on. It starts with
    // one sample while RPM already has two, so earlier samples are not carried over from the other
    // name.
    state.cards[1].name = "CurrentEngineRpm";
    state.record_frame(frame);
    EXPECT_EQ(state.samples_for("RPM").size(), 2u);
    EXPECT_EQ(state.samples_for("CurrentEngineRpm"), std::vector<float>{0.5f});

    // A name that stops being recorded keeps its samples.
    state.cards[1].name = "Speed";
    state.record_frame(frame);
    EXPECT_EQ(state.samples_for("CurrentEngineRpm").size(), 1u);
}

// Whether a sample is added depends on the graph value, not on the display text. Drift / Slip has
// no graph value here and is skipped, while absent Speed shows "--" but still graphs as 0.0 and is
// recorded.
TEST(TelemetryStateHistories, AbsentGraphValuesAddNoSample)
{
    TelemetryState state;
    state.record_frame(motorsport_frame());
    EXPECT_TRUE(state.samples_for("Drift / Slip").empty());
    EXPECT_EQ(state.samples_for("Speed"), std::vector<float>{0.0f});  // absent speed counts as 0
    // Looks in the map itself, because an empty result from samples_for would not show whether an
    // empty entry had been created for the name.
    EXPECT_FALSE(state.histories.contains("Haptic: Tire Limit Load"));
}

TEST(TelemetryStateHistories, KeepTheNewestSamplesOnly)
{
    TelemetryState state;
    // Numbering the speeds from 1 makes each sample identify its frame. After 145 frames the front
    // sample is 2 / 350, which means the limit is 144 and exactly one sample was dropped from the
    // old end.
    for (int index = 1; index <= 145; ++index) {
        TelemetryFrame frame = motorsport_frame();
        frame.speed = static_cast<float>(index);
        state.record_frame(frame);
    }
    const std::vector<float> speed = state.samples_for("Speed");
    ASSERT_EQ(speed.size(), TelemetryState::HISTORY_LIMIT);
    EXPECT_FLOAT_EQ(speed.front(), 2.0f / 350.0f);  // the 145th sample dropped the first
    EXPECT_FLOAT_EQ(speed.back(), 145.0f / 350.0f);

    // Runs far past the limit to show that no history keeps growing, whatever its name, while
    // packet_count goes on counting: 145 + 5000 = 5145.
    for (int index = 0; index < 5000; ++index) {
        state.record_frame(motorsport_frame());
    }
    EXPECT_EQ(state.packet_count, 5145);
    for (const auto& [name, history] : state.histories) {
        EXPECT_LE(history.size(), TelemetryState::HISTORY_LIMIT) << name;
    }
}

// --- Horizon driving latch and teleport detection ---------------------------

TEST(TelemetryStateHudActivity, HorizonLatchNeedsMotionOnceThenHolds)
{
    TelemetryState state;
    // Both sources sit just under their thresholds, 0.9 against 1.0 km/h and 0.49 against 0.5 for
    // a wheel, so the latch must stay open. The next frame reaches exactly 1.0 and closes it.
    TelemetryFrame creeping = horizon_frame(0.9f);
    creeping.wheel_rotation_speed_rl = -0.49f;
    state.record_frame(creeping);
    EXPECT_FALSE(state.has_active_hud_telemetry());

    state.record_frame(horizon_frame(1.0f));
    EXPECT_TRUE(state.has_active_hud_telemetry());
    // A standing car stays active once the latch has closed, so stopping during a drive does not
    // end HUD activity.
    state.record_frame(horizon_frame(0.0f));
    EXPECT_TRUE(state.has_active_hud_telemetry());

    // Still fast enough to count as motion, so the cleared latch can only come from the race being
    // off.
    TelemetryFrame race_off = horizon_frame(50.0f);
    race_off.is_race_on = false;
    state.record_frame(race_off);
    EXPECT_FALSE(state.hud_horizon_driving_confirmed);
}

// One sufficient source is enough, and it has to be finite: an infinite or NaN reading never
// counts as motion. Wheel speed is judged by its size, so -0.5 from a wheel turning backwards
// closes the latch. Each case records one frame into a new state, because a latch left closed by
// an earlier case would hide a failure.
TEST(TelemetryStateHudActivity, MotionFromEitherSource)
{
    struct Case {
        const char* label;
        std::function<void(TelemetryFrame&)> change;
        bool moving;
    };
    const std::vector<Case> cases = {
        {"standing", [](TelemetryFrame&) {}, false},
        {"speed at threshold", [](TelemetryFrame& f) { f.speed = 1.0f; }, true},
        {"speed absent", [](TelemetryFrame& f) { f.speed.reset(); }, false},
        {"speed NaN", [](TelemetryFrame& f) { f.speed = std::numeric_limits<float>::quiet_NaN(); }, false},
        {"speed infinite", [](TelemetryFrame& f) { f.speed = std::numeric_limits<float>::infinity(); }, false},
        {"wheel backwards", [](TelemetryFrame& f) { f.wheel_rotation_speed_fr = -0.5f; }, true},
        {"wheel infinite", [](TelemetryFrame& f) { f.wheel_rotation_speed_fr = -INFINITY; }, false},
    };
    for (const Case& test_case : cases) {
        TelemetryState state;
        TelemetryFrame frame = horizon_frame();
        test_case.change(frame);
        state.record_frame(frame);
        EXPECT_EQ(state.hud_horizon_driving_confirmed, test_case.moving) << test_case.label;
    }
}

// A Motorsport frame needs no driving latch, so a car without any speed is active at once. What it
// does need is a parsed frame, race-on present and true, and a maximum rpm that is finite and
// above 0; each case below breaks one of these.
TEST(TelemetryStateHudActivity, ActiveTelemetryRules)
{
    struct Case {
        const char* label;
        std::function<void(TelemetryFrame&)> change;
        bool active;
    };
    const std::vector<Case> cases = {
        {"motorsport standing", [](TelemetryFrame&) {}, true},
        {"maximum rpm 0", [](TelemetryFrame& f) { f.max_rpm = 0.0f; }, false},
        {"maximum rpm absent", [](TelemetryFrame& f) { f.max_rpm.reset(); }, false},
        {"maximum rpm infinite", [](TelemetryFrame& f) { f.max_rpm = std::numeric_limits<float>::infinity(); }, false},
        {"race off", [](TelemetryFrame& f) { f.is_race_on = false; }, false},
        {"race-on absent", [](TelemetryFrame& f) { f.is_race_on.reset(); }, false},
        {"not parsed", [](TelemetryFrame& f) { f.parsed = false; }, false},
    };
    for (const Case& test_case : cases) {
        TelemetryState state;
        TelemetryFrame frame = motorsport_frame();
        test_case.change(frame);
        state.record_frame(frame);
        EXPECT_EQ(state.has_active_hud_telemetry(), test_case.active) << test_case.label;
    }
}

// Starts every teleport test with the latch closed and the car standing at origin, so that a test
// only has to place the car elsewhere and count frames. GoogleTest builds a new fixture for each
// test, so neither the latch nor a jump candidate carries over.
class TelemetryStateTeleport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The moving frame comes first because only motion closes the latch. The second frame
        // stands at the same place, which leaves origin as the last position without starting a
        // jump. If the assertion fails, GoogleTest skips the test body.
        state.record_frame(horizon_frame(30.0f, origin));
        state.record_frame(horizon_frame(0.0f, origin));
        ASSERT_TRUE(state.hud_horizon_driving_confirmed);
    }

    // Records frames with zero speed and zero wheel speeds, so none of them counts as motion and
    // each one can add to a jump candidate.
    void stand_at(WorldPosition position, int frames = 1)
    {
        for (int index = 0; index < frames; ++index) {
            state.record_frame(horizon_frame(0.0f, position));
        }
    }

    const WorldPosition origin{100.0, 5.0, 200.0};
    const WorldPosition jumped{120.0, 5.0, 200.0};  // 20 m away
    TelemetryState state;
};

TEST_F(TelemetryStateTeleport, ConfirmedOnTheSixthStationaryFrame)
{
    // 20 m from origin is over the 15 m limit, so this first frame becomes the candidate and
    // counts as 1. The next four raise the count to 5 with the latch still closed, and the sixth
    // clears both the latch and the candidate.
    stand_at(jumped);
    EXPECT_EQ(state.hud_position_jump_candidate_packets, 1);
    // The offset of 3 in x and 4 in z gives the distance of exactly 5 without rounding, so the
    // test pins the limit as inclusive.
    stand_at({123.0, 5.0, 204.0}, 4);  // exactly 5 m from the candidate still counts
    EXPECT_TRUE(state.hud_horizon_driving_confirmed);
    EXPECT_EQ(state.hud_position_jump_candidate_packets, 5);
    stand_at(jumped);
    EXPECT_FALSE(state.hud_horizon_driving_confirmed);
    EXPECT_FALSE(state.hud_position_jump_candidate.has_value());
    EXPECT_FALSE(state.has_active_hud_telemetry());
}

TEST_F(TelemetryStateTeleport, MotionBeforeConfirmationDropsTheCandidate)
{
    stand_at(jumped, 3);
    state.record_frame(horizon_frame(1.0f, jumped));
    EXPECT_FALSE(state.hud_position_jump_candidate.has_value());
    // Ten frames are more than the six a jump needs, but the moving frame already stood at this
    // position, so no new 20 m step is seen and the latch holds.
    stand_at(jumped, 10);
    EXPECT_TRUE(state.hud_horizon_driving_confirmed);
}

TEST_F(TelemetryStateTeleport, SmallMovesAndPlaceholderPositionsAreNoJump)
{
    // 114.9 is 14.9 m from origin, just short of the limit.
    stand_at({114.9, 5.0, 200.0});  // below 15 m
    EXPECT_FALSE(state.hud_position_jump_candidate.has_value());
    stand_at({0.0, 0.005, 0.0});  // the placeholder position forgets the last position
    EXPECT_FALSE(state.hud_last_world_position.has_value());
    // If the placeholder had been kept as the last position, this would be a step of over 200 m
    // and ten frames would have confirmed it.
    stand_at(jumped, 10);  // no previous position, so no jump
    EXPECT_TRUE(state.hud_horizon_driving_confirmed);
}

TEST_F(TelemetryStateTeleport, DriftingAwayFromTheCandidateStartsOver)
{
    stand_at(jumped, 3);
    const WorldPosition second_jump{120.0, 5.0, 230.0};
    // The three frames already counted for the first candidate are lost: the count restarts at 1
    // instead of going on to 4.
    stand_at(second_jump);  // 30 m from the candidate: becomes the new candidate
    EXPECT_EQ(state.hud_position_jump_candidate, second_jump);
    EXPECT_EQ(state.hud_position_jump_candidate_packets, 1);
}

// --- Display texts and graph values -------------------------------------------

struct ItemCase {
    const char* item;
    std::function<void(TelemetryFrame&)> change;
    const char* display;
    // An empty optional means the item must have no graph value at all, which differs from 0.0:
    // absent Speed expects 0.0, absent Fuel expects none.
    std::optional<double> graph;
};

void expect_item_case(const ItemCase& test_case)
{
    TelemetryState state;
    TelemetryFrame frame = motorsport_frame();
    test_case.change(frame);
    state.record_frame(frame);
    EXPECT_EQ(state.display_value_for(test_case.item), test_case.display) << test_case.item;
    const std::optional<double> graph = state.graph_value_for(test_case.item);
    // Stops the helper before the dereference below when only one side has a value. An ASSERT
    // returns from this function alone, so the caller's loop still runs the remaining cases.
    ASSERT_EQ(graph.has_value(), test_case.graph.has_value()) << test_case.item;
    if (graph) {
        // The tolerance absorbs the difference between float readings and expected values worked
        // out partly in double.
        EXPECT_NEAR(*graph, *test_case.graph, 1e-6) << test_case.item;
    }
}

TEST(TelemetryStateItemValues, DisplayAndGraphPerItem)
{
    // Each graph value is the reading over the item's full scale, then clamped. HandBrake 51 / 255
    // gives 0.2, Gear 4 / 10 gives 0.4. TireWearRearRight accepts a fraction or a percentage: 0.35
    // and 35 both graph as 0.35, and 150 is capped at 1. Boost / Torque takes the larger share and
    // never goes below 0: boost 1.5 / 3 gives 0.5 even when torque is NaN. G-force flips the sign,
    // so accel_z of -9.80665 reads +1.00 g and graphs as 1 / 2.5 = 0.4.
    const std::vector<ItemCase> cases = {
        {"Speed", [](TelemetryFrame& f) { f.speed = 175.04f; }, "175.0 km/h", 175.04f / 350.0},
        {"Speed", [](TelemetryFrame& f) { f.speed = 900.0f; }, "900.0 km/h", 1.0},
        {"Speed", [](TelemetryFrame&) {}, "--", 0.0},
        {"Speed", [](TelemetryFrame& f) { f.speed = NAN; }, "--", std::nullopt},
        {"Speed", [](TelemetryFrame& f) { f.speed = INFINITY; }, "--", 1.0},
        {"CurrentEngineRpm", [](TelemetryFrame& f) { f.rpm = 6000.0f; }, "6000/8000", 0.75},
        {"RPM", [](TelemetryFrame& f) { f.rpm = 0.5f; f.max_rpm.reset(); }, "0/--", 0.5},
        // The game sends boost in psi; the text is in bar (the graph keeps the psi scale).
        {"Boost", [](TelemetryFrame& f) { f.boost = -10.79f; }, "-0.74 bar", -1.0},
        {"Boost", [](TelemetryFrame& f) { f.boost = 14.5038f; }, "1.00 bar", 1.0},
        {"Boost", [](TelemetryFrame& f) { f.boost = -0.05f; }, "0.00 bar", -0.05f / 3.0},
        {"Torque", [](TelemetryFrame& f) { f.torque = 600.4f; }, "600 Nm", 600.4f / 1200.0},
        {"Torque", [](TelemetryFrame& f) { f.torque = -INFINITY; }, "--", -1.0},
        {"Boost / Torque", [](TelemetryFrame& f) { f.boost = 12.33f; f.torque = 410.0f; }, "0.85 bar / 410 Nm", 1.0},
        {"Boost / Torque", [](TelemetryFrame& f) { f.boost = 1.5f; f.torque = NAN; }, "0.10 bar / --", 0.5},
        {"Boost / Torque", [](TelemetryFrame& f) { f.boost = -14.5038f; f.torque = -50.0f; }, "-1.00 bar / -50 Nm",
            0.0},
        {"Boost / Torque", [](TelemetryFrame&) {}, "-- / --", 0.0},
        {"Throttle", [](TelemetryFrame& f) { f.throttle = 255.0f; }, "255", 1.0},
        {"HandBrake", [](TelemetryFrame& f) { f.handbrake = 51.0f; }, "51", 0.2},
        {"Steer", [](TelemetryFrame& f) { f.steer = -127.0f; }, "-127", 0.0},
        {"Gear", [](TelemetryFrame& f) { f.gear = 4; }, "4", 0.4},
        {"IsRaceOn", [](TelemetryFrame&) {}, "1", 1.0},
        {"IsRaceOn", [](TelemetryFrame& f) { f.is_race_on.reset(); }, "--", std::nullopt},
        {"PositionX", [](TelemetryFrame& f) { f.position_x = -5000.125f; }, "-5000.125", -0.5000125},
        {"PositionY", [](TelemetryFrame& f) { f.position_y = 1000.0f; }, "1000.000", 0.5},
        {"NormalizedDrivingLine", [](TelemetryFrame& f) { f.normalized_driving_line = -127; }, "-127", -1.0},
        {"TimestampMS", [](TelemetryFrame& f) { f.timestamp_ms = 123456; }, "123456", std::nullopt},
        {"CarOrdinal", [](TelemetryFrame& f) { f.car_ordinal = 2345; }, "2345", std::nullopt},
        {"EngineMaxRpm", [](TelemetryFrame&) {}, "8000.00", 8000.0 / 12000.0},
        {"Fuel", [](TelemetryFrame&) {}, "--", std::nullopt},
        {"Fuel", [](TelemetryFrame& f) { f.fuel = 0.456f; }, "0.46", 0.456},
        {"Yaw", [](TelemetryFrame& f) { f.yaw = -4.0f; }, "-4.00", -1.0},
        {"SurfaceRumbleRearLeft", [](TelemetryFrame& f) { f.surface_rumble_rl = -0.4f; }, "-0.40", 0.4},
        {"SmashableVelDiff", [](TelemetryFrame& f) { f.smashable_vel_diff = -60.0f; }, "-60.00", 0.5},
        {"TireSlipRatioFrontLeft", [](TelemetryFrame& f) { f.tire_slip_ratio_fl = -1.5f; }, "-1.50", 0.5},
        {"TireWearRearRight", [](TelemetryFrame& f) { f.tire_wear_rr = 0.35f; }, "0.35", 0.35},
        {"TireWearRearRight", [](TelemetryFrame& f) { f.tire_wear_rr = 35.0f; }, "35.00", 0.35},
        {"TireWearRearRight", [](TelemetryFrame& f) { f.tire_wear_rr = 150.0f; }, "150.00", 1.0},
        {"WheelInPuddleFrontLeft", [](TelemetryFrame& f) { f.wheel_in_puddle_fl = TelemetryNumber{std::int64_t{1}}; },
            "1", 1.0},
        {"WheelInPuddleDepthFrontLeft", [](TelemetryFrame& f) { f.wheel_in_puddle_fl = TelemetryNumber{0.25f}; },
            "0.25", 0.25},
        {"WheelOnRumbleStripRearLeft", [](TelemetryFrame&) {}, "--", std::nullopt},
        {"WheelRotationSpeedFrontLeft", [](TelemetryFrame& f) { f.wheel_rotation_speed_fl = 12.345f; }, "12.35",
            std::nullopt},
        {"Drift", [](TelemetryFrame&) {}, "--", std::nullopt},
        {"Drift / Slip", [](TelemetryFrame& f) { f.tire_slip_angle_rl = 0.675f; }, "50%", std::nullopt},
        {"Wheel Slip", [](TelemetryFrame& f) { f.tire_combined_slip_fr = -1.1f; f.tire_slip_ratio_rr = 0.5f; },
            "50%", 0.5},
        {"Tire", [](TelemetryFrame& f) { f.tire_slip_ratio_rr = NAN; f.tire_slip_angle_fl = 9.0f; }, "100%", 1.0},
        {"Lateral G", [](TelemetryFrame& f) { f.accel_x = 9.0f; }, "--", std::nullopt},
        {"Longitudinal G", [](TelemetryFrame& f) { f.accel_z = 9.0f; }, "--", std::nullopt},
        {"G-force", [](TelemetryFrame& f) { f.accel_x = -4.903325f; f.accel_z = -9.80665f; }, "+0.50 / +1.00 g",
            0.4},
        {"G-force", [](TelemetryFrame&) {}, "+0.00 / +0.00 g", 0.0},
        // A value that rounds to zero never reads as a negative zero.
        {"G-force", [](TelemetryFrame& f) { f.accel_x = 0.04f; f.accel_z = 0.04f; }, "+0.00 / +0.00 g",
            -0.04 / 9.80665 / 2.5},
        {"SurfaceRumbleRearLeft", [](TelemetryFrame& f) { f.surface_rumble_rl = -0.004f; }, "0.00", 0.004},
        {"Speed", [](TelemetryFrame& f) { f.speed = -0.0f; }, "0.0 km/h", 0.0},
        {"Torque", [](TelemetryFrame& f) { f.torque = -0.4f; }, "0 Nm", -0.4 / 1200.0},
        // What no car reports is no reading: it shows as "--" (the graph still clamps it).
        {"RPM", [](TelemetryFrame& f) { f.rpm = 0.0f; f.max_rpm = -2.8806878e34f; }, "0/--", 0.0},
        {"RPM", [](TelemetryFrame& f) { f.rpm = -300.0f; }, "--/8000", 0.0},
        {"Torque", [](TelemetryFrame& f) { f.torque = 2196508283764736.0f; }, "--", 1.0},
        {"Speed", [](TelemetryFrame& f) { f.speed = 1e30f; }, "--", 1.0},
        {"Speed", [](TelemetryFrame& f) { f.speed = -5.0f; }, "--", 0.0},
        {"Gear", [](TelemetryFrame& f) { f.gear = 255; }, "--", 1.0},
        {"Boost", [](TelemetryFrame& f) { f.boost = -40.0f; }, "--", -1.0},
        {"Steer", [](TelemetryFrame& f) { f.steer = 4000.0f; }, "--", 0.0},
        {"PositionX", [](TelemetryFrame& f) { f.position_x = -3e9f; }, "--", -1.0},
        {"TimestampMS", [](TelemetryFrame& f) { f.timestamp_ms = 4294967295; }, "4294967295", std::nullopt},
        {"g force", [](TelemetryFrame& f) { f.accel_x = NAN; f.accel_z = 49.0f; }, "-- / -5.00 g", -1.0},
        {"Haptic: Tire Limit Load", [](TelemetryFrame&) {}, "--", std::nullopt},
        {"Unknown Item", [](TelemetryFrame&) {}, "--", std::nullopt},
    };
    for (const ItemCase& test_case : cases) {
        expect_item_case(test_case);
    }
}

// Every telemetry field of a parsed frame set to `number`, whole fields to
// `whole`, booleans true: what a broken or hostile sender may deliver.
TelemetryFrame frame_with_every_field_at(float number, std::int64_t whole)
{
    // Starting from a parsed frame matters: an unparsed one would blank every item and the odd
    // values would never reach the formatting code.
    TelemetryFrame frame = motorsport_frame();
    for (const TelemetryFieldDescriptor& field : telemetry_frame_fields()) {
        std::visit(
            [&](auto member) {
                using Stored = typename std::decay_t<decltype(frame.*member)>::value_type;
                if constexpr (std::is_same_v<Stored, bool>) {
                    frame.*member = true;
                } else if constexpr (std::is_same_v<Stored, TelemetryNumber>) {
                    frame.*member = TelemetryNumber{number};
                } else if constexpr (std::is_same_v<Stored, float>) {
                    frame.*member = number;
                } else {
                    // A whole number too large for a narrower field wraps in this cast, so the
                    // largest std::int64_t arrives in a 32-bit signed field as -1.
                    frame.*member = static_cast<Stored>(whole);
                }
            },
            field.member);
    }
    return frame;
}

// "-0", "-0.00", "+0.00 / -0.00 g": a minus before a number that is all zeros.
bool shows_negative_zero(const std::string& text)
{
    // Looks at every minus sign, not just the first, because a text can hold two numbers: in
    // "+0.00 / -0.00 g" the only minus belongs to the second.
    for (std::size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 1)) {
        const std::size_t end = text.find_first_not_of("0123456789.", at + 1);
        // Without a following character the count stays npos and substr takes the rest of the
        // text. For "--" the first minus is followed directly by another one, so the number is
        // empty and the placeholder is not mistaken for a negative zero.
        const std::string number = text.substr(at + 1, end == std::string::npos ? end : end - at - 1);
        // Only zeros and dots may remain: "0.00" matches, while "0.50" contains a 5 and is an
        // ordinary negative number.
        if (!number.empty() && number.find_first_not_of("0.") == std::string::npos) {
            return true;
        }
    }
    return false;
}

// A card's value label holds about 24 characters beside the item name.
constexpr std::size_t CARD_TEXT_LIMIT = 24;

TEST(TelemetryStateItemValues, AbsurdTelemetryGivesShortPlainTextsForEveryItem)
{
    // Covers three kinds of trouble: values that are not finite, finite ones whose digits would
    // overflow a card, and tiny negatives such as -0.004 that round to zero and could leave a
    // stray minus. Combined with the four whole numbers this makes 44 frames, each checked against
    // every item.
    const float hostile_numbers[] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, -2.8806878e34f,
        std::numeric_limits<float>::max(), 2196508283764736.0f, -0.0f, -1e-7f, -0.004f};
    const std::int64_t hostile_wholes[] = {255, -1, std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::int64_t>::min()};
    for (const float number : hostile_numbers) {
        for (const std::int64_t whole : hostile_wholes) {
            TelemetryState state;
            state.record_frame(frame_with_every_field_at(number, whole));
            for (const std::string_view item : TELEMETRY_ITEMS) {
                const std::string text = state.display_value_for(item);
                // Names the item, the inputs and the resulting text in a failure message; without
                // it a failed check inside three nested loops would not say which combination
                // caused it.
                SCOPED_TRACE(std::string(item) + " with " + std::to_string(number) + ", " + std::to_string(whole)
                    + ": " + text);
                EXPECT_LE(text.size(), CARD_TEXT_LIMIT);
                EXPECT_EQ(text.find("nan"), std::string::npos);
                EXPECT_EQ(text.find("inf"), std::string::npos);
                EXPECT_FALSE(shows_negative_zero(text));
            }
        }
    }
}

// Calls the summary directly, without a TelemetryState. Absent and impossible readings are kept
// apart: an absent maximum rpm reads as 0, whereas a negative one reads "--". The RPM card differs
// here, showing "0/--" for an absent maximum. Gear 11 is still shown, 255 and -1 are not, and an
// unparsed frame yields just its source note.
TEST(TelemetryFrameSummary, ShowsOnlyWhatACarCouldReport)
{
    struct SummaryCase {
        const char* name;
        std::function<void(TelemetryFrame&)> change;
        const char* summary;
    };
    const std::vector<SummaryCase> cases = {
        {"a car at speed", [](TelemetryFrame& f) { f.speed = 100.04f; f.rpm = 5000.4f; f.gear = 3; },
            "speed=100.0 km/h, rpm=5000/8000, gear=3"},
        {"absent values count as 0", [](TelemetryFrame& f) { f.max_rpm.reset(); }, "speed=0.0 km/h, rpm=0/0, gear=0"},
        {"no negative zero", [](TelemetryFrame& f) { f.speed = -0.0f; f.rpm = -0.0f; f.gear = 11; },
            "speed=0.0 km/h, rpm=0/8000, gear=11"},
        {"hostile values", [](TelemetryFrame& f) { f.speed = NAN; f.rpm = 1e30f; f.max_rpm = -2.8806878e34f;
                                 f.gear = 255; }, "speed=-- km/h, rpm=--/--, gear=--"},
        {"negative speed and rpm", [](TelemetryFrame& f) { f.speed = -3.0f; f.rpm = -INFINITY; f.gear = -1; },
            "speed=-- km/h, rpm=--/8000, gear=--"},
        {"unparsed", [](TelemetryFrame& f) { f.parsed = false; f.source_note = "Expected 324 bytes."; },
            "Expected 324 bytes."},
    };
    for (const SummaryCase& c : cases) {
        TelemetryFrame frame = motorsport_frame();
        c.change(frame);
        EXPECT_EQ(telemetry_frame_summary(frame), c.summary) << c.name;
    }
}

// Raw values come back unscaled, so throttle is 200 rather than 200 / 255, and booleans become
// 1.0. The two puddle names read the same field. An absent Speed gives no value here, although its
// graph value is 0.0, and the G items have no raw value at all in this frame.
TEST(TelemetryStateItemValues, RawValues)
{
    TelemetryState state;
    TelemetryFrame frame = motorsport_frame();
    frame.throttle = 200.0f;
    frame.wheel_in_puddle_rr = TelemetryNumber{0.75f};
    state.record_frame(frame);
    EXPECT_EQ(state.raw_telemetry_value_for("throttle"), 200.0);
    EXPECT_EQ(state.raw_telemetry_value_for("IsRaceOn"), 1.0);
    EXPECT_EQ(state.raw_telemetry_value_for("WheelInPuddleRearRight"), 0.75);
    EXPECT_EQ(state.raw_telemetry_value_for("WheelInPuddleDepthRearRight"), 0.75);
    EXPECT_EQ(state.raw_telemetry_value_for("Speed"), std::nullopt);
    EXPECT_EQ(state.raw_telemetry_value_for("G-force"), std::nullopt);
    EXPECT_EQ(state.raw_telemetry_value_for("Lateral G"), std::nullopt);
}

}  // namespace
}  // namespace orv
