// The options page's "Check for Updates": asks the release service without
// blocking the window, so the ticks (and the controller's feedback) go on
// while the answer is on its way.
#include "shell/main_window.h"

#include "common/app_version.h"
#include "common/qt_text.h"

#include <QApplication>
#include <QUrl>

namespace orv {

namespace {

// Only a web page is opened from the service's answer; any other scheme
// (a file, a program's handler) is ignored as if the page were absent.
std::optional<QUrl> web_page(const std::string& release_url)
{
    const QUrl url(qt_text(release_url), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        return std::nullopt;
    }
    return url;
}

}  // namespace

void MainWindow::_check_for_updates()
{
    if (!release_check_) {
        release_check_ = std::make_unique<LatestReleaseCheck>(options_.release_url.value_or(default_release_url()));
    }
    const bool started = release_check_->check_latest_release(
        std::string(APP_VERSION), UPDATE_CHECK_TIMEOUT_SECONDS, [this](const UpdateCheckResult& result) {
            QApplication::restoreOverrideCursor();
            _show_update_check_result(result);
        });
    if (started) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void MainWindow::_show_update_check_result(const UpdateCheckResult& result)
{
    const QString current = qt_text(result.current_version);
    const QString latest = qt_text(result.latest_version);
    if (!result.ok) {
        dialogs().show_warning(QStringLiteral("Update Check Failed"),
                               QStringLiteral("Could not check GitHub releases.\n\n%1\n\nThis is different from being "
                                              "up to date.")
                                   .arg(qt_text(result.error)));
        state.footer.message = "Update check failed.";
        state.footer.details = result.error;
    } else if (result.update_available) {
        state.footer.message = "Update available: v" + result.latest_version;
        state.footer.details = result.release_name.empty() ? "GitHub release found." : result.release_name;
        const bool open = dialogs().ask_yes_no(
            QStringLiteral("Update Available"),
            QStringLiteral("A newer release is available on GitHub.\n\nCurrent version: %1\nLatest version: %2\n\n"
                           "Open the GitHub release page?")
                .arg(current, latest));
        if (const std::optional<QUrl> page = web_page(result.release_url); open && page) {
            dialogs().open_url(*page);
        }
    } else {
        dialogs().show_information(
            QStringLiteral("No Update Available"),
            QStringLiteral("You are using the latest GitHub release.\n\nCurrent version: %1\nLatest version: %2")
                .arg(current, latest));
        state.footer.message = "No update available.";
        state.footer.details = "Latest GitHub release: v" + result.latest_version;
    }
    refresh_shell_state();
}

}  // namespace orv
