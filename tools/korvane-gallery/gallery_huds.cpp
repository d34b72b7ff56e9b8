#include "korvane-gallery/gallery_huds.h"

#include "hud/hud_overlay_base.h"

#include <QImage>

#include <array>

namespace orv::gallery {

namespace {

// Paints before the picture, as a half second at 60 Hz would: the needles'
// smoothing settles on the last frame's values.
constexpr int SETTLING_PAINTS = 30;
constexpr double NATURALLY_ASPIRATED_SECONDS = 3.0;
constexpr std::array<const char*, 3> RPM_STYLES = {"Classic", "Modern", "Digital Bar"};

QString hud_file_name(QString name)
{
    return QStringLiteral("hud-%1.png").arg(name.toLower().replace(QLatin1Char(' '), QLatin1Char('-')));
}

bool blank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return false;
            }
        }
    }
    return true;
}

bool write_hud(HudOverlayBase& hud, const QString& file_name, const GalleryCamera& camera, std::ostream& out,
               std::ostream& err)
{
    hud.sync_to_state();
    QImage image;
    for (int paint = 0; paint < SETTLING_PAINTS; ++paint) {
        image = hud.render_image();
    }
    if (blank(image)) {
        err << "korvane-gallery: skipped " << file_name.toStdString() << " (not built yet)\n";
        return true;
    }
    return report_picture(camera, camera.save(image, file_name), file_name, out, err);
}

// Every HUD window shows for the pictures, in the gallery's own state.
void show_every_hud(MainWindow& window)
{
    window.state.hud.standby_hide = false;
    window.state.hud.shortcut_hidden = false;
    for (const auto& hud : window.hud_overlays) {
        if (HudItemState* item = window.state.hud.items.get(hud->hud_name().toStdString())) {
            item->enabled = true;
        }
    }
}

bool write_rpm_styles(MainWindow& window, HudOverlayBase& hud, const GalleryCamera& camera, std::ostream& out,
                      std::ostream& err)
{
    const std::string chosen = window.state.hud.rpm_style;
    bool all_written = true;
    for (const char* style : RPM_STYLES) {
        window.state.hud.rpm_style = style;
        all_written = write_hud(hud, hud_file_name(QStringLiteral("rpm %1").arg(QString::fromUtf8(style))), camera,
                                out, err) &&
                      all_written;
    }
    window.state.hud.rpm_style = chosen;
    return all_written;
}

HudOverlayBase* hud_named(MainWindow& window, const QString& name)
{
    for (const auto& hud : window.hud_overlays) {
        if (hud->hud_name() == name) {
            return dynamic_cast<HudOverlayBase*>(hud.get());
        }
    }
    return nullptr;
}

}  // namespace

bool write_huds(GalleryWindow& gallery_window, const GalleryOptions& options, const GalleryCamera& camera,
                std::ostream& out, std::ostream& err)
{
    MainWindow& window = gallery_window.window();
    show_every_hud(window);
    bool all_written = true;
    for (const auto& handle : window.hud_overlays) {
        auto* hud = dynamic_cast<HudOverlayBase*>(handle.get());
        if (hud == nullptr) {
            continue;
        }
        all_written = (hud->hud_name() == QStringLiteral("RPM")
                           ? write_rpm_styles(window, *hud, camera, out, err)
                           : write_hud(*hud, hud_file_name(hud->hud_name()), camera, out, err)) &&
                      all_written;
    }
    if (HudOverlayBase* engine = hud_named(window, QStringLiteral("Engine"))) {
        gallery_window.feed_naturally_aspirated_car(options, NATURALLY_ASPIRATED_SECONDS);
        all_written = write_hud(*engine, QStringLiteral("hud-engine-vacuum.png"), camera, out, err) && all_written;
    }
    for (const auto& hud : window.hud_overlays) {
        hud->close_window();
    }
    return all_written;
}

}  // namespace orv::gallery
