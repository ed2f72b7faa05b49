#include "display/cards/draw_card.h"

#include "core/error.h"
#include "display/cards/card_canvas.h"
#include "display/cards/card_state.h"
#include "display/cards/glyphs.h"

namespace rvz {

namespace {

using gdi::Surface;

// Glyph rows of the strip: pips, corner suit symbols, court suit symbols, and the turned pips and
// court symbols the loading of the bitmap writes.
constexpr int kPipRow = 16;
constexpr int kCornerSuitRow = 17;
constexpr int kCourtSuitRow = 18;
constexpr int kTurnedPipRow = 19;
constexpr int kTurnedCourtSuitRow = 20;

// Positions are 16-bit values: anything beyond is error 6.
int P(long long v) { return CheckInt16(v); }

// The design's glyph strip and the card canvas the glyphs go onto.
class GlyphPainter {
public:
    GlyphPainter(CardDisplayState& s)
        : canvas_(s.Picture1),
          design_(s.Picture2),
          w_(s.CardLayout.DesignCellWidth),
          g_(s.CardLayout.GlyphSize),
          trans_(s.Picture2.Pixel(0, 0)),
          marker_(s.Picture2.Pixel(1, 0)) {}

    int X(int column) const { return P(4LL * w_ + 1 + static_cast<long long>(column) * (g_ + 1)); }
    int Y(int row) const { return P(1 + static_cast<long long>(row) * (g_ + 1)); }
    // A narrow glyph's cell has the marker colour in its top-right pixel; only its left G - 1
    // columns are drawn.
    int Narrow(int row, int column) const { return design_.Pixel(X(column) + g_ - 1, Y(row)) == marker_ ? 1 : 0; }
    void Draw(int row, int column, int x, int y, int width, int height) {
        TransBlt(canvas_, x, y, width, height, design_, X(column), Y(row), trans_);
    }
    // The whole inner block of a design cell, transparent.
    void DrawCell(int column, int row, int h) {
        TransBlt(canvas_, 1, 1, w_ - 2, h - 2, design_, column * w_ + 1, row * h + 1, trans_);
    }

private:
    Surface& canvas_;
    Surface& design_;
    int w_, g_;
    Color trans_, marker_;
};

void DrawPicture(CardDisplayState& s, int art, int suitRow) {
    const CardLayoutValues& l = s.CardLayout;
    const int w = l.DesignCellWidth, h = l.DesignCellHeight;
    int column = -1, row = suitRow - 1;
    if (art == 1) column = 0;
    else if (art >= 11 && art <= 13) column = art - 10;
    else if (art == 0) column = suitRow == 1 || suitRow == 4 ? 1 : 0, row = 4;
    else if (l.CardFrame == 1) column = 4, row = 5;
    if (column < 0) return;
    gdi::BitBlt(s.Picture1, 1, 1, w - 2, h - 2, s.Picture2, P(column * w + 1), P(row * h + 1), gdi::rop::SrcCopy);
}

void DrawCorners(CardDisplayState& s, GlyphPainter& glyphs, int code, int art, int suitRow, int corners) {
    const CardLayoutValues& l = s.CardLayout;
    const int w = l.DesignCellWidth, h = l.DesignCellHeight, g = l.GlyphSize;
    const int cw = l.CornerWidth, ch = l.CornerHeight;
    const int ix = P((cw - g) / 2 + 1);
    const int suitColumn = suitRow - 1;
    const int s1 = glyphs.Narrow(kCornerSuitRow, suitColumn);
    int rankRow = -1, rankColumn = -1;
    const bool hasRank = IndexGlyphCell(code, rankRow, rankColumn);
    if (suitRow == 2 || suitRow == 3) rankColumn += 2;
    const int n = hasRank ? glyphs.Narrow(rankRow, rankColumn) : 0;
    // An index glyph is cut off at the corner block's height.
    const auto cutHeight = [&](int top) { return P(top + g - 1) > ch ? P(ch - top + 1) : g; };

    if (code > 0 && (art > 0 || l.FixedJokers == 0)) {
        const int suitHeight = cutHeight(l.CardIndSuitY);
        if (suitHeight > 0) glyphs.Draw(kCornerSuitRow, suitColumn, ix, l.CardIndSuitY, g - s1, suitHeight);
        const int rankHeight = cutHeight(l.CardIndNumY);
        if (hasRank && rankHeight >= 1) glyphs.Draw(rankRow, rankColumn, ix, l.CardIndNumY, g - n, rankHeight);
    }
    if (art > 0 || l.FixedJokers == 0)
        TurnedCopy(s.Picture1, P(w - 1 - cw), P(h - 1 - ch), cw, ch, s.Picture1, 1, 1);
    if (corners != 4 || (l.FixedJokers != 0 && art <= 0)) return;
    if (art >= 1 && art <= 13) {
        if (hasRank) glyphs.Draw(rankRow, rankColumn, P(w - ix - g + n), l.CardIndNumY, g - n, g);
        glyphs.Draw(kCornerSuitRow, suitColumn, P(w - ix - g + s1), l.CardIndSuitY, g - s1, g);
        TurnedCopy(s.Picture1, 2, P(h - 1 - ch), cw, ch, s.Picture1, P(w - 2 - cw), 1);
    } else if (art == 0 && cw > 0 && ch > 0) {
        gdi::BitBlt(s.Picture1, P(w - 1 - cw), 1, cw, ch, s.Picture1, 1, 1, gdi::rop::SrcCopy);
        gdi::BitBlt(s.Picture1, 1, P(h - 1 - ch), cw, ch, s.Picture1, P(w - 1 - cw), P(h - 1 - ch), gdi::rop::SrcCopy);
    }
}

void DrawPips(CardDisplayState& s, GlyphPainter& glyphs, int art, int suitRow) {
    const CardLayoutValues& l = s.CardLayout;
    const int g = l.GlyphSize;
    const int column = suitRow - 1;
    const int p = glyphs.Narrow(kPipRow, column);
    const PipPlaces at = PipPlacesOf(l.DesignCellWidth, l.DesignCellHeight, g, l.PipSuitX, l.PipSuitY, p);
    const int t = at.t, b = at.b, span = P(b - t), c = l.CentPipAdjY[suitRow];
    const auto up = [&](int x, int y) { glyphs.Draw(kPipRow, column, x, y, g - p, g); };
    const auto down = [&](int x, int y) { glyphs.Draw(kTurnedPipRow, column, x, y, g - p, g); };
    const auto pair = [&](int y, bool turned) {
        const int row = turned ? kTurnedPipRow : kPipRow;
        glyphs.Draw(row, column, at.xl, y, g - p, g);
        glyphs.Draw(row, column, at.xr, y, g - p, g);
    };

    // Top row upright, bottom row turned.
    if (art <= 3) {
        up(at.x2, t);
        down(at.x2, b);
    } else {
        pair(t, false);
        pair(b, true);
    }
    // The inner pips of the side columns.
    if (art == 6 || art == 7) pair(P(t + span / 2), false);
    if (art >= 8) {
        pair(P(t + span / 3), false);
        pair(P(b - span / 3), true);
    }
    // The centre.
    const int middle = P(t - 1 + span / 2 + c);
    if (art == 3) up(at.x2, middle);
    if (art == 5 || art == 9) up(at.xc, middle);
    if (art == 7) up(at.xc, P(t - 1 + span / 4));
    if (art == 10) {
        up(at.xc, P(t - 1 + span / 6));
        down(at.xc, P(t - 1 + (5 * span) / 6));
    }
}

void DrawCourtSymbols(CardDisplayState& s, GlyphPainter& glyphs, int art, int suitRow) {
    const CardLayoutValues& l = s.CardLayout;
    const int w = l.DesignCellWidth, h = l.DesignCellHeight, g = l.GlyphSize;
    const int column = suitRow - 1;
    const int side = l.PicSuitSide[art - 10];
    const int left = P(l.PicSuitX - g / 2), top = P(l.PicSuitY - 1 - g / 2), shift = l.RightPicOffset[suitRow];
    if (side == 1 || side == 3) {
        glyphs.Draw(kCourtSuitRow, column, left, top, g, g);
        if (l.PictureSym == 0) glyphs.Draw(kTurnedCourtSuitRow, column, P(w - left - g), P(h - top - g), g, g);
    }
    if (side == 2 || side == 3) {
        glyphs.Draw(kCourtSuitRow, column, P(w - g - left + shift), top, g, g);
        if (l.PictureSym == 0) glyphs.Draw(kTurnedCourtSuitRow, column, P(left - shift), P(h - top - g), g, g);
    }
}

}  // namespace

PipPlaces PipPlacesOf(int w, int h, int g, int pipSuitX, int pipSuitY, int narrow) {
    PipPlaces at{};
    at.x2 = P((w - g) / 2 + 1);
    at.xl = P(pipSuitX - g / 2);
    at.xr = P(static_cast<long long>(w) - at.xl - g + narrow);
    at.xc = P(static_cast<long long>(RoundHalfEven((w - g + narrow) / 2.0)));
    at.t = P(static_cast<long long>(pipSuitY) - g / 2 + 2);
    at.b = P(static_cast<long long>(h) - pipSuitY - g / 2 - 3);
    return at;
}

void DrawCard(int code, int suitRow, int corners) {
    try {
        if (code < 0) {
            DrawCardBack(-code);
            return;
        }
        CardDisplayState& s = CardDisplay();
        const CardLayoutValues& l = s.CardLayout;
        const int art = ArtRank(code);
        BlankCard();
        GlyphPainter glyphs(s);
        // The per-suit values are looked up first: a suit row outside the lists fails here.
        static_cast<void>(l.CentPipAdjY[suitRow] + l.RightPicOffset[suitRow]);
        if (art >= 11 && art <= 13) static_cast<void>(l.PicSuitSide[art - 10]);

        DrawPicture(s, art, suitRow);
        DrawCorners(s, glyphs, code, art, suitRow, corners);
        if (art >= 2 && art <= 10) DrawPips(s, glyphs, art, suitRow);
        if (suitRow == l.CardOverlay[2] && art == l.CardOverlay[1]) glyphs.DrawCell(4, 4, l.DesignCellHeight);
        if (art >= 11 && art <= 13) {
            DrawCourtSymbols(s, glyphs, art, suitRow);
            if (l.PictureSym != 0) {
                const int half = l.DesignCellHeight / 2;
                TurnedCopy(s.Picture1, 0, l.DesignCellHeight - half, l.DesignCellWidth, half, s.Picture1, 0, 0);
            }
        }
    } catch (...) {
        ReportCurrentError(Where("Cardmake:DrawCard", code, suitRow, corners));
    }
}

}  // namespace rvz
