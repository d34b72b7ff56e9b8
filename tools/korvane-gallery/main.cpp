// korvane-gallery: pictures of the real window, every page and dialog, after
// a simulator scenario's telemetry, for reviewing the look without clicking.
#include "korvane-gallery/gallery_options.h"
#include "korvane-gallery/gallery_run.h"
#include "shell/startup_scale.h"
#include "shell/theme.h"

#include <QApplication>
#include <QString>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const orv::gallery::GalleryOptionsResult parsed = orv::gallery::parse_gallery_options(arguments);
    if (parsed.usage_requested) {
        std::cout << orv::gallery::gallery_usage();
        return orv::gallery::GALLERY_OK;
    }
    if (!parsed.error.empty()) {
        std::cerr << "korvane-gallery: " << parsed.error << '\n' << orv::gallery::gallery_usage();
        return orv::gallery::GALLERY_BAD_OPTIONS;
    }
    // Always offscreen: the pictures must not depend on a display being there,
    // nor on its fonts' hinting or its screen's pixel ratio.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // As at the application's start: the scale before the application object.
    orv::apply_startup_main_ui_scale(parsed.options.scale_percent);
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    application.setStyleSheet(orv::stylesheet());
    // A steady caret: a blinking one would differ from run to run.
    QApplication::setCursorFlashTime(0);
    return orv::gallery::run_gallery(parsed.options, QApplication::applicationDirPath(), std::cout, std::cerr);
}
