/*
 * Checks the palette, the style sheet made from it and the icons drawn from SVG files. The palette
 * is shared by the whole process: apply_game_accent() changes the accent roles, and stylesheet()
 * then returns a sheet with the new colours, which reaches widgets only when it is set on the
 * application again. Tests that expect the Horizon colours depend on that accent being current
 * when they start. The icon tests write small SVG files into a temporary directory and look at the
 * rendered pixels.
 */
#include "shell/icon_cache.h"
#include "shell/page_ids.h"
#include "shell/theme.h"
#include "shell_test_support.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

using testing_support::render_opaque;
using testing_support::role;
using testing_support::same_colour;
using testing_support::StyledWidgetTest;

struct AccentCase {
    QString game;
    QString accent;
    QString outline;
};

TEST(Theme, GameAccentFollowsTheGameInAnyLetterCaseAndAnythingElseCountsAsHorizon)
{
    // Motorsport comes first and again after Horizon, so the accent is seen to change in both
    // directions. "motorsports" shows that the whole name must match, not just its beginning.
    const std::vector<AccentCase> cases = {
        {QStringLiteral("motorsport"), QStringLiteral("#8b5cf6"), QStringLiteral("#a78bfa")},
        {QStringLiteral("horizon"), QStringLiteral("#e2267d"), QStringLiteral("#ff5aa2")},
        {QStringLiteral("motorsport"), QStringLiteral("#8b5cf6"), QStringLiteral("#a78bfa")},
        {QStringLiteral("Motorsport"), QStringLiteral("#8b5cf6"), QStringLiteral("#a78bfa")},
        {QStringLiteral("HORIZON"), QStringLiteral("#e2267d"), QStringLiteral("#ff5aa2")},
        {QStringLiteral("motorsports"), QStringLiteral("#e2267d"), QStringLiteral("#ff5aa2")},
        {QString(), QStringLiteral("#e2267d"), QStringLiteral("#ff5aa2")},
    };
    // The second accent does not belong to the game, so it must come through each switch
    // unchanged.
    const QColor yellow_before = role("accent_2");
    for (const AccentCase& test_case : cases) {
        SCOPED_TRACE(test_case.game.toStdString());
        EXPECT_EQ(apply_game_accent(test_case.game).name(), test_case.accent);
        EXPECT_EQ(palette_hex(QStringLiteral("accent")), test_case.accent);
        EXPECT_EQ(palette_hex(QStringLiteral("accent_outline")), test_case.outline);
        EXPECT_EQ(role("accent_2"), yellow_before);
    }
    // Puts the shared palette back to Horizon for the tests that follow.
    apply_game_accent(QStringLiteral("horizon"));
}

TEST(Theme, PaletteHasTheDefaultRolesAndNothingForUnknownRoles)
{
    EXPECT_EQ(palette_hex(QStringLiteral("bg")), QStringLiteral("#0b1015"));
    EXPECT_EQ(palette_hex(QStringLiteral("surface_2")), QStringLiteral("#151e28"));
    EXPECT_EQ(palette_hex(QStringLiteral("green")), QStringLiteral("#2bd47d"));
    // An unknown role gives an invalid colour, which a caller can detect, and not black.
    EXPECT_FALSE(palette_color(QStringLiteral("accent_3")).isValid());
}

TEST(Theme, StyleSheetCarriesTheCurrentAccentOnly)
{
    apply_game_accent(QStringLiteral("motorsport"));
    const QString motorsport = stylesheet();
    EXPECT_TRUE(motorsport.contains(QStringLiteral("#8b5cf6")));
    EXPECT_TRUE(motorsport.contains(QStringLiteral("#a78bfa")));
    EXPECT_FALSE(motorsport.contains(QStringLiteral("#e2267d")));
    EXPECT_FALSE(motorsport.contains(QStringLiteral("#ff5aa2")));

    apply_game_accent(QStringLiteral("horizon"));
    const QString horizon = stylesheet();
    EXPECT_TRUE(horizon.contains(QStringLiteral("#e2267d")));
    EXPECT_TRUE(horizon.contains(QStringLiteral("#ff5aa2")));
    EXPECT_FALSE(horizon.contains(QStringLiteral("#8b5cf6")));
    EXPECT_FALSE(horizon.contains(QStringLiteral("#a78bfa")));
    // Every palette reference was filled in.
    EXPECT_FALSE(horizon.contains(QLatin1Char('@')));
}

// Kept at namespace scope because a Qt message handler is a plain function pointer and cannot
// capture a local list.
std::vector<QString> captured_warnings;

void capture_warning(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        captured_warnings.push_back(message);
    }
}

using StyleSheetTest = StyledWidgetTest;

TEST_F(StyleSheetTest, ParsesWithoutComplaint)
{
    // Clears the sheet before the handler is installed, so that setting it below is a real change
    // and only its own messages are collected.
    qApp->setStyleSheet(QString());
    captured_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture_warning);
    qApp->setStyleSheet(stylesheet());
    QPushButton button(QStringLiteral("SAVE"));
    // Style rules are resolved when a widget is polished. Forcing that here makes complaints
    // appear while the handler is still installed.
    button.ensurePolished();
    // The previous handler must be back before the test ends, or messages of later tests would
    // land in the list.
    qInstallMessageHandler(previous);
    // The message after the check is evaluated only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(captured_warnings.empty()) << captured_warnings.front().toStdString();
}

// Widgets already built follow a new accent once the sheet is set again.
TEST_F(StyleSheetTest, PrimaryButtonTakesTheAccentOfTheSelectedGame)
{
    QPushButton button(QStringLiteral("SELECT GAME"));
    button.setObjectName(QStringLiteral("PrimaryButton"));
    button.resize(100, 26);

    // The point lies inside the left border at mid-height and clear of the centred label, so it
    // shows the plain fill.
    EXPECT_TRUE(same_colour(render_opaque(button).pixelColor(6, 13), QColor(0xe2, 0x26, 0x7d)));

    apply_game_accent(QStringLiteral("motorsport"));
    qApp->setStyleSheet(stylesheet());
    EXPECT_TRUE(same_colour(render_opaque(button).pixelColor(6, 13), QColor(0x8b, 0x5c, 0xf6)));
    // Column 0 is the border, which takes the outline colour and not the accent itself.
    EXPECT_TRUE(same_colour(render_opaque(button).pixelColor(0, 13), QColor(0xa7, 0x8b, 0xfa)));
}

TEST(Theme, EveryPageHasANavigationIcon)
{
    for (const PageEntry& page : PAGES) {
        EXPECT_FALSE(nav_icon_file(QString::fromUtf8(page.id)).isEmpty()) << page.id;
    }
    EXPECT_EQ(nav_icon_file(QStringLiteral("sound_to_haptic")), QStringLiteral("icon_sound2haptic.svg"));
    // A page id without an icon gives an empty name, the same value the loop above rules out for
    // the real pages.
    EXPECT_TRUE(nav_icon_file(QStringLiteral("garage")).isEmpty());
}

// A 10 x 10 square covering the left half of the canvas, half transparent.
constexpr const char* HALF_SQUARE_SVG =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
    R"(<rect x="0" y="0" width="5" height="10" fill="#00ff00" fill-opacity="0.5"/></svg>)";

// Returns the full path. The file is closed, and so flushed, when the local QFile goes out of
// scope, before the caller reads it.
QString write_file(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

TEST(IconCache, TintFillsTheShapeWithOneColourKeepingItsAlpha)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = write_file(dir, QStringLiteral("half.svg"), HALF_SQUARE_SVG);

    const QIcon icon = _tinted_svg_icon(path, QColor(0xe2, 0x26, 0x7d), 16);
    ASSERT_FALSE(icon.isNull());
    const QPixmap pixmap = icon.pixmap(QSize(16, 16), ICON_RENDER_SCALE);
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.width(), 16 * ICON_RENDER_SCALE);

    // At a quarter of the width the sample lies in the covered left half; the one at three
    // quarters lies in the empty right half and must stay fully transparent.
    const QColor covered = image.pixelColor(image.width() / 4, image.height() / 2);
    EXPECT_TRUE(same_colour(covered, QColor(0xe2, 0x26, 0x7d)));
    // Half opacity is 0.5 * 255 = 127.5, so about 128. The green of the file is replaced while
    // this alpha is kept.
    EXPECT_NEAR(covered.alpha(), 128, 3);
    EXPECT_EQ(image.pixelColor(image.width() * 3 / 4, image.height() / 2).alpha(), 0);
}

TEST(IconCache, SvgPixmapIsRenderedSharpAndServedFromTheCache)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = write_file(dir, QStringLiteral("logo.svg"), HALF_SQUARE_SVG);

    const QPixmap first = _svg_pixmap(path, 25, 25);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.width(), 25 * ICON_RENDER_SCALE);
    // The pixmap has more pixels than its logical 25 x 25 size and carries the matching ratio, so
    // it is drawn at 25 x 25 but stays sharp.
    EXPECT_EQ(first.devicePixelRatio(), ICON_RENDER_SCALE);
    // Equal cache keys mean that both calls returned the same pixmap data, not two equal
    // renderings.
    EXPECT_EQ(_svg_pixmap(path, 25, 25).cacheKey(), first.cacheKey());
}

TEST(IconCache, MissingOrBrokenFilesGiveNoImage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An unclosed tag: the file exists but cannot be parsed, a different failure from the missing
    // file.
    const QString broken = write_file(dir, QStringLiteral("broken.svg"), QByteArrayLiteral("<svg"));
    const QString missing = dir.filePath(QStringLiteral("missing.svg"));

    EXPECT_TRUE(_svg_pixmap(missing, 18, 18).isNull());
    EXPECT_TRUE(_svg_pixmap(broken, 18, 18).isNull());
    EXPECT_TRUE(_tinted_svg_icon(missing, Qt::white, 18).isNull());
    EXPECT_TRUE(tinted_icon(QStringLiteral("icon_not_shipped.svg"), Qt::white, 18).isNull());
    EXPECT_TRUE(tinted_icon(QString(), Qt::white, 18).isNull());
}

}  // namespace
}  // namespace orv
