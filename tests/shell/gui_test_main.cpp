#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>

// Widget tests need a QApplication; without a display they use the offscreen
// platform, so they run the same on a desktop and in CI.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
