// Draws the toolbar's pictures into assets/toolbar/ToolbarImages.png: one row of 53 cells of
// 16 x 16 pixels on a transparent ground, cell n - 1 holding picture n. The cells of the pictures
// no button uses (21 to 27, 44 and 51) stay empty. Every picture of a preferences page shares one
// note-pad frame with a blue pencil and differs in its emblem; the four sound switches share the
// red and the green square at their foot. The output is the same at every run.
//
//     make_toolbar_pictures <assets folder>
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace {

constexpr int kCell = 16;
constexpr int kCells = 53;

const QColor kInk(0x2a, 0x2a, 0x2a);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kCream(0xff, 0xfa, 0xe6);
const QColor kRed(0xd8, 0x1e, 0x1e);
const QColor kDarkRed(0x8a, 0x0e, 0x0e);
const QColor kGreen(0x1f, 0xa8, 0x3c);
const QColor kDarkGreen(0x0d, 0x5e, 0x1e);
const QColor kBlue(0x2b, 0x62, 0xd6);
const QColor kDarkBlue(0x16, 0x36, 0x84);
const QColor kYellow(0xff, 0xd4, 0x1c);
const QColor kOrange(0xf0, 0x8c, 0x10);
const QColor kGrey(0x9a, 0x9a, 0x9a);
const QColor kLightGrey(0xd9, 0xd9, 0xd9);
const QColor kDarkGrey(0x5a, 0x5a, 0x5a);
const QColor kScreen(0x5c, 0xc4, 0xf2);
const QColor kWood(0x9a, 0x62, 0x2e);
const QColor kSkin(0xf6, 0xc8, 0x9a);
const QColor kLips(0xd8, 0x2a, 0x4a);

// A box whose outline runs along pixel columns x and x + w - 1 and rows y and y + h - 1.
void Box(QPainter& g, int x, int y, int w, int h, const QColor& fill, const QColor& outline = kInk) {
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    g.fillRect(QRect(x, y, w, h), outline);
    g.fillRect(QRect(x + 1, y + 1, w - 2, h - 2), fill);
    g.restore();
}

void Pixel(QPainter& g, int x, int y, const QColor& colour) {
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    g.fillRect(QRect(x, y, 1, 1), colour);
    g.restore();
}

// A playing card w x h with cut corners (the corner pixels are left as they were).
void Card(QPainter& g, int x, int y, int w, int h, const QColor& face = kPaper) {
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    g.fillRect(QRect(x + 1, y, w - 2, 1), kInk);
    g.fillRect(QRect(x + 1, y + h - 1, w - 2, 1), kInk);
    g.fillRect(QRect(x, y + 1, 1, h - 2), kInk);
    g.fillRect(QRect(x + w - 1, y + 1, 1, h - 2), kInk);
    g.fillRect(QRect(x + 1, y + 1, w - 2, h - 2), face);
    g.restore();
}

// Small pips as pixel patterns: they stay crisp at this size.
void Pattern(QPainter& g, int x, int y, const std::initializer_list<const char*>& rows,
             const std::map<char, QColor>& colours) {
    int j = 0;
    for (const char* row : rows) {
        for (int i = 0; row[i] != '\0'; ++i) {
            const auto it = colours.find(row[i]);
            if (it != colours.end()) Pixel(g, x + i, y + j, it->second);
        }
        ++j;
    }
}

void Heart(QPainter& g, int x, int y, const QColor& c = kRed) {
    Pattern(g, x, y, {".X.X.", "XXXXX", "XXXXX", ".XXX.", "..X.."}, {{'X', c}});
}

void Diamond(QPainter& g, int x, int y, const QColor& c = kRed) {
    Pattern(g, x, y, {"..X..", ".XXX.", "XXXXX", ".XXX.", "..X.."}, {{'X', c}});
}

void Spade(QPainter& g, int x, int y, const QColor& c = kInk) {
    Pattern(g, x, y, {"..X..", ".XXX.", "XXXXX", "XXXXX", "..X..", ".XXX."}, {{'X', c}});
}

void QuestionMark(QPainter& g, int x, int y, const QColor& c, const QColor& shade = QColor()) {
    const std::map<char, QColor> colours{{'X', c}, {'o', shade.isValid() ? shade : c}};
    Pattern(g, x, y, {".XXX.", "XoooX", "...oX", "..XX.", "..X..", ".....", "..X.."}, colours);
}

// A thick arrow from `from` to `to` with a head at `to`.
void Arrow(QPainter& g, QPointF from, QPointF to, const QColor& fill, double width = 2.4, double head = 3.2) {
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    const QPointF u = d / length, n(-u.y(), u.x());
    const QPointF base = to - u * head * 1.1;
    QPolygonF shape;
    shape << from + n * width / 2 << base + n * width / 2 << base + n * head << to << base - n * head
          << base - n * width / 2 << from - n * width / 2;
    g.save();
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(QPen(fill.darker(170), 0.9));
    g.setBrush(fill);
    g.drawPolygon(shape);
    g.restore();
}

// A monitor with its stand; the screen is the box's inside.
void Monitor(QPainter& g, int x, int y, int w, int h, const QColor& screen = kScreen) {
    Box(g, x, y, w, h, screen, kDarkGrey);
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    g.fillRect(QRect(x + 1, y + 1, w - 2, 1), screen.lighter(125));
    g.fillRect(QRect(x + w / 2 - 1, y + h, 2, 1), kDarkGrey);
    g.fillRect(QRect(x + w / 2 - 3, y + h + 1, 6, 1), kDarkGrey);
    g.restore();
}

void Globe(QPainter& g, QRectF box) {
    g.save();
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(QPen(kDarkBlue, 1));
    g.setBrush(QColor(0x3a, 0x8c, 0xe8));
    g.drawEllipse(box);
    QPainterPath land;
    const double w = box.width(), h = box.height();
    const QPointF o = box.topLeft();
    land.moveTo(o + QPointF(w * 0.22, h * 0.22));
    land.cubicTo(o + QPointF(w * 0.5, h * 0.1), o + QPointF(w * 0.55, h * 0.4), o + QPointF(w * 0.38, h * 0.52));
    land.cubicTo(o + QPointF(w * 0.3, h * 0.62), o + QPointF(w * 0.12, h * 0.5), o + QPointF(w * 0.22, h * 0.22));
    land.moveTo(o + QPointF(w * 0.62, h * 0.5));
    land.cubicTo(o + QPointF(w * 0.88, h * 0.45), o + QPointF(w * 0.86, h * 0.8), o + QPointF(w * 0.62, h * 0.86));
    land.cubicTo(o + QPointF(w * 0.5, h * 0.75), o + QPointF(w * 0.5, h * 0.55), o + QPointF(w * 0.62, h * 0.5));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0x3c, 0xb0, 0x44));
    g.drawPath(land);
    g.setPen(QPen(QColor(255, 255, 255, 110), 0.7));
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(box.adjusted(w * 0.28, 0.5, -w * 0.28, -0.5));
    g.drawLine(QPointF(box.left() + 0.8, box.center().y()), QPointF(box.right() - 0.8, box.center().y()));
    g.setPen(QPen(kDarkBlue, 1));
    g.drawEllipse(box);
    g.restore();
}

// The red and the green square at the foot of a sound switch.
void SwitchSquares(QPainter& g) {
    Box(g, 1, 11, 6, 5, kRed, kDarkRed);
    Box(g, 9, 11, 6, 5, kGreen, kDarkGreen);
}

// Draws in a frame moved to (x, y) and scaled, with smoothing, for as long as it lives.
class Placed {
public:
    Placed(QPainter& g, double x, double y, double scale) : g_(g) {
        g.save();
        g.translate(x, y);
        g.scale(scale, scale);
        g.setRenderHint(QPainter::Antialiasing, true);
    }
    ~Placed() { g_.restore(); }
    Placed(const Placed&) = delete;
    Placed& operator=(const Placed&) = delete;

private:
    QPainter& g_;
};

void Note(QPainter& g, double x, double y, double scale = 1) {
    const Placed placed(g, x, y, scale);
    g.setPen(Qt::NoPen);
    g.setBrush(kInk);
    g.drawEllipse(QRectF(0, 6.2, 3.6, 2.8));
    g.drawEllipse(QRectF(5.2, 5.2, 3.6, 2.8));
    g.drawRect(QRectF(2.6, 0.6, 1.1, 7.2));
    g.drawRect(QRectF(7.8, -0.4, 1.1, 7.2));
    QPolygonF beam;
    beam << QPointF(2.6, 0.6) << QPointF(8.9, -0.4) << QPointF(8.9, 1.8) << QPointF(2.6, 2.8);
    g.drawPolygon(beam);
}

void Lips(QPainter& g, double x, double y, double scale = 1) {
    const Placed placed(g, x, y, scale);
    QPainterPath upper;
    upper.moveTo(0, 4);
    upper.cubicTo(2, 1, 3.5, 0.5, 5.5, 2);
    upper.cubicTo(7.5, 0.5, 9, 1, 11, 4);
    upper.cubicTo(8, 3.6, 3, 3.6, 0, 4);
    QPainterPath lower;
    lower.moveTo(0, 4);
    lower.cubicTo(3, 4.8, 8, 4.8, 11, 4);
    lower.cubicTo(9, 8, 2, 8, 0, 4);
    g.setPen(QPen(QColor(0x7a, 0x08, 0x1c), 0.8));
    g.setBrush(kLips);
    g.drawPath(upper);
    g.setBrush(kLips.lighter(112));
    g.drawPath(lower);
    g.setPen(QPen(QColor(255, 255, 255, 150), 0.8));
    g.drawLine(QPointF(3.5, 5.6), QPointF(6, 5.6));
}

void Speaker(QPainter& g, double x, double y, double scale = 1, bool waves = true) {
    const Placed placed(g, x, y, scale);
    QPolygonF cone;
    cone << QPointF(0.5, 3) << QPointF(3, 3) << QPointF(6.5, 0) << QPointF(6.5, 9) << QPointF(3, 6) << QPointF(0.5, 6);
    g.setPen(QPen(kInk, 0.9));
    g.setBrush(kGrey);
    g.drawPolygon(cone);
    g.setBrush(kDarkGrey);
    g.drawRect(QRectF(0.5, 3, 2.5, 3));
    if (waves) {
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(kBlue, 1));
        g.drawArc(QRectF(5, 2, 4, 5), -50 * 16, 100 * 16);
        g.drawArc(QRectF(5, 0, 6.5, 9), -50 * 16, 100 * 16);
    }
}

void Microphone(QPainter& g, double x, double y, double scale = 1) {
    const Placed placed(g, x, y, scale);
    g.setPen(QPen(kInk, 0.9));
    g.setBrush(QColor(0x4a, 0x4a, 0x52));
    g.drawRoundedRect(QRectF(2, 0.5, 4, 6.5), 2, 2);
    g.setPen(QPen(QColor(0xc8, 0xc8, 0xd0), 0.7));
    for (double yy : {2.2, 3.6, 5.0}) g.drawLine(QPointF(2.7, yy), QPointF(5.3, yy));
    g.setPen(QPen(kInk, 1));
    g.setBrush(Qt::NoBrush);
    g.drawArc(QRectF(0.6, 2.5, 6.8, 6.5), 180 * 16, 180 * 16);
    g.drawLine(QPointF(4, 9), QPointF(4, 10.5));
    g.drawLine(QPointF(2, 10.5), QPointF(6, 10.5));
}

// A figure: a head and shoulders.
void Person(QPainter& g, double x, double y, const QColor& clothes, double scale = 1) {
    const Placed placed(g, x, y, scale);
    g.setPen(QPen(kInk, 0.9));
    g.setBrush(clothes);
    QPainterPath body;
    body.moveTo(0.5, 10);
    body.cubicTo(0.5, 6, 2.5, 5.5, 4, 5.5);
    body.cubicTo(5.5, 5.5, 7.5, 6, 7.5, 10);
    body.closeSubpath();
    g.drawPath(body);
    g.setBrush(kSkin);
    g.drawEllipse(QRectF(1.8, 0.5, 4.4, 4.6));
}

void Cog(QPainter& g, QPointF centre, double radius) {
    g.save();
    g.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath cog;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = (i - 0.5) * M_PI / teeth, a1 = (i + 0.5) * M_PI / teeth;
        const double r = (i % 2 == 0) ? radius : radius * 0.72;
        const QPointF p0 = centre + QPointF(std::cos(a0), std::sin(a0)) * r;
        const QPointF p1 = centre + QPointF(std::cos(a1), std::sin(a1)) * r;
        if (i == 0) cog.moveTo(p0); else cog.lineTo(p0);
        cog.lineTo(p1);
    }
    cog.closeSubpath();
    cog.addEllipse(centre, radius * 0.3, radius * 0.3);
    g.setPen(QPen(kInk, 0.8));
    g.setBrush(kGrey);
    g.drawPath(cog);
    g.restore();
}

// The note pad of the preferences pictures: a page with rings along its top. The emblem goes
// into the page, x 2..10 and y 5..14; then the pencil.
void NotePad(QPainter& g) {
    Box(g, 0, 2, 12, 14, kCream);
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    for (int x = 2; x <= 9; x += 2) {
        g.fillRect(QRect(x, 1, 1, 3), kDarkGrey);
    }
    g.fillRect(QRect(1, 3, 10, 1), kLightGrey);
    g.restore();
}

// The pencil of the note pad: eraser, blue body, sharpened wood and lead, pointing down to the
// left over the pad's top right corner. Drawn after the emblem, so it lies on top.
void Pencil(QPainter& g) {
    g.save();
    g.setRenderHint(QPainter::Antialiasing, true);
    g.translate(12.6, 3.4);
    g.rotate(45);
    g.setPen(QPen(kInk, 0.8));
    g.setBrush(QColor(0xf2, 0x9a, 0xa8));
    g.drawRect(QRectF(-1.4, -4.6, 2.8, 1.6));
    g.setBrush(kBlue);
    g.drawRect(QRectF(-1.4, -3.0, 2.8, 5.2));
    QPolygonF tip;
    tip << QPointF(-1.4, 2.2) << QPointF(1.4, 2.2) << QPointF(0, 4.8);
    g.setBrush(QColor(0xf0, 0xc8, 0x8c));
    g.drawPolygon(tip);
    g.setPen(Qt::NoPen);
    g.setBrush(kInk);
    QPolygonF lead;
    lead << QPointF(-0.5, 4.0) << QPointF(0.5, 4.0) << QPointF(0, 4.9);
    g.drawPolygon(lead);
    g.restore();
}

void PadLines(QPainter& g, int x, int y, int rows, int width = 8) {
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    for (int r = 0; r < rows; ++r) g.fillRect(QRect(x, y + 2 * r, r % 2 ? width - 2 : width, 1), kDarkBlue);
    g.restore();
}

// A small toolbar: three buttons on a bar.
void Toolbar(QPainter& g, int y, const QColor& bar, const QColor& button) {
    Box(g, 0, y, 16, 7, bar, kDarkGrey);
    for (int i = 0; i < 3; ++i) Box(g, 1 + i * 5, y + 1, 4, 5, button, kDarkGrey);
}

using Draw = std::function<void(QPainter&)>;

// A preferences picture: the note pad, its emblem, the pencil.
Draw Pad(const Draw& emblem) {
    return [emblem](QPainter& g) {
        NotePad(g);
        g.save();
        emblem(g);
        g.restore();
        Pencil(g);
    };
}

const std::map<int, Draw>& Pictures() {
    static const std::map<int, Draw> pictures{
        // 1 "New Game": a card with a red pip and a yellow burst at its top corner.
        {1, [](QPainter& g) {
             Card(g, 2, 3, 10, 13);
             Heart(g, 4, 8);
             g.setRenderHint(QPainter::Antialiasing, true);
             QPolygonF burst;
             for (int i = 0; i < 16; ++i) {
                 const double a = i * M_PI / 8, r = (i % 2) ? 2.2 : 4.6;
                 burst << QPointF(11.5 + r * std::cos(a), 4 + r * std::sin(a));
             }
             g.setPen(QPen(kOrange, 0.8));
             g.setBrush(kYellow);
             g.drawPolygon(burst);
         }},
        // 2 "Restart Game": a card hanging from a bar.
        {2, [](QPainter& g) {
             Box(g, 1, 0, 14, 3, kWood, QColor(0x5a, 0x36, 0x14));
             g.fillRect(QRect(5, 3, 1, 2), kDarkGrey);
             g.fillRect(QRect(10, 3, 1, 2), kDarkGrey);
             Card(g, 3, 5, 10, 11);
             Spade(g, 6, 7);
         }},
        // 3 "Restart Round": a card with a green arrow pointing left.
        {3, [](QPainter& g) {
             Card(g, 5, 1, 10, 14);
             Diamond(g, 8, 3);
             Arrow(g, QPointF(14.5, 11), QPointF(0.6, 11), kGreen, 2.6, 3.4);
         }},
        // 4 "Exit": a door with a green arrow going in.
        {4, [](QPainter& g) {
             Box(g, 6, 0, 10, 16, QColor(0x30, 0x30, 0x30), kInk);
             g.setRenderHint(QPainter::Antialiasing, true);
             QPolygonF door;
             door << QPointF(7, 0.5) << QPointF(11.5, 2) << QPointF(11.5, 16) << QPointF(7, 15.5);
             g.setPen(QPen(kInk, 0.9));
             g.setBrush(kWood);
             g.drawPolygon(door);
             g.setPen(Qt::NoPen);
             g.setBrush(kYellow);
             g.drawEllipse(QRectF(9.6, 8, 1.4, 1.4));
             Arrow(g, QPointF(0.4, 8), QPointF(9.5, 8), kGreen, 2.6, 3.4);
         }},
        // 5 "Help": a green book with a yellow question mark.
        {5, [](QPainter& g) {
             Box(g, 2, 1, 12, 15, kGreen, kDarkGreen);
             g.fillRect(QRect(3, 1, 2, 15), kDarkGreen);
             g.fillRect(QRect(13, 2, 1, 13), kLightGrey);
             QuestionMark(g, 6, 4, kYellow, kOrange);
         }},
        // 6 "Music": a note above the squares.
        {6, [](QPainter& g) {
             Note(g, 3, 1.2, 1.05);
             SwitchSquares(g);
         }},
        // 7 "Speech": lips above the squares.
        {7, [](QPainter& g) {
             Lips(g, 2.5, 1.5, 1.0);
             SwitchSquares(g);
         }},
        // 8 "Sound": a loudspeaker above the squares.
        {8, [](QPainter& g) {
             Speaker(g, 2.5, 0.5, 1.05);
             SwitchSquares(g);
         }},
        // 9 "Online Host": a computer with a clock.
        {9, [](QPainter& g) {
             Monitor(g, 0, 1, 12, 9);
             g.setRenderHint(QPainter::Antialiasing, true);
             g.setPen(QPen(kDarkBlue, 1.2));
             g.setBrush(QColor(0xff, 0xf2, 0xb0));
             g.drawEllipse(QRectF(8.6, 7.6, 6.8, 6.8));
             g.setPen(QPen(kInk, 1.1, Qt::SolidLine, Qt::RoundCap));
             g.drawLine(QPointF(12, 11), QPointF(12, 8.9));
             g.drawLine(QPointF(12, 11), QPointF(13.7, 11.9));
         }},
        // 10 "Online Guest": two computers joined by a green arrow.
        {10, [](QPainter& g) {
             Monitor(g, 0, 0, 7, 6);
             Monitor(g, 9, 7, 7, 6);
             Arrow(g, QPointF(3.5, 8.6), QPointF(9.2, 13.8), kGreen, 1.8, 2.6);
         }},
        // 11 "Online Forum": a computer, a green arrow and a question mark.
        {11, [](QPainter& g) {
             Monitor(g, 0, 6, 8, 7);
             Arrow(g, QPointF(8.5, 10), QPointF(15.6, 10), kGreen, 1.8, 2.6);
             QuestionMark(g, 10, 0, kBlue, kDarkBlue);
         }},
        // 12 "Preferences": a note pad with lines of text.
        {12, Pad([](QPainter& g) {
             PadLines(g, 2, 6, 4);
         })},
        // 13 "Update": a computer with a globe.
        {13, [](QPainter& g) {
             Monitor(g, 0, 1, 12, 9);
             Globe(g, QRectF(7.5, 7.5, 8, 8));
         }},
        // 14 "ChangePlayer": a person between two circular arrows.
        {14, [](QPainter& g) {
             Person(g, 4, 3.5, kBlue, 1.0);
             g.setRenderHint(QPainter::Antialiasing, true);
             g.setBrush(Qt::NoBrush);
             g.setPen(QPen(kGreen.darker(120), 1.6));
             g.drawArc(QRectF(0.8, 0.8, 14.4, 14.4), 100 * 16, 120 * 16);
             g.drawArc(QRectF(0.8, 0.8, 14.4, 14.4), -80 * 16, 120 * 16);
             g.setPen(Qt::NoPen);
             g.setBrush(kGreen.darker(120));
             QPolygonF h1;
             h1 << QPointF(0, 9) << QPointF(3.4, 9) << QPointF(1.7, 12.2);
             QPolygonF h2;
             h2 << QPointF(16, 7) << QPointF(12.6, 7) << QPointF(14.3, 3.8);
             g.drawPolygon(h1);
             g.drawPolygon(h2);
         }},
        // 15 "OppSkill": a blue wizard's hat with a yellow star.
        {15, [](QPainter& g) {
             g.setRenderHint(QPainter::Antialiasing, true);
             QPainterPath hat;
             hat.moveTo(3, 13);
             hat.cubicTo(5, 9, 6.5, 4, 10.5, 0.6);
             hat.cubicTo(10.2, 4, 11.5, 9, 13, 13);
             hat.closeSubpath();
             g.setPen(QPen(kDarkBlue, 0.9));
             g.setBrush(kBlue);
             g.drawPath(hat);
             g.drawEllipse(QRectF(0.5, 11.5, 15, 4));
             QPolygonF star;
             for (int i = 0; i < 10; ++i) {
                 const double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2) ? 1.3 : 3.0;
                 star << QPointF(8.3 + r * std::cos(a), 8 + r * std::sin(a));
             }
             g.setPen(QPen(kOrange, 0.6));
             g.setBrush(kYellow);
             g.drawPolygon(star);
         }},
        // 16 "PrefRules": the pad with a red cross and a green tick.
        {16, Pad([](QPainter& g) {
             g.setRenderHint(QPainter::Antialiasing, true);
             g.setPen(QPen(kRed, 1.5, Qt::SolidLine, Qt::RoundCap));
             g.drawLine(QPointF(2.5, 6), QPointF(5.5, 9));
             g.drawLine(QPointF(5.5, 6), QPointF(2.5, 9));
             g.setPen(QPen(kGreen, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             g.drawPolyline(QPolygonF{QPointF(5, 12), QPointF(6.8, 13.8), QPointF(10.3, 9.3)});
         })},
        // 17 "PrefScores": the pad with digits.
        {17, Pad([](QPainter& g) {
             const std::map<char, QColor> ink{{'X', kDarkBlue}};
             Pattern(g, 2, 6, {"..X.XXX", ".XX...X", "..X..X.", "..X.X..", ".XXXXXX"}, ink);
             Pattern(g, 3, 12, {"XXX.XXX"}, {{'X', kRed}});
         })},
        // 18 "Website": a globe.
        {18, [](QPainter& g) { Globe(g, QRectF(0.5, 0.5, 15, 15)); }},
        // 19 "Toolbar": a toolbar of three buttons with a pointer and a green arrow.
        {19, [](QPainter& g) {
             Toolbar(g, 1, kLightGrey, QColor(0xf4, 0xf4, 0xf4));
             Pixel(g, 2, 3, kRed);
             Pixel(g, 7, 3, kBlue);
             Pixel(g, 12, 3, kGreen);
             Arrow(g, QPointF(0.6, 12.5), QPointF(7.5, 12.5), kGreen, 2.2, 2.8);
             g.setRenderHint(QPainter::Antialiasing, false);
             const std::map<char, QColor> colours{{'k', kInk}, {'w', kPaper}};
             Pattern(g, 9, 7, {"k....", "kk...", "kwk..", "kwwk.", "kwwwk", "kwkkk", "kk...", "k...."}, colours);
         }},
        // 20 "EnableToolbar": a grey toolbar crossed out in red.
        {20, [](QPainter& g) {
             Toolbar(g, 5, kLightGrey, kGrey);
             g.setRenderHint(QPainter::Antialiasing, true);
             g.setPen(QPen(kRed, 2.2, Qt::SolidLine, Qt::RoundCap));
             g.drawLine(QPointF(2, 2), QPointF(14, 14));
             g.drawLine(QPointF(14, 2), QPointF(2, 14));
         }},
        // 28 "About": a white disc with a green question mark.
        {28, [](QPainter& g) {
             g.setRenderHint(QPainter::Antialiasing, true);
             g.setPen(QPen(kDarkGrey, 1));
             g.setBrush(kPaper);
             g.drawEllipse(QRectF(0.5, 0.5, 15, 15));
             g.setRenderHint(QPainter::Antialiasing, false);
             const std::map<char, QColor> colours{{'X', kGreen}, {'o', kDarkGreen}};
             Pattern(g, 5, 3, {".XXXX.", "XXooXX", "o...XX", "...XXo", "..XXo.", "..XX..", "......", "..XX.."}, colours);
         }},
        // 29 "OLDisc": a computer crossed out in red.
        {29, [](QPainter& g) {
             Monitor(g, 1, 1, 14, 10);
             g.setRenderHint(QPainter::Antialiasing, true);
             g.setPen(QPen(kRed, 2.2, Qt::SolidLine, Qt::RoundCap));
             g.drawLine(QPointF(2, 1.5), QPointF(14, 13.5));
             g.drawLine(QPointF(14, 1.5), QPointF(2, 13.5));
         }},
        // 30 "OLStat": a computer with a green question mark.
        {30, [](QPainter& g) {
             Monitor(g, 0, 2, 12, 9);
             QuestionMark(g, 10, 5, kGreen, kDarkGreen);
         }},
        // 31 "PrefAnimation": the pad with a card and lines.
        {31, Pad([](QPainter& g) {
             Card(g, 6, 6, 5, 7);
             Pixel(g, 8, 9, kRed);
             g.fillRect(QRect(2, 7, 3, 1), kDarkBlue);
             g.fillRect(QRect(1, 9, 4, 1), kDarkBlue);
             g.fillRect(QRect(2, 11, 3, 1), kDarkBlue);
         })},
        // 32 "PrefCardBack": the pad with a patterned card back.
        {32, Pad([](QPainter& g) {
             Card(g, 3, 5, 7, 10, kRed);
             for (int y = 6; y < 14; ++y)
                 for (int x = 4; x < 9; ++x)
                     if ((x + y) % 2 == 0) Pixel(g, x, y, QColor(0xff, 0xb0, 0xb0));
         })},
        // 33 "PrefCards": the pad with a spade card.
        {33, Pad([](QPainter& g) {
             Card(g, 2, 5, 9, 10);
             Spade(g, 4, 7);
         })},
        // 34 "PrefColor": the pad with rainbow stripes.
        {34, Pad([](QPainter& g) {
             const QColor bands[] = {kRed, kOrange, kYellow, kGreen, kBlue, QColor(0x80, 0x30, 0xc0)};
             for (int i = 0; i < 6; ++i) g.fillRect(QRect(2, 6 + i, 8, 1), bands[i]);
         })},
        // 35 "PrefDealing": the pad with two cards.
        {35, Pad([](QPainter& g) {
             Card(g, 2, 5, 6, 8);
             Pattern(g, 3, 7, {".X.", "XXX", ".X."}, {{'X', kRed}});
             Card(g, 5, 8, 6, 7);
             Pattern(g, 7, 10, {".X.", "XXX", "X.X"}, {{'X', kInk}});
         })},
        // 36 "PrefMess": the pad with a message box.
        {36, Pad([](QPainter& g) {
             Box(g, 2, 6, 9, 7, kPaper, kDarkBlue);
             g.fillRect(QRect(3, 7, 7, 1), kBlue);
             g.fillRect(QRect(5, 10, 3, 2), kLightGrey);
         })},
        // 37 "PrefMouse": the pad with a mouse.
        {37, Pad([](QPainter& g) {
             g.setRenderHint(QPainter::Antialiasing, true);
             g.setPen(QPen(kInk, 0.9));
             g.setBrush(kLightGrey);
             g.drawRoundedRect(QRectF(3.5, 7.5, 5.5, 7), 2.6, 2.6);
             g.drawLine(QPointF(6.25, 7.5), QPointF(6.25, 10));
             g.setBrush(Qt::NoBrush);
             g.drawArc(QRectF(6.2, 4.5, 4, 6), 90 * 16, 90 * 16);
         })},
        // 38 "PrefMusic": the pad with a note.
        {38, Pad([](QPainter& g) {
             Note(g, 2, 6, 0.85);
         })},
        // 39 "PrefOnline": the pad with two computers.
        {39, Pad([](QPainter& g) {
             Monitor(g, 1, 5, 6, 4);
             Monitor(g, 5, 10, 6, 3);
         })},
        // 40 "PrefOper": the pad with a cog.
        {40, Pad([](QPainter& g) {
             Cog(g, QPointF(6, 10), 4.2);
         })},
        // 41 "PrefOpp": the pad with a red figure.
        {41, Pad([](QPainter& g) {
             Person(g, 2.2, 5.2, kRed, 1.0);
         })},
        // 42 "PrefPlayer": the pad with a blue figure.
        {42, Pad([](QPainter& g) {
             Person(g, 2.2, 5.2, kBlue, 1.0);
         })},
        // 43 "PrefQuick": the pad with a form.
        {43, Pad([](QPainter& g) {
             for (int r = 0; r < 3; ++r) {
                 Box(g, 2, 6 + r * 3, 3, 3, kPaper, kDarkBlue);
                 g.fillRect(QRect(6, 7 + r * 3, 4, 1), kDarkBlue);
             }
             Pixel(g, 3, 7, kGreen);
             Pixel(g, 3, 13, kGreen);
         })},
        // 45 "PrefScreen": the pad with a green screen.
        {45, Pad([](QPainter& g) {
             Monitor(g, 2, 6, 9, 6, QColor(0x48, 0xc0, 0x58));
         })},
        // 46 "PrefSound": the pad with a loudspeaker.
        {46, Pad([](QPainter& g) {
             Speaker(g, 1.6, 5.6, 0.85);
         })},
        // 47 "PrefSpeech": the pad with lips.
        {47, Pad([](QPainter& g) {
             Lips(g, 1.4, 7.2, 0.8);
         })},
        // 48 "Tip": a glowing light bulb.
        {48, [](QPainter& g) {
             g.setRenderHint(QPainter::Antialiasing, true);
             g.setPen(QPen(kOrange, 1, Qt::SolidLine, Qt::RoundCap));
             for (int i = 0; i < 7; ++i) {
                 const double a = M_PI + i * M_PI / 6;
                 g.drawLine(QPointF(8 + 5.6 * std::cos(a), 6.5 + 5.6 * std::sin(a)),
                            QPointF(8 + 7.4 * std::cos(a), 6.5 + 7.4 * std::sin(a)));
             }
             g.setPen(QPen(QColor(0xb0, 0x80, 0x00), 0.9));
             g.setBrush(kYellow);
             QPainterPath bulb;
             bulb.moveTo(6, 11);
             bulb.cubicTo(5.6, 9.5, 3.6, 8.6, 3.6, 6.3);
             bulb.cubicTo(3.6, 3.6, 5.6, 2, 8, 2);
             bulb.cubicTo(10.4, 2, 12.4, 3.6, 12.4, 6.3);
             bulb.cubicTo(12.4, 8.6, 10.4, 9.5, 10, 11);
             bulb.closeSubpath();
             g.drawPath(bulb);
             g.setPen(Qt::NoPen);
             g.setBrush(QColor(255, 255, 230));
             g.drawEllipse(QRectF(5.4, 3.6, 2.4, 2.6));
             g.setPen(QPen(kDarkGrey, 0.8));
             g.setBrush(kGrey);
             g.drawRect(QRectF(6, 11, 4, 3));
             g.drawLine(QPointF(6, 12.5), QPointF(10, 12.5));
             g.setBrush(kDarkGrey);
             g.drawRect(QRectF(7, 14, 2, 1.2));
         }},
        // 49 "ChangeName": a person behind a name plate.
        {49, [](QPainter& g) {
             Person(g, 4, 0.5, kBlue, 1.0);
             Box(g, 0, 8, 16, 7, kCream, kWood);
             g.fillRect(QRect(2, 10, 9, 1), kInk);
             g.fillRect(QRect(2, 12, 6, 1), kInk);
         }},
        // 50 "OLAlign": two computers above an equals sign.
        {50, [](QPainter& g) {
             Monitor(g, 0, 0, 7, 6);
             Monitor(g, 9, 0, 7, 6);
             g.fillRect(QRect(3, 11, 10, 2), kGreen);
             g.fillRect(QRect(3, 14, 10, 2), kGreen);
         }},
        // 52 "Microphone": a microphone above the squares.
        {52, [](QPainter& g) {
             Microphone(g, 4, -0.2, 1.0);
             SwitchSquares(g);
         }},
        // 53 "PrefMike": the pad with a microphone.
        {53, Pad([](QPainter& g) {
             Microphone(g, 2.6, 4.8, 0.82);
         })},
    };
    return pictures;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_toolbar_pictures <assets folder>\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("toolbar"));
    QDir().mkpath(folder);
    QImage strip(kCell * kCells, kCell, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    for (const auto& [number, draw] : Pictures()) {
        QImage cell(kCell, kCell, QImage::Format_ARGB32);
        cell.fill(Qt::transparent);
        QPainter g(&cell);
        draw(g);
        g.end();
        QPainter s(&strip);
        s.drawImage((number - 1) * kCell, 0, cell);
    }
    const QString path = QDir(folder).filePath(QStringLiteral("ToolbarImages.png"));
    if (!strip.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
