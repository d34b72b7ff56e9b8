// The event server's start: the port answers before the output device is
// known, and what arrives meanwhile is held, then handled in order.
#include "ondrel_process.h"

#include "common/clock.h"
#include "ondrel/controller_model.h"
#include "ondrel/event_journal.h"
#include "ondrel/event_server.h"
#include "ondrel/null_backend.h"
#include "ondrel/output_device_probe.h"
#include "ondrel/server_log.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <nlohmann/json.hpp>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace orv::ondrel {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

const QByteArray BUMPS = "ROAD_BUMPS|left=0.25|right=0.5|hz=65|volume=10";
const QByteArray RESET = "TRIGGER_RESET|ts=1";

// Runs the event loop until `condition` holds or `limit` passes.
template <typename Condition>
bool processes_until(Condition condition, std::chrono::milliseconds limit = 5s)
{
    // Uses the real clock, since sockets and timers need real time to deliver. Events are
    // processed before the condition is tested, so a change they make is seen in the same turn.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        if (condition()) {
            return true;
        }
        QThread::msleep(5);
    }
    return false;
}

// Lets datagrams already sent reach the socket and be read.
void let_datagrams_arrive()
{
    // The condition never holds, so the loop always runs for the full 200 ms. Tests use this where
    // they expect nothing to happen and have no condition to wait for.
    processes_until([] { return false; }, 200ms);
}

class StartingServer : public testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        journal_ = EventJournal::open(QDir(folder_.path()).filePath("journal.jsonl"), error);
        ASSERT_TRUE(journal_) << error;
    }

    // Takes a new port for each server and keeps it in port_ for sending. The server is handed the
    // fixture's members and a bare pointer to the journal, so it must be gone before the fixture
    // is; the tests hold it in a local variable.
    std::unique_ptr<EventServer> make_server(std::size_t max_held = 8192)
    {
        port_ = test::free_udp_ports(1).front();
        return std::make_unique<EventServer>(
            clock_, model_, backend_, log_,
            EventServerSettings{.event_port = port_, .max_held_datagrams = max_held, .journal = journal_.get()});
    }

    std::vector<std::string> journalled_messages(std::size_t count) const
    {
        std::vector<std::string> messages;
        // Waits up to two seconds for the given number of lines, then reads the messages back in
        // file order.
        for (const std::string& line : test::wait_for_lines(QDir(folder_.path()).filePath("journal.jsonl"), count, 2s)) {
            messages.push_back(Json::parse(line)["message"].get<std::string>());
        }
        return messages;
    }

    // The order of these members matters. model_ is built from clock_, and log_ from the two
    // streams, so those must come first. Destruction runs backwards, which closes journal_ before
    // folder_ is removed.
    QTemporaryDir folder_;
    ManualMonotonicClock clock_;
    ControllerModel model_{clock_, 1.0};
    NullBackend backend_;
    std::ostringstream out_;
    std::ostringstream err_;
    ServerLog log_{out_, err_};
    std::unique_ptr<EventJournal> journal_;
    std::uint16_t port_ = 0;
};

TEST_F(StartingServer, DatagramsBeforeTheDeviceCheckAreHeldThenHandledInOrder)
{
    const std::unique_ptr<EventServer> server = make_server();
    ASSERT_EQ(server->start(), std::nullopt);
    test::send_datagrams(port_, {BUMPS, "NOT_AN_EVENT", RESET});
    let_datagrams_arrive();
    EXPECT_TRUE(server->holding());
    // Held datagrams do not count as received until they are handled.
    EXPECT_EQ(server->counts().received, 0u);
    EXPECT_EQ(backend_.trigger_writes(), 0u);

    server->output_device_checked(true);
    EXPECT_FALSE(server->holding());
    // Read straight after the call with no turn of the event loop between, so everything held is
    // handled before output_device_checked returns.
    EXPECT_EQ(server->counts().received, 3u);
    EXPECT_EQ(server->counts().applied, 2u);
    EXPECT_EQ(server->counts().rejected, 1u);
    EXPECT_EQ(journalled_messages(3), (std::vector<std::string>{BUMPS.toStdString(), "NOT_AN_EVENT",
                                                                RESET.toStdString()}));

    // From now on each datagram is handled as it arrives; a second answer
    // changes nothing.
    server->output_device_checked(false);
    test::send_datagrams(port_, {RESET});
    // Three datagrams came from the hold and this is the fourth. It is a valid event, so applied
    // goes from 2 to 3.
    EXPECT_TRUE(processes_until([&] { return server->counts().received == 4; }));
    EXPECT_EQ(server->counts().applied, 3u);
}

TEST_F(StartingServer, HeldDatagramsBeyondTheLimitAreDroppedAndCounted)
{
    const std::unique_ptr<EventServer> server = make_server(2);
    ASSERT_EQ(server->start(), std::nullopt);
    test::send_datagrams(port_, {BUMPS, RESET, BUMPS, RESET});
    // All four must have been read before the device answer is given. One arriving later would be
    // handled directly and not dropped.
    let_datagrams_arrive();
    server->output_device_checked(true);
    // The first two are kept and the later two dropped. Dropped ones have their own count and are
    // not part of received.
    EXPECT_EQ(server->counts().received, 2u);
    EXPECT_EQ(server->counts().dropped_while_holding, 2u);
    EXPECT_NE(out_.str().find("later ones are dropped"), std::string::npos) << out_.str();
}

// An applied event hands the voices over at once, so the audio starts in the
// next buffer instead of after the next frame; none has run here, as the
// event loop never turns.
TEST_F(StartingServer, AHapticEventReachesTheBackendBeforeAnyFrame)
{
    struct Case {
        const char* label;
        bool audible;
    };
    const std::vector<Case> cases{
        {"an audible device plays the voices", true},
        {"without one no voice reaches it", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets its own model and backend, so voices from the first cannot show up in the
        // second.
        ControllerModel model(clock_, 1.0);
        NullBackend backend;
        // start is never called, so no port is opened; the datagram goes in through
        // handle_datagram, and a null journal means nothing is recorded.
        EventServer server(clock_, model, backend, log_, EventServerSettings{.journal = nullptr});
        server.output_device_checked(c.audible);
        server.handle_datagram(BUMPS.toStdString());
        EXPECT_EQ(server.counts().applied, 1u);
        EXPECT_EQ(backend.last_voice_count() > 0, c.audible) << backend.last_voice_count();
    }
}

TEST(OutputDeviceProbe, HandsOverTheAnswerOrATimeOutOnce)
{
    struct Case {
        const char* name;
        bool answers;
        bool ok;
        std::string error;
    };
    const std::vector<Case> cases{
        {"answer in time", true, true, ""},
        {"no answer within the budget", false, false, "the audio library did not answer within 3000 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualMonotonicClock clock;
        // Declared before the probe, as is the answer list, because the probe's callbacks refer to
        // both. A promise gives out its future only once, so the probe may ask for the listing a
        // single time.
        std::promise<OutputDeviceListing> promise;
        std::vector<OutputDeviceListing> answers;
        OutputDeviceProbe probe(
            clock, 3000ms, [&](const OutputDeviceListing& listing) { answers.push_back(listing); },
            [&] { return promise.get_future(); });
        probe.start();
        let_datagrams_arrive();
        EXPECT_TRUE(answers.empty());
        // The budget is measured on the manual clock and 2.9 s is still inside it. The call after
        // this only turns the event loop, giving the probe a chance to answer too early.
        clock.advance_seconds(2.9);
        let_datagrams_arrive();
        ASSERT_TRUE(answers.empty());
        if (c.answers) {
            promise.set_value(OutputDeviceListing{true, {"Headset"}, {}, false});
        } else {
            // Brings the clock to 3.0 s, and reaching the budget is enough for the time-out.
            clock.advance_seconds(0.1);
        }
        ASSERT_TRUE(processes_until([&] { return probe.finished(); }));
        // Keeps the loop turning after the probe has finished, so that a second answer would show
        // up in the count below.
        let_datagrams_arrive();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].ok, c.ok);
        EXPECT_EQ(answers[0].error, c.error);
        EXPECT_EQ(answers[0].timed_out, !c.answers);
    }
}

}  // namespace
}  // namespace orv::ondrel
