#pragma once

// The window's header comes before any other Qt header (see main_window.h).
#include "korvane-gallery/gallery_window.h"

#include "korvane-gallery/gallery_camera.h"
#include "korvane-gallery/gallery_options.h"

#include <QImage>

#include <cstddef>
#include <map>
#include <ostream>
#include <vector>

namespace orv::gallery {

// Shows every HUD window for the pictures, in the gallery's own state.
void show_every_hud(GalleryWindow& gallery_window);

// Some HUDs are pictured at the scenario's moment that shows them best (the
// Engine HUD at the most boost) rather than after its last frame: the HUD is
// repainted after each of the frames leading up to that moment, as the
// window's refresh would, and the picture taken at it.
class HudMoments {
public:
    HudMoments(GalleryWindow& gallery_window, const std::vector<sim::SimPacket>& packets);

    // Called after each frame of the scenario is handled.
    void on_frame(std::size_t index);
    // The picture taken for `file_name`, if that file is pictured at a moment.
    const QImage* image_for(const QString& file_name) const;

private:
    struct Moment {
        QString hud;
        QString file_name;
        std::size_t index;
    };

    GalleryWindow& gallery_window_;
    std::vector<Moment> moments_;
    std::map<QString, QImage> images_;
};

// Writes hud-<name>.png (name in lower case, blanks as "-") for every HUD
// window that paints: the RPM HUD once per style as hud-rpm-<style>.png, the
// Engine HUD with the scenario's turbo car (boost meter) and, after a few
// seconds in a car without a turbo, as hud-engine-vacuum.png. A HUD that
// paints nothing yet is skipped and said so. False when a picture could not
// be written.
bool write_huds(GalleryWindow& gallery_window, const GalleryOptions& options, const HudMoments& moments,
                const GalleryCamera& camera, std::ostream& out, std::ostream& err);

}  // namespace orv::gallery
