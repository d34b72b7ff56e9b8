/*
 * Drives the window's update check from the click to the box it ends in, with a local HTTP server
 * in place of the release service. A test scripts the server's answer first, then check_and_wait()
 * clicks and pumps events until a new box is recorded. Results are read from the scripted dialogs
 * and from the footer state. The last test keeps the server silent and calls _check_for_updates()
 * directly, because no box will come to wait for. The override cursor belongs to the whole
 * application, so a test must not leave one behind.
 */
#include "main_window_fixture.h"

#include "common/app_version.h"
#include "local_http_server.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QTimer>

#include <string>

namespace orv {
namespace {

using test::MainWindowHarness;
using test::process_events_for;

class UpdateCheckWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        // Set before create(), so that the window is built with the local server's address as its
        // release URL.
        harness.adjust_options = [this](MainWindowOptions& options) {
            options.release_url = server.url(QStringLiteral("/repos/korvane/korvane/releases/latest"));
        };
        harness.create();
        // The receivers' notices never reach the footer these tests read.
        window().telemetry_poll_timer.stop();
        window().dualsense_input_poll_timer.stop();
    }

    // Clicks "Check for Updates" and waits until the answer is shown.
    void check_and_wait()
    {
        // Counted before the click, so a box that appears during the call itself is noticed too.
        // After 5000 ms without a new box the loop just ends; the callers' ASSERT on the box count
        // reports that.
        const std::size_t boxes = dialogs().boxes.size();
        window()._check_for_updates();
        for (int waited = 0; waited < 5000 && dialogs().boxes.size() == boxes; waited += 20) {
            process_events_for(20);
        }
    }

    void release(const std::string& tag, const std::string& url)
    {
        // The closing brace is added only when the answer is set, so html_url can be left out:
        // release("99.0", "") sends {"tag_name":"99.0","name":"Korvane 99.0"}. Nothing is escaped,
        // so tag and url must not contain quotes or backslashes.
        std::string body = R"({"tag_name":")" + tag + R"(","name":"Korvane )" + tag + "\"";
        if (!url.empty()) {
            body += R"(,"html_url":")" + url + "\"";
        }
        server.answer(200, "OK", QByteArray::fromStdString(body + "}"));
    }

    MainWindow& window() { return harness.window(); }
    test::ScriptedWindowDialogs& dialogs() { return harness.window_dialogs; }

    // Declared before the harness and therefore destroyed after it: the server outlives the window
    // that sends requests to it.
    LocalHttpServer server;
    MainWindowHarness harness;
};

TEST_F(UpdateCheckWindowTest, AFailureIsAWarningThatSaysItIsNotUpToDate)
{
    server.answer(404, "Not Found", "{}");
    check_and_wait();
    ASSERT_EQ(dialogs().boxes.size(), 1U);
    EXPECT_EQ(dialogs().boxes[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(dialogs().boxes[0].title, QStringLiteral("Update Check Failed"));
    EXPECT_EQ(dialogs().boxes[0].text,
              QStringLiteral("Could not check GitHub releases.\n\nNo public GitHub release was found. The repository or "
                             "release may still be private or unpublished.\n\nThis is different from being up to "
                             "date."));
    EXPECT_EQ(window().state.footer.message, "Update check failed.");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(UpdateCheckWindowTest, UpToDateIsAnInformation)
{
    // The tag is the running version with a leading "v", which has to compare as equal.
    release("v" + std::string(APP_VERSION), "https://example.org/release");
    check_and_wait();
    ASSERT_EQ(dialogs().boxes.size(), 1U);
    EXPECT_EQ(dialogs().boxes[0].kind, QStringLiteral("information"));
    EXPECT_EQ(dialogs().boxes[0].title, QStringLiteral("No Update Available"));
    EXPECT_EQ(window().state.footer.message, "No update available.");
    EXPECT_EQ(window().state.footer.details, "Latest GitHub release: v" + std::string(APP_VERSION));
    EXPECT_TRUE(dialogs().opened_urls.empty());
}

TEST_F(UpdateCheckWindowTest, AnUpdateOpensOnlyAWebPageAndOnlyOnYes)
{
    const struct {
        const char* url;
        bool yes;
        bool opened;
    } cases[] = {
        {"https://example.org/releases/v99.0", true, true},
        {"http://example.org/releases/v99.0", true, true},
        {"https://example.org/releases/v99.0", false, false},
        {"", true, false},
        {"javascript:alert(1)", true, false},
        {"file:///etc/passwd", true, false},
        {"smb://host/share", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Cleared in each round, so that boxes[0] and the URL count belong to this case alone.
        dialogs().boxes.clear();
        dialogs().opened_urls.clear();
        dialogs().yes_no_answers = {c.yes};
        release("99.0", c.url);
        check_and_wait();
        ASSERT_EQ(dialogs().boxes.size(), 1U);
        EXPECT_EQ(dialogs().boxes[0].kind, QStringLiteral("yes_no"));
        EXPECT_EQ(dialogs().boxes[0].title, QStringLiteral("Update Available"));
        EXPECT_EQ(dialogs().boxes[0].text,
                  QStringLiteral("A newer release is available on GitHub.\n\nCurrent version: %1\nLatest version: 99.0\n\n"
                                 "Open the GitHub release page?")
                      .arg(QString::fromUtf8(APP_VERSION.data(), static_cast<qsizetype>(APP_VERSION.size()))));
        // The footer adds the "v" that the tag lacks, and it reads the same whether or not a page
        // was opened.
        EXPECT_EQ(window().state.footer.message, "Update available: v99.0");
        EXPECT_EQ(window().state.footer.details, "Korvane 99.0");
        EXPECT_EQ(dialogs().opened_urls.size(), c.opened ? 1U : 0U);
    }
}

TEST_F(UpdateCheckWindowTest, TheWindowKeepsRunningWhileACheckWaitsAndASecondClickDoesNothing)
{
    server.stay_silent();
    bool timer_ran = false;
    QTimer::singleShot(50, [&timer_ran] { timer_ran = true; });
    window()._check_for_updates();
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    // A check that held the loop would hold it until its 7 s timeout; the
    // first request's set-up may take a while on a slow or sanitized build.
    const QDeadlineTimer deadline(2000);
    while (!timer_ran && !deadline.hasExpired()) {
        process_events_for(10);
    }
    EXPECT_TRUE(timer_ran) << "the event loop was held while the check waited";
    // The first request is still unanswered here, so the server must go on counting one request
    // and no box may appear.
    window()._check_for_updates();
    process_events_for(100);
    EXPECT_EQ(server.request_heads().size(), 1);
    EXPECT_TRUE(dialogs().boxes.empty());
    window().close();
    // Override cursors form a stack, and one restore removes only the top one. A cursor left over
    // would make the nullptr check of the failure test fail if that ran later in the same process.
    while (QApplication::overrideCursor() != nullptr) {
        QApplication::restoreOverrideCursor();
    }
}

}  // namespace
}  // namespace orv
