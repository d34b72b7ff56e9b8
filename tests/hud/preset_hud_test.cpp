// The Preset HUD drawn into an image: the card, the packet status, the preset
// and the game.
#include "hud/preset_hud_overlay.h"
#include "shell/theme.h"
#include "state/app_state.h"

#include <gtest/gtest.h>

#include <QImage>

namespace orv {
namespace {

// Counts pixels whose red, green and blue differ from the wanted colour by less than 40 in total
// and which are nearly opaque. That leaves out most of the blended edges of letters, so the tests
// ask for a minimum count and not for an exact one. QRect's bottom and right are inclusive, hence
// the <=.
int pixels_near(const QImage& image, const QRect& area, const QColor& color)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green()) +
                    std::abs(pixel.blue() - color.blue()) < 40 &&
                pixel.alpha() > 200) {
                ++count;
            }
        }
    }
    return count;
}

TEST(PresetHud, DrawsTheCardStatusPresetAndGame)
{
    AppState state;
    state.hud.items.get("Preset")->enabled = true;
    state.selected_preset = "Semi-Strong";
    PresetHudOverlay window(state);
    window.sync_to_state();
    // An ASSERT, because the pixel positions below are valid for this size only.
    ASSERT_EQ(window.size(), QSize(220, 62));

    const QImage waiting = window.render_image();
    // Row 55 lies below the three text areas, the lowest of which ends at row 45, so the plain
    // fill shows here.
    EXPECT_EQ(waiting.pixelColor(110, 55), palette_color("surface")) << "the card's fill";
    EXPECT_EQ(qAlpha(waiting.pixel(0, 0)), 0) << "outside the rounded corner";
    EXPECT_GT(pixels_near(waiting, QRect(13, 12, 60, 9), palette_color("muted")), 10) << "WAITING";
    EXPECT_GT(pixels_near(waiting, QRect(13, 30, 110, 16), palette_color("accent_2")), 30) << "the preset name";
    EXPECT_GT(pixels_near(waiting, QRect(138, 38, 70, 8), palette_color("muted")), 10) << "the game";

    // No sync comes between the change and the second image, so the status must be read while
    // painting. The same area is then searched for the other colour.
    state.packet_status = PacketStatus::RECEIVING;
    const QImage receiving = window.render_image();
    EXPECT_GT(pixels_near(receiving, QRect(13, 12, 60, 9), palette_color("accent_2")), 10) << "RECEIVING";
    window.close_window();
}

TEST(PresetHud, ScalesWithTheHudScale)
{
    AppState state;
    state.hud.items.get("Preset")->enabled = true;
    state.hud.items.get("Preset")->scale = 200;
    PresetHudOverlay window(state);
    window.sync_to_state();
    ASSERT_EQ(window.size(), QSize(440, 124));
    // The fill sample of the unscaled card, (110, 55), doubled along with the window.
    EXPECT_EQ(window.render_image().pixelColor(220, 110), palette_color("surface"));
    window.close_window();
}

}  // namespace
}  // namespace orv
