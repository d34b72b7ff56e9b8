/*
 * Checks the image files the shell uses, without starting the shell. SVG files are drawn into an
 * off-screen image by render_svg() and judged by coverage_of(), which counts pixels instead of
 * comparing with a stored picture. The icon file is read entry by entry. These tests look at the
 * committed artwork; the last one ties it to the package by comparing both copies byte for byte.
 */
#include "shell/theme.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSet>
#include <QSize>
#include <QString>
#include <QSvgRenderer>

#include <string>
#include <vector>

namespace orv {
namespace {

// The artwork as committed, and the copy the build lays into the package.
const QString SOURCE_DIR = QStringLiteral(KORVANE_RESOURCE_SOURCE_DIR);
const QString PACKAGE_DIR = QStringLiteral(KORVANE_RESOURCE_PACKAGE_DIR);
const QString LOGO_FILE = QStringLiteral("ORV_logo.svg");
const QString WINDOW_ICON_FILE = QStringLiteral("icon_ORV.ico");

QImage render_svg(const QString& path, int size)
{
    QSvgRenderer renderer(path);
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so without this the coverage would count leftovers as
    // drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    // The painter must let go of the image before it is returned.
    painter.end();
    return image;
}

// Pixels at least half covered count as drawn, so anti-aliased edges do not.
struct Coverage {
    int opaque_pixels = 0;
    // Stays true for an image with nothing drawn, so it means something only together with
    // opaque_pixels.
    bool only_white = true;
    bool corners_transparent = true;
};

Coverage coverage_of(const QImage& image)
{
    Coverage coverage;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // A fully transparent pixel has no visible colour and would otherwise read as not
            // white.
            if (pixel.alpha() == 0) {
                continue;
            }
            if (pixel.alpha() >= 128) {
                ++coverage.opaque_pixels;
            }
            // Faint edge pixels are included: one with alpha 40 is not counted as drawn, but it
            // must still be pure white.
            if (pixel.red() != 255 || pixel.green() != 255 || pixel.blue() != 255) {
                coverage.only_white = false;
            }
        }
    }
    // Used for both directions, so the image must be square, as render_svg() makes it.
    const int last = image.width() - 1;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {last, 0}, {0, last}, {last, last}}) {
        coverage.corners_transparent = coverage.corners_transparent && image.pixelColor(x, y).alpha() == 0;
    }
    return coverage;
}

// Taken from the shell's own table, so an icon added there is tested without a change here.
std::vector<std::string> nav_icon_files()
{
    std::vector<std::string> files;
    for (const NavIconFile& entry : NAV_ICON_FILES) {
        files.emplace_back(entry.file_name);
    }
    return files;
}

class NavigationIconTest : public ::testing::TestWithParam<std::string> {};

// The shell tints each navigation icon by painting its colour through the
// icon's alpha, so an icon must be one plain colour on a transparent square
// and must still show something at the sidebar's size.
TEST_P(NavigationIconTest, IsASquareSingleColourGlyphOnTransparent)
{
    const QString path = SOURCE_DIR + QLatin1Char('/') + QString::fromStdString(GetParam());
    QSvgRenderer renderer(path);
    ASSERT_TRUE(renderer.isValid()) << path.toStdString();
    EXPECT_EQ(renderer.viewBoxF().size(), QSizeF(24, 24));

    // At 18 pixels the square has 324, so between 17 and 161 must be drawn; at 48 it has 2304, and
    // the range is 116 to 1151.
    for (const int size : {18, 48}) {
        const Coverage coverage = coverage_of(render_svg(path, size));
        EXPECT_GT(coverage.opaque_pixels, size * size / 20) << "almost empty at " << size;
        EXPECT_LT(coverage.opaque_pixels, size * size / 2) << "a filled block rather than a glyph at " << size;
        EXPECT_TRUE(coverage.only_white) << "drawn in more than one colour at " << size;
        EXPECT_TRUE(coverage.corners_transparent) << "no transparent margin at " << size;
    }
}

// The file name without its last suffix names the test, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(EveryPage, NavigationIconTest, ::testing::ValuesIn(nav_icon_files()),
                         [](const ::testing::TestParamInfo<std::string>& param_info) {
                             return QFileInfo(QString::fromStdString(param_info.param)).completeBaseName().toStdString();
                         });

TEST(LogoArtwork, IsSquareAndFillsMostOfTheTitleBarMark)
{
    QSvgRenderer renderer(SOURCE_DIR + QLatin1Char('/') + LOGO_FILE);
    ASSERT_TRUE(renderer.isValid());
    const QSizeF box = renderer.viewBoxF().size();
    EXPECT_EQ(box.width(), box.height());

    // A square of 25 has 625 pixels, so at least 313 must be drawn.
    const Coverage coverage = coverage_of(render_svg(SOURCE_DIR + QLatin1Char('/') + LOGO_FILE, 25));
    EXPECT_GT(coverage.opaque_pixels, 25 * 25 / 2);
    EXPECT_FALSE(coverage.only_white) << "the mark needs its own colours against the title bar";
}

// Windows picks the best entry of the icon for each place it shows it, so the
// file carries the small sizes and a large one, all readable.
TEST(WindowIcon, HoldsReadableImagesFromSmallToLarge)
{
    QImageReader reader(SOURCE_DIR + QLatin1Char('/') + WINDOW_ICON_FILE);
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    // Collects the widths of all entries, so their order in the file does not matter and further
    // sizes are allowed.
    QSet<int> sizes;
    for (int index = 0; index < reader.imageCount(); ++index) {
        ASSERT_TRUE(reader.jumpToImage(index));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << "entry " << index;
        EXPECT_EQ(image.width(), image.height());
        sizes.insert(image.width());
    }
    for (const int expected : {16, 32, 48, 256}) {
        EXPECT_TRUE(sizes.contains(expected)) << "missing " << expected << " px";
    }
}

// The application finds its artwork beside the executable.
TEST(PackagedResources, MatchTheCommittedArtwork)
{
    const QStringList files = QDir(SOURCE_DIR).entryList(QDir::Files);
    // With an empty list, for instance from a wrong path, the loop would pass without comparing
    // anything.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile committed(SOURCE_DIR + QLatin1Char('/') + name);
        QFile packaged(PACKAGE_DIR + QLatin1Char('/') + name);
        ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
        ASSERT_TRUE(packaged.open(QIODevice::ReadOnly)) << "not in the package: " << name.toStdString();
        // Compares contents and not dates, so a copy left over from an earlier build is noticed.
        EXPECT_EQ(committed.readAll(), packaged.readAll()) << "stale copy: " << name.toStdString();
    }
}

}  // namespace
}  // namespace orv
