#include "display/cards/card_bitmap.h"

#include "core/error.h"
#include "display/cards/card_canvas.h"
#include "display/cards/card_state.h"
#include "display/cards/draw_card.h"
#include "display/cards/glyphs.h"
#include "display/cards/layout_file.h"
#include "platform/folders.h"

namespace rvz {

namespace {

constexpr int kPipRow = 16;
constexpr int kCourtSuitRow = 18;
constexpr int kTurnedPipRow = 19;
constexpr int kTurnedCourtSuitRow = 20;

// Copies the composed card into its cell of the card bitmap.
void PlaceCard(CardDisplayState& s, int column, int row) {
    const int w = s.CardLayout.DesignCellWidth, h = s.CardLayout.DesignCellHeight;
    gdi::BitBlt(s.CardImages, (w + 1) * column, h * (row - 1), w, h, s.Picture1, 0, 0, gdi::rop::SrcCopy);
}

void DrawFace(CardDisplayState& s, int rank, int suitRow) {
    DrawCard(RankIndex(rank), suitRow, s.CardLayout.Corners);
    PlaceCard(s, rank - 1, suitRow);
}

}  // namespace

bool CreateCards() {
    bool accepted = false;
    try {
        CardDisplayState& s = CardDisplay();
        s.RequestedLayoutFile = s.CurrentLayoutFile;
        // The design bitmap, with its turned glyphs, comes with the layout (GetImageFile).
        accepted = GetImageFile();
        if (!accepted) return false;
        MakeCardMap(1);
    } catch (...) {
        ReportCurrentError(Where("Cardmake:CreateCards"));
    }
    return accepted;
}

bool GetImageFile() {
    bool accepted = false;
    try {
        CardDisplayState& s = CardDisplay();
        s.ActiveLayoutFile = s.RequestedLayoutFile;
        accepted = GetParameters();
        if (!s.CardLayout.ImageFile.isEmpty()) LoadImageFile();
    } catch (...) {
        ReportCurrentError(Where("Cardmake:GetImageFile"));
    }
    return accepted;
}

void LoadImageFile() {
    try {
        CardDisplayState& s = CardDisplay();
        const CardLayoutValues& l = s.CardLayout;
        gdi::Surface& design = s.Picture2;
        // The turned glyphs are drawn where the bitmap is read and kept with it: the check of the
        // layout read it already, and its hold is let go first so that they go into the kept
        // bitmap itself, not into a copy of it. A design read again comes turned.
        const int x0 = static_cast<int>(RoundHalfEven(l.DesignWidth * 4 / 5.0 + 1));
        const int g = l.GlyphSize, m = g + 1;
        const bool courtSymbols = l.PictureSym == 0;
        const auto turnGlyphs = [x0, g, m, courtSymbols](gdi::Surface& bitmap) {
            const Color marker = bitmap.Pixel(1, 0);
            for (int column = 0; column <= 3; ++column) {
                const int x = x0 + column * m;
                const int narrow = bitmap.Pixel(x + g - 1, kPipRow * m + 1) == marker ? 1 : 0;
                TurnedCopy(bitmap, x, kTurnedPipRow * m, g - narrow, g + 1, bitmap, x, kPipRow * m + 1);
            }
            if (!courtSymbols) return;
            for (int column = 0; column <= 3; ++column) {
                const int x = x0 + column * m;
                TurnedCopy(bitmap, x - 1, kTurnedCourtSuitRow * m, g + 1, g + 1, bitmap, x, kCourtSuitRow * m + 1);
            }
        };
        // What is turned depends on the glyph size and on whether the court symbols are turned.
        const int preparation = (g + 1) * 2 + (courtSymbols ? 1 : 0);
        design = gdi::Surface();
        design = gdi::LoadPreparedPicture(folders::Join(l.ImageFolder, folders::NativePath(l.ImageFile)), preparation, turnGlyphs);
    } catch (...) {
        // The design bitmap stays as far as it got; the build goes on from it.
    }
}

void MakeCardMap(int mode) {
    try {
        CardDisplayState& s = CardDisplay();
        const int w = s.CardLayout.DesignCellWidth, h = s.CardLayout.DesignCellHeight;
        s.CardImages.Resize((w + 1) * 13, h * 5, kWhite);
        if (mode == 1) {
            s.CardImages.Fill(kWhite);
            for (int suitRow = 1; suitRow <= 4; ++suitRow)
                for (int rank = 1; rank <= 13; ++rank) DrawFace(s, rank, suitRow);
            DrawCard(0, 2, s.CardLayout.Corners);
            PlaceCard(s, 0, 5);
            DrawCard(0, 1, s.CardLayout.Corners);
            PlaceCard(s, 1, 5);
            for (int back = 1; back <= 6; ++back) {
                DrawCardBack(back);
                PlaceCard(s, back + 1, 5);
            }
        } else {
            for (int suitRow = 1; suitRow <= 4; ++suitRow)
                for (const int rank : {1, 11, 12, 13}) DrawFace(s, rank, suitRow);
        }
    } catch (...) {
        ReportCurrentError(Where("Cardmake:MakeCardMap", mode));
    }
}

}  // namespace rvz
