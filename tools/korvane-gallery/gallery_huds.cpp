/*
 * Renders the HUD windows to PNG files in two passes over the same live windows. While the
 * scenario is being fed, HudMoments repaints certain HUDs around a chosen frame and keeps the
 * images in memory, keyed by file name. Afterwards write_huds saves those images, and paints the
 * HUDs that have none from the state the scenario ended in. Its pictures pass through write_image,
 * which skips an image with nothing painted on it.
 */
#include "korvane-gallery/gallery_huds.h"

#include "hud/hud_overlay_base.h"

#include <QImage>

#include <array>
#include <cmath>
#include <utility>

namespace orv::gallery {

namespace {

// Paints before the picture, as a half second at 60 Hz would: the needles'
// smoothing settles on the last frame's values.
constexpr int SETTLING_PAINTS = 30;
constexpr double NATURALLY_ASPIRATED_SECONDS = 3.0;
// Each entry is both the value written to rpm_style and the source of the file name: "Digital Bar"
// ends up as hud-rpm-digital-bar.png.
constexpr std::array<const char*, 3> RPM_STYLES = {"Classic", "Modern", "Digital Bar"};

// How a frame shows off a HUD: the moment with the highest score is pictured.
struct MomentChoice {
    // Must equal the window's hud_name() exactly, case included; a name that matches no HUD drops
    // the entry without a message.
    const char* hud;
    // Must be what hud_file_name() makes of the HUD's name, since write_huds looks the image up by
    // that name and otherwise falls back to the last frame.
    const char* file_name;
    double (*score)(const TelemetryFrame& frame);
};

double boost_score(const TelemetryFrame& frame)
{
    return frame.boost.value_or(0.0F);
}

double brake_score(const TelemetryFrame& frame)
{
    return frame.brake.value_or(0.0F);
}

// A wall hit: the hardest jolt of the scenario leaves the impact marks.
double jolt_score(const TelemetryFrame& frame)
{
    // Absolute values, so that a hit from either side or end counts alike: accelerations of -3 and
    // 4 score 7.
    return std::abs(frame.accel_x.value_or(0.0F)) + std::abs(frame.accel_z.value_or(0.0F));
}

// A drift: the car sliding sideways fastest.
double slide_score(const TelemetryFrame& frame)
{
    return std::abs(frame.velocity_x.value_or(0.0F));
}

// Kerbs and rough ground give the haptic effects most to show.
double rumble_score(const TelemetryFrame& frame)
{
    // A strip value adds to the rumble as a plain number: rumbles of 0.5 and 0.25 with one wheel's
    // strip value at 1 score 1.75.
    return frame.surface_rumble_fl.value_or(0.0F) + frame.surface_rumble_fr.value_or(0.0F) +
           static_cast<double>(frame.wheel_on_rumble_strip_fl.value_or(0) + frame.wheel_on_rumble_strip_fr.value_or(0));
}

constexpr std::array<MomentChoice, 8> MOMENT_CHOICES = {{
    {"Engine", "hud-engine.png", boost_score},
    {"Pedal", "hud-pedal.png", brake_score},
    {"Trigger", "hud-trigger.png", brake_score},
    {"Debug Trigger", "hud-debug-trigger.png", brake_score},
    {"Debug Haptic", "hud-debug-haptic.png", rumble_score},
    {"G-force", "hud-g-force.png", jolt_score},
    {"Drift", "hud-drift.png", slide_score},
    {"Haptic Viz", "hud-haptic-viz.png", rumble_score},
}};

// Only a strictly higher score replaces the best, so the earliest frame wins a tie: scores 2, 5, 5
// give index 1. An empty list gives 0 too, which is no valid index, so callers rule that case out
// first.
std::size_t best_frame(const std::vector<sim::SimPacket>& packets, double (*score)(const TelemetryFrame&))
{
    std::size_t best = 0;
    for (std::size_t index = 1; index < packets.size(); ++index) {
        if (score(packets[index].frame) > score(packets[best].frame)) {
            best = index;
        }
    }
    return best;
}

QString hud_file_name(QString name)
{
    return QStringLiteral("hud-%1.png").arg(name.toLower().replace(QLatin1Char(' '), QLatin1Char('-')));
}

// True when every pixel is fully transparent, and so for an image without pixels as well. One
// opaque black pixel is enough to count as painted.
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

// The state is read once and then painted repeatedly, so that smoothed values converge on a fixed
// target; only the last paint is returned.
QImage settled_image(HudOverlayBase& hud)
{
    hud.sync_to_state();
    QImage image;
    for (int paint = 0; paint < SETTLING_PAINTS; ++paint) {
        image = hud.render_image();
    }
    return image;
}

bool write_image(const QImage& image, const QString& file_name, const GalleryCamera& camera, std::ostream& out,
                 std::ostream& err)
{
    if (blank(image)) {
        err << "korvane-gallery: skipped " << file_name.toStdString() << " (not built yet)\n";
        // A HUD that paints nothing is reported but counts as success, so it does not change the
        // exit status.
        return true;
    }
    return report_picture(camera, camera.save(image, file_name), file_name, out, err);
}

bool write_hud(HudOverlayBase& hud, const QString& file_name, const GalleryCamera& camera, std::ostream& out,
               std::ostream& err)
{
    return write_image(settled_image(hud), file_name, camera, out, err);
}

// Borrows the window's own rpm_style for each picture. The write goes through settled_image, whose
// sync_to_state() comes after the style is set, and the earlier style is put back at the end.
bool write_rpm_styles(MainWindow& window, HudOverlayBase& hud, const GalleryCamera& camera, std::ostream& out,
                      std::ostream& err)
{
    const std::string chosen = window.state.hud.rpm_style;
    bool all_written = true;
    for (const char* style : RPM_STYLES) {
        window.state.hud.rpm_style = style;
        // The write stands left of && so that it still runs after an earlier style has failed.
        all_written = write_hud(hud, hud_file_name(QStringLiteral("rpm %1").arg(QString::fromUtf8(style))), camera,
                                out, err) &&
                      all_written;
    }
    window.state.hud.rpm_style = chosen;
    return all_written;
}

// Null when no HUD has the name, and also when the one that has it is not a HudOverlayBase and so
// cannot be rendered to an image here.
HudOverlayBase* hud_named(GalleryWindow& gallery_window, const QString& name)
{
    for (HudWindowHandle* hud : gallery_window.every_hud()) {
        if (hud->hud_name() == name) {
            return dynamic_cast<HudOverlayBase*>(hud);
        }
    }
    return nullptr;
}

}  // namespace

// Changes the state only, and paints nothing itself. The two hiding flags are cleared as well as
// each item being enabled; a HUD without an entry in the items is passed over.
void show_every_hud(GalleryWindow& gallery_window)
{
    MainWindow& window = gallery_window.window();
    window.state.hud.standby_hide = false;
    window.state.hud.shortcut_hidden = false;
    for (HudWindowHandle* hud : gallery_window.every_hud()) {
        if (HudItemState* item = window.state.hud.items.get(hud->hud_name().toStdString())) {
            item->enabled = true;
        }
    }
}

HudMoments::HudMoments(GalleryWindow& gallery_window, const std::vector<sim::SimPacket>& packets)
    : gallery_window_(gallery_window)
{
    for (const MomentChoice& choice : MOMENT_CHOICES) {
        // on_frame uses the HUD it looks up without a null test, so only names found here may
        // become moments. Without packets there is no frame that index 0 could stand for.
        if (hud_named(gallery_window, QString::fromUtf8(choice.hud)) != nullptr && !packets.empty()) {
            moments_.push_back(
                {QString::fromUtf8(choice.hud), QString::fromUtf8(choice.file_name), best_frame(packets, choice.score)});
        }
    }
}

void HudMoments::on_frame(std::size_t index)
{
    for (const Moment& moment : moments_) {
        // Paints from SETTLING_PAINTS frames before the moment up to the moment itself: for index
        // 100 that is frames 70 to 100. Adding on the left avoids an unsigned subtraction that
        // would wrap for early moments; with index 10, painting simply starts at frame 0.
        if (index + SETTLING_PAINTS < moment.index || index > moment.index) {
            continue;
        }
        HudOverlayBase* hud = hud_named(gallery_window_, moment.hud);
        hud->sync_to_state();
        QImage image = hud->render_image();
        // The earlier paints serve only to advance the smoothing; their images are dropped.
        if (index == moment.index) {
            images_[moment.file_name] = std::move(image);
        }
    }
}

// The pointer leads into images_, so it is good only as long as this object lives. Null also when
// the moment's frame was never reached.
const QImage* HudMoments::image_for(const QString& file_name) const
{
    const auto found = images_.find(file_name);
    return found == images_.end() ? nullptr : &found->second;
}

bool write_huds(GalleryWindow& gallery_window, const GalleryOptions& options, const HudMoments& moments,
                const GalleryCamera& camera, std::ostream& out, std::ostream& err)
{
    MainWindow& window = gallery_window.window();
    bool all_written = true;
    for (HudWindowHandle* handle : gallery_window.every_hud()) {
        auto* hud = dynamic_cast<HudOverlayBase*>(handle);
        if (hud == nullptr) {
            continue;
        }
        const QString file_name = hud_file_name(hud->hud_name());
        // The RPM test comes first, so a moment chosen for that HUD would not be used.
        if (hud->hud_name() == QStringLiteral("RPM")) {
            all_written = write_rpm_styles(window, *hud, camera, out, err) && all_written;
        } else if (const QImage* image = moments.image_for(file_name)) {
            all_written = write_image(*image, file_name, camera, out, err) && all_written;
        } else {
            all_written = write_hud(*hud, file_name, camera, out, err) && all_written;
        }
    }
    // Comes after the loop because feeding another car changes the telemetry that the other HUDs
    // are painted from.
    if (HudOverlayBase* engine = hud_named(gallery_window, QStringLiteral("Engine"))) {
        gallery_window.feed_naturally_aspirated_car(options, NATURALLY_ASPIRATED_SECONDS);
        all_written = write_hud(*engine, QStringLiteral("hud-engine-vacuum.png"), camera, out, err) && all_written;
    }
    for (HudWindowHandle* hud : gallery_window.every_hud()) {
        hud->close_window();
    }
    return all_written;
}

}  // namespace orv::gallery
