// Draws the pictures of the main window and its small windows into the program folder (assets/):
// - Effects/Mahogany.png: the window's background, dark wood, and Effects/GreenCloth.png: the
//   mat's, green baize. Both are tiles of 128 x 128 that join without a seam both ways: every
//   pattern in them repeats with the tile's period. The program names them "Mahogany.wmf" and
//   "GreenCloth.wmf"; the picture lookup finds a PNG beside such a name.
// - intro.png: the start screen's background, 396 x 262: green cloth with a fan of cards at the
//   top left, room for the light titles on the right and in the middle, and a light band along
//   the foot for the black version, build and loading lines.
// - tipday.png: the tip window's 38 x 45 picture, a lit bulb on the window's pale yellow.
// The output is the same at every run.
//
//     make_window_pictures <assets folder>
#include "fixed_random.h"

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTile = 128;

// Value noise on a lattice of cellsX x cellsY that wraps at the edges: sampled over one period
// (0..period in both directions) it repeats exactly, so a tile made of it has no seam.
class PeriodicNoise {
public:
    PeriodicNoise(int cellsX, int cellsY, std::uint64_t seed) : cx_(cellsX), cy_(cellsY), v_(cellsX * cellsY) {
        FixedRandom r(seed);
        for (double& value : v_) value = r.Next() * 2 - 1;
    }
    // x and y in [0, 1): the fraction of the period.
    double At(double x, double y) const {
        const double fx = x * cx_, fy = y * cy_;
        const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
        const double tx = Smooth(fx - x0), ty = Smooth(fy - y0);
        const double a = Lattice(x0, y0), b = Lattice(x0 + 1, y0);
        const double c = Lattice(x0, y0 + 1), d = Lattice(x0 + 1, y0 + 1);
        return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
    }

private:
    static double Smooth(double t) { return t * t * (3 - 2 * t); }
    double Lattice(int x, int y) const { return v_[((y % cy_ + cy_) % cy_) * cx_ + (x % cx_ + cx_) % cx_]; }
    int cx_, cy_;
    std::vector<double> v_;
};

// A sum of octaves of periodic noise, each twice as fine as the last; still periodic.
class PeriodicFbm {
public:
    PeriodicFbm(int cellsX, int cellsY, int octaves, std::uint64_t seed) {
        for (int i = 0; i < octaves; ++i) layers_.emplace_back(cellsX << i, cellsY << i, seed + 977 * i);
    }
    double At(double x, double y) const {
        double sum = 0, amplitude = 1, total = 0;
        for (const PeriodicNoise& layer : layers_) {
            sum += layer.At(x, y) * amplitude;
            total += amplitude;
            amplitude *= 0.5;
        }
        return sum / total;
    }

private:
    std::vector<PeriodicNoise> layers_;
};

QColor Mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QColor Shade(const QColor& c, double delta) {
    auto f = [delta](float v) { return float(std::clamp(double(v) + delta, 0.0, 1.0)); };
    return QColor::fromRgbF(f(c.redF()), f(c.greenF()), f(c.blueF()));
}

// Dark reddish-brown wood whose grain runs across the tile: growth rings bent by broad noise, long
// fine fibres along the grain, and a little figure. The rings' count over the tile's height is a
// whole number and all the noise repeats with the tile, so the wood continues at every edge.
QImage Mahogany() {
    const PeriodicFbm bend(2, 2, 3, 11);
    const PeriodicFbm wobble(4, 8, 2, 17);
    const PeriodicFbm fibres(2, 32, 3, 29);
    const PeriodicFbm fineFibres(4, 64, 2, 37);
    const PeriodicFbm sheen(1, 4, 2, 47);
    const QColor dark(0x24, 0x0a, 0x05), mid(0x44, 0x17, 0x0c), light(0x5e, 0x23, 0x14);
    QImage image(kTile, kTile, QImage::Format_RGB32);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            const double u = double(x) / kTile, v = double(y) / kTile;
            const double rings = 5 * v + 1.2 * bend.At(u, v) + 0.12 * wobble.At(u, v);
            const double ring = 0.5 + 0.5 * std::sin(2 * M_PI * rings);
            const double late = std::pow(ring, 10);  // the thin dark late wood of each ring
            QColor c = Mix(mid, light, 0.45 * (1 - ring) + 0.5 * (0.5 + sheen.At(u, v)));
            c = Mix(c, dark, 0.5 * late);
            c = Shade(c, 0.07 * fibres.At(u, v) + 0.04 * fineFibres.At(u, v));
            image.setPixelColor(x, y, c);
        }
    }
    return image;
}

// Green baize: an even green with soft mottling and a fine fibre noise.
QImage GreenCloth() {
    const PeriodicFbm mottle(4, 4, 3, 101);
    FixedRandom grain(131);
    const QColor base(0x1f, 0x6a, 0x36);
    QImage image(kTile, kTile, QImage::Format_RGB32);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            const double u = double(x) / kTile, v = double(y) / kTile;
            const double delta = 0.035 * mottle.At(u, v) + 0.028 * (grain.Next() - 0.5) * 2;
            image.setPixelColor(x, y, Shade(base, delta));
        }
    }
    // Short fibres, each a few pixels long in any direction, wrapping round the tile's edges.
    FixedRandom fibre(151);
    for (int i = 0; i < 900; ++i) {
        double x = fibre.Next() * kTile, y = fibre.Next() * kTile;
        const double angle = fibre.Next() * 2 * M_PI, length = 2 + fibre.Next() * 4;
        const double lift = (fibre.Next() - 0.5) * 0.07;
        for (double t = 0; t < length; t += 0.7) {
            const int px = (int(std::floor(x + std::cos(angle) * t)) % kTile + kTile) % kTile;
            const int py = (int(std::floor(y + std::sin(angle) * t)) % kTile + kTile) % kTile;
            image.setPixelColor(px, py, Shade(image.pixelColor(px, py), lift));
        }
    }
    return image;
}

void Pip(QPainter& g, int suit, QPointF centre, double size, const QColor& colour = QColor()) {
    const double s = size / 2;
    QPainterPath path;
    const QPointF c = centre;
    switch (suit) {
        case 0:  // clubs
            path.addEllipse(c + QPointF(0, -s * 0.45), s * 0.42, s * 0.42);
            path.addEllipse(c + QPointF(-s * 0.45, s * 0.12), s * 0.42, s * 0.42);
            path.addEllipse(c + QPointF(s * 0.45, s * 0.12), s * 0.42, s * 0.42);
            path.moveTo(c + QPointF(-s * 0.1, 0));
            path.lineTo(c + QPointF(s * 0.1, 0));
            path.lineTo(c + QPointF(s * 0.35, s));
            path.lineTo(c + QPointF(-s * 0.35, s));
            path.closeSubpath();
            break;
        case 1:  // diamonds
            path.moveTo(c + QPointF(0, -s));
            path.lineTo(c + QPointF(s * 0.72, 0));
            path.lineTo(c + QPointF(0, s));
            path.lineTo(c + QPointF(-s * 0.72, 0));
            path.closeSubpath();
            break;
        case 2:  // spades
            path.moveTo(c + QPointF(0, -s));
            path.cubicTo(c + QPointF(s * 1.25, -s * 0.15), c + QPointF(s * 0.85, s * 0.75), c + QPointF(0, s * 0.3));
            path.cubicTo(c + QPointF(-s * 0.85, s * 0.75), c + QPointF(-s * 1.25, -s * 0.15), c + QPointF(0, -s));
            path.moveTo(c + QPointF(0, s * 0.1));
            path.lineTo(c + QPointF(s * 0.35, s));
            path.lineTo(c + QPointF(-s * 0.35, s));
            path.closeSubpath();
            break;
        default:  // hearts
            path.moveTo(c + QPointF(0, s));
            path.cubicTo(c + QPointF(-s * 1.3, -s * 0.05), c + QPointF(-s * 0.55, -s * 1.15), c + QPointF(0, -s * 0.45));
            path.cubicTo(c + QPointF(s * 0.55, -s * 1.15), c + QPointF(s * 1.3, -s * 0.05), c + QPointF(0, s));
            break;
    }
    path.setFillRule(Qt::WindingFill);
    g.setPen(Qt::NoPen);
    if (colour.isValid())
        g.setBrush(colour);
    else
        g.setBrush(suit == 1 || suit == 3 ? QColor(0xcc, 0x10, 0x1e) : QColor(0x18, 0x18, 0x18));
    g.drawPath(path);
}

// A card 52 x 74 at the painter's origin: index in the corners, a large pip or letter in the
// middle.
void Card(QPainter& g, const QString& rank, int suit) {
    const QRectF card(-26, -37, 52, 74);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0, 0, 0, 70));
    g.drawRoundedRect(card.translated(2, 2), 5, 5);
    g.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    g.setBrush(QColor(0xfd, 0xfd, 0xf8));
    g.drawRoundedRect(card, 5, 5);
    const QColor ink = (suit == 1 || suit == 3) ? QColor(0xcc, 0x10, 0x1e) : QColor(0x18, 0x18, 0x18);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setBold(true);
    font.setPixelSize(13);
    g.setFont(font);
    g.setPen(ink);
    g.drawText(QRectF(-24, -36, 14, 14), Qt::AlignCenter, rank);
    Pip(g, suit, QPointF(-17, -16), 8);
    g.save();
    g.rotate(180);
    g.setPen(ink);
    g.drawText(QRectF(-24, -36, 14, 14), Qt::AlignCenter, rank);
    Pip(g, suit, QPointF(-17, -16), 8);
    g.restore();
    if (rank == QLatin1String("J") || rank == QLatin1String("Q") || rank == QLatin1String("K")) {
        // A court card: a framed panel with the letter and its suit.
        g.setPen(QPen(ink, 1));
        g.setBrush(QColor(0xf6, 0xe7, 0xb0));
        g.drawRect(QRectF(-14, -24, 28, 48));
        font.setPixelSize(26);
        g.setFont(font);
        g.setPen(ink);
        g.drawText(QRectF(-14, -24, 28, 30), Qt::AlignCenter, rank);
        Pip(g, suit, QPointF(0, 13), 13);
    } else {
        Pip(g, suit, QPointF(0, 0), 26);
    }
}

QImage Intro() {
    QImage image(396, 262, QImage::Format_RGB32);
    // The cloth: the baize tile, lit from the middle.
    const QImage cloth = GreenCloth();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixelColor(x, y, cloth.pixelColor(x % kTile, y % kTile));
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setRenderHint(QPainter::TextAntialiasing, true);
    QRadialGradient light(QPointF(198, 120), 260);
    light.setColorAt(0, QColor(255, 255, 220, 40));
    light.setColorAt(0.6, QColor(0, 0, 0, 0));
    light.setColorAt(1, QColor(0, 0, 0, 120));
    g.fillRect(image.rect(), light);

    // The fan of cards at the top left: the rovavuzi pair in front.
    struct Fanned {
        const char* rank;
        int suit;
        double angle;
    };
    const Fanned fan[] = {{"A", 3, -27}, {"K", 2, -9}, {"J", 1, 9}, {"Q", 2, 27}};
    for (const Fanned& f : fan) {
        g.save();
        g.translate(96, 135);
        g.rotate(f.angle);
        g.translate(0, -84);
        Card(g, QString::fromLatin1(f.rank), f.suit);
        g.restore();
    }

    // A gold line round the cloth.
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(QColor(0xc8, 0xa4, 0x48), 1.5));
    g.drawRect(QRectF(3.5, 3.5, 389, 221));

    // The band at the foot, light, for the black lines of text.
    QLinearGradient band(0, 228, 0, 262);
    band.setColorAt(0, QColor(0xf2, 0xe8, 0xc8));
    band.setColorAt(1, QColor(0xe0, 0xd0, 0xa4));
    g.setPen(Qt::NoPen);
    g.setBrush(band);
    g.drawRect(QRectF(0, 229, 396, 33));
    g.setPen(QPen(QColor(0xb8, 0x90, 0x38), 2));
    g.drawLine(QPointF(0, 229), QPointF(396, 229));

    // Faint suit signs beside the place of the OK button.
    const QColor gold(0xd8, 0xb4, 0x58);
    g.setOpacity(0.6);
    for (int i = 0; i < 4; ++i) {
        Pip(g, i, QPointF(70 + i * 22, 212), 12, gold);
        Pip(g, 3 - i, QPointF(260 + i * 22, 212), 12, gold);
    }
    g.setOpacity(1);
    g.end();
    return image;
}

QImage TipPicture() {
    QImage image(38, 45, QImage::Format_RGB32);
    image.fill(QColor(0xfe, 0xfb, 0xda));  // the tip window's pale yellow
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing, true);
    g.translate(0, 2);
    // Rays.
    g.setPen(QPen(QColor(0xf0, 0x9a, 0x10), 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 7; ++i) {
        const double a = M_PI + i * M_PI / 6;
        g.drawLine(QPointF(19 + 13 * std::cos(a), 16 + 13 * std::sin(a)),
                   QPointF(19 + 17.5 * std::cos(a), 16 + 17.5 * std::sin(a)));
    }
    // The glass.
    QPainterPath bulb;
    bulb.moveTo(14.5, 30);
    bulb.cubicTo(14, 26, 8.5, 23, 8.5, 16);
    bulb.cubicTo(8.5, 9.5, 13.5, 5.5, 19, 5.5);
    bulb.cubicTo(24.5, 5.5, 29.5, 9.5, 29.5, 16);
    bulb.cubicTo(29.5, 23, 24, 26, 23.5, 30);
    bulb.closeSubpath();
    QRadialGradient glow(QPointF(16, 13), 14);
    glow.setColorAt(0, QColor(0xff, 0xfd, 0xe0));
    glow.setColorAt(0.5, QColor(0xff, 0xe0, 0x40));
    glow.setColorAt(1, QColor(0xf2, 0xb2, 0x10));
    g.setPen(QPen(QColor(0xa8, 0x72, 0x00), 1.2));
    g.setBrush(glow);
    g.drawPath(bulb);
    // The filament.
    g.setPen(QPen(QColor(0xc0, 0x50, 0x00), 1));
    g.setBrush(Qt::NoBrush);
    QPainterPath wire;
    wire.moveTo(16.5, 29);
    wire.lineTo(16.5, 20);
    wire.cubicTo(17, 17, 18, 21, 19, 18);
    wire.cubicTo(20, 21, 21, 17, 21.5, 20);
    wire.lineTo(21.5, 29);
    g.drawPath(wire);
    // The screw base.
    g.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    g.setBrush(QColor(0xb4, 0xb4, 0xb8));
    g.drawRoundedRect(QRectF(14.5, 30, 9, 8), 1.5, 1.5);
    g.drawLine(QPointF(14.5, 32.7), QPointF(23.5, 32.7));
    g.drawLine(QPointF(14.5, 35.3), QPointF(23.5, 35.3));
    g.setBrush(QColor(0x50, 0x50, 0x50));
    g.drawRoundedRect(QRectF(16.5, 38, 5, 3), 1.2, 1.2);
    g.end();
    return image;
}

bool Save(const QImage& image, const QString& path) {
    if (image.save(path)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_window_pictures <assets folder>\n");
        return 2;
    }
    const QDir assets(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(assets.filePath(QStringLiteral("Effects")));
    const bool ok = Save(Mahogany(), assets.filePath(QStringLiteral("Effects/Mahogany.png"))) &&
                    Save(GreenCloth(), assets.filePath(QStringLiteral("Effects/GreenCloth.png"))) &&
                    Save(Intro(), assets.filePath(QStringLiteral("intro.png"))) &&
                    Save(TipPicture(), assets.filePath(QStringLiteral("tipday.png")));
    return ok ? 0 : 1;
}
