// Draws plain stand-ins for the two pictures the installation check asks for, until the card
// display and the status bar draw the real ones (their generators then write over these):
// - cards/images/standard2.bmp: one blank card cell of the standard design;
// - cards/allbutts.png: a strip of six blank status-bar buttons.
//
//     make_standin_pictures <assets folder>
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

QImage BlankCard() {
    QImage card(71, 96, QImage::Format_RGB32);
    card.fill(Qt::white);
    QPainter g(&card);
    g.setPen(QColor(128, 128, 128));
    g.drawRoundedRect(QRectF(0.5, 0.5, 70, 95), 5, 5);
    return card;
}

QImage BlankButtons() {
    constexpr int kSize = 24;
    QImage strip(6 * kSize, kSize, QImage::Format_RGB32);
    strip.fill(QColor(192, 192, 192));
    QPainter g(&strip);
    for (int i = 0; i < 6; ++i) {
        const int x = i * kSize;
        g.setPen(Qt::white);
        g.drawLine(x, 0, x + kSize - 1, 0);
        g.drawLine(x, 0, x, kSize - 1);
        g.setPen(QColor(128, 128, 128));
        g.drawLine(x + kSize - 1, 0, x + kSize - 1, kSize - 1);
        g.drawLine(x, kSize - 1, x + kSize - 1, kSize - 1);
    }
    return strip;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_standin_pictures <assets folder>\n");
        return 2;
    }
    const QDir assets(QString::fromLocal8Bit(argv[1]));
    if (!assets.mkpath(QStringLiteral("cards/images")) ||
        !BlankCard().save(assets.filePath(QStringLiteral("cards/images/standard2.bmp")), "BMP") ||
        !BlankButtons().save(assets.filePath(QStringLiteral("cards/allbutts.png")), "PNG")) {
        std::fprintf(stderr, "cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
