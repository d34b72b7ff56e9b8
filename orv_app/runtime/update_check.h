#pragma once

#include <QNetworkAccessManager>
#include <QUrl>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

inline constexpr double UPDATE_CHECK_TIMEOUT_SECONDS = 7.0;

// The answer of one update check; failures are results too.
struct UpdateCheckResult {
    bool ok = false;
    bool update_available = false;
    std::string current_version;  // normalized on success, unchanged on failure
    std::string latest_version;   // normalized; empty on failure
    std::string release_name;
    std::string release_url;  // may be empty
    std::string error;        // empty on success

    friend bool operator==(const UpdateCheckResult&, const UpdateCheckResult&) = default;
};

// What the release service answered, before it is read.
struct ReleaseReply {
    enum class Outcome {
        ANSWERED,        // a response with a success status and a body
        HTTP_ERROR,      // an error status (`http_status`, `reason`)
        NETWORK_ERROR,   // no connection, name resolution, refused (`reason`)
        OTHER_ERROR,     // a timeout or any other failure (`reason` is the whole text)
    };
    Outcome outcome = Outcome::ANSWERED;
    int http_status = 0;
    std::string reason;
    std::string body;
};

// Reads a reply of the latest-release resource against `current_version`.
UpdateCheckResult update_check_result(std::string_view current_version, const ReleaseReply& reply);

// The release resource this build asks, from the build setting.
QUrl default_release_url();

// Asks the release service for the latest release, without blocking: the
// answer arrives through the event loop of the thread that made the object.
// One check at a time.
class LatestReleaseCheck {
public:
    explicit LatestReleaseCheck(QUrl release_url = default_release_url());
    LatestReleaseCheck(const LatestReleaseCheck&) = delete;
    LatestReleaseCheck& operator=(const LatestReleaseCheck&) = delete;

    // Starts a check and calls `on_done` with its result; false (and no call)
    // while a check is still running.
    bool check_latest_release(const std::string& current_version, double timeout_seconds,
                              std::function<void(const UpdateCheckResult&)> on_done);
    bool running() const { return running_; }

private:
    QUrl release_url_;
    QNetworkAccessManager manager_;
    bool running_ = false;
};

}  // namespace orv
