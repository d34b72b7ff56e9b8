// The window's header comes before any other Qt header (see main_window.h).
#include "shell/main_window.h"

#include "korvane-gallery/gallery_options.h"
#include "korvane-gallery/gallery_shots.h"
#include "shell/theme.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

namespace orv::gallery {
namespace {

// --- Options -----------------------------------------------------------------

struct GoodOptionsCase {
    // The arguments come first, then the values expected from parsing them; the scale is in
    // percent.
    std::vector<std::string> arguments;
    GameMode game;
    std::string ui_language;
    std::string tooltip_language;
    std::int64_t scale;
    std::string scenario;
};

TEST(GalleryOptions, ReadsEveryOptionAndDefaultsTheRest)
{
    // The output folder may stand before or after the options. The first case gives nothing else
    // and so fixes the defaults: Horizon, English for both languages, 100 % and all scenarios.
    const std::vector<GoodOptionsCase> cases = {
        {{"out"}, GameMode::HORIZON, "EN", "EN", 100, "all"},
        {{"--game", "motorsport", "out"}, GameMode::MOTORSPORT, "EN", "EN", 100, "all"},
        {{"out", "--ui-language", "ES", "--tooltip-language", "KR"}, GameMode::HORIZON, "ES", "KR", 100, "all"},
        {{"out", "--tooltip-language", "CN", "--scale", "125"}, GameMode::HORIZON, "EN", "CN", 125, "all"},
        {{"out", "--scale", "90", "--scenario", "drift"}, GameMode::HORIZON, "EN", "EN", 90, "drift"},
        {{"out", "--scenario", "all", "--game", "horizon"}, GameMode::HORIZON, "EN", "EN", 100, "all"},
    };
    for (const GoodOptionsCase& entry : cases) {
        SCOPED_TRACE(testing::PrintToString(entry.arguments));
        const GalleryOptionsResult result = parse_gallery_options(entry.arguments);
        ASSERT_EQ(result.error, "");
        EXPECT_EQ(result.options.out_dir, "out");
        EXPECT_EQ(result.options.game, entry.game);
        EXPECT_EQ(result.options.ui_language, entry.ui_language);
        EXPECT_EQ(result.options.tooltip_language, entry.tooltip_language);
        EXPECT_EQ(result.options.scale_percent, entry.scale);
        EXPECT_EQ(result.options.scenario, entry.scenario);
    }
}

TEST(GalleryOptions, RefusesWhatTheToolCannotRender)
{
    // Exactly one folder with a non-empty name is needed. Values are matched as written, so "es"
    // is refused although "ES" is accepted, and KR is good for tooltips but not for the window.
    // The scale is a percentage from a fixed choice, not a factor such as 1.25. A repeated option
    // is an error rather than the last one winning, and a word that starts with a dash is not
    // taken as a folder.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"a", "b"},
        {""},
        {"out", "--scale"},
        {"out", "--scale", "80"},
        {"out", "--scale", "1.25"},
        {"out", "--game", "forza"},
        {"out", "--ui-language", "KR"},
        {"out", "--ui-language", "es"},
        {"out", "--tooltip-language", "FR"},
        {"out", "--scenario", "moon-landing"},
        {"out", "--hud", "rpm"},
        {"out", "--game", "horizon", "--game", "motorsport"},
        {"out", "-x"},
        {"-"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        EXPECT_NE(parse_gallery_options(arguments).error, "");
    }
}

TEST(GalleryOptions, HelpAsksForTheUsageWhereverItStands)
{
    // Help wins over mistakes in the other arguments: "a", "b" is refused above for naming two
    // folders, but with "--help" added there is no error.
    const std::vector<std::vector<std::string>> cases = {
        {"--help"}, {"-h"}, {"out", "-h"}, {"-h", "out"}, {"--scale", "125", "--help"}, {"a", "b", "--help"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const GalleryOptionsResult result = parse_gallery_options(arguments);
        EXPECT_EQ(result.error, "");
        EXPECT_TRUE(result.usage_requested);
    }
    // Without this check a parser that set the flag on each call would pass.
    EXPECT_FALSE(parse_gallery_options({"out"}).usage_requested);
}

// --- Registry ----------------------------------------------------------------

TEST(GalleryShots, ListsTheDialogsTheReviewAsksForOnceEach)
{
    QStringList names;
    // The picture files are named after the shots, as in dialog-low-boost.png, so two shots with
    // one name would write to the same file.
    for (const DialogShot& shot : gallery_dialog_shots()) {
        EXPECT_FALSE(names.contains(shot.name)) << shot.name.toStdString();
        names << shot.name;
    }
    EXPECT_TRUE(names.contains(QStringLiteral("low-boost")));
    EXPECT_TRUE(names.contains(QStringLiteral("telemetry-picker")));
    EXPECT_TRUE(names.contains(QStringLiteral("udp-port")));
}

// --- The program ---------------------------------------------------------------

struct GalleryRun {
    // Stays -1 unless the program ended normally, so a crash cannot pass for one of the exit codes
    // the tests expect.
    int exit_code = -1;
    QStringList written;  // standard output, one file per line
    QString errors;
};

// Runs the gallery to its end and collects its exit code and both output streams. Standard output
// is split into lines, because the program reports the files it wrote there, one path to a line.
GalleryRun run_gallery_program(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the windows be drawn without a display. The variable is added to
    // a copy of the system environment, so the program still gets the rest of it.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KORVANE_GALLERY_PATH), arguments);
    // ASSERT cannot be used in a function that returns a value, so a timeout is recorded as a
    // failure and the function goes on.
    EXPECT_TRUE(process.waitForFinished(120'000));
    GalleryRun run;
    run.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // The last line ends with a newline too; skipping empty parts keeps that from adding an empty
    // path to the list.
    run.written = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A file that is missing or cannot be read as an image gives the invalid QSize, which matches none
// of the sizes the tests expect.
QSize png_size(const QString& path)
{
    QImageReader reader(path, "png");
    return reader.canRead() ? reader.size() : QSize();
}

QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How many pixels of `area` are within a small distance of `colour`.
int pixels_near(const QImage& image, const QRect& area, const QColor& colour)
{
    // Limit for the three channel differences added together, and the limit itself is outside: 7
    // off in each channel makes 21 and counts, 8 off in each makes 24 and does not.
    constexpr int TOLERANCE = 24;
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the area, hence <= in both
    // loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                             + std::abs(pixel.blue() - colour.blue())
                         < TOLERANCE
                         ? 1
                         : 0;
        }
    }
    return count;
}

// Every page file exists as a PNG of the window's size in device pixels, and
// is reported on its own line; the options page also scrolled to its end,
// and the first start's page with its hint.
void expect_every_page(const GalleryRun& run, const QDir& out, QSize window_size)
{
    QStringList page_files;
    // The expected names come from the gallery's own page ids, so a page added there is checked
    // here without a change.
    for (const QString& page_id : gallery_page_ids()) {
        page_files.push_back(QStringLiteral("page-%1.png").arg(page_id));
    }
    page_files.push_back(QStringLiteral("page-options-bottom.png"));
    page_files.push_back(QStringLiteral("page-first-start.png"));
    for (const QString& page_file : page_files) {
        const QString path = out.filePath(page_file);
        SCOPED_TRACE(path.toStdString());
        EXPECT_GT(QFileInfo(path).size(), 0);
        EXPECT_EQ(png_size(path), window_size);
        // The path has to match a whole output line, so the program must print it in the form that
        // joining the given folder and the file name gives.
        EXPECT_TRUE(run.written.contains(path));
    }
}

TEST(GalleryProgram, WritesEveryPageAtTheWindowSizeAndReportsDialogsNotBuiltYet)
{
    QTemporaryDir out;
    // The folder "pictures" does not exist yet, so the program has to make it.
    const GalleryRun run = run_gallery_program({out.filePath(QStringLiteral("pictures"))});
    ASSERT_EQ(run.exit_code, 0) << run.errors.toStdString();
    const QDir pictures(out.filePath(QStringLiteral("pictures")));
    expect_every_page(run, pictures, QSize(MainWindow::DEFAULT_WIDTH, MainWindow::DEFAULT_HEIGHT));
    // The staged bridge runs, so the status strip's right end (its sound icon
    // and "Sound To Haptic now ON") is drawn in the game's accent, as the
    // page's "Stop Sound Haptic" is; "Sound To Haptic off" would be muted.
    const QImage sound_page(pictures.filePath(QStringLiteral("page-sound_to_haptic.png")));
    // The window is 836 wide, so the area covers x from 696 to 831 and stops 4 pixels short of the
    // right edge. These are picture pixels as well, because this run uses the default scale of 100
    // %.
    const QRect strip_sound_status(MainWindow::DEFAULT_WIDTH - 140, 38, 136, 22);
    EXPECT_GT(pixels_near(sound_page, strip_sound_status, apply_game_accent(QStringLiteral("horizon"))), 20);

    for (const DialogShot& shot : gallery_dialog_shots()) {
        const QString path = pictures.filePath(QStringLiteral("dialog-%1.png").arg(shot.name));
        SCOPED_TRACE(path.toStdString());
        // A shot without an open function stands for a dialog that is not built yet. The program
        // must name it on standard error and write no picture for it, but still exit with 0.
        if (shot.open) {
            EXPECT_TRUE(png_size(path).isValid());
            EXPECT_TRUE(run.written.contains(path));
        } else {
            EXPECT_FALSE(QFileInfo::exists(path));
            EXPECT_TRUE(run.errors.contains(QStringLiteral("skipped dialog-%1.png").arg(shot.name)));
        }
    }
    // The HUDs that paint, each at its base size.
    const struct {
        const char* file;
        QSize size;
    } huds[] = {{"hud-preset.png", {220, 62}},      {"hud-rpm-classic.png", {160, 160}},
                {"hud-rpm-modern.png", {160, 160}}, {"hud-rpm-digital-bar.png", {240, 46}},
                {"hud-engine.png", {76, 160}},      {"hud-engine-vacuum.png", {76, 160}},
                {"hud-pedal.png", {68, 160}},       {"hud-g-force.png", {160, 160}},
                {"hud-tire.png", {112, 160}},       {"hud-steer.png", {68, 160}},
                {"hud-haptic-viz.png", {68, 160}},  {"hud-trigger.png", {152, 184}},
                {"hud-drift.png", {200, 160}},      {"hud-debug-trigger.png", {280, 238}},
                {"hud-debug-haptic.png", {280, 408}}};
    for (const auto& hud : huds) {
        const QString path = pictures.filePath(QString::fromUtf8(hud.file));
        EXPECT_EQ(png_size(path), hud.size) << hud.file;
        EXPECT_TRUE(run.written.contains(path)) << hud.file;
    }
    // The sidebar's three menus and the update check's three answers.
    for (const char* menu : {"menu-select-game.png", "menu-select-preset.png", "menu-copy-preset.png",
                             "dialog-update-failed.png", "dialog-update-available.png", "dialog-update-none.png"}) {
        const QString path = pictures.filePath(QString::fromUtf8(menu));
        EXPECT_TRUE(png_size(path).isValid()) << menu;
        EXPECT_TRUE(run.written.contains(path)) << menu;
    }
    // One line per file written, nothing else.
    for (const QString& line : run.written) {
        EXPECT_TRUE(QFileInfo::exists(line)) << line.toStdString();
    }
}

TEST(GalleryProgram, PicturesFollowTheScaleAndAreTheSameOnEveryRun)
{
    QTemporaryDir first;
    QTemporaryDir second;
    // These options move four settings away from their defaults, so the repeat is tested with
    // another scale, language, game and scenario than in the test above.
    const QStringList options = {QStringLiteral("--scale"), QStringLiteral("125"), QStringLiteral("--ui-language"),
                                 QStringLiteral("ES"), QStringLiteral("--game"), QStringLiteral("motorsport"),
                                 QStringLiteral("--scenario"), QStringLiteral("drift")};
    const GalleryRun run = run_gallery_program(QStringList{first.path()} + options);
    ASSERT_EQ(run.exit_code, 0) << run.errors.toStdString();
    ASSERT_EQ(run_gallery_program(QStringList{second.path()} + options).exit_code, 0);

    // 836 x 640 at 125 %.
    expect_every_page(run, QDir(first.path()), QSize(1045, 800));
    // Goes through the files the first run reported and compares each with the file of the same
    // name from the second. Whole files are compared, so neither the drawing nor the PNG data may
    // depend on the time of day, unseeded random numbers or the output folder.
    for (const QString& path : run.written) {
        const QString name = QFileInfo(path).fileName();
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(file_bytes(path), file_bytes(QDir(second.path()).filePath(name)));
    }
}

TEST(GalleryProgram, BadOptionsExitWithTwoAndWriteNothing)
{
    QTemporaryDir out;
    // This folder is not made by the test. If it exists after a run, the program created it before
    // it had finished checking its options.
    const QString pictures = out.filePath(QStringLiteral("pictures"));
    for (const QStringList& arguments : {QStringList{},
                                         QStringList{pictures, QStringLiteral("--scale"), QStringLiteral("80")},
                                         QStringList{pictures, QStringLiteral("--scenario"), QStringLiteral("nope")}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const GalleryRun run = run_gallery_program(arguments);
        // Bad options give 2; a folder that cannot be made gives 1, as the last test checks.
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_TRUE(run.errors.contains(QStringLiteral("usage:")));
        EXPECT_FALSE(QFileInfo::exists(pictures));
    }
}

// The usage names every kind of file the gallery writes; nothing is written,
// and "-h" is no folder.
TEST(GalleryProgram, HelpPrintsTheUsageAndExitsWithZero)
{
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        SCOPED_TRACE(option.toStdString());
        QTemporaryDir work;
        QProcess process;
        // A program that took "-h" for a folder would create it under the working directory.
        // Starting in a new empty folder makes that visible, and this is why run_gallery_program,
        // which sets no working directory, is not used.
        process.setWorkingDirectory(work.path());
        process.start(QStringLiteral(KORVANE_GALLERY_PATH), {option});
        ASSERT_TRUE(process.waitForFinished(60'000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        const QString usage = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_TRUE(usage.startsWith(QStringLiteral("usage: korvane-gallery OUT_DIR"))) << usage.toStdString();
        for (const char* kind : {"page-", "dialog-", "menu-", "hud-", "--help"}) {
            EXPECT_TRUE(usage.contains(QString::fromUtf8(kind))) << kind;
        }
        EXPECT_TRUE(process.readAllStandardError().isEmpty());
        // Hidden entries are included, since a file whose name starts with a dot would otherwise
        // go unnoticed.
        EXPECT_TRUE(QDir(work.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
}

TEST(GalleryProgram, AnOutputFolderThatCannotBeMadeExitsWithOne)
{
    QTemporaryDir out;
    // A plain file stands where the parent folder would have to be. No folder can be made beneath
    // it, whatever rights the user running the test has; a write-protected folder would not stop
    // root.
    const QString blocker = out.filePath(QStringLiteral("file"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const GalleryRun run = run_gallery_program({blocker + QStringLiteral("/pictures")});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.written.isEmpty());
}

}  // namespace
}  // namespace orv::gallery
