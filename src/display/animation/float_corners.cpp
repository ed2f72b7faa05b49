#include "display/animation/float_corners.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "display/animation/animation_state.h"
#include "display/animation/animation_watch.h"
#include "display/animation/float_card.h"
#include "display/table/boxes.h"
#include "display/table/table_link.h"
#include "platform/forms.h"
#include "prefs/state.h"

namespace rvz {

namespace {

struct Offset {
    int dx;
    int dy;
};

// Per corner (top left, top right, bottom left, bottom right) the three outer pixels, from the
// corner's own pixel, and the black pixel inside the corner.
constexpr Offset kCornerPixels[4][3] = {
    {{0, 0}, {1, 0}, {0, 1}},
    {{-1, 0}, {0, 0}, {0, 1}},
    {{0, -1}, {0, 0}, {1, 0}},
    {{0, -1}, {-1, 0}, {0, 0}},
};
constexpr Offset kInnerPixel[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

// The corner's own pixel of a w x h card with its top-left at (x, y).
Offset CornerBase(int corner, int x, int y, int w, int h) {
    return {corner == 1 || corner == 3 ? x : x + w - 1, corner <= 2 ? y : y + h - 1};
}

// The boxes looked through, front-most first, and whether each counts only while shown.
struct CornerBox {
    PictureBox* TableBoxSet::*box;
    bool onlyShown;
};

// The colour the table shows at (px, py) of the main window without the float card.
Color TableColourAt(double px, double py) {
    const TableBoxSet& boxes = TableBoxes();
    static const CornerBox kOrder[] = {
        {&TableBoxSet::PlayerArea, true}, {&TableBoxSet::OpponentArea, true}, {&TableBoxSet::DiscardArea, false},
        {&TableBoxSet::DeckBox, false},   {&TableBoxSet::Upcard, true},       {&TableBoxSet::Table, false},
        {&TableBoxSet::picScoresheet, false}, {&TableBoxSet::picRules, true},
    };
    auto inside = [&](const PictureBox* box, bool onlyShown) {
        return box && (!onlyShown || box->Visible()) && box->Left() <= px && px < box->Left() + box->Width() &&
               box->Top() <= py && py < box->Top() + box->Height();
    };
    for (const CornerBox& c : kOrder) {
        const PictureBox* box = boxes.*(c.box);
        if (inside(box, c.onlyShown)) return box->Point(px - box->Left(), py - box->Top());
    }
    for (int k = 0; k <= 1; ++k) {
        const PictureBox* banner = boxes.picBanner[k];
        if (inside(banner, true)) return banner->Point(px - banner->Left(), py - banner->Top());
    }
    const Form* main = Neighbours().mainWindow->MainForm();
    return main ? main->Point(px, py) : gdi::kInvalidPixel;
}

}  // namespace

void GetFloatCorners(double x, double y, int width, int height) {
    try {
        AnimationStep("GetFloatCorners", x, y, width, height);
        if (!Prefs().TrueCorners) return;
        const PictureBox& deck = DeckBox();
        if ((x != deck.Left() || y != deck.Top()) && FloatSuppressed()) return;
        AnimationState& a = AnimState();
        for (int corner = 1; corner <= 4; ++corner) {
            for (int pixel = 1; pixel <= 3; ++pixel) {
                const Offset o = kCornerPixels[corner - 1][pixel - 1];
                const double px = (corner == 1 || corner == 3 ? x : x + width - 1) + o.dx;
                const double py = (corner <= 2 ? y : y + height - 1) + o.dy;
                a.FloatCornerColors(corner, pixel) = TableColourAt(px, py);
            }
        }
    } catch (...) {
        ReportCurrentError(Where("Animate:GetFloatCorners", x, y, width, height));
    }
}

void SetFloatCorners(bool force) {
    // A failed pixel does not stop the others, and nothing is reported.
    AnimationStep("SetFloatCorners", force);
    PictureBox* fc = nullptr;
    try {
        if (!Prefs().TrueCorners) return;
        if (!force && FloatSuppressed()) return;
        fc = &FloatCard();
    } catch (...) {
        return;
    }
    const int w = fc->Width(), h = fc->Height();
    const AnimationState& a = AnimState();
    // The bottom corners are the card's own only while the hand slide has not cut the float card.
    const bool bottom = h == TheTableLayoutLink().cardHeight || !a.SuperSlideActive;
    gdi::Surface& dc = fc->Dc();
    for (int corner = 1; corner <= 4; ++corner) {
        if (corner >= 3 && !bottom) break;
        const Offset base = CornerBase(corner, 0, 0, w, h);
        for (int pixel = 1; pixel <= 3; ++pixel) {
            const Color c = a.FloatCornerColors(corner, pixel);
            if (c == gdi::kInvalidPixel) continue;
            const Offset o = kCornerPixels[corner - 1][pixel - 1];
            dc.SetPixel(base.dx + o.dx, base.dy + o.dy, c);
        }
    }
    for (int corner = 1; corner <= 4; ++corner) {
        if (corner >= 3 && !bottom) break;
        const Offset base = CornerBase(corner, 0, 0, w, h);
        dc.SetPixel(base.dx + kInnerPixel[corner - 1].dx, base.dy + kInnerPixel[corner - 1].dy, kBlack);
    }
    try {
        fc->Refresh();
    } catch (...) {
    }
}

}  // namespace rvz
