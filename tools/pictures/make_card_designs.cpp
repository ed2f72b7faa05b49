// Draws the card design "Standard" and the status bar's button strip:
// - cards/images/Standard1.bmp .. Standard4.bmp: the design bitmaps of the four size classes
//   (285 x 462, 355 x 576, 445 x 720, 555 x 894), a grid of 5 by 6 cells of one card each:
//   aces and court cards of the four suit rows (clubs, diamonds, hearts, spades), the glyph strip
//   (index characters black and red, pips, corner and court suit symbols), two jokers, six backs,
//   the overlay of the ace of spades and a number-card background. Pixel (0, 0) holds the
//   transparent colour, (1, 0) the marker colour; the glyphs and the overlay are drawn smooth on
//   white, then their white made transparent.
// - cards/layouts/Standard1.txt .. Standard4.txt: their layout files (CR LF).
// - cards/allbutts.png: the 310 x 297 strip of the status bar's buttons, three sets (cells of
//   27, 20 and 15 pixels) of 5 by 11 cells on one background colour.
// - CardBack/Brackwen.png: the custom card back the preferences start with, 216 x 292 (the
//   card's shape): bracken fronds on dark green, the same after a half turn.
//
//     make_card_designs <assets folder>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// The design's geometry per size class, and the layout values that place the glyphs on a card.

struct Spec {
    // Runs from 1 to 4 and is the number at the end of the bitmap's and the layout file's names;
    // LayoutFile writes the same number into its ImageFile line, so both names follow from this
    // one value.
    int sizeClass;
    // The strip of glyphs must fit one cell's width and four cells' height. Its 4 columns and 19
    // rows of g + 1 pixels, plus one, take 4 x 14 + 1 = 57 across in class 1, exactly w, and 19 x
    // 14 + 1 = 267 down, within 4 x 77 = 308. A larger g in class 1 would run out of the bitmap on
    // the right.
    int w, h, g;      // card (= design cell) width and height, glyph side
    // The ink starts one row below the top of its glyph cell, so this must stay below g or the
    // character runs into the gap under the cell.
    int rankInk;      // height of an index character
    int suitInk;      // height of the corner suit symbol
    int pipInk;       // height of a pip
    int pipWidth;     // the widest pip
    int courtInk;     // height of a court card's suit symbol
    // A limit on width alone: a character that would come out wider is squeezed sideways and keeps
    // its height, so all indices stay equally tall.
    int maxRankWidth; // the widest index character ("10", "Kn")
    // Layout values.
    int pipSuitX, pipSuitY, picSuitX, picSuitY;
    // These go into the layout file, but the first two also steer the drawing: cornerWidth sets
    // the left and right edges of the court frame and of the number background and the size of the
    // joker's star. Changing it for the layout therefore moves artwork too.
    int cornerWidth, cornerHeight, cardIndNumY, cardIndSuitY;
    // One value here, but LayoutFile writes it four times, separated by commas.
    int centPipAdjY;
};

// The corner block holds the index, two pixels in from the card's edge (x 1 to CornerWidth); the
// pips stand in three columns between the two index columns, two or three pixels clear of the
// blocks and of each other, their top row level with the middle of the index; the court card's
// frame stands between the index columns too, its suit symbol inside its top-left corner.
constexpr std::array<Spec, 4> kSpecs = {{
    {1, 57, 77, 13, 9, 7, 10, 9, 9, 8, 17, 10, 18, 11, 10, 20, 2, 12, 1},
    {2, 71, 96, 16, 11, 9, 13, 12, 11, 10, 21, 14, 22, 14, 12, 24, 2, 14, 2},
    {3, 89, 120, 20, 14, 11, 16, 15, 14, 13, 27, 16, 27, 16, 16, 30, 3, 18, 2},
    {4, 111, 149, 26, 18, 14, 21, 19, 18, 17, 34, 22, 34, 19, 21, 39, 4, 24, 2},
}};

// Both constants carry the alpha byte FF, which is how a pixel of an RGB32 image reads back, so
// they can be written to and compared with such pixels directly.
constexpr QRgb kTransparent = 0xFFFF00FFu;  // magenta
constexpr QRgb kMarker = 0xFF00FF00u;       // green

// Figure compares a suit's colour with this one to choose a contrasting feather and flower, so the
// red suits must go on using this very value and not a near shade.
const QColor kRed(198, 16, 38);
const QColor kInk(24, 24, 30);
const QColor kGold(222, 172, 44);
const QColor kCream(253, 246, 230);
const QColor kSkin(246, 214, 178);

// Suit columns of the glyph strip and suit rows of the design: clubs, diamonds, hearts, spades.
enum Suit { kClubs, kDiamonds, kHearts, kSpades };
// The suit number does triple duty: it picks the colour and the shape, it is the row of the suit's
// ace and court cards in the design, and it is the column of its symbol in the glyph strip.
// Renumbering the enum would move all of these together.
QColor SuitColour(int suit) { return suit == kDiamonds || suit == kHearts ? kRed : kInk; }

// The names the preferences show for the six backs.
const char* const kBackNames[6] = {"Blue Lattice", "Red Lattice", "Green Diamonds", "Purple Rosette", "Starry Night",
                                   "Royal Tartan"};

// ---------------------------------------------------------------------------------------------
// Shapes

QPainterPath HeartPath() {
    // The suit shapes are drawn in a unit square with y growing downwards. This one starts at the
    // bottom tip, climbs the left side to the notch at (0.5, 0.19) and comes down the right. Each
    // right-hand point mirrors a left one by x to 1 - x (0.36 and 0.64, 0.13 and 0.87), so an edit
    // on one side needs its twin on the other.
    QPainterPath p;
    p.moveTo(0.5, 1.0);
    p.cubicTo(0.36, 0.80, 0.0, 0.58, 0.0, 0.29);
    p.cubicTo(0.0, 0.10, 0.13, 0.0, 0.27, 0.0);
    p.cubicTo(0.39, 0.0, 0.47, 0.07, 0.5, 0.19);
    p.cubicTo(0.53, 0.07, 0.61, 0.0, 0.73, 0.0);
    p.cubicTo(0.87, 0.0, 1.0, 0.10, 1.0, 0.29);
    p.cubicTo(1.0, 0.58, 0.64, 0.80, 0.5, 1.0);
    p.closeSubpath();
    return p;
}

QPainterPath DiamondPath() {
    // Spans x 0.12 to 0.88 over the full height, which makes it 0.76 times as wide as it is high.
    // The control points lie slightly inside the straight edges (0.66 where the edge at y 0.30
    // would be at about 0.73), and that hollows the sides a little.
    QPainterPath p;
    p.moveTo(0.5, 0.0);
    p.quadTo(0.66, 0.30, 0.88, 0.5);
    p.quadTo(0.66, 0.70, 0.5, 1.0);
    p.quadTo(0.34, 0.70, 0.12, 0.5);
    p.quadTo(0.34, 0.30, 0.5, 0.0);
    p.closeSubpath();
    return p;
}

// The stem of the clubs and spades: a foot widening to the bottom with curved sides.
QPainterPath StemPath(double top, double halfWidth) {
    // `top` has to lie inside the body the stem is joined to, or a gap would show between them:
    // the spade's body reaches down to 0.70 at the middle and its stem starts at 0.62; the club's
    // reaches 0.64 there and its stem starts at 0.55.
    QPainterPath p;
    p.moveTo(0.5, top);
    p.quadTo(0.52, 0.90, 0.5 + halfWidth, 1.0);
    p.lineTo(0.5 - halfWidth, 1.0);
    p.quadTo(0.48, 0.90, 0.5, top);
    p.closeSubpath();
    return p;
}

QPainterPath SpadePath() {
    QPainterPath p;
    p.moveTo(0.5, 0.0);
    p.cubicTo(0.64, 0.20, 1.0, 0.36, 1.0, 0.60);
    p.cubicTo(1.0, 0.76, 0.88, 0.84, 0.75, 0.84);
    p.cubicTo(0.63, 0.84, 0.55, 0.78, 0.52, 0.70);
    p.lineTo(0.48, 0.70);
    p.cubicTo(0.45, 0.78, 0.37, 0.84, 0.25, 0.84);
    p.cubicTo(0.12, 0.84, 0.0, 0.76, 0.0, 0.60);
    p.cubicTo(0.0, 0.36, 0.36, 0.20, 0.5, 0.0);
    p.closeSubpath();
    // Joined into one outline rather than added as a second shape, because Ace strokes this path
    // as well as filling it; two separate shapes would show the stem's edges inside the body.
    return p.united(StemPath(0.62, 0.16));
}

QPainterPath ClubPath() {
    QPainterPath p;
    // The radius also places the circles: the top one touches y = 0, the side ones x = 0 and x =
    // 1. The side circles end at 0.47 and begin again at 0.53, so they don't meet; the rectangle
    // added below closes that gap in the middle.
    constexpr double r = 0.235;
    p.addEllipse(QPointF(0.5, r), r, r);
    p.addEllipse(QPointF(r, 0.58), r, r);
    p.addEllipse(QPointF(1.0 - r, 0.58), r, r);
    p.addRect(QRectF(0.38, 0.30, 0.24, 0.34));
    // The circles and the rectangle overlap, and under the default odd-even rule the overlaps
    // would become holes. The winding rule fills them, and simplified() then turns the whole into
    // one outline before the stem is joined on.
    p.setFillRule(Qt::WindingFill);
    return p.simplified().united(StemPath(0.55, 0.15));
}

QPainterPath SuitPath(int suit) {
    switch (suit) {
        case kClubs: return ClubPath();
        case kDiamonds: return DiamondPath();
        case kHearts: return HeartPath();
        // Any number other than the three above gives a spade, so a wrong suit number shows up as
        // a wrong picture and not as an error.
        default: return SpadePath();
    }
}

// A path scaled to a height (its width following its own shape, at most maxWidth, where it is
// squeezed), its top-left at (x, y).
QPainterPath Placed(const QPainterPath& path, double x, double y, double height, double maxWidth = 1e9) {
    // The bounding box, not the path's own origin, is what gets placed. Text needs this: its
    // outline sits on a baseline at y = 0 and so lies mostly at negative y. A path without height
    // would divide by zero on the next line.
    const QRectF b = path.boundingRect();
    double sy = height / b.height();
    double sx = sy;
    // Only the width gives way. A shape twice as wide as high, placed at height 9 with maxWidth 9,
    // gets sy = 9 for its unit height but sx = 4.5, and ends up 9 by 9.
    if (b.width() * sx > maxWidth) sx = maxWidth / b.width();
    QTransform t;
    t.translate(x, y);
    t.scale(sx, sy);
    // The steps apply to the path in the reverse of their written order: first its top-left corner
    // goes to the origin, then it is scaled, then moved to (x, y). Scaling before this shift would
    // scale the path's own offset too and misplace it.
    t.translate(-b.left(), -b.top());
    return t.map(path);
}

double WidthAt(const QPainterPath& path, double height, double maxWidth = 1e9) {
    // Applies the same rule as Placed, so callers can learn the width first and work out a left
    // edge from it. Both calls must get the same height and limit, or the shape lands off centre.
    const QRectF b = path.boundingRect();
    return std::min(b.width() * height / b.height(), maxWidth);
}

// A path centred on a point at a height.
QPainterPath Centred(const QPainterPath& path, QPointF centre, double height) {
    const double width = WidthAt(path, height);
    return Placed(path, centre.x() - width / 2, centre.y() - height / 2, height);
}

QPainterPath StarPath(QPointF c, double outer, double inner, int points = 5) {
    QPainterPath p;
    // Ten corners for five points, 36 degrees apart, taking the outer and the inner radius in
    // turn. The start at -90 degrees points the first tip upwards, since y grows downwards.
    for (int i = 0; i < 2 * points; ++i) {
        const double a = -M_PI / 2 + i * M_PI / points;
        const double r = i % 2 == 0 ? outer : inner;
        const QPointF q(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0) p.moveTo(q);
        else p.lineTo(q);
    }
    p.closeSubpath();
    return p;
}

QString IndexFont() {
    // The lambda runs once, at the first call, and its result is kept for the rest of the run. It
    // uses the font database, so the application object in main must exist by then. If the font
    // file can't be loaded, the generic family is used and the characters take whatever shapes
    // that gives on the machine.
    static QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return families.isEmpty() ? QStringLiteral("Sans Serif") : families.first();
    }();
    return family;
}

QPainterPath TextPath(const QString& text) {
    QFont font(IndexFont());
    // The size doesn't decide how large the text appears, since the callers scale the outline to
    // the height they want. Large letters merely keep the outline's detail when it is shrunk to a
    // few pixels.
    font.setPixelSize(200);
    font.setBold(true);
    QPainterPath p;
    p.addText(0, 0, font, text);
    return p;
}

// ---------------------------------------------------------------------------------------------
// The design bitmap

class Design {
public:
    // The white ground matters beyond looks: MakeTransparent recognises empty pixels by pure
    // white, and the margin DrawCell leaves round a card stays this colour.
    explicit Design(const Spec& s) : s_(s), image_(5 * s.w, 6 * s.h, QImage::Format_RGB32) { image_.fill(Qt::white); }

    QImage Draw() {
        // Aces take column 0 and ranks 11, 12 and 13 take columns 1 to 3 (rank - 10), which leaves
        // column 4 beside these four rows for the glyph strip.
        for (int suit = 0; suit < 4; ++suit) {
            DrawCell(0, suit, [&](QPainter& p) { Ace(p, suit); });
            for (int rank = 11; rank <= 13; ++rank) DrawCell(rank - 10, suit, [&](QPainter& p) { Court(p, rank, suit); });
        }
        DrawCell(0, 4, [&](QPainter& p) { Joker(p, true); });
        DrawCell(1, 4, [&](QPainter& p) { Joker(p, false); });
        // Cells as (column, row), in the order of kBackNames and of the cases in DrawBack: two
        // beside the jokers in row 4, four in row 5. With the number background at (4, 5) and the
        // overlay at (4, 4), the last two rows are full.
        const std::array<std::pair<int, int>, 6> backs = {{{2, 4}, {3, 4}, {0, 5}, {1, 5}, {2, 5}, {3, 5}}};
        for (int back = 0; back < 6; ++back) DrawBack(backs[static_cast<std::size_t>(back)].first, backs[static_cast<std::size_t>(back)].second, back);
        DrawCell(4, 5, [&](QPainter& p) { NumberBackground(p); });
        DrawCell(4, 4, [&](QPainter& p) { Overlay(p); });
        // Has to follow the overlay's drawing and is limited to its cell, so white elsewhere, as
        // on the aces or in the number background, remains white.
        MakeTransparent(QRect(4 * s_.w, 4 * s_.h, s_.w, s_.h));
        DrawGlyphStrip();
        // Written last, so nothing paints over them. Both pixels lie in the top row of the ace of
        // clubs' cell, which DrawCell's clip keeps free of artwork.
        image_.setPixel(0, 0, kTransparent);
        image_.setPixel(1, 0, kMarker);
        return image_;
    }

private:
    // Only a reference: the Spec must outlive the Design. main passes an element of the constant
    // table, which lasts for the whole run.
    const Spec& s_;
    QImage image_;

    // The sizes as floating-point numbers, so that halves keep their fraction: W() / 2 is 28.5 in
    // the smallest class, where the whole numbers would give 28 and shift centred artwork.
    double W() const { return s_.w; }
    double H() const { return s_.h; }
    // Scale: 1 at the smallest class.
    double U() const { return s_.w / 57.0; }

    // Draws a card cell in the card's own coordinates, kept inside the cell's edge (the part a
    // card takes).
    void DrawCell(int column, int row, const std::function<void(QPainter&)>& draw) {
        // A new painter for each cell, ended on return: its shift, clip, pen and brush can't reach
        // the next cell, and the image is free again for the direct pixel writes that follow in
        // Draw.
        QPainter p(&image_);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(column * s_.w, row * s_.h);
        // Set after the shift, so it counts from the cell's own corner. In a 57 x 77 cell it
        // admits x 1 to 55 and y 1 to 75, and a drawing that reaches too far is cut there instead
        // of spilling into its neighbour.
        p.setClipRect(QRect(1, 1, s_.w - 2, s_.h - 2));
        draw(p);
    }

    void MakeTransparent(const QRect& area) {
        // The edges of a QRect are inclusive, hence <= in both loops. Only exact white is
        // replaced: the smoothed rim of a glyph, a mix of ink and white, keeps its mixed colour
        // and isn't transparent. Anything meant to stay white can't be drawn in an area passed to
        // this method.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image_.pixel(x, y) == 0xFFFFFFFFu) image_.setPixel(x, y, kTransparent);
    }

    // -- Aces ---------------------------------------------------------------------------------

    void Ace(QPainter& p, int suit) {
        // The spade is larger to make room for the inner line: about 30.8 pixels high in the
        // smallest class, against 25.4 for the other suits.
        const double height = suit == kSpades ? H() * 0.40 : H() * 0.33;
        p.fillPath(Centred(SuitPath(suit), QPointF(W() / 2, H() / 2), height), SuitColour(suit));
        if (suit == kSpades) {
            // A fine white line inside the great spade.
            QPainterPath inner = Centred(SuitPath(kSpades), QPointF(W() / 2, H() / 2 - H() * 0.01), height * 0.78);
            // A fresh painter has no brush, so drawPath strokes the outline alone and the dark
            // spade stays visible inside it.
            p.setPen(QPen(Qt::white, std::max(0.8, U() * 0.9)));
            p.drawPath(inner);
        }
    }

    // The decoration of the ace of spades: a wreath of leaves round the great spade.
    void Overlay(QPainter& p) {
        const QPointF c(W() / 2, H() / 2);
        // The wreath must clear the great spade, which lies under it at up to 0.40 of the card's
        // height. In the smallest class the radii are about 20.5 across and 24.2 down, while the
        // spade reaches about 15.4 from the centre either way.
        const double r = W() * 0.36;
        p.setPen(QPen(kInk, std::max(1.0, U())));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r, r * 1.18);
        const int leaves = 16;
        for (int i = 0; i < leaves; ++i) {
            const double a = 2 * M_PI * i / leaves;
            const QPointF at(c.x() + r * std::cos(a), c.y() + r * 1.18 * std::sin(a));
            // Saving and restoring the state makes each leaf start from the card's coordinates;
            // without it the shifts and turns would add up from leaf to leaf. The leaves follow
            // each other at 22.5 degrees, and painter angles are in degrees, hence the conversion.
            p.save();
            p.translate(at);
            p.rotate(a * 180 / M_PI + 45);
            QPainterPath leaf;
            leaf.addEllipse(QPointF(0, 0), U() * 3.2, U() * 1.4);
            p.fillPath(leaf, i % 2 == 0 ? QColor(60, 110, 60) : kGold);
            p.restore();
        }
    }

    void NumberBackground(QPainter& p) {
        p.setPen(QPen(QColor(200, 208, 225), std::max(1.0, U() * 0.8)));
        // The margin at the sides is the whole inset, that above and below half of it: with a
        // corner width of 10 the frame stands 11.5 from the sides and 5.75 from the top and
        // bottom.
        const double inset = s_.cornerWidth + 1.5;
        p.drawRoundedRect(QRectF(inset, inset * 0.5, W() - 2 * inset, H() - inset), U() * 3, U() * 3);
    }

    // -- Court cards --------------------------------------------------------------------------

    // The frame between the two index columns.
    QRectF CourtFrame() const {
        // The half pixels put the middle of a one-pixel pen on the middle of a pixel row, so the
        // border comes out sharp. In the smallest class the frame starts at (11.5, 3.5) and
        // measures 34 by 70.
        const double left = s_.cornerWidth + 1.5, top = std::round(3 * U()) + 0.5;
        return QRectF(left, top, W() - 2 * left, H() - 2 * top);
    }

    void Court(QPainter& p, int rank, int suit) {
        const QRectF frame = CourtFrame();
        p.fillRect(frame, kCream);
        // The upper half is drawn; the lower one is the same turned.
        QImage half(s_.w, s_.h, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it has to be cleared; clearing to transparent
        // also lets the cream ground show round the figure in both halves.
        half.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is read. Its clip stops the
            // figure at the card's middle; without that, whatever hung over would reappear,
            // turned, in the other half.
            QPainter q(&half);
            q.setRenderHint(QPainter::Antialiasing);
            q.setClipRect(QRectF(frame.left(), frame.top(), frame.width(), H() / 2 - frame.top()));
            Figure(q, QRectF(frame.left(), frame.top(), frame.width(), H() / 2 - frame.top()), rank, suit);
        }
        p.drawImage(0, 0, half);
        p.save();
        // Shift and half turn together send (x, y) to (W - x, H - y): in a 57 x 77 card the point
        // (10, 20) goes to (47, 57). The two halves are therefore symmetrical about the card's
        // centre, whatever Figure draws.
        p.translate(W(), H());
        p.rotate(180);
        p.drawImage(0, 0, half);
        p.restore();
        // The frame's border and the line between the halves.
        const QColor edge = SuitColour(suit);
        p.setPen(QPen(edge, std::max(1.0, U())));
        p.setBrush(Qt::NoBrush);
        p.drawRect(frame);
        // Drawn after both halves, so that it covers the seam where they meet.
        p.setPen(QPen(kGold, std::max(1.0, U() * 1.2)));
        p.drawLine(QPointF(frame.left(), H() / 2), QPointF(frame.right(), H() / 2));
    }

    // The upper half of a court figure in the rectangle r (its bottom the middle of the card).
    void Figure(QPainter& p, const QRectF& r, int rank, int suit) {
        // Everything in the figure is placed by fractions of the rectangle through `at`: (0, 0) is
        // its top-left corner and (1, 1) the bottom right, on the card's middle line. Widths
        // follow u and heights v, so the figure stretches with the frame of each size class.
        const double u = r.width(), v = r.height();
        const auto at = [&](double x, double y) { return QPointF(r.left() + x * u, r.top() + y * v); };
        // Rank 13 wears red and blue, 12 the same two swapped, and any other rank green and gold.
        // The first colour is also used for the cap further down.
        const QColor robeA = rank == 13 ? QColor(170, 28, 40) : rank == 12 ? QColor(36, 70, 160) : QColor(32, 120, 72);
        const QColor robeB = rank == 13 ? QColor(36, 70, 160) : rank == 12 ? QColor(170, 28, 40) : kGold;
        const QColor accent = SuitColour(suit);
        const double line = std::max(0.7, U() * 0.7);

        // Shoulders and robe, down to the middle.
        QPainterPath robe;
        robe.moveTo(at(0.04, 1.0));
        robe.lineTo(at(0.10, 0.72));
        robe.quadTo(at(0.30, 0.58), at(0.56, 0.60));
        robe.quadTo(at(0.82, 0.58), at(0.98, 0.74));
        robe.lineTo(at(1.0, 1.0));
        robe.closeSubpath();
        p.fillPath(robe, robeA);
        QPainterPath right;
        // The rectangle starts above the robe and is cut to the robe's outline, so the second
        // colour follows the shoulder's curve exactly. The gold trim painted next hides the
        // straight edge where the two colours meet.
        right.addRect(QRectF(at(0.56, 0.55), at(1.0, 1.0)));
        p.fillPath(robe.intersected(right), robeB);
        // Gold trim down the middle and a pattern of the suit on the robe.
        p.fillRect(QRectF(at(0.52, 0.60), at(0.60, 1.0)), kGold);
        for (int i = 0; i < 3; ++i)
            p.fillPath(Centred(SuitPath(suit), at(0.25 + 0.07 * i, 0.80 + 0.07 * i), v * 0.09), i % 2 ? kGold : Qt::white);
        // Collar.
        QPainterPath collar;
        // Two curves between the same two ends, one bowed deeper than the other, leave a crescent:
        // the control point at 0.76 makes the lower edge, the one at 0.66 the upper.
        collar.moveTo(at(0.36, 0.60));
        collar.quadTo(at(0.56, 0.76), at(0.76, 0.60));
        collar.quadTo(at(0.56, 0.66), at(0.36, 0.60));
        p.fillPath(collar, Qt::white);
        p.setPen(QPen(kInk, line * 0.8));
        p.drawPath(collar);

        // Hair behind the head.
        const QPointF head = at(0.56, 0.42);
        // One radius follows the width and the other the height, so the head is an ellipse with
        // the frame's proportions. Hair, beard and headwear are all measured in these two, and a
        // change here resizes them along with the face.
        const double hx = u * 0.15, hy = v * 0.16;
        const QColor hair = rank == 12 ? QColor(214, 160, 40) : rank == 13 ? QColor(120, 120, 128) : QColor(110, 62, 28);
        QPainterPath hairPath;
        if (rank == 12)
            hairPath.addRoundedRect(QRectF(head.x() - hx * 1.35, head.y() - hy * 0.9, hx * 2.7, hy * 2.2), hx * 0.8, hx * 0.8);
        else
            hairPath.addEllipse(head + QPointF(0, -hy * 0.15), hx * 1.2, hy * 1.05);
        // Filled before the face, which then covers the middle and leaves only a rim of hair. For
        // rank 12 the shape is a long rounded block that also hangs down beside and below the
        // face.
        p.fillPath(hairPath, hair);
        // Face.
        QPainterPath face;
        face.addEllipse(head, hx, hy);
        p.fillPath(face, kSkin);
        p.setPen(QPen(kInk, line * 0.7));
        p.drawPath(face);
        // Eyes, nose and mouth.
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        const double eye = std::max(0.5, u * 0.022);
        p.drawEllipse(head + QPointF(-hx * 0.4, -hy * 0.1), eye, eye);
        p.drawEllipse(head + QPointF(hx * 0.4, -hy * 0.1), eye, eye);
        p.setPen(QPen(QColor(170, 60, 60), line * 0.8));
        p.drawLine(head + QPointF(-hx * 0.3, hy * 0.48), head + QPointF(hx * 0.3, hy * 0.48));
        // The king's beard.
        if (rank == 13) {
            QPainterPath beard;
            beard.moveTo(head + QPointF(-hx * 0.95, hy * 0.1));
            beard.quadTo(head + QPointF(-hx * 0.6, hy * 1.5), head + QPointF(0, hy * 1.55));
            beard.quadTo(head + QPointF(hx * 0.6, hy * 1.5), head + QPointF(hx * 0.95, hy * 0.1));
            beard.quadTo(head + QPointF(0, hy * 0.75), head + QPointF(-hx * 0.95, hy * 0.1));
            p.fillPath(beard, hair);
        }

        // Headwear.
        const double crownBottom = head.y() - hy * 0.75;
        if (rank == 13 || rank == 12) {
            // The height is limited by the clip at the frame's top. The crown starts at 0.42 -
            // 0.75 x 0.16 = 0.30 of v, and its middle point rises 1.05 times ch: for rank 13 that
            // ends at 0.30 - 0.252 = 0.048, just below the edge.
            const double cw = hx * (rank == 13 ? 1.15 : 0.95), ch = v * (rank == 13 ? 0.24 : 0.17);
            QPainterPath crown;
            crown.moveTo(head.x() - cw, crownBottom);
            crown.lineTo(head.x() - cw, crownBottom - ch);
            crown.lineTo(head.x() - cw * 0.5, crownBottom - ch * 0.45);
            crown.lineTo(head.x(), crownBottom - ch * 1.05);
            crown.lineTo(head.x() + cw * 0.5, crownBottom - ch * 0.45);
            crown.lineTo(head.x() + cw, crownBottom - ch);
            crown.lineTo(head.x() + cw, crownBottom);
            crown.closeSubpath();
            p.fillPath(crown, kGold);
            p.setPen(QPen(QColor(150, 100, 20), line * 0.7));
            p.setBrush(Qt::NoBrush);
            p.drawPath(crown);
            p.setPen(Qt::NoPen);
            p.setBrush(accent);
            p.drawEllipse(QPointF(head.x(), crownBottom - ch * 0.3), cw * 0.16, cw * 0.16);
        } else {
            QPainterPath cap;
            cap.moveTo(head.x() - hx * 1.25, crownBottom + hy * 0.25);
            cap.quadTo(head.x() - hx * 0.9, crownBottom - v * 0.20, head.x() + hx * 0.3, crownBottom - v * 0.16);
            cap.quadTo(head.x() + hx * 1.4, crownBottom - v * 0.12, head.x() + hx * 1.25, crownBottom + hy * 0.25);
            cap.closeSubpath();
            p.fillPath(cap, robeA);
            // A feather.
            QPainterPath feather;
            feather.moveTo(head.x() + hx * 0.8, crownBottom - v * 0.08);
            feather.quadTo(head.x() + hx * 2.2, crownBottom - v * 0.30, head.x() + hx * 2.3, crownBottom - v * 0.02);
            feather.quadTo(head.x() + hx * 1.8, crownBottom - v * 0.14, head.x() + hx * 0.8, crownBottom - v * 0.08);
            // Chosen against the suit: gold for the red suits, red for the black ones.
            p.fillPath(feather, accent == kRed ? kGold : kRed);
        }

        // What each holds, on the side away from the suit symbol.
        p.setPen(QPen(QColor(110, 80, 30), std::max(1.0, U() * 1.1)));
        if (rank == 13) {
            // A sceptre.
            p.drawLine(at(0.90, 0.98), at(0.90, 0.16));
            p.setPen(Qt::NoPen);
            p.setBrush(kGold);
            p.drawEllipse(at(0.90, 0.14), u * 0.05, u * 0.05);
        } else if (rank == 12) {
            // A flower.
            p.setPen(QPen(QColor(40, 110, 50), std::max(0.8, U() * 0.9)));
            p.drawLine(at(0.88, 0.95), at(0.88, 0.36));
            p.setPen(Qt::NoPen);
            // Five petals, 72 degrees apart on a small circle. The gold centre is drawn after them
            // and covers the place where they meet.
            for (int i = 0; i < 5; ++i) {
                const double a = 2 * M_PI * i / 5;
                p.setBrush(accent == kRed ? QColor(230, 90, 120) : QColor(200, 60, 70));
                p.drawEllipse(at(0.88, 0.32) + QPointF(std::cos(a) * u * 0.05, std::sin(a) * u * 0.05), u * 0.045, u * 0.045);
            }
            p.setBrush(kGold);
            p.drawEllipse(at(0.88, 0.32), u * 0.035, u * 0.035);
        } else {
            // A halberd.
            p.drawLine(at(0.90, 0.98), at(0.90, 0.10));
            QPainterPath blade;
            blade.moveTo(at(0.90, 0.10));
            blade.lineTo(at(0.98, 0.20));
            blade.lineTo(at(0.90, 0.28));
            blade.closeSubpath();
            blade.moveTo(at(0.90, 0.03));
            blade.lineTo(at(0.93, 0.12));
            blade.lineTo(at(0.87, 0.12));
            blade.closeSubpath();
            p.fillPath(blade, QColor(150, 155, 165));
        }
    }

    // -- Jokers -------------------------------------------------------------------------------

    void Joker(QPainter& p, bool coloured) {
        // One drawing serves both jokers; only these three colours differ, a plain red, gold and
        // blue set or one of ink and greys.
        const QColor a = coloured ? kRed : kInk;
        const QColor b = coloured ? kGold : QColor(150, 150, 158);
        const QColor c = coloured ? QColor(36, 70, 160) : QColor(90, 90, 98);
        // A star in the corner block: the build repeats it in the other corners.
        const double cw = s_.cornerWidth;
        p.fillPath(StarPath(QPointF(cw / 2 + 1, cw / 2 + 2), cw * 0.42, cw * 0.18), a);
        // "JOKER" down the corner under the star, where there is room to read it.
        const QString word = QStringLiteral("JOKER");
        const double letter = (s_.cornerHeight - cw - 2) / 5.0;
        for (int i = 0; letter >= 4.5 && i < 5; ++i) {
            const QPainterPath glyph = TextPath(word.mid(i, 1));
            const double lw = WidthAt(glyph, letter * 0.85, cw - 3);
            p.fillPath(Placed(glyph, cw / 2 + 1 - lw / 2, cw + 2 + i * letter, letter * 0.85, cw - 3), a);
        }
        // The jester: a hat of three points with bells, a face and a ruff.
        const QPointF head(W() / 2, H() * 0.52);
        const double r = W() * 0.16;
        QPainterPath ruff;
        // Thirteen points run from left to right along the lower side of the head, on a long and a
        // short radius in turn, which gives the zigzag. Closing the path draws a straight line
        // back to the start, and the face is painted afterwards on top of it.
        for (int i = 0; i <= 12; ++i) {
            const double t = M_PI * (0.05 + 0.9 * i / 12.0);
            const double rr = i % 2 == 0 ? r * 1.75 : r * 1.25;
            const QPointF q(head.x() - std::cos(t) * rr, head.y() + r * 0.7 + std::sin(t) * rr * 0.55);
            if (i == 0) ruff.moveTo(q);
            else ruff.lineTo(q);
        }
        ruff.closeSubpath();
        p.fillPath(ruff, b);
        QPainterPath face;
        face.addEllipse(head, r, r * 1.1);
        p.fillPath(face, kSkin);
        p.setPen(QPen(kInk, std::max(0.7, U() * 0.7)));
        p.drawPath(face);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(head + QPointF(-r * 0.38, -r * 0.15), r * 0.10, r * 0.10);
        p.drawEllipse(head + QPointF(r * 0.38, -r * 0.15), r * 0.10, r * 0.10);
        p.setPen(QPen(a, std::max(0.8, U() * 0.9)));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. From
        // 200 over 140 degrees the arc passes the lowest point at 270, which makes it a smile.
        p.drawArc(QRectF(head.x() - r * 0.5, head.y() - r * 0.1, r, r * 0.7), 200 * 16, 140 * 16);
        // The hat.
        const double base = head.y() - r * 0.75;
        const std::array<QPointF, 3> tips = {QPointF(head.x() - r * 2.1, base - r * 1.0), QPointF(head.x(), base - r * 2.3),
                                             QPointF(head.x() + r * 2.1, base - r * 1.0)};
        const std::array<QColor, 3> colours = {a, c, a};
        // Each point of the hat runs from the left end of the base to its tip and back to the
        // right end; i - 1 is -1, 0 or 1 and leans it to its side. The points overlap, so a later
        // one covers part of an earlier one, and the band after the loop hides their common base.
        for (int i = 0; i < 3; ++i) {
            QPainterPath point;
            point.moveTo(head.x() - r * 1.05, base);
            point.quadTo(QPointF(head.x() + (i - 1) * r * 0.6, base - r * 1.2), tips[static_cast<std::size_t>(i)]);
            point.quadTo(head.x() + (i - 1) * r * 0.9, base - r * 0.4, head.x() + r * 1.05, base);
            point.closeSubpath();
            p.fillPath(point, colours[static_cast<std::size_t>(i)]);
            p.setPen(Qt::NoPen);
            p.setBrush(b);
            p.drawEllipse(tips[static_cast<std::size_t>(i)], r * 0.22, r * 0.22);
        }
        p.fillRect(QRectF(head.x() - r * 1.1, base - r * 0.15, r * 2.2, r * 0.3), b);
        // Stars beside the jester.
        p.fillPath(StarPath(QPointF(W() * 0.5, H() * 0.86), W() * 0.07, W() * 0.03), c);
    }

    // -- Backs --------------------------------------------------------------------------------

    void DrawBack(int column, int row, int back) {
        // Doesn't go through DrawCell, because its clip would keep the black edge off the cell's
        // outermost pixels.
        QPainter p(&image_);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(column * s_.w, row * s_.h);
        // The whole cell: a black edge, a white margin, the pattern inside.
        p.fillRect(QRect(0, 0, s_.w, s_.h), Qt::black);
        p.fillRect(QRect(1, 1, s_.w - 2, s_.h - 2), Qt::white);
        const double m = std::max(3.0, std::round(W() * 0.06));
        const QRectF inner(m, m, W() - 2 * m, H() - 2 * m);
        QPainterPath area;
        area.addRoundedRect(inner, U() * 3, U() * 3);
        // The patterns below start and end outside the card on purpose, so that no gap is left at
        // the borders; this clip trims them to the rounded area.
        p.setClipPath(area);
        const std::array<QColor, 6> bases = {QColor(28, 62, 150), QColor(170, 26, 36), QColor(26, 110, 70),
                                             QColor(98, 44, 130), QColor(18, 26, 70), QColor(110, 24, 36)};
        // `back` indexes this table, the cases of the switch and kBackNames alike, so the three
        // orders must stay in step or a back will be listed under another one's name.
        const QColor baseColour = bases[static_cast<std::size_t>(back)];
        p.fillRect(inner, baseColour);
        const double step = std::max(4.0, W() * 0.085);
        const QColor light = baseColour.lighter(170);
        switch (back) {
            case 0:
            case 1: {
                p.setPen(QPen(light, std::max(0.8, U() * 0.8)));
                // A line falls by H() over a run of H(), so it stands at 45 degrees. Starting at
                // -H() is what covers the lower left corner: the line that begins there reaches
                // the left edge only at the bottom.
                for (double d = -H(); d < W() + H(); d += step) {
                    p.drawLine(QPointF(d, 0), QPointF(d + H(), H()));
                    p.drawLine(QPointF(d, H()), QPointF(d + H(), 0));
                }
                p.fillPath(Centred(DiamondPath(), QPointF(W() / 2, H() / 2), H() * 0.30), Qt::white);
                p.fillPath(Centred(DiamondPath(), QPointF(W() / 2, H() / 2), H() * 0.22), baseColour);
                p.fillPath(Centred(SuitPath(back == 0 ? kSpades : kHearts), QPointF(W() / 2, H() / 2), H() * 0.09), Qt::white);
                break;
            }
            case 2: {
                p.setPen(Qt::NoPen);
                // Rows are half a step apart and each odd row is shifted by half a step, which
                // fits its diamonds into the gaps of the row above. `line` is the row number, held
                // as a double because it is declared together with y.
                for (double y = 0, line = 0; y < H() + step; y += step / 2, ++line)
                    for (double x = std::fmod(line, 2.0) * step / 2; x < W() + step; x += step)
                        p.fillPath(Centred(DiamondPath(), QPointF(x, y), step * 0.62), light);
                break;
            }
            case 3: {
                const QPointF c(W() / 2, H() / 2);
                p.setPen(QPen(light, std::max(0.8, U() * 0.8)));
                p.setBrush(Qt::NoBrush);
                // The rings go on to a radius of H(), beyond the corners, so the whole area is
                // filled and the clip cuts off the rest.
                for (double rr = step * 0.6; rr < H(); rr += step * 0.9) p.drawEllipse(c, rr, rr);
                p.setPen(Qt::NoPen);
                for (int i = 0; i < 12; ++i) {
                    p.save();
                    p.translate(c);
                    p.rotate(30.0 * i);
                    QPainterPath petal;
                    // Drawn above the centre before the painter's turn: the petal reaches from
                    // 0.02 to 0.30 of the width, so the twelve of them leave a small opening in
                    // the middle.
                    petal.addEllipse(QPointF(0, -W() * 0.16), W() * 0.05, W() * 0.14);
                    p.fillPath(petal, i % 2 ? kGold : Qt::white);
                    p.restore();
                }
                break;
            }
            case 4: {
                int n = 0;
                // The x loop's starting value is evaluated once per row, so n++ there counts rows
                // and not stars. Odd rows move by 0.6 of a step, half the distance of 1.2 between
                // two stars.
                for (double y = step * 0.6; y < H(); y += step * 1.1)
                    for (double x = std::fmod(n++, 2.0) * step * 0.6 + step * 0.5; x < W(); x += step * 1.2)
                        p.fillPath(StarPath(QPointF(x, y), step * 0.32, step * 0.13), kGold);
                p.fillPath(Centred(QPainterPath(StarPath(QPointF(0, 0), 1.0, 0.45)), QPointF(W() / 2, H() / 2), H() * 0.2), Qt::white);
                break;
            }
            default: {
                QColor band = kGold;
                // Half-transparent colours let the stripes of both directions mix, so the
                // crossings come out stronger than the single bands, as in woven cloth.
                band.setAlpha(90);
                QColor dark = baseColour.darker(160);
                dark.setAlpha(140);
                for (double x = step * 0.3; x < W(); x += step * 1.4) {
                    p.fillRect(QRectF(x, 0, step * 0.5, H()), dark);
                    p.fillRect(QRectF(x + step * 0.7, 0, std::max(1.0, U()), H()), band);
                }
                for (double y = step * 0.3; y < H(); y += step * 1.4) {
                    p.fillRect(QRectF(0, y, W(), step * 0.5), dark);
                    p.fillRect(QRectF(0, y + step * 0.7, W(), std::max(1.0, U())), band);
                }
                break;
            }
        }
        // Switched off before the frame line, which has its own rounding and lies 1.5 units inside
        // the pattern's edge, so it needs no trimming.
        p.setClipping(false);
        p.setPen(QPen(back == 4 ? kGold : Qt::white, std::max(1.0, U())));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(inner.adjusted(U() * 1.5, U() * 1.5, -U() * 1.5, -U() * 1.5), U() * 2, U() * 2);
    }

    // -- The glyph strip ----------------------------------------------------------------------

    QRectF GlyphCell(int row, int column) const {
        // Cells are one pixel apart and one pixel from the strip's edge. In the smallest class the
        // strip starts at x = 228, so column 0 begins at 229 and column 1 at 243; row 18, the last
        // one used, begins at y = 253.
        return QRectF(4 * s_.w + 1 + column * (s_.g + 1), 1 + row * (s_.g + 1), s_.g, s_.g);
    }

    // The ink of a glyph of that width in its cell: centred across, its top `top` rows down.
    static double InkLeft(const QRectF& cell, double width) { return cell.left() + std::floor((cell.width() - width) / 2); }

    void IndexGlyph(QPainter& p, int row, int column, const QString& text) {
        const QPainterPath shape = TextPath(text);
        // Draws the character twice, in black and two columns further right in red. The loop value
        // is both the column offset and the flag for the colour, so callers pass column 0 or 1
        // only; a larger one would put the red copy past the fourth column.
        for (const int red : {0, 2}) {
            const QRectF cell = GlyphCell(row, column + red);
            // The whole number lets InkLeft give a whole left edge. It is also the limit handed to
            // Placed: a natural width of 6.4 becomes 6 and the glyph is squeezed to that, while
            // 6.6 becomes 7 and the glyph keeps its 6.6. In a cell of 13 a width of 6 leaves
            // floor(3.5) = 3 pixels on the left.
            const double width = std::round(WidthAt(shape, s_.rankInk, s_.maxRankWidth));
            p.fillPath(Placed(shape, InkLeft(cell, width), cell.top() + 1, s_.rankInk, width), red ? kRed : kInk);
        }
    }

    void SuitGlyph(QPainter& p, int row, int suit, double height, int top, double maxWidth = 1e9) {
        const QPainterPath shape = SuitPath(suit);
        const QRectF cell = GlyphCell(row, suit);
        // Rounded for the same reason as in IndexGlyph. Without a maxWidth the shape follows its
        // own proportions up to this rounding.
        const double width = std::round(WidthAt(shape, height, maxWidth));
        p.fillPath(Placed(shape, InkLeft(cell, width), cell.top() + top, height, width), SuitColour(suit));
    }

    void DrawGlyphStrip() {
        const QRect strip(4 * s_.w, 0, s_.w, 4 * s_.h);
        {
            // The block around this painter matters: it must have ended before MakeTransparent
            // reads and writes the image's pixels.
            QPainter p(&image_);
            p.fillRect(strip, Qt::white);
            p.setRenderHint(QPainter::Antialiasing);
            // Index characters by glyph cell (row, column of the black suits).
            struct Index {
                // `column` is that of the black copy, 0 or 1; IndexGlyph adds the red one itself.
                int row, column;
                const char* text;
            };
            // The cell decides which character a reader of the bitmap finds, so entries can't be
            // moved freely. Row 8 and the left cell of row 9 get no character and become
            // transparent throughout, as does their red counterpart.
            const Index indices[] = {
                {0, 0, "2"},   {0, 1, "3"},  {1, 0, "4"},  {1, 1, "5"},  {2, 0, "6"},   {2, 1, "7"},   {3, 0, "8"},
                {3, 1, "9"},   {4, 0, "10"}, {4, 1, "J"},  {5, 0, "Q"},  {5, 1, "K"},   {6, 0, "A"},   {7, 0, "R"},
                {7, 1, "B"},   {9, 1, "D"},  {10, 0, "V"}, {10, 1, "H"}, {11, 0, "E"},  {11, 1, "F"},  {12, 0, "Kn"},
                {12, 1, "T"},  {13, 1, "1"}, {14, 0, "11"}, {14, 1, "12"}, {15, 0, "13"},
            };
            for (const Index& i : indices) IndexGlyph(p, i.row, i.column, QString::fromUtf8(i.text));
            IndexGlyph(p, 13, 0, QStringLiteral("\u0414"));  // the Russian queen
            for (int suit = 0; suit < 4; ++suit) {
                // Centred down the cell in whole pixels: (13 - 10) / 2 gives 1 in the smallest
                // class, with the odd pixel going below. The corner symbol starts one row down
                // instead, like the index characters.
                SuitGlyph(p, 16, suit, s_.pipInk, (s_.g - s_.pipInk) / 2, s_.pipWidth);
                SuitGlyph(p, 17, suit, s_.suitInk, 1);
                SuitGlyph(p, 18, suit, s_.courtInk, (s_.g - s_.courtInk) / 2);
            }
        }
        MakeTransparent(strip);
    }
};

// ---------------------------------------------------------------------------------------------
// Layout files

QByteArray LayoutFile(const Spec& s) {
    const QString n = QString::number(s.sizeClass);
    // Every setting but the back names passes through here and becomes `key = value`, one to a
    // line. `number` is the same for whole numbers.
    const auto value = [](const char* key, const QString& v) { return QStringLiteral("%1 = %2").arg(QLatin1String(key), v); };
    const auto number = [&](const char* key, int v) { return value(key, QString::number(v)); };
    const QString adj = QString::number(s.centPipAdjY);
    // The ImageFile entry repeats the bitmap's name that main builds when saving; the two have to
    // be changed together.
    QStringList lines = {
        QStringLiteral("' The design \"Standard\", size class ") + n + QStringLiteral(": cards of %1 x %2 pixels.").arg(s.w).arg(s.h),
        value("DeckName", QStringLiteral("Standard")),
        number("DeckSizeMake", 54),
        value("ImageSource", QStringLiteral("Cards")),
        value("ImageFile", QStringLiteral("Standard") + n + QStringLiteral(".bmp")),
        number("PipSuitX", s.pipSuitX),
        number("PipSuitY", s.pipSuitY),
        number("PicSuitX", s.picSuitX),
        number("PicSuitY", s.picSuitY),
        number("Corners", 4),
        number("CornerWidth", s.cornerWidth),
        number("CornerHeight", s.cornerHeight),
        number("CardIndSuitY", s.cardIndSuitY),
        number("CardIndNumY", s.cardIndNumY),
        value("CentPipAdjY", QStringList{adj, adj, adj, adj}.join(QStringLiteral(", "))),
        value("PicSuitSide", QStringLiteral("1, 1, 1")),
        value("RightPicOffset", QStringLiteral("0, 0, 0, 0")),
        number("PictureSym", 1),
        number("CardFrame", 0),
        value("CardOverlay", QStringLiteral("1, 4")),
        number("FixedJokers", 0),
    };
    // The names are numbered from 1 in the file but from 0 in the array, hence the - 1.
    for (int back = 1; back <= 6; ++back)
        lines << QStringLiteral("BackName%1 = %2").arg(back).arg(QLatin1String(kBackNames[back - 1]));
    // The join sets line ends between the lines only, so the last one is added by hand. Latin-1
    // can't hold every character: a back name outside it would lose letters in the file.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

// ---------------------------------------------------------------------------------------------
// The status bar's button strip

const QColor kButtonBackground(192, 192, 192);

// `offset` is the set's left edge in the strip, `cell` the distance from one cell to the next and
// `side` the drawn part, two pixels less than the cell so that a one-pixel margin remains all
// round.
struct ButtonSet {
    int offset, cell, side;
};
// Each set is five cells wide and starts where the one before ends: 5 x 27 = 135, then 135 + 5 x
// 20 = 235, then 235 + 5 x 15 = 310, the strip's full width. Its height of 297 is 11 cells of the
// largest set.
constexpr std::array<ButtonSet, 3> kButtonSets = {{{0, 27, 25}, {135, 20, 18}, {235, 15, 13}}};

// Icons drawn in a unit square (0..1 both ways).
using Icon = std::function<void(QPainter&)>;

void Triangle(QPainter& p, QPointF a, QPointF b, QPointF c, const QColor& colour) {
    QPainterPath t;
    t.moveTo(a);
    t.lineTo(b);
    t.lineTo(c);
    t.closeSubpath();
    p.fillPath(t, colour);
}

void Arrow(QPainter& p, const QColor& colour) {
    QPainterPath curve;
    curve.moveTo(0.80, 0.80);
    curve.cubicTo(0.92, 0.40, 0.60, 0.22, 0.30, 0.34);
    // Pen widths in the icons are in units of the square as well and grow with it: 0.13 makes a
    // line of 3.25 pixels in a button of 25.
    p.setPen(QPen(colour, 0.13, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    // The head covers the end of the curve at (0.30, 0.34), so the line's round cap doesn't show.
    Triangle(p, {0.10, 0.40}, {0.40, 0.16}, {0.42, 0.56}, colour);
}

void Cards(QPainter& p, bool staggered) {
    for (int i = 0; i < 3; ++i) {
        // The cards overlap, each lying over the one to its left. The last reaches 0.56 + 0.40 =
        // 0.96 across and, when staggered, 0.42 + 0.56 = 0.98 down, just inside the square; wider
        // steps would be clipped by the button.
        const QRectF card(0.08 + i * 0.24, staggered ? 0.10 + i * 0.16 : 0.22, 0.40, 0.56);
        p.setPen(QPen(QColor(40, 40, 40), 0.05));
        p.setBrush(Qt::white);
        p.drawRoundedRect(card, 0.06, 0.06);
        p.fillPath(Centred(SuitPath(i == 1 ? kHearts : kSpades), card.center() + QPointF(0.04, -0.08), 0.16),
                   i == 1 ? kRed : kInk);
    }
}

void SortIcon(QPainter& p, bool bySuit, bool unsorted) {
    // Two equal suits followed by another stand for an order by suit, three different ones for the
    // other order.
    const std::array<int, 3> suits = bySuit ? std::array<int, 3>{kSpades, kSpades, kHearts} : std::array<int, 3>{kSpades, kHearts, kClubs};
    for (int i = 0; i < 3; ++i)
        p.fillPath(Centred(SuitPath(suits[static_cast<std::size_t>(i)]), QPointF(0.22 + 0.28 * i, 0.36), 0.30),
                   SuitColour(suits[static_cast<std::size_t>(i)]));
    if (unsorted) {
        p.setPen(QPen(QColor(60, 60, 60), 0.07, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0.12, 0.78), QPointF(0.88, 0.78));
        p.setPen(QPen(kRed, 0.09, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0.20, 0.62), QPointF(0.80, 0.94));
    } else {
        p.setPen(QPen(QColor(30, 90, 40), 0.08, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0.12, 0.78), QPointF(0.80, 0.78));
        Triangle(p, {0.92, 0.78}, {0.74, 0.66}, {0.74, 0.90}, QColor(30, 90, 40));
    }
}

void Text(QPainter& p, const QString& text, const QColor& colour, double height = 0.74) {
    const QPainterPath shape = TextPath(text);
    // The limit of 0.9 must be the same here and in Placed, otherwise a squeezed text would no
    // longer be centred.
    const double width = WidthAt(shape, height, 0.9);
    p.fillPath(Placed(shape, 0.5 - width / 2, 0.5 - height / 2, height, 0.9), colour);
}

void Bulb(QPainter& p) {
    QPainterPath glass;
    glass.addEllipse(QPointF(0.5, 0.38), 0.27, 0.28);
    glass.addRect(QRectF(0.36, 0.52, 0.28, 0.18));
    // Glass and neck overlap; the winding rule keeps the overlap filled, and simplified() gives
    // one outline, so the pen below draws no line between them.
    glass.setFillRule(Qt::WindingFill);
    p.fillPath(glass.simplified(), QColor(255, 226, 80));
    p.setPen(QPen(QColor(120, 90, 20), 0.05));
    p.setBrush(Qt::NoBrush);
    p.drawPath(glass.simplified());
    p.fillRect(QRectF(0.38, 0.72, 0.24, 0.16), QColor(110, 110, 120));
}

void Speech(QPainter& p) {
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(0.08, 0.14, 0.84, 0.54), 0.18, 0.18);
    // The tail is a second shape that begins inside the bubble. Merging the two removes the
    // bubble's edge across the tail's root.
    bubble.moveTo(0.28, 0.64);
    bubble.lineTo(0.22, 0.90);
    bubble.lineTo(0.48, 0.66);
    bubble.setFillRule(Qt::WindingFill);
    p.fillPath(bubble.simplified(), Qt::white);
    p.setPen(QPen(QColor(40, 70, 150), 0.06));
    p.drawPath(bubble.simplified());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 70, 150));
    for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(0.30 + 0.2 * i, 0.41), 0.06, 0.06);
}

void Signal(QPainter& p, bool on) {
    const QColor c = on ? QColor(30, 140, 50) : QColor(120, 120, 120);
    p.setPen(QPen(c, 0.08, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(0.5, 0.45), QPointF(0.5, 0.92));
    p.drawLine(QPointF(0.32, 0.92), QPointF(0.68, 0.92));
    p.setBrush(c);
    p.drawEllipse(QPointF(0.5, 0.40), 0.07, 0.07);
    p.setBrush(Qt::NoBrush);
    // Without a signal only the grey mast remains; the two arcs, which span the upper part from 30
    // to 150 degrees, belong to the other state.
    if (!on) return;
    for (const double r : {0.18, 0.32}) {
        p.drawArc(QRectF(0.5 - r, 0.40 - r, 2 * r, 2 * r), 30 * 16, 120 * 16);
    }
}

void Play(QPainter& p, const QColor& colour) { Triangle(p, {0.26, 0.16}, {0.84, 0.50}, {0.26, 0.84}, colour); }

void Pause(QPainter& p) {
    p.fillRect(QRectF(0.22, 0.18, 0.20, 0.64), QColor(40, 70, 150));
    p.fillRect(QRectF(0.58, 0.18, 0.20, 0.64), QColor(40, 70, 150));
}

void Step(QPainter& p, const QColor& colour) {
    Triangle(p, {0.16, 0.18}, {0.62, 0.50}, {0.16, 0.82}, colour);
    p.fillRect(QRectF(0.68, 0.18, 0.16, 0.64), colour);
}

void Stop(QPainter& p) { p.fillRect(QRectF(0.22, 0.22, 0.56, 0.56), QColor(190, 30, 40)); }

void Speed(QPainter& p, bool faster) {
    const QColor colour(40, 70, 150);
    for (int i = 0; i < 2; ++i) {
        // The two triangles start at 0.12 and 0.48 and are 0.40 wide, so they overlap slightly.
        // Slower is the same picture mirrored, with the tips to the left.
        const double x = 0.12 + i * 0.36;
        if (faster)
            Triangle(p, {x, 0.20}, {x + 0.40, 0.50}, {x, 0.80}, colour);
        else
            Triangle(p, {x + 0.40, 0.20}, {x, 0.50}, {x + 0.40, 0.80}, colour);
    }
}

void Clock(QPainter& p, const QColor& colour) {
    p.setPen(QPen(colour, 0.06));
    // The white face is needed because the clock is drawn over an arrow: it covers the arrow's
    // tail at (0.80, 0.80), which would otherwise run through the hands.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0.70, 0.70), 0.24, 0.24);
    p.drawLine(QPointF(0.70, 0.70), QPointF(0.70, 0.54));
    p.drawLine(QPointF(0.70, 0.70), QPointF(0.82, 0.74));
}

QImage ButtonStrip() {
    // All three sets share this image, and the cells without an entry keep the plain background.
    QImage strip(310, 297, QImage::Format_RGB32);
    strip.fill(kButtonBackground);
    // Cell (column, row) of a set and what it shows.
    struct Entry {
        int column, row;
        Icon draw;
    };
    const QColor undo(40, 90, 170), grey(150, 150, 150);
    // Positions are given once and used for all three sets. Column 2 is left free in rows 1 to 4
    // for the trump signs. The lambdas that use `undo` and `grey` copy them, and where two icons
    // are combined the second is painted over the first.
    const std::vector<Entry> entries = {
        {2, 0, [](QPainter& p) { Text(p, QStringLiteral("?"), QColor(40, 70, 150)); }},
        {1, 0, [](QPainter& p) { Bulb(p); }},
        {0, 0, [=](QPainter& p) { Arrow(p, undo); }},
        {3, 0, [=](QPainter& p) { Arrow(p, grey); }},
        {0, 10, [=](QPainter& p) { Arrow(p, undo); Clock(p, undo); }},
        {1, 10, [=](QPainter& p) { Arrow(p, grey); Clock(p, grey); }},
        {0, 1, [](QPainter& p) { Cards(p, true); }},
        {1, 1, [](QPainter& p) { Cards(p, false); }},
        {0, 2, [](QPainter& p) { SortIcon(p, true, false); }},
        {1, 2, [](QPainter& p) { SortIcon(p, false, false); }},
        {0, 4, [](QPainter& p) { SortIcon(p, true, true); }},
        {1, 4, [](QPainter& p) { SortIcon(p, false, true); }},
        {3, 4, [](QPainter& p) { Speech(p); }},
        {4, 2, [](QPainter& p) { Signal(p, true); }},
        {4, 1, [](QPainter& p) { Signal(p, false); }},
        {3, 5, [](QPainter& p) { Play(p, QColor(30, 140, 50)); }},
        {1, 5, [](QPainter& p) { Pause(p); }},
        {4, 3, [](QPainter& p) { Step(p, QColor(200, 120, 20)); }},
        {4, 4, [](QPainter& p) { Step(p, QColor(40, 70, 150)); }},
        {2, 5, [](QPainter& p) { Stop(p); }},
        {0, 5, [](QPainter& p) { Speed(p, false); }},
        {4, 5, [](QPainter& p) { Speed(p, true); }},
    };
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (const ButtonSet& set : kButtonSets) {
        for (const Entry& e : entries) {
            p.save();
            // For column 3 of the first set this gives x = 0 + 3 x 27 + 1 = 82.
            p.translate(set.offset + e.column * set.cell + 1, e.row * set.cell + 1);
            // Must come before the scaling, while one unit is still one pixel. After it, the
            // rectangle would be `side` times too large and hold nothing back.
            p.setClipRect(QRect(0, 0, set.side, set.side));
            p.scale(set.side, set.side);
            e.draw(p);
            p.restore();
        }
        // The trump signs, copied from one pixel higher than the icons: clubs, diamonds, spades,
        // hearts in rows 1 to 4 of column 2.
        const std::array<int, 4> trumps = {kClubs, kDiamonds, kSpades, kHearts};
        for (int row = 1; row <= 4; ++row) {
            const int suit = trumps[static_cast<std::size_t>(row - 1)];
            const double side = set.side - 2;
            // In strip pixels, without the icons' scaling. Leaving out the + 1 in y is what lifts
            // the sign: in the first set, row 1, the centre is (67.5, 39.5), while an icon's would
            // be at y = 40.5.
            const QPointF centre(set.offset + 2 * set.cell + 1 + set.side / 2.0, row * set.cell + set.side / 2.0);
            p.fillPath(Centred(SuitPath(suit), centre, side), SuitColour(suit));
        }
    }
    return strip;
}

// ---------------------------------------------------------------------------------------------
// The custom card back "Brackwen"

// One leaflet of a frond: from `base` along `direction` (a unit vector), `length` long, narrowing
// to its tip, its edge cut into rounded lobes.
void Pinna(QPainter& p, QPointF base, QPointF direction, double length, const QColor& colour) {
    // `direction` must have length 1; the perpendicular and all distances along the leaflet are
    // taken from it without correction.
    const QPointF side(-direction.y(), direction.x());
    const double width = std::max(1.6, length * 0.16);
    QPainterPath leaf;
    double t = 0;
    // Places pairs of circles along the leaflet, each smaller than the last, down to about a fifth
    // of the width at the tip. With length 40 the width is 6.4 and the first step 9.6 / 40 = 0.24.
    // The least step of 0.04 bounds the loop to some 25 rounds however long the leaflet is.
    while (t < 1) {
        const double r = width * (1.0 - 0.8 * t);
        const QPointF along = base + direction * (length * t);
        leaf.addEllipse(along + side * (r * 0.45), r, r);
        leaf.addEllipse(along - side * (r * 0.45), r, r);
        t += std::max(0.04, 1.5 * r / length);
    }
    p.setPen(Qt::NoPen);
    // The circles overlap heavily, and the default fill rule would leave holes there; simplified()
    // merges them and keeps the lobed edge.
    p.fillPath(leaf.simplified(), colour);
    p.setPen(QPen(colour.darker(150), std::max(0.7, width * 0.22), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(base, base + direction * (length * 0.9));
}

// A frond: its stem a curve from `base` to `tip` bowed sideways by `bend` (a fraction of its
// length), leaflets on both sides growing shorter towards the tip, which curls.
void Frond(QPainter& p, QPointF base, QPointF tip, double bend, const QColor& leaf, const QColor& stem) {
    const QPointF span = tip - base;
    // Divides the lines below, so base and tip mustn't coincide.
    const double length = std::hypot(span.x(), span.y());
    const QPointF normal(-span.y() / length, span.x() / length);
    // The curve passes only halfway to its control point: a bend of 0.14 moves the middle of the
    // stem by 0.07 of the length. The sign picks the side, so a mirrored frond needs the opposite
    // bend.
    const QPointF control = base + span * 0.5 + normal * (bend * length);
    const auto at = [&](double t) { return base * ((1 - t) * (1 - t)) + control * (2 * t * (1 - t)) + tip * (t * t); };
    const auto tangent = [&](double t) {
        // The derivative of the curve in `at`, without its constant factor's meaning for
        // direction; dividing by its length gives the unit vector that the leaflets and the curl
        // are built on.
        const QPointF d = (control - base) * (2 * (1 - t)) + (tip - control) * (2 * t);
        return d / std::hypot(d.x(), d.y());
    };
    constexpr int kPairs = 15;
    for (int i = 0; i < kPairs; ++i) {
        // Pairs stand from 0.18 to about 0.91 of the way, which leaves a bare stalk at the foot
        // and room for the curl at the tip.
        const double t = 0.18 + 0.78 * i / kPairs;
        const QPointF forward = tangent(t);
        const QPointF across(-forward.y(), forward.x());
        // Shrinks towards the tip: for a frond 128 pixels long, from about 36 to just under 10.
        // The added 2.5 keeps the length above zero, which Pinna needs because it divides by it.
        const double pinna = length * 0.30 * std::pow(1.0 - t, 0.7) + 2.5;
        // The leaflets lean towards the tip, a little lighter towards it.
        const QColor shade = leaf.lighter(100 + int(30 * t));
        for (const double sign : {1.0, -1.0}) {
            QPointF direction = across * (sign * 0.85) + forward * 0.55;
            // The mix of 0.85 across and 0.55 forward is about 1.01 long, so it is brought back to
            // length 1 for Pinna.
            direction /= std::hypot(direction.x(), direction.y());
            Pinna(p, at(t), direction, pinna, shade);
        }
    }
    // Drawn after the leaflets, so the stem covers the places where they join it.
    QPainterPath path(base);
    path.quadTo(control, at(0.97));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(stem, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    // The young tip, still curled.
    const QPointF forward = tangent(1.0);
    const QPointF across(-forward.y(), forward.x());
    p.setPen(QPen(leaf.lighter(130), 2.0, Qt::SolidLine, Qt::RoundCap));
    // A box of 8 by 8 whose centre lies 3 pixels on from the stem's end and 3.5 to the side. An
    // arc of 300 degrees leaves the ring open, which reads as a curl.
    p.drawArc(QRectF(at(0.97) + forward * 3.0 + across * 3.5 - QPointF(4, 4), QSizeF(8, 8)), 0, 300 * 16);
}

QImage BrackwenBack() {
    constexpr int kWidth = 216, kHeight = 292;
    QImage back(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&back);
    p.setRenderHint(QPainter::Antialiasing);
    // The radius is 181 pixels, about the distance from the centre to a corner, so the darkest
    // green is reached only there.
    QRadialGradient ground(QPointF(kWidth / 2.0, kHeight / 2.0), kHeight * 0.62);
    ground.setColorAt(0.0, QColor(40, 86, 50));
    ground.setColorAt(1.0, QColor(12, 36, 22));
    p.fillRect(back.rect(), ground);
    const QColor green(92, 150, 58), pale(120, 170, 70), rust(176, 104, 44), stem(96, 64, 30);
    // Three fronds rising from the foot towards the middle, then the same turned by half a turn.
    for (int half = 0; half < 2; ++half) {
        p.save();
        if (half == 1) {
            p.translate(kWidth, kHeight);
            p.rotate(180);
        }
        // The feet lie at 1.01 of the height, just below the picture, so no cut end shows. The
        // first two fronds mirror each other in position and bend, and the middle one comes last
        // and lies over both. The tips stop at 0.57 or lower, short of the middle, so the turned
        // half has its own space.
        Frond(p, QPointF(kWidth * 0.40, kHeight * 1.01), QPointF(kWidth * 0.13, kHeight * 0.60), 0.14, rust, stem);
        Frond(p, QPointF(kWidth * 0.60, kHeight * 1.01), QPointF(kWidth * 0.87, kHeight * 0.60), -0.14, pale, stem);
        Frond(p, QPointF(kWidth * 0.50, kHeight * 1.01), QPointF(kWidth * 0.50, kHeight * 0.57), 0.04, green, stem);
        p.restore();
    }
    // A cream medallion between the halves and a cream line inside the edge.
    p.setPen(QPen(kCream, 2));
    p.setBrush(QColor(28, 66, 38));
    p.drawEllipse(QPointF(kWidth / 2.0, kHeight / 2.0), 16, 16);
    p.setBrush(kCream);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(kWidth / 2.0, kHeight / 2.0), 5, 5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kCream, 3));
    // The pen is 3 wide and centred at 7.5, so the line covers pixels 6 to 9 from the edge and
    // leaves a dark rim outside it.
    p.drawRoundedRect(QRectF(7.5, 7.5, kWidth - 15, kHeight - 15), 10, 10);
    return back;
}

}  // namespace

int main(int argc, char** argv) {
    // Comes first because the fonts need it, and because Qt takes its own options, such as
    // -platform, out of argc and argv; the count tested next is of what remains.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_card_designs <assets folder>\n");
        return 2;
    }
    const QDir assets(QString::fromLocal8Bit(argv[1]));
    // mkpath creates missing parents, the assets folder included, and succeeds when the folder is
    // already there, so the tool can be run again over its earlier output.
    if (!assets.mkpath(QStringLiteral("cards/images")) || !assets.mkpath(QStringLiteral("cards/layouts"))) {
        std::fprintf(stderr, "cannot make the folders in %s\n", argv[1]);
        return 1;
    }
    for (const Spec& spec : kSpecs) {
        const QString n = QString::number(spec.sizeClass);
        // Drops the unused fourth byte of each pixel and leaves the colours as they are. The
        // transparent and marker colours have to survive exactly, which also rules out a lossy
        // format.
        const QImage design = Design(spec).Draw().convertToFormat(QImage::Format_RGB888);
        QFile layout(assets.filePath(QStringLiteral("cards/layouts/Standard") + n + QStringLiteral(".txt")));
        // The tests run from left to right and stop at the first failure, so no layout file is
        // opened when its bitmap couldn't be saved. The file is opened without text mode, which
        // keeps the CR LF pairs as LayoutFile wrote them. Files of earlier classes stay on disk
        // after a failure.
        if (!design.save(assets.filePath(QStringLiteral("cards/images/Standard") + n + QStringLiteral(".bmp")), "BMP") ||
            !layout.open(QIODevice::WriteOnly) || layout.write(LayoutFile(spec)) < 0) {
            std::fprintf(stderr, "cannot write the design of class %d into %s\n", spec.sizeClass, argv[1]);
            return 1;
        }
    }
    if (!ButtonStrip().save(assets.filePath(QStringLiteral("cards/allbutts.png")), "PNG")) {
        std::fprintf(stderr, "cannot write the button strip into %s\n", argv[1]);
        return 1;
    }
    // The folder is made only now, after the designs and the button strip have been written; the
    // || skips drawing the card back when that fails.
    if (!assets.mkpath(QStringLiteral("CardBack")) ||
        !BrackwenBack().save(assets.filePath(QStringLiteral("CardBack/Brackwen.png")), "PNG")) {
        std::fprintf(stderr, "cannot write the card back into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
