// The game's program entry.
#include <QApplication>
#include <QMainWindow>
#include <QPalette>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rovavuzi"));
    QApplication::setOrganizationName(QStringLiteral("Farrowdale Games"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zodazoda & Ruvuduz by Farrowdale Games"));
    QPalette table = window.palette();
    table.setColor(QPalette::Window, QColor(0, 96, 0));
    window.setPalette(table);
    window.setAutoFillBackground(true);
    window.resize(960, 720);
    window.show();
    return app.exec();
}
