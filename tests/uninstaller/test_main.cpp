// The main of the uninstaller's tests: a QApplication on the offscreen platform and a temporary
// ROVAVUZI_ROOT for the whole run, so that nothing reaches the user's home.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir root;
    if (!root.isValid()) return 1;
    qputenv("ROVAVUZI_ROOT", root.path().toLocal8Bit());
    return RUN_ALL_TESTS();
}
