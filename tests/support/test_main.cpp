// The main of every test program: a QApplication on the offscreen platform (windows, picture
// boxes and modal boxes work without a display) and a temporary root for the whole run, so that
// even a test without its own fixture never touches the user's home.
#include "support/temp_root.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    rvz::testing::TempRoot runRoot;
    return RUN_ALL_TESTS();
}
