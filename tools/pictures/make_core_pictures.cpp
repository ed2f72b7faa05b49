// Draws the application core's pictures into the program folder (assets/):
// - cursors/: the program's own mouse pointers, ten 32 x 32 pointers in colour (mainly yellow, red
//   and black) and the same ten in black, white and grey ("bw" in front of the name), PNG files
//   with transparency. The hot spots are fixed by the program (core/pointer.cpp); each drawing
//   puts its point there.
// - rovavuzi.png: the program's 32 x 32 icon, two cards fanned, shown in the message box.
//
//     make_core_pictures <assets folder>
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cstdio>
#include <functional>
#include <utility>

namespace {

// One set of colours for a whole picture, filled by position below, so a colour added or moved
// here has to be added or moved in both sets.
struct Palette {
    QColor outline, fill, accent, card, cardInk, arrows, sea, land, screen, glass;
};

const Palette kColour{Qt::black,          QColor(255, 220, 0),  QColor(220, 0, 0),   Qt::white,
                      Qt::black,          QColor(0, 170, 0),    QColor(30, 90, 220), QColor(40, 170, 60),
                      QColor(60, 140, 230), QColor(255, 240, 160)};
// With no hues to tell them apart, parts differ by black, white and two greys: the sea is the
// darker grey against white land, and the screens are the lighter one.
const Palette kMono{Qt::black, Qt::white,         Qt::black,           Qt::white, Qt::black,
                    Qt::black, QColor(128, 128, 128), Qt::white, QColor(192, 192, 192), Qt::white};

QPen Outline(const Palette& p) {
    QPen pen(p.outline, 1);
    // Mitred joins keep the corners of the polygons pointed.
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// The classic arrow, its point at `tip`, `length` pixels long.
void Arrow(QPainter& g, const Palette& p, QPointF tip, double length) {
    // The points below belong to an arrow of nominal length 16, though its tail reaches 17. With
    // length 20 the factor is 1.25, so from a tip at y = 6 the tail ends at 6 + 17 * 1.25 = 27.25,
    // still inside the 32 pixels.
    const double k = length / 16.0;
    QPolygonF shape;
    for (const QPointF& v : {QPointF(0, 0), QPointF(0, 15), QPointF(4, 11), QPointF(7, 17), QPointF(9, 16),
                             QPointF(6, 10), QPointF(11, 10)})
        shape << tip + v * k;
    g.setPen(Outline(p));
    g.setBrush(p.fill);
    g.drawPolygon(shape);
}

void Hourglass(QPainter& g, const Palette& p, QRectF box) {
    const double w = box.width(), h = box.height();
    const QPointF o = box.topLeft();
    g.setPen(Outline(p));
    g.setBrush(p.glass);
    QPolygonF glass;
    // The points run down the right side and back up the left. The waist lies between 45% and 55%
    // of the width, which is 1.4 pixels in a box 14 wide.
    glass << o + QPointF(w * 0.15, h * 0.1) << o + QPointF(w * 0.85, h * 0.1) << o + QPointF(w * 0.55, h * 0.5)
          << o + QPointF(w * 0.85, h * 0.9) << o + QPointF(w * 0.15, h * 0.9) << o + QPointF(w * 0.45, h * 0.5);
    g.drawPolygon(glass);
    // Sand: a heap below, a little left above.
    g.setPen(Qt::NoPen);
    g.setBrush(p.accent);
    QPolygonF sand;
    sand << o + QPointF(w * 0.5, h * 0.62) << o + QPointF(w * 0.78, h * 0.86) << o + QPointF(w * 0.22, h * 0.86);
    g.drawPolygon(sand);
    g.drawRect(QRectF(o + QPointF(w * 0.35, h * 0.18), QSizeF(w * 0.3, h * 0.08)));
    // The two end bars come last, in the top and bottom tenth of the box, so they cover the
    // outline where the glass meets them.
    g.setPen(Outline(p));
    g.setBrush(p.fill);
    g.drawRect(QRectF(o, QSizeF(w, h * 0.1)));
    g.drawRect(QRectF(o + QPointF(0, h * 0.9), QSizeF(w, h * 0.1)));
}

// Two small computer screens, one behind the other: the online link.
void Screens(QPainter& g, const Palette& p, QPointF at) {
    // The rear screen is drawn first and the front one overlaps its lower left corner. Both with
    // their feet take 14 x 13 pixels from `at`, so `at` = (16, 18) reaches y = 31, the last row.
    for (const QPointF& shift : {QPointF(6, 0), QPointF(0, 5)}) {
        const QPointF o = at + shift;
        g.setPen(Outline(p));
        g.setBrush(p.screen);
        g.drawRect(QRectF(o, QSizeF(8, 6)));
        g.setBrush(p.outline);
        g.drawRect(QRectF(o + QPointF(3, 7), QSizeF(2, 1)));
    }
}

// A hand whose index finger points up with its tip at `tip`, `scale` times its full size of 22
// pixels; mirrored for a hand coming from the right.
void Hand(QPainter& g, const Palette& p, QPointF tip, double scale = 1, bool mirrored = false) {
    g.save();
    // Moving the origin to the tip before scaling keeps the fingertip in place at any scale,
    // mirrored or not.
    g.translate(tip);
    g.scale(mirrored ? -scale : scale, scale);
    QPainterPath hand;
    hand.moveTo(-1.5, 0);
    hand.lineTo(1.5, 0);
    hand.lineTo(1.5, 7);
    hand.lineTo(4.5, 7);
    hand.lineTo(4.5, 8);
    hand.lineTo(7.5, 8);
    hand.lineTo(7.5, 9);
    hand.lineTo(9.5, 9);
    hand.lineTo(9.5, 16);
    hand.lineTo(7.5, 19);
    hand.lineTo(-0.5, 19);
    hand.lineTo(-5.5, 12);
    hand.lineTo(-4.5, 10);
    hand.lineTo(-1.5, 12);
    hand.closeSubpath();
    g.setPen(Outline(p));
    g.setBrush(p.fill);
    g.drawPath(hand);
    // Two short lines part the folded fingers, starting at the steps of the outline.
    g.drawLine(QPointF(4.5, 8), QPointF(4.5, 11));
    g.drawLine(QPointF(7.5, 9), QPointF(7.5, 11));
    g.setBrush(p.accent);
    g.drawRect(QRectF(-1.5, 19, 9, 3));  // the cuff
    g.restore();
}

// `size` is the full height, from centre - size / 2 to centre + size / 2. The control points at
// 1.3 and 0.8 of the half height pull each side out to only about 0.8 of it.
void Spade(QPainter& g, const Palette& p, QPointF centre, double size) {
    QPainterPath spade;
    const double s = size / 2;
    spade.moveTo(centre + QPointF(0, -s));
    spade.cubicTo(centre + QPointF(s * 1.3, -s * 0.1), centre + QPointF(s * 0.8, s * 0.8),
                  centre + QPointF(0, s * 0.3));
    spade.cubicTo(centre + QPointF(-s * 0.8, s * 0.8), centre + QPointF(-s * 1.3, -s * 0.1),
                  centre + QPointF(0, -s));
    spade.moveTo(centre + QPointF(0, s * 0.1));
    spade.lineTo(centre + QPointF(s * 0.4, s));
    spade.lineTo(centre + QPointF(-s * 0.4, s));
    spade.closeSubpath();
    g.setPen(Qt::NoPen);
    g.setBrush(p.cardInk);
    g.drawPath(spade);
}

// A card with a spade, drawn in its lower half when `spadeLow` (where a hand leaves it free) or in
// its upper half.
void Card(QPainter& g, const Palette& p, QRectF box, bool spadeLow = true) {
    g.setPen(Outline(p));
    g.setBrush(p.card);
    g.drawRoundedRect(box, 1.5, 1.5);
    // For the box at y = 12 with height 19, the low place is 12 + 0.68 * 19 = 24.92. The spade is
    // 0.6 * 13 = 7.8 high there and ends near 28.8, above the card's edge at 31.
    const QPointF centre(box.center().x(), box.top() + box.height() * (spadeLow ? 0.68 : 0.3));
    Spade(g, p, centre, box.width() * 0.6);
}

void Globe(QPainter& g, const Palette& p, QRectF box) {
    g.setPen(Outline(p));
    g.setBrush(p.sea);
    g.drawEllipse(box);
    g.setPen(Qt::NoPen);
    g.setBrush(p.land);
    // Nothing clips the land to the disc; these fractions of the box keep both patches inside it.
    g.drawEllipse(QRectF(box.left() + box.width() * 0.2, box.top() + box.height() * 0.25, box.width() * 0.3,
                         box.height() * 0.35));
    g.drawEllipse(QRectF(box.left() + box.width() * 0.55, box.top() + box.height() * 0.5, box.width() * 0.25,
                         box.height() * 0.3));
    g.setPen(QPen(p.outline, 1));
    g.setBrush(Qt::NoBrush);
    // A narrower ellipse without fill serves as the meridians and is drawn last, so that it runs
    // over the land as well.
    g.drawEllipse(QRectF(box.center().x() - box.width() * 0.2, box.top(), box.width() * 0.4, box.height()));
}

void DoubleArrow(QPainter& g, const Palette& p, QPointF centre) {
    QPolygonF arrow;
    for (const QPointF& v : {QPointF(-9, 0), QPointF(-5, -4), QPointF(-5, -2), QPointF(5, -2), QPointF(5, -4),
                             QPointF(9, 0), QPointF(5, 4), QPointF(5, 2), QPointF(-5, 2), QPointF(-5, 4)})
        arrow << centre + v;
    g.setPen(Outline(p));
    g.setBrush(p.arrows);
    g.drawPolygon(arrow);
}

void Cross(QPainter& g, const Palette& p, QRectF box) {
    // The pen reaches 1.5 pixels beyond the box on each side, so a box must stay at least that far
    // from the picture's edge.
    g.setPen(QPen(p.accent, 3, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(box.topLeft(), box.bottomRight());
    g.drawLine(box.topRight(), box.bottomLeft());
}

// One entry of the table: the file name without folder, "bw" or ".png", and the drawing in 32 x 32
// coordinates. The palette is a parameter because each entry is drawn once per palette.
struct Pointer {
    const char* name;
    std::function<void(QPainter&, const Palette&)> draw;
};

// Within an entry later parts paint over earlier ones, so the order of the calls decides what lies
// in front.
const Pointer kPointers[] = {
    {"mousepoint", [](QPainter& g, const Palette& p) { Arrow(g, p, {11, 6}, 20); }},
    {"pointonline",
     [](QPainter& g, const Palette& p) {
         Arrow(g, p, {5, 3}, 18);
         Screens(g, p, {15, 17});
     }},
    {"mousewait", [](QPainter& g, const Palette& p) { Hourglass(g, p, QRectF(9, 5, 14, 21)); }},
    {"pointwait",
     [](QPainter& g, const Palette& p) {
         Arrow(g, p, {5, 3}, 18);
         Hourglass(g, p, QRectF(17, 15, 9, 13));
     }},
    {"pwonline",
     [](QPainter& g, const Palette& p) {
         Arrow(g, p, {5, 3}, 16);
         Hourglass(g, p, QRectF(14, 6, 8, 11));
         Screens(g, p, {16, 18});
     }},
    {"hand",
     [](QPainter& g, const Palette& p) {
         Globe(g, p, QRectF(15, 17, 15, 14));
         Hand(g, p, {16, 8}, 0.75);
     }},
    {"carddrop",
     [](QPainter& g, const Palette& p) {
         Card(g, p, QRectF(17, 12, 13, 19));
         g.save();
         g.translate(16, 16);
         // Positive angles turn clockwise, so the upward finger now points down to the right and
         // the hand comes in from the upper left, its tip staying at (16, 16).
         g.rotate(135);
         Hand(g, p, {0, 0}, 0.7);
         g.restore();
     }},
    {"carddiscard",
     [](QPainter& g, const Palette& p) {
         // This is the previous drawing mirrored about x = 16: the card's span of 17 to 30 becomes
         // 2 to 15, the angle changes sign and the hand is flipped.
         Card(g, p, QRectF(2, 12, 13, 19));
         g.save();
         g.translate(16, 16);
         g.rotate(-135);
         Hand(g, p, {0, 0}, 0.7, true);
         g.restore();
     }},
    {"cardnodrop",
     [](QPainter& g, const Palette& p) {
         Card(g, p, QRectF(15, 12, 13, 19));
         Cross(g, p, QRectF(14, 13, 15, 17));
         Hand(g, p, {11, 13}, 0.6);
     }},
    {"cardshift",
     [](QPainter& g, const Palette& p) {
         // The spade goes high because the double arrow crosses the lower half. It is centred at 3
         // + 0.3 * 20 = 9 and ends at 12.9, just above the arrow's shaft, which starts at 13.
         Card(g, p, QRectF(10, 3, 13, 20), false);
         DoubleArrow(g, p, {16, 15});
     }},
};

bool Write(const QString& folder, const QString& name, const Pointer& pointer, const Palette& palette) {
    QImage image(32, 32, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be cleared before painting.
    image.fill(Qt::transparent);
    QPainter g(&image);
    // Without smoothing a pixel is either painted in full or left transparent, which gives the
    // pointer a hard edge.
    g.setRenderHint(QPainter::Antialiasing, false);
    pointer.draw(g, palette);
    g.end();
    // The ".png" ending also selects the file format. The result is false when the file can't be
    // written.
    return image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

}  // namespace

bool WriteIcon(const QString& folder) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing, false);
    const Palette& p = kColour;
    // The black card leaning left comes first and the red one leaning right covers part of it.
    // Both turn about (16, 30); at -18 degrees the left card's top corner comes to x = 0.05, so a
    // wider fan would be cut off.
    for (const auto& [angle, red] : {std::pair{-18.0, false}, {14.0, true}}) {
        g.save();
        g.translate(16, 30);
        g.rotate(angle);
        g.setPen(Outline(p));
        g.setBrush(p.card);
        const QRectF card(-8, -27, 16, 24);
        g.drawRoundedRect(card, 2, 2);
        if (red) {
            // A heart.
            QPainterPath heart;
            heart.moveTo(0, -9);
            heart.cubicTo(-8, -14, -5, -22, 0, -18);
            heart.cubicTo(5, -22, 8, -14, 0, -9);
            g.setPen(Qt::NoPen);
            g.setBrush(p.accent);
            g.drawPath(heart);
        } else {
            // Moved 2 pixels left of the card's middle, towards the side the red card leaves open.
            Spade(g, p, QPointF(-2, -16), 9);
        }
        g.restore();
    }
    g.end();
    return image.save(QDir(folder).filePath(QStringLiteral("rovavuzi.png")));
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // The count is tested after the application object is made, since Qt takes its own options out
    // of argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_core_pictures <assets folder>\n");
        return 2;
    }
    const QString assets = QString::fromLocal8Bit(argv[1]);
    const QString folder = QDir(assets).filePath(QStringLiteral("cursors"));
    // This also creates the assets folder itself if needed, so it must come before the icon is
    // written there. If it fails, a save below reports it.
    QDir().mkpath(folder);
    if (!WriteIcon(assets)) {
        std::fprintf(stderr, "cannot write into %s\n", argv[1]);
        return 1;
    }
    for (const Pointer& pointer : kPointers) {
        const QString name = QString::fromLatin1(pointer.name);
        // The first failure ends the run with code 1; pictures already written stay in the folder.
        if (!Write(folder, name, pointer, kColour) || !Write(folder, QStringLiteral("bw") + name, pointer, kMono)) {
            std::fprintf(stderr, "cannot write into %s\n", argv[1]);
            return 1;
        }
    }
    return 0;
}
