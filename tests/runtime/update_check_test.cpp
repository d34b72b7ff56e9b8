/*
 * Tests how version texts are compared, how a reply from the release service becomes an
 * UpdateCheckResult, and how LatestReleaseCheck makes the request. The first two parts are plain
 * function calls over tables of cases. The network part sends real requests to a local HTTP server
 * and waits for the callback in a nested event loop. A failure is reported as a result with ok
 * false and an error text, so callers have one path for both outcomes.
 */
#include "runtime/release_version.h"
#include "runtime/update_check.h"

#include "local_http_server.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTimer>

#include <optional>
#include <string>

namespace orv {
namespace {

TEST(ReleaseVersion, NormalizesAndComparesPartByPart)
{
    EXPECT_EQ(normalize_version("  v1.2.1 "), "1.2.1");
    EXPECT_EQ(normalize_version("V2"), "2");
    // One leading "v" is removed, not a run of them.
    EXPECT_EQ(normalize_version("vv3"), "v3");
    // Each part is read from its leading digits: "1-beta" gives 1 and "x" gives 0. A number too
    // large for 64 bits becomes the largest value instead of wrapping round.
    EXPECT_EQ(version_parts("1.2.1-beta"), (std::vector<std::uint64_t>{1, 2, 1}));
    EXPECT_EQ(version_parts("x.7"), (std::vector<std::uint64_t>{0, 7}));
    EXPECT_EQ(version_parts("99999999999999999999999.1"),
              (std::vector<std::uint64_t>{std::numeric_limits<std::uint64_t>::max(), 1}));

    const struct {
        const char* candidate;
        const char* reference;
        bool greater;
    } cases[] = {
        {"v1.10", "1.9", true},      {"1.2.1-beta", "1.2.1", false}, {"1.2.1", "1.2.1-beta", false},
        {"1.2.1.0", "1.2.1", true},  {"1.2.1", "1.2.1.0", false},    {"1.2.2", "1.2.1", true},
        {"1.2.0", "1.2.1", false},   {"", "0", false},               {"2", "10", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(version_greater(c.candidate, c.reference), c.greater) << c.candidate << " vs " << c.reference;
    }
}

// Leaves the outcome at its default, which update_check_result() takes as a reply whose body is to
// be parsed.
ReleaseReply answered(std::string body)
{
    ReleaseReply reply;
    reply.body = std::move(body);
    return reply;
}

TEST(UpdateCheckResult, ReadsTheLatestReleaseAgainstTheCurrentVersion)
{
    // The tag decides the version, and the name steps in when the tag is blank or not text. The
    // release name falls back to the tag as written, so "v9" stays "v9" there while latest_version
    // becomes "9". A missing page address gives an empty url.
    const struct {
        const char* name;
        const char* body;
        bool update;
        const char* latest;
        const char* release_name;
        const char* url;
    } cases[] = {
        {"same tag", R"({"tag_name":"v1.2.1","name":"Korvane 1.2.1","html_url":"https://example.org/r"})", false,
         "1.2.1", "Korvane 1.2.1", "https://example.org/r"},
        {"newer tag", R"({"tag_name":"1.2.2","html_url":"https://example.org/r"})", true, "1.2.2", "1.2.2",
         "https://example.org/r"},
        {"name instead of tag", R"({"tag_name":"  ","name":"1.3.0"})", true, "1.3.0", "1.3.0", ""},
        {"tag not text", R"({"tag_name":5,"name":"v1.3"})", true, "1.3", "v1.3", ""},
        {"no page", R"({"tag_name":"v9"})", true, "9", "v9", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // On success the current version is normalized as well, from "v1.2.1" to "1.2.1".
        const UpdateCheckResult result = update_check_result("v1.2.1", answered(c.body));
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.update_available, c.update);
        EXPECT_EQ(result.current_version, "1.2.1");
        EXPECT_EQ(result.latest_version, c.latest);
        EXPECT_EQ(result.release_name, c.release_name);
        EXPECT_EQ(result.release_url, c.url);
        EXPECT_EQ(result.error, "");
    }
}

TEST(UpdateCheckResult, EveryFailureIsAResultThatKeepsTheCurrentVersion)
{
    ReleaseReply not_found;
    not_found.outcome = ReleaseReply::Outcome::HTTP_ERROR;
    not_found.http_status = 404;
    // The replies are built by copying, so each of these inherits the HTTP_ERROR outcome and
    // changes just its status or reason.
    ReleaseReply server_error = not_found;
    server_error.http_status = 503;
    server_error.reason = "Service Unavailable";
    // HTTP/2 has no reason phrase, so a refusal arrives with its code alone.
    ReleaseReply forbidden_over_http2 = not_found;
    forbidden_over_http2.http_status = 403;
    ReleaseReply limited_over_http2 = forbidden_over_http2;
    limited_over_http2.http_status = 429;
    // A code without a registered phrase still has to give readable text, here the general "Server
    // Error".
    ReleaseReply unregistered_code = forbidden_over_http2;
    unregistered_code.http_status = 599;
    ReleaseReply offline;
    offline.outcome = ReleaseReply::Outcome::NETWORK_ERROR;
    offline.reason = "Connection refused";
    ReleaseReply timed_out;
    timed_out.outcome = ReleaseReply::Outcome::OTHER_ERROR;
    timed_out.reason = "timed out";

    // The body cases fail at different steps: "<html>" and an empty body do not parse, an array or
    // a string parses but is no record, and an object with an empty name and no tag has no version
    // to offer.
    const struct {
        const char* name;
        ReleaseReply reply;
        const char* error;
    } cases[] = {
        {"404", not_found,
         "No public GitHub release was found. The repository or release may still be private or unpublished."},
        {"503", server_error, "HTTP Error 503: Service Unavailable"},
        {"403 without a reason", forbidden_over_http2, "HTTP Error 403: Forbidden"},
        {"429 without a reason", limited_over_http2, "HTTP Error 429: Too Many Requests"},
        {"599 without a reason", unregistered_code, "HTTP Error 599: Server Error"},
        {"offline", offline, "Network error: Connection refused"},
        {"timeout", timed_out, "timed out"},
        {"not JSON", answered("<html>"), "The release service did not answer with JSON."},
        {"JSON array", answered("[1,2]"), "The release service's answer was not a release record."},
        {"JSON text", answered("\"v2\""), "The release service's answer was not a release record."},
        {"no version", answered(R"({"name":"","html_url":"https://example.org"})"),
         "Latest release did not include a version tag."},
        {"empty body", answered(""), "The release service did not answer with JSON."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UpdateCheckResult result = update_check_result(" v1.2.1", c.reply);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.update_available);
        // A failure hands the version back exactly as it was passed in, with its leading space and
        // "v".
        EXPECT_EQ(result.current_version, " v1.2.1");
        EXPECT_EQ(result.latest_version, "");
        EXPECT_EQ(result.error, c.error);
    }
}

// Runs one check against `url` and waits for its answer.
std::optional<UpdateCheckResult> check(const QUrl& url, double timeout_seconds = 5.0)
{
    LatestReleaseCheck release_check(url);
    std::optional<UpdateCheckResult> answer;
    QEventLoop loop;
    // The callback writes to locals of this function, which is sound because the loop below keeps
    // them alive until it returns. It must run from the event loop and not inside this call, since
    // a quit() before exec() has no effect.
    EXPECT_TRUE(release_check.check_latest_release("1.2.1", timeout_seconds, [&](const UpdateCheckResult& result) {
        answer = result;
        loop.quit();
    }));
    EXPECT_TRUE(release_check.running());
    // A second check is refused while one is running, so its empty callback is of no consequence.
    EXPECT_FALSE(release_check.check_latest_release("1.2.1", timeout_seconds, {}));
    // Ends the wait if no answer ever comes, so the test fails on an empty optional instead of
    // hanging. Ten seconds is longer than the default limit of five, which leaves the check time
    // to report its own timeout first.
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(release_check.running());
    return answer;
}

TEST(LatestReleaseCheck, AsksWithTheServiceHeadersAndReadsTheAnswer)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.listen());
    server.answer(200, "OK", R"({"tag_name":"v1.3.0","name":"Spring","html_url":"https://example.org/v1.3.0"})");
    const std::optional<UpdateCheckResult> result = check(server.url(QStringLiteral("/repos/o/r/releases/latest")));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ok);
    EXPECT_TRUE(result->update_available);
    EXPECT_EQ(result->release_name, "Spring");
    // check() also tried to start a second check, so one recorded request shows that the refused
    // one sent nothing.
    ASSERT_EQ(server.request_heads().size(), 1);
    const QByteArray head = server.request_heads().front();
    EXPECT_TRUE(head.startsWith("GET /repos/o/r/releases/latest HTTP/1.1")) << head.toStdString();
    EXPECT_TRUE(head.contains("Accept: application/vnd.github+json")) << head.toStdString();
    EXPECT_TRUE(head.contains("User-Agent: Korvane-App")) << head.toStdString();
}

TEST(LatestReleaseCheck, StatusesRefusalsAndSilenceBecomeTheirFailures)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.listen());
    server.answer(404, "Not Found", "{}");
    EXPECT_EQ(check(server.url(QStringLiteral("/x")))->error,
              "No public GitHub release was found. The repository or release may still be private or unpublished.");
    server.answer(500, "Internal Server Error", "{}");
    EXPECT_EQ(check(server.url(QStringLiteral("/x")))->error, "HTTP Error 500: Internal Server Error");
    // The status line carries no phrase here, so "Forbidden" has to be derived from the code.
    server.answer(403, "", "{}");
    EXPECT_EQ(check(server.url(QStringLiteral("/x")))->error, "HTTP Error 403: Forbidden");

    QTcpServer closed;
    // Port 0 lets the system choose a free port. Closing the listener again leaves a port number
    // where a connection is refused.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    const std::optional<UpdateCheckResult> refused =
        check(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port)));
    ASSERT_TRUE(refused);
    // Just the prefix is compared, because the rest is the network layer's own wording.
    EXPECT_TRUE(QString::fromStdString(refused->error).startsWith(QStringLiteral("Network error: ")))
        << refused->error;

    // The server takes the request but does not reply, so the limit of 0.2 s ends the check, and
    // the message repeats that limit.
    server.stay_silent();
    const std::optional<UpdateCheckResult> silent = check(server.url(QStringLiteral("/x")), 0.2);
    ASSERT_TRUE(silent);
    EXPECT_FALSE(silent->ok);
    EXPECT_EQ(silent->error, "The update check timed out after 0.2 s.");
}

}  // namespace
}  // namespace orv
