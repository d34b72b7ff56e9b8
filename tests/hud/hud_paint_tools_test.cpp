// The drawing helpers shared by the HUD painters.
#include "hud/hud_paint_tools.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace orv {
namespace {

// Six angles go in and the oldest two drop out; the newest sits at the back of the deque.
TEST(NeedleTrail, KeepsTheLastFourAngles)
{
    NeedleTrail trail;
    for (const double angle : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0}) {
        trail.push(angle);
    }
    EXPECT_EQ(trail.angles(), (std::deque<double>{3.0, 4.0, 5.0, 6.0}));
}

// A gauge centred at (100, 100), angles counter-clockwise from +x, y up.
QPointF gauge_point(double degrees, double radius)
{
    // The sine is subtracted because image rows count downwards: 90 degrees at radius 70 is (100,
    // 30), above the centre.
    const double radians = degrees * std::numbers::pi / 180.0;
    return {100.0 + radius * std::cos(radians), 100.0 - radius * std::sin(radians)};
}

bool painted_at(const QImage& image, QPointF point)
{
    // Any coverage counts, even a faint antialiased edge, so a false result means the pixel was
    // left untouched.
    return qAlpha(image.pixel(point.toPoint())) > 0;
}

TEST(NeedleTrail, ALongSweepLeavesOnlyFortyTwoDegreesBehind)
{
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    NeedleTrail trail;
    trail.push(0.0);
    // The sweep covers 60 degrees, but the trail begins at 60 - 42 = 18. The samples at 40 and 20
    // therefore lie inside and the one at 12 outside, all at radius 70, midway between the radii
    // 50 and 90.
    trail.push(60.0);
    QPainter painter(&image);
    draw_needle_trail(painter, trail, {Qt::red, Qt::green, Qt::blue}, gauge_point, 50.0, 90.0);
    painter.end();
    EXPECT_TRUE(painted_at(image, gauge_point(40.0, 70.0)));
    EXPECT_TRUE(painted_at(image, gauge_point(20.0, 70.0)));
    EXPECT_FALSE(painted_at(image, gauge_point(12.0, 70.0))) << "beyond 42 degrees behind the needle";
    // Two angles form a single segment, which takes the last of the three colours. A QColor made
    // from a pixel value ignores alpha, so only red, green and blue are compared.
    EXPECT_EQ(QColor(image.pixel(gauge_point(40.0, 70.0).toPoint())), QColor(Qt::blue)) << "the newest colour";
}

TEST(NeedleTrail, TinyStepsAndNonFiniteAnglesDrawNothing)
{
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    NeedleTrail trail;
    trail.push(30.0);
    // A step of 0.2 degrees is too short to draw, and the NaN after it must not reach the painter
    // as a coordinate.
    trail.push(30.2);
    trail.push(std::nan(""));
    QPainter painter(&image);
    draw_needle_trail(painter, trail, {Qt::red, Qt::green, Qt::blue}, gauge_point, 50.0, 90.0);
    painter.end();
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // ASSERT ends the test at the first painted pixel instead of reporting up to 40000 of
            // them.
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0);
        }
    }
}

}  // namespace
}  // namespace orv
