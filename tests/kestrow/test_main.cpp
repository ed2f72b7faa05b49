// The main of the forum server's tests: a Qt core application (kestrow is a program without
// windows) and nothing of the game's platform layer, which kestrow does not link.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
