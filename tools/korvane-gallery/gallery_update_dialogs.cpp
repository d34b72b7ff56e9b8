// The window's header comes before any other Qt header (see main_window.h).
#include "korvane-gallery/gallery_update_dialogs.h"

#include "common/app_version.h"

#include <QApplication>
#include <QElapsedTimer>

#include <array>

namespace orv::gallery {

namespace {

constexpr int ANSWER_WAIT_MS = 5000;

struct UpdateOutcome {
    const char* file_name;
    int status;
    const char* reason;
    QByteArray body;
};

std::array<UpdateOutcome, 3> update_outcomes()
{
    const QByteArray current = QByteArray::fromRawData(APP_VERSION.data(), static_cast<qsizetype>(APP_VERSION.size()));
    return {{
        {"dialog-update-failed.png", 404, "Not Found", R"({"message":"Not Found"})"},
        {"dialog-update-available.png", 200, "OK",
         R"({"tag_name":"v9.0.0","name":"Korvane 9.0.0","html_url":"https://example.org/korvane/releases/v9.0.0"})"},
        {"dialog-update-none.png", 200, "OK",
         R"({"tag_name":"v)" + current + R"(","name":"Korvane )" + current + R"("})"},
    }};
}

// Runs the window's check and waits for the box its answer opens.
QMessageBox* box_after_check(GalleryWindow& gallery_window)
{
    ShowingWindowDialogs& dialogs = gallery_window.dialogs();
    // A box closed before may still wait for its deletion: forget it, so the
    // wait below is for the new answer's box.
    if (!dialogs.last_box.isNull()) {
        dialogs.last_box->close();
    }
    dialogs.last_box.clear();
    gallery_window.window()._check_for_updates();
    QElapsedTimer waited;
    waited.start();
    while (dialogs.last_box.isNull() && waited.elapsed() < ANSWER_WAIT_MS) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return dialogs.last_box.data();
}

}  // namespace

bool write_update_dialogs(GalleryWindow& gallery_window, const GalleryCamera& camera, std::ostream& out,
                          std::ostream& err)
{
    bool all_written = true;
    for (const UpdateOutcome& outcome : update_outcomes()) {
        const QString file_name = QString::fromLatin1(outcome.file_name);
        gallery_window.release_server().answer(outcome.status, outcome.reason, outcome.body);
        QMessageBox* box = box_after_check(gallery_window);
        const QString error = box != nullptr ? camera.take(*box, file_name) : QStringLiteral("no answer was shown");
        all_written = report_picture(camera, error, file_name, out, err) && all_written;
        if (box != nullptr) {
            box->close();
        }
    }
    return all_written;
}

}  // namespace orv::gallery
