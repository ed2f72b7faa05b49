#include "display/cards/hand_drawing.h"

#include "audio/state.h"
#include "core/error.h"
#include "core/waiting.h"
#include "display/animation/animation_state.h"
#include "display/animation/gesture.h"
#include "display/cards/blitter.h"
#include "display/cards/card_areas.h"
#include "display/cards/card_state.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/hand_geometry.h"
#include "model/hands.h"
#include "model/link_state.h"
#include "model/state.h"
#include "prefs/state.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace rvz {

namespace {

using gdi::rop::NotSrcCopy;
using gdi::rop::SrcCopy;

int Mul(int a, int b) { return CheckInt16(static_cast<long long>(a) * b); }
int Add(int a, int b) { return CheckInt16(static_cast<long long>(a) + b); }

// The card lifted out of the hand is being dragged: the float card shows over the table.
bool FloatCardShown() { return FloatCard().Visible(); }

// The slot of the card pressed with the mouse, 0 none.
int MousedSlot() { return CardMousedSeq(); }

// The highest slot from `count` down to 1 that holds a card and is not `skip`; 0 when none.
int LastHeld(const CardSlots& cards, int count, int skip = 0) {
    for (int k = count; k >= 1; --k) {
        if (cards[k] != kEmptySlot && k != skip) return k;
    }
    return 0;
}

// One copy with CardHiliteColor set to `colour`, put back however the copy ends.
void CrdBltInColour(gdi::Surface& dest, int x, int y, int w, int h, int colour) {
    PrefsState& p = Prefs();
    const int held = p.CardHiliteColor;
    p.CardHiliteColor = colour;
    const CardDisplayState& s = CardDisplay();
    CrdBlt(dest, x, y, w, h, s.ImageSourceX, s.ImageSourceY, NotSrcCopy);
    p.CardHiliteColor = held;
}

// Whether ShowPlayer in the mode clears the whole area before it draws.
bool ShowPlayerClearsFirst(int mode) {
    const GameState& g = Game();
    if (TableLayout().AwaitingStartClick) return false;
    if (g.PlayerHandCount == 0 || (mode == 4 && g.PlayerHandCount == g.MeldBuildCount)) return true;
    const PictureBox* floatCard = TableBoxes().picFloatCard;
    return mode == 1 && floatCard &&
           (floatCard->Height() >= TheTableLayoutLink().cardHeight || !AnimState().SuperSlideActive);
}

}  // namespace

namespace {

// What one slot's drawing copies: the card (or none), where, how wide, and how it is coloured.
struct SlotCopy {
    enum Kind { Hilite, Ambiguous, Taken, Back, Meld, Face };
    bool drawn = false;  // false: the call draws nothing at all
    int x = 0, y = 0, width = 0, blank = 0, last = 0;
    int srcX = 0, srcY = 0;
    Kind kind = Face;
};

SlotCopy PlanPlayerSlot(int i, int w, std::uint32_t m) {
    const GameState& g = Game();
    const CardDisplayGeometry& geo = HandGeometry();
    const TableLayoutLink& table = TheTableLayoutLink();
    const PrefsState& p = Prefs();
    const int moused = MousedSlot();
    const bool floatShown = FloatCardShown();
    SlotCopy copy;
    if (m != kDrawBlank && (g.PlayerCards[i] == kEmptySlot || (i == moused && floatShown))) return copy;
    copy.drawn = true;

    const int c = g.PlayerCards[i];
    SetImageCoords(c);
    const CardDisplayState& s = CardDisplay();
    copy.srcX = s.ImageSourceX;
    copy.srcY = s.ImageSourceY;
    if (m != kDrawBack && geo.HandStaggered && c != kEmptySlot && (i != moused || !floatShown))
        copy.y = geo.PlayerSuitStagger[SuitOf(c) - 1];

    copy.last = LastHeld(g.PlayerCards, g.PlayerCardCount, moused);
    copy.width = w;
    if (i >= copy.last) copy.width = CheckInt16(static_cast<long long>(geo.PlayerHandWidth) - Mul(geo.PlayerCardStep, i - 1));
    if (m != kDrawBlank && (p.TrueCorners || geo.HandStaggered)) {
        copy.width = table.cardWidth;
    } else if (m == kDrawBlank) {
        copy.blank = copy.width;
        copy.width = 0;
    } else if (copy.width > table.cardWidth) {
        copy.blank = copy.width - table.cardWidth;
        copy.width = table.cardWidth;
    }
    copy.x = Add(geo.PlayerHandLeft, Mul(geo.PlayerCardStep, i - 1));

    const bool autoActive = AutoState().AutoActive;
    const VbArray<int, 1, 2>& pair = Audio().AmbiguousCardPair;
    if (g.PlayerHilites[i] && (i != moused || AnimState().MouseHiliteCard != 0)) {
        copy.kind = SlotCopy::Hilite;
    } else if (!autoActive && pair[1] != 0 && (i == pair[1] || i == pair[2])) {
        copy.kind = SlotCopy::Ambiguous;
    } else if (!autoActive && g.TakenCardHilite && i == g.TakenCardSlot) {
        copy.kind = SlotCopy::Taken;
    } else if (m == kDrawBack) {
        copy.kind = SlotCopy::Back;
        copy.srcX = BackSourceX();
        copy.srcY = BackSourceY();
    } else if (geo.MeldsColored && g.PlayerMeldStart[1] != kNoGroup && i >= g.PlayerMeldStart[1]) {
        copy.kind = SlotCopy::Meld;
    }
    return copy;
}

void DrawPlayerSlot(int i, const SlotCopy& copy) {
    const GameState& g = Game();
    const CardDisplayGeometry& geo = HandGeometry();
    const TableLayoutLink& table = TheTableLayoutLink();
    gdi::Surface& area = PlayerArea().Dc();
    const int x = copy.x, y = copy.y, width = copy.width, height = table.cardHeight;
    const int tableColour = Prefs().MainTableColor;
    if (width != 0) {
        switch (copy.kind) {
        case SlotCopy::Hilite: CrdBlt(area, x, y, width, height, copy.srcX, copy.srcY, NotSrcCopy); break;
        case SlotCopy::Ambiguous: CrdBltInColour(area, x, y, width, height, kAmbiguousCardColor); break;
        case SlotCopy::Taken: CrdBltInColour(area, x, y, width, height, kTakenCardColor); break;
        case SlotCopy::Meld: CrdBlt(area, x, y, width, height, copy.srcX, copy.srcY, kTintWithMeldColor); break;
        case SlotCopy::Back:
        case SlotCopy::Face: CrdBlt(area, x, y, width, height, copy.srcX, copy.srcY, SrcCopy); break;
        }
        // A card whose slices span more than the card: the rest of its span shows the table.
        const int span = Mul(geo.PlayerSlices, geo.PlayerCardStep);
        if (span - 1 > table.cardWidth && width == table.cardWidth)
            BoxClear(area, x + table.cardWidth, y, span - table.cardWidth, height, tableColour);
    }
    if (copy.blank != 0) BoxClear(area, x + width, y, copy.blank, height, tableColour);
    // Empty slots follow the last card.
    if (i == copy.last && copy.last != g.PlayerCardCount)
        BoxClear(area, x + table.cardWidth, y, table.cardWidth, height, tableColour);
}

SlotCopy PlanOpponentSlot(int i, int w, std::uint32_t m) {
    const GameState& g = Game();
    const CardDisplayGeometry& geo = HandGeometry();
    const TableLayoutLink& table = TheTableLayoutLink();
    SlotCopy copy;
    if (m != kDrawBlank && g.OpponentCards[i] == kEmptySlot) return copy;

    const int c = g.OpponentCards[i];
    SetImageCoords(c);
    const int last = LastHeld(g.OpponentCards, g.OpponentCardCount);
    int width = w;
    if (i >= last) width = CheckInt16(static_cast<long long>(geo.OpponentHandWidth) - Mul(geo.OpponentCardPitch, i - 1));
    if (m != kDrawBlank && Prefs().TrueCorners) {
        width = table.cardWidth;
    } else if (m == kDrawBlank) {
        width = 0;
    } else if (width > table.cardWidth) {
        width = table.cardWidth;
    }
    copy.x = Add(geo.OpponentHandLeft, Mul(geo.OpponentCardPitch, i - 1));
    if (width == 0) return copy;
    copy.drawn = true;
    copy.width = width;
    const int firstGroup = g.OpponentMeldStart[1];
    if (m == SrcCopy || (firstGroup != kNoGroup && i >= firstGroup)) {
        // Melded cards always show their face.
        copy.kind = OppCardIsMelded(i) && geo.MeldsColored ? SlotCopy::Meld : SlotCopy::Face;
        const CardDisplayState& s = CardDisplay();
        copy.srcX = s.ImageSourceX;
        copy.srcY = s.ImageSourceY;
    } else {
        copy.kind = SlotCopy::Back;
        copy.srcX = BackSourceX();
        copy.srcY = BackSourceY();
    }
    return copy;
}

void DrawOpponentSlot(const SlotCopy& copy) {
    if (!copy.drawn) return;
    const CardDisplayGeometry& geo = HandGeometry();
    const TableLayoutLink& table = TheTableLayoutLink();
    gdi::Surface& area = OpponentArea().Dc();
    const int height = table.cardHeight;
    CrdBlt(area, copy.x, 0, copy.width, height, copy.srcX, copy.srcY, copy.kind == SlotCopy::Meld ? kTintWithMeldColor : SrcCopy);
    const int span = Mul(geo.OpponentMeldGap, geo.OpponentCardPitch);
    if (span > table.cardWidth && copy.width == table.cardWidth)
        BoxClear(area, copy.x + table.cardWidth, 0, span - table.cardWidth, height, Prefs().MainTableColor);
}

// One call of a hand's drawing: the slot, the visible width and the mode.
struct SlotCall {
    int slot;
    int width;
    std::uint32_t mode;
};

// How a hand's cards cover one another and the area. A plain copy (a face or a back, no tint)
// of a whole card's height over the whole area height writes every pixel of its columns but the
// two at each side (the rounded corners leave those to what lies beneath), whatever lay there
// before; a tinted one keeps something of what lay beneath in its top and bottom rows. So a copy
// the next copy covers need not write past the next copy's third column, and the area need not be
// cleared where a copy will cover it. `clipRight` is the column each call's copy stops at;
// `covered` holds the runs of the area's columns that some copy covers, [first, end), in order
// and apart.
struct HandCover {
    std::vector<int> clipRight;
    std::vector<std::pair<int, int>> covered;
};

HandCover CoverOf(const std::vector<SlotCopy>& copies, const gdi::Surface& area) {
    const TableLayoutLink& table = TheTableLayoutLink();
    const gdi::Surface& images = CardDisplay().CardImages;
    const auto covers = [&](const SlotCopy& c) {
        return c.drawn && (c.kind == SlotCopy::Face || c.kind == SlotCopy::Back) && c.width >= 5 && c.y == 0 &&
               table.cardHeight >= area.Height() && c.srcX >= 0 && c.srcY >= 0 && c.srcX + c.width <= images.Width() &&
               c.srcY + table.cardHeight <= images.Height();
    };
    HandCover cover;
    cover.clipRight.assign(copies.size(), std::numeric_limits<int>::max());
    std::size_t next = copies.size();
    for (std::size_t k = copies.size(); k-- > 0;) {
        const SlotCopy& c = copies[k];
        if (!c.drawn || c.width == 0) continue;
        if (next < copies.size() && covers(copies[next])) {
            const SlotCopy& n = copies[next];
            if (c.x + c.width <= n.x + n.width - 2) cover.clipRight[k] = n.x + 2;
        }
        if (covers(c)) {
            const int first = std::max(c.x + 2, 0), end = std::min(c.x + c.width - 2, area.Width());
            if (first < end) cover.covered.emplace_back(first, end);
        }
        next = k;
    }
    std::sort(cover.covered.begin(), cover.covered.end());
    std::vector<std::pair<int, int>> runs;
    for (const auto& [first, end] : cover.covered) {
        if (!runs.empty() && first <= runs.back().second)
            runs.back().second = std::max(runs.back().second, end);
        else
            runs.emplace_back(first, end);
    }
    cover.covered = std::move(runs);
    return cover;
}

// The columns of a hand's area that showed nothing but the window background right after its
// last drawing, with the area's pixels' identity then and what the background's pixels there depend
// on. While both hold, laying the background on those columns again would change nothing.
struct PlainColumns {
    qint64 drawing = 0;
    std::vector<qint64> background;
    std::vector<std::pair<int, int>> runs;
};

std::vector<qint64> BackgroundInputs(const PictureBox& area) {
    return {TableLayout().picBackground.Image().cacheKey(), area.Left(), area.Top(), area.Dc().Width(), area.Dc().Height(),
            reinterpret_cast<qint64>(TableBoxes().PlayerSuperSlideArea)};
}

PlainColumns& PlainPlayerColumns() {
    static PlainColumns plain;
    return plain;
}

PlainColumns& PlainOpponentColumns() {
    static PlainColumns plain;
    return plain;
}

// Clears the area where no copy will cover it: the same pixels as a whole clear once the copies
// are made. Only the background picture is laid in parts, and not again where the area shows it
// still (`plain`); the plain colour clears the whole area. True when the area was cleared with the
// picture.
bool ClearUncovered(PictureBox& area, const HandCover& cover, const PlainColumns& plain, void (*clearWhole)()) {
    if (TableLayout().DisplayFrozen) return false;
    if (!Prefs().TableEffect || !area.Picture().IsNull()) {
        clearWhole();
        return false;
    }
    const bool known = plain.drawing != 0 && plain.drawing == area.Dc().Image().cacheKey() && plain.background == BackgroundInputs(area);
    const int height = area.Dc().Height();
    const auto lay = [&](int first, int end) {
        if (end > first) DrawBackground(area, first, 0, end - first, height, TableLayout().picBackground);
    };
    // [first, end) less the plain runs.
    const auto clear = [&](int first, int end) {
        if (!known) {
            lay(first, end);
            return;
        }
        for (const auto& [a, b] : plain.runs) {
            if (b <= first) continue;
            if (a >= end) break;
            lay(first, std::min(a, end));
            first = std::max(first, b);
        }
        lay(first, end);
    };
    int x = 0;
    for (const auto& [first, end] : cover.covered) {
        clear(x, first);
        x = end;
    }
    clear(x, area.Dc().Width());
    return true;
}

// What the area shows after a drawing that cleared it with the picture: the background wherever
// no copy was made.
void RememberPlainColumns(PlainColumns& plain, const PictureBox& area, const std::vector<SlotCopy>& copies) {
    std::vector<std::pair<int, int>> drawn;
    for (const SlotCopy& c : copies)
        if (c.drawn && c.width > 0) drawn.emplace_back(c.x, c.x + c.width);
    std::sort(drawn.begin(), drawn.end());
    plain.runs.clear();
    int x = 0;
    for (const auto& [first, end] : drawn) {
        if (first > x) plain.runs.emplace_back(x, first);
        x = std::max(x, end);
    }
    const int width = area.Dc().Width();
    if (width > x) plain.runs.emplace_back(x, width);
    plain.background = BackgroundInputs(area);
    plain.drawing = area.Dc().Image().cacheKey();
}

// Plans every call's copy; false (nothing planned) when a plan fails, so that the calls report it
// as they are made.
template <class Plan>
bool PlanCalls(const std::vector<SlotCall>& calls, Plan plan, std::vector<SlotCopy>& copies) {
    try {
        copies.clear();
        for (const SlotCall& call : calls) copies.push_back(plan(call.slot, call.width, call.mode));
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

void PutImagePlayer(int i, int w, std::uint32_t m) {
    try {
        const SlotCopy copy = PlanPlayerSlot(i, w, m);
        if (copy.drawn) DrawPlayerSlot(i, copy);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:PutImagePlayer", i, w, m));
    }
}

void PutImageOpponent(int i, int w, std::uint32_t m) {
    try {
        DrawOpponentSlot(PlanOpponentSlot(i, w, m));
    } catch (...) {
        ReportCurrentError(Where("Carddisp:PutImageOpponent", i, w, m));
    }
}

void ShowPlayer(bool show, int mode) {
    try {
        if (TableLayout().AwaitingStartClick) return;
        const GameState& g = Game();
        CardDisplayGeometry& geo = HandGeometry();
        const int cardWidth = TheTableLayoutLink().cardWidth;
        PictureBox& area = PlayerArea();
        if (g.PlayerHandCount == 0 || (mode == 4 && g.PlayerHandCount == g.MeldBuildCount)) {
            ClearPlayer(true);
            geo.PlayerHandLeft = CInt((area.Width() - cardWidth) / 2.0);
            geo.PlayerHandWidth = cardWidth;
            RefreshPlayer();
            return;
        }
        const PictureBox& floatCard = FloatCard();
        const int moused = MousedSlot();
        const bool floatShown = floatCard.Visible();
        const auto drawable = [&](int k) {
            const int card = g.PlayerCards[k];
            return card != kEmptySlot && (k != moused || !floatShown) && (mode == 1 || NotInMeld(kPlayerSide, card));
        };
        const std::uint32_t faceMode = g.DealingNow ? kDrawBack : SrcCopy;
        std::vector<SlotCall> calls;
        for (int i = 1; i <= g.PlayerCardCount;) {
            if (!drawable(i)) {
                calls.push_back({i, geo.PlayerCardStep, kDrawBlank});
                ++i;
                continue;
            }
            int j = 1;
            while (j <= geo.PlayerSlices && i + j <= g.PlayerCardCount && !drawable(i + j)) ++j;
            calls.push_back({i, Mul(j, geo.PlayerCardStep), faceMode});
            i += j;
        }
        std::vector<SlotCopy> copies;
        const bool planned = PlanCalls(calls, PlanPlayerSlot, copies);
        const HandCover cover = planned ? CoverOf(copies, area.Dc()) : HandCover{};
        PlainColumns& plain = PlainPlayerColumns();
        bool laid = false;
        if (mode == 1 && (floatCard.Height() >= TheTableLayoutLink().cardHeight || !AnimState().SuperSlideActive)) {
            if (planned)
                laid = ClearUncovered(area, cover, plain, [] { ClearPlayer(false); });
            else
                ClearPlayer(false);
        }
        plain.drawing = 0;
        if (show && !area.Visible()) area.SetVisible(true);

        for (std::size_t k = 0; k < calls.size(); ++k) {
            const CrdBltRightClip clip(planned ? cover.clipRight[k] : std::numeric_limits<int>::max());
            PutImagePlayer(calls[k].slot, calls[k].width, calls[k].mode);
        }
        if (laid) RememberPlainColumns(plain, area, copies);

        area.SetEnabled(true);
        RefreshPlayer();
        if (AutoState().AutoActive || g.PlayStatus == 1) GoDoEvents();
    } catch (...) {
        ReportCurrentError(Where("Carddisp:ShowPlayer", show, mode));
    }
}

void ShowOpponent(int mode) {
    try {
        if (TableLayout().AwaitingStartClick) return;
        const GameState& g = Game();
        CardDisplayGeometry& geo = HandGeometry();
        const int cardWidth = TheTableLayoutLink().cardWidth;
        PictureBox& area = OpponentArea();
        const bool empty = g.OpponentHandCount == 0 || (mode == 4 && g.OpponentHandCount == g.MeldBuildCount);
        std::vector<SlotCall> calls;
        const bool faceUp = g.OpponentFaceUp && !g.DealingNow;
        for (int i = 1; i <= g.OpponentCardCount && !empty;) {
            const int card = g.OpponentCards[i];
            if (card == kEmptySlot || !(NotInMeld(kOpponentSide, card) || (mode == 1 && InMeld(card)))) {
                ++i;
                continue;
            }
            int j = 1;
            while (j <= geo.OpponentMeldGap && i + j <= g.OpponentCardCount) {
                const int next = g.OpponentCards[i + j];
                if (next != kEmptySlot && (mode == 1 || NotInMeld(kOpponentSide, next))) break;
                ++j;
            }
            const int width = Mul(j, geo.OpponentCardPitch);
            if (faceUp) {
                calls.push_back({i, width, SrcCopy});
                i += j;
            } else {
                calls.push_back({i, width, kDrawBack});
                ++i;
            }
        }
        std::vector<SlotCopy> copies;
        const bool planned = PlanCalls(calls, PlanOpponentSlot, copies);
        const HandCover cover = planned ? CoverOf(copies, area.Dc()) : HandCover{};
        PlainColumns& plain = PlainOpponentColumns();
        bool laid = false;
        if (planned)
            laid = ClearUncovered(area, cover, plain, ClearOpponent);
        else
            ClearOpponent();
        plain.drawing = 0;
        if (empty) {
            if (laid) RememberPlainColumns(plain, area, copies);
            geo.OpponentHandLeft = CInt((area.Width() - cardWidth) / 2.0);
            geo.OpponentHandWidth = cardWidth;
            RefreshOpponent();
            return;
        }
        if (!area.Visible()) area.SetVisible(true);

        for (std::size_t k = 0; k < calls.size(); ++k) {
            const CrdBltRightClip clip(planned ? cover.clipRight[k] : std::numeric_limits<int>::max());
            PutImageOpponent(calls[k].slot, calls[k].width, calls[k].mode);
        }
        if (laid) RememberPlainColumns(plain, area, copies);

        RefreshOpponent();
        if (AutoState().AutoActive || LinkState().OnlineGame || g.PlayStatus == 1) GoDoEvents();
    } catch (...) {
        ReportCurrentError(Where("Carddisp:ShowOpponent", mode));
    }
}

void UpdatePlayer(int s, bool clear) {
    try {
        const GameState& g = Game();
        const CardDisplayGeometry& geo = HandGeometry();
        if (g.PlayerHandCount == 0) {
            ShowPlayer(true, 1);
            return;
        }
        if (Prefs().TrueCorners || geo.HandStaggered) {
            // Overlapping whole cards cannot be redrawn one at a time. The area is cleared once.
            if (clear && !ShowPlayerClearsFirst(1)) ClearPlayer(false);
            ShowPlayer(true, 1);
            return;
        }
        int first = s;
        int end = s;
        if (g.PlayerCards[s] == kEmptySlot) {
            first = s - 1;
            while (first >= 1 && g.PlayerCards[first] == kEmptySlot) --first;
            // No card close enough on the left to take over the gap.
            if (s - first >= geo.PlayerSlices || first < 1) first = s;
        }
        while (end < CardSlots::UBound && g.PlayerCards[end + 1] == kEmptySlot && end <= g.PlayerCardCount) ++end;
        PutImagePlayer(first, Mul(end - first + 1, geo.PlayerCardStep), g.PlayerCards[first] == kEmptySlot ? kDrawBlank : SrcCopy);
        PlayerArea().SetEnabled(true);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:UpdatePlayer", s, clear));
    }
}

void ClearPlayerHilites() {
    try {
        GameState& g = Game();
        for (int slot = 1; slot <= 70; ++slot) g.PlayerHilites[slot] = false;
        g.HiliteCount = 0;
    } catch (...) {
        ReportCurrentError(Where("Carddisp:ClearPlayerHilites"));
    }
}

bool InMeld(int card) {
    try {
        const GameState& g = Game();
        if (g.MeldPlaceIndex == 0) return true;
        return card / 10 == g.MeldBuild[g.MeldPlaceIndex] / 10;
    } catch (...) {
        ReportCurrentError(Where("Carddisp:InMeld", card));
    }
    return false;
}

bool NotInMeld(int side, int card) {
    try {
        const GameState& g = Game();
        // Element 0 of MeldBuild holds no card: with no card being placed nothing is left out.
        if (side == kOpponentSide) return card / 10 != g.MeldBuild[g.MeldPlaceIndex] / 10;
        for (int k = 1; k <= g.MeldBuildCount; ++k) {
            if (card / 10 == g.MeldBuild[k] / 10) return false;
        }
        return true;
    } catch (...) {
        ReportCurrentError(Where("Carddisp:NotInMeld", side, card));
    }
    return false;
}

int LastOpponentLive() {
    try {
        const GameState& g = Game();
        int slot = g.OpponentMeldStart[1] != kNoGroup ? g.OpponentMeldStart[1] - 1 : g.OpponentCardCount;
        while (slot >= 1 && g.OpponentCards[slot] == kEmptySlot) --slot;
        return std::max(slot, 0);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:LastOpponentLive"));
    }
    return 0;
}

}  // namespace rvz
