#include <gtest/gtest.h>

#include <QCoreApplication>

// Sockets and threads in the core expect a Qt application object to exist, as
// it does in the real program.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
