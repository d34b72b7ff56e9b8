// The window's header comes before any other Qt header (see main_window.h).
#include "korvane-gallery/gallery_window.h"

#include "korvane-gallery/gallery_run.h"
#include "korvane-gallery/gallery_camera.h"
#include "korvane-gallery/gallery_huds.h"
#include "korvane-gallery/gallery_menus.h"
#include "korvane-gallery/gallery_sandbox.h"
#include "korvane-gallery/gallery_shots.h"
#include "korvane-gallery/gallery_staging.h"
#include "shell/page_ids.h"
#include "korvane-gallery/gallery_update_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace orv::gallery {

namespace {

// Writes one picture and reports it; false when it failed.
bool report_shot(const GalleryCamera& camera, QWidget& widget, const QString& file_name, std::ostream& out,
                 std::ostream& err)
{
    return report_picture(camera, camera.take(widget, file_name), file_name, out, err);
}

// Does nothing when the window has no scroll area of that name, so the page is then pictured
// unscrolled.
void scroll_options_to_bottom(QWidget& window)
{
    auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("OptionsScroll"));
    if (scroll != nullptr) {
        // The range is known once the new page has been laid out, which
        // takes the posted layout requests of two passes.
        QApplication::processEvents();
        QApplication::processEvents();
        QScrollBar* bar = scroll->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
}

// The page a first start opens on, with the hint the footer shows then; the
// footer goes back to what the scenario left.
bool write_first_start(MainWindow& window, const GalleryCamera& camera, std::ostream& out, std::ostream& err)
{
    // A copy, not a reference, because the steps below change the live footer.
    const FooterStatus footer = window.state.footer;
    window._first_start_hint_pending = true;
    window._show_first_start_hint();
    window._set_page(QString::fromLatin1(PAGE_SELECT_DUALSENSE));
    window.refresh_shell_state();
    const bool written = report_shot(camera, window, QStringLiteral("page-first-start.png"), out, err);
    window.state.footer = footer;
    window.refresh_shell_state();
    return written;
}

bool write_pages(MainWindow& window, const GalleryCamera& camera, std::ostream& out, std::ostream& err)
{
    const bool first_start_written = write_first_start(window, camera, out, err);
    stage_device_pages(window.state);
    stage_options_page(window.state);
    // The status strip, the sidebar and the footer show the staged state too,
    // as after the operations that would have made it.
    window.refresh_shell_state();
    bool all_written = true;
    for (const QString& page_id : gallery_page_ids()) {
        // The first page was drawn before the telemetry came in: drawn again
        // so that it shows the same live values as the others.
        if (window.current_page == page_id) {
            window._render_content();
        } else {
            window._set_page(page_id);
        }
        all_written = report_shot(camera, window, QStringLiteral("page-%1.png").arg(page_id), out, err) && all_written;
    }
    // The options page is taller than the window: its last cards too.
    window._set_page(QString::fromLatin1(PAGE_OPTIONS));
    scroll_options_to_bottom(window);
    return report_shot(camera, window, QStringLiteral("page-options-bottom.png"), out, err) && all_written &&
           first_start_written;
}

// Has three outcomes: an entry without an opener is skipped and counts as success, an opener that
// returns null is a failure, and otherwise the result is that of the picture.
bool write_dialog(MainWindow& window, const DialogShot& shot, const GalleryCamera& camera, std::ostream& out,
                  std::ostream& err)
{
    const QString file_name = QStringLiteral("dialog-%1.png").arg(shot.name);
    if (!shot.open) {
        err << "korvane-gallery: skipped " << file_name.toStdString() << " (not built yet)\n";
        return true;
    }
    // A QPointer, because closing may destroy the dialog; it then turns null instead of dangling.
    QPointer<QWidget> dialog = shot.open(window);
    if (dialog.isNull()) {
        err << "korvane-gallery: " << file_name.toStdString() << ": the dialog did not open\n";
        return false;
    }
    const bool written = report_shot(camera, *dialog, file_name, out, err);
    dialog->close();
    // Qt itself disposes of a dialog with WA_DeleteOnClose once it closes. For others close() only
    // hides them, so deletion is requested here.
    if (!dialog.isNull() && !dialog->testAttribute(Qt::WA_DeleteOnClose)) {
        dialog->deleteLater();
    }
    // Lets the events left by closing run before the next dialog opens.
    QApplication::processEvents();
    return written;
}

bool write_dialogs(MainWindow& window, const GalleryCamera& camera, std::ostream& out, std::ostream& err)
{
    bool all_written = true;
    for (const DialogShot& shot : gallery_dialog_shots()) {
        // The call comes before all_written, so one failed dialog does not keep the rest from
        // being tried.
        all_written = write_dialog(window, shot, camera, out, err) && all_written;
    }
    return all_written;
}

}  // namespace

// Setup failures return at once, while a failed picture lets the run go on and only shows in the
// exit status. The steps share one window and its state, so their order matters: what one step
// stages or feeds is what the next one pictures.
int run_gallery(const GalleryOptions& options, const QString& package_source, std::ostream& out, std::ostream& err)
{
    const QDir out_dir(QString::fromStdString(options.out_dir));
    // mkpath also succeeds when the folder already exists, so a run can write into an earlier
    // run's folder.
    if (!QDir().mkpath(out_dir.path())) {
        err << "korvane-gallery: cannot create " << options.out_dir << '\n';
        return GALLERY_RENDER_FAILED;
    }
    // Declared before the window so that it is destroyed after it: the temporary folder is removed
    // only once the window is gone.
    GallerySandbox sandbox;
    if (const std::string error = sandbox.create(package_source, options); !error.empty()) {
        err << "korvane-gallery: " << error << '\n';
        return GALLERY_RENDER_FAILED;
    }
    GalleryWindow gallery_window;
    gallery_window.create(sandbox, options);
    // The HUDs are enabled before the feed, since some of their pictures are taken while it runs.
    show_every_hud(gallery_window);
    // The best moments have to be known before the feed starts, so the packets are scored up
    // front. The list is a temporary; HudMoments keeps only indexes from it, and these must count
    // the same frames as the feed's callback.
    HudMoments hud_moments(gallery_window, GalleryWindow::scenario_packets(options));
    gallery_window.feed_scenario(options, [&hud_moments](std::size_t index) { hud_moments.on_frame(index); });

    const GalleryCamera camera(out_dir);
    // Each result goes into its own variable; chaining the calls with && would skip the later
    // groups after one failure.
    const bool pages_written = write_pages(gallery_window.window(), camera, out, err);
    const bool dialogs_written = write_dialogs(gallery_window.window(), camera, out, err);
    const bool menus_written = write_menus(gallery_window.window(), camera, out, err);
    const bool updates_written = write_update_dialogs(gallery_window, camera, out, err);
    // Last of the pictures, because it feeds a different car and closes the HUD windows.
    const bool huds_written = write_huds(gallery_window, options, hud_moments, camera, out, err);
    gallery_window.window().close();
    // Pictures skipped as not built count as written, so they still allow GALLERY_OK.
    return pages_written && dialogs_written && menus_written && updates_written && huds_written ? GALLERY_OK : GALLERY_RENDER_FAILED;
}

}  // namespace orv::gallery
