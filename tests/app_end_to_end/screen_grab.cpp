// Saves a picture of the whole X screen named by DISPLAY as a PNG file, so an
// end-to-end run can keep what its window showed. Exit code 0 when saved.
//   korvane_screen_grab OUTPUT.png
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: korvane_screen_grab OUTPUT.png\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    QGuiApplication application(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        std::fputs("korvane_screen_grab: no screen\n", stderr);
        return 1;
    }
    // Window 0 is the root window: the frameless main window lies on it.
    const QPixmap picture = screen->grabWindow(0);
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fputs("korvane_screen_grab: cannot grab or save the screen\n", stderr);
        return 1;
    }
    return 0;
}
