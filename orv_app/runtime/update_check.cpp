/*
 * Asks the release service for its latest release and works out whether it is newer than the
 * running version. The network half sends one request at a time and condenses Qt's reply into a
 * plain ReleaseReply. The other half turns that reply into a result without any network access, so
 * it can be exercised with hand-made replies. Failures of either half end up as an error text in
 * the same result type, and the callback receives it once the request finishes.
 */
#include "runtime/update_check.h"

#include "common/ascii_trim.h"

#include "runtime/release_version.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#ifndef KORVANE_RELEASE_URL
// A build can define its own address. It has to be a string literal, because QStringLiteral is
// applied to it.
#define KORVANE_RELEASE_URL "https://api.github.com/repos/korvane/korvane/releases/latest"
#endif

namespace orv {

namespace {

constexpr int HTTP_NOT_FOUND = 404;

// The version is echoed exactly as the caller gave it, whereas a successful result carries it
// normalized.
UpdateCheckResult failure(std::string_view current_version, std::string error)
{
    UpdateCheckResult result;
    result.current_version = std::string(current_version);
    result.error = std::move(error);
    return result;
}

// The registered reason phrase of an error status (RFC 9110 and the IANA
// status code registry), for replies that carry none: HTTP/2 and HTTP/3 have
// no reason phrase at all, so Qt reports an empty one there.
std::string_view standard_http_reason_phrase(int http_status)
{
    static constexpr struct {
        int status;
        std::string_view phrase;
    } PHRASES[] = {
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {402, "Payment Required"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"},
        {408, "Request Timeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "Length Required"},
        {412, "Precondition Failed"},
        {413, "Content Too Large"},
        {414, "URI Too Long"},
        {415, "Unsupported Media Type"},
        {416, "Range Not Satisfiable"},
        {417, "Expectation Failed"},
        {421, "Misdirected Request"},
        {422, "Unprocessable Content"},
        {423, "Locked"},
        {424, "Failed Dependency"},
        {425, "Too Early"},
        {426, "Upgrade Required"},
        {428, "Precondition Required"},
        {429, "Too Many Requests"},
        {431, "Request Header Fields Too Large"},
        {451, "Unavailable For Legal Reasons"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
        {505, "HTTP Version Not Supported"},
        {506, "Variant Also Negotiates"},
        {507, "Insufficient Storage"},
        {508, "Loop Detected"},
        {510, "Not Extended"},
        {511, "Network Authentication Required"},
    };
    for (const auto& entry : PHRASES) {
        if (entry.status == http_status) {
            return entry.phrase;
        }
    }
    // An unregistered code still names its class.
    return http_status >= 500 ? "Server Error" : "Client Error";
}

std::string reply_failure_text(const ReleaseReply& reply)
{
    switch (reply.outcome) {
    case ReleaseReply::Outcome::HTTP_ERROR:
        // A missing release gets its own explanation, because the bare "Not Found" would not tell
        // the user that nothing may have been published yet.
        if (reply.http_status == HTTP_NOT_FOUND) {
            return "No public GitHub release was found. The repository or release may still be private or "
                   "unpublished.";
        }
        // A blank reason is replaced by the standard phrase, so a 503 without one reads "HTTP
        // Error 503: Service Unavailable".
        return "HTTP Error " + std::to_string(reply.http_status) + ": "
               + (trim_ascii_blanks(reply.reason).empty() ? std::string(standard_http_reason_phrase(reply.http_status))
                                                : reply.reason);
    case ReleaseReply::Outcome::NETWORK_ERROR:
        return "Network error: " + reply.reason;
    case ReleaseReply::Outcome::OTHER_ERROR:
    case ReleaseReply::Outcome::ANSWERED:
        break;
    }
    return reply.reason;
}

// A member's text; empty when it is absent or not text.
std::string text_member(const nlohmann::json& release, const char* key)
{
    // The type is checked before the conversion because get would throw on a null or a number, and
    // a release record may hold null for its name.
    const auto found = release.find(key);
    if (found == release.end() || !found->is_string()) {
        return {};
    }
    return found->get<std::string>();
}

UpdateCheckResult read_release(std::string_view current_version, const nlohmann::json& release)
{
    const std::string tag = trim_ascii_blanks(text_member(release, "tag_name"));
    const std::string name = trim_ascii_blanks(text_member(release, "name"));
    // The tag decides the version and the name stands in only when the tag is blank. A tag
    // "v1.4.0" gives 1.4.0 as the latest version, while the release name shown falls back to the
    // tag as written.
    const std::string latest = normalize_version(tag.empty() ? name : tag);
    if (latest.empty()) {
        return failure(current_version, "Latest release did not include a version tag.");
    }
    UpdateCheckResult result;
    result.ok = true;
    result.current_version = normalize_version(current_version);
    result.latest_version = latest;
    // Both sides are already normalized here. An equal or older release still gives a successful
    // result, just without an update.
    result.update_available = version_greater(latest, result.current_version);
    result.release_name = !name.empty() ? name : (!tag.empty() ? tag : latest);
    result.release_url = trim_ascii_blanks(text_member(release, "html_url"));
    return result;
}

// The order of the tests matters. A timeout also shows up as a reply error, and so does an HTTP
// status of 400 or more, so each is recognized before the general error branch could give it a
// vaguer text. The body is read only when none of them applies, which leaves the outcome at its
// initial value.
ReleaseReply reply_of(QNetworkReply& reply, bool timed_out, double timeout_seconds)
{
    ReleaseReply read;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (timed_out) {
        read.outcome = ReleaseReply::Outcome::OTHER_ERROR;
        read.reason = "The update check timed out after " + QString::number(timeout_seconds).toStdString() + " s.";
    } else if (status.isValid() && status.toInt() >= 400) {
        read.outcome = ReleaseReply::Outcome::HTTP_ERROR;
        read.http_status = status.toInt();
        read.reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
    } else if (reply.error() != QNetworkReply::NoError) {
        // Errors below 100 are the connection's (refused, host not found,
        // closed, timed out at the socket); the rest are protocol and content.
        read.outcome = reply.error() < QNetworkReply::ProxyConnectionRefusedError
                           ? ReleaseReply::Outcome::NETWORK_ERROR
                           : ReleaseReply::Outcome::OTHER_ERROR;
        read.reason = reply.errorString().toStdString();
    } else {
        read.body = reply.readAll().toStdString();
    }
    return read;
}

}  // namespace

UpdateCheckResult update_check_result(std::string_view current_version, const ReleaseReply& reply)
{
    if (reply.outcome != ReleaseReply::Outcome::ANSWERED) {
        return failure(current_version, reply_failure_text(reply));
    }
    // Parsing with exceptions turned off marks bad input as discarded instead of throwing, so a
    // web page sent in place of JSON becomes an ordinary failure.
    const nlohmann::json release = nlohmann::json::parse(reply.body, nullptr, false);
    if (release.is_discarded()) {
        return failure(current_version, "The release service did not answer with JSON.");
    }
    // Valid JSON can still be an array or a bare value, which has no members to read.
    if (!release.is_object()) {
        return failure(current_version, "The release service's answer was not a release record.");
    }
    return read_release(current_version, release);
}

QUrl default_release_url()
{
    return QUrl(QStringLiteral(KORVANE_RELEASE_URL));
}

LatestReleaseCheck::LatestReleaseCheck(QUrl release_url) : release_url_(std::move(release_url)) {}

// Returns at once, and the answer arrives later through the callback from the event loop. While a
// check is running, another call returns false and its callback is dropped without being called.
bool LatestReleaseCheck::check_latest_release(const std::string& current_version, double timeout_seconds,
                                              std::function<void(const UpdateCheckResult&)> on_done)
{
    if (running_) {
        return false;
    }
    running_ = true;
    QNetworkRequest request(release_url_);
    request.setRawHeader("Accept", "application/vnd.github+json");
    request.setRawHeader("User-Agent", "Korvane-App");
    // A NaN or infinite timeout becomes 7 seconds. The lower bound keeps the value at 1 ms or
    // more, since Qt takes 0 as no timeout at all; the upper bound of one hour, 3,600,000 ms, fits
    // an int.
    const double bounded = std::isfinite(timeout_seconds) ? std::clamp(timeout_seconds, 0.001, 3600.0) : 7.0;
    request.setTransferTimeout(static_cast<int>(std::lround(bounded * 1000.0)));
    QNetworkReply* reply = manager_.get(request);
    // The manager is the context object, so the connection ends with it and the lambda does not
    // run through a stale pointer afterwards.
    QObject::connect(reply, &QNetworkReply::finished, &manager_,
                     [this, reply, current_version, bounded, done = std::move(on_done)] {
                         // A transfer timeout aborts the reply, which reads as cancelled.
                         const bool timed_out = reply->error() == QNetworkReply::OperationCanceledError;
                         const UpdateCheckResult result =
                             update_check_result(current_version, reply_of(*reply, timed_out, bounded));
                         // The reply is still emitting its signal at this point, so it must not be
                         // deleted directly.
                         reply->deleteLater();
                         // Cleared before the callback runs, so the callback may start the next
                         // check itself.
                         running_ = false;
                         if (done) {
                             done(result);
                         }
                     });
    return true;
}

}  // namespace orv
