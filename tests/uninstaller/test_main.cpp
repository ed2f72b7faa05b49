// The main of the uninstaller's tests: a QApplication on the offscreen platform and a temporary
// ROVAVUZI_ROOT for the whole run, so that nothing reaches the user's home.
//
// Started as "uninstaller_tests --full-removal" it is instead one uninstaller whose "Full Removal"
// a test presses from outside, so that two can remove at once in the test's own ROVAVUZI_ROOT (see
// two_removals_test.cpp): it writes "ready" once its window stands, presses the button when a line
// comes on its standard input, and writes what its box tells, if anything, before it ends.
#include "uninstaller/main_form.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <string>

namespace {

int FullRemoval() {
    QString told;
    vandrel::Main window([] {}, [&told](const QString&, const QString& text) { told += text; });
    window.Form_Load();
    std::cout << "ready" << std::endl;
    std::string go;
    if (!std::getline(std::cin, go)) return 2;
    window.Command1->click();
    std::cout << told.toStdString() << std::flush;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool fullRemoval = argc == 2 && std::strcmp(argv[1], "--full-removal") == 0;
    QApplication app(argc, argv);
    if (fullRemoval) return FullRemoval();
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir root;
    if (!root.isValid()) return 1;
    qputenv("ROVAVUZI_ROOT", root.path().toLocal8Bit());
    return RUN_ALL_TESTS();
}
