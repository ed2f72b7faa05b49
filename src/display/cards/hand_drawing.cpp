#include "display/cards/hand_drawing.h"

#include "audio/state.h"
#include "core/error.h"
#include "core/waiting.h"
#include "display/animation/animation_state.h"
#include "display/animation/gesture.h"
#include "display/cards/blitter.h"
#include "display/cards/card_areas.h"
#include "display/cards/card_state.h"
#include "display/table/boxes.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/hand_geometry.h"
#include "model/hands.h"
#include "model/link_state.h"
#include "model/state.h"
#include "prefs/state.h"

#include <algorithm>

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

void PutImagePlayer(int i, int w, std::uint32_t m) {
    try {
        const GameState& g = Game();
        const CardDisplayGeometry& geo = HandGeometry();
        const TableLayoutLink& table = TheTableLayoutLink();
        const PrefsState& p = Prefs();
        const int moused = MousedSlot();
        const bool floatShown = FloatCardShown();
        if (m != kDrawBlank && (g.PlayerCards[i] == kEmptySlot || (i == moused && floatShown))) return;

        const int c = g.PlayerCards[i];
        SetImageCoords(c);
        int y = 0;
        if (m != kDrawBack && geo.HandStaggered && c != kEmptySlot && (i != moused || !floatShown))
            y = geo.PlayerSuitStagger[SuitOf(c) - 1];

        const int last = LastHeld(g.PlayerCards, g.PlayerCardCount, moused);
        int width = w;
        if (i >= last) width = CheckInt16(static_cast<long long>(geo.PlayerHandWidth) - Mul(geo.PlayerCardStep, i - 1));
        int blank = 0;
        if (m != kDrawBlank && (p.TrueCorners || geo.HandStaggered)) {
            width = table.cardWidth;
        } else if (m == kDrawBlank) {
            blank = width;
            width = 0;
        } else if (width > table.cardWidth) {
            blank = width - table.cardWidth;
            width = table.cardWidth;
        }

        const int x = Add(geo.PlayerHandLeft, Mul(geo.PlayerCardStep, i - 1));
        gdi::Surface& area = PlayerArea().Dc();
        const int height = table.cardHeight;
        const int tableColour = p.MainTableColor;
        if (width != 0) {
            const CardDisplayState& s = CardDisplay();
            const bool autoActive = AutoState().AutoActive;
            const VbArray<int, 1, 2>& pair = Audio().AmbiguousCardPair;
            if (g.PlayerHilites[i] && (i != moused || AnimState().MouseHiliteCard != 0)) {
                CrdBlt(area, x, y, width, height, s.ImageSourceX, s.ImageSourceY, NotSrcCopy);
            } else if (!autoActive && pair[1] != 0 && (i == pair[1] || i == pair[2])) {
                CrdBltInColour(area, x, y, width, height, kAmbiguousCardColor);
            } else if (!autoActive && g.TakenCardHilite && i == g.TakenCardSlot) {
                CrdBltInColour(area, x, y, width, height, kTakenCardColor);
            } else if (m == kDrawBack) {
                CrdBlt(area, x, y, width, height, BackSourceX(), BackSourceY(), SrcCopy);
            } else if (geo.MeldsColored && g.PlayerMeldStart[1] != kNoGroup && i >= g.PlayerMeldStart[1]) {
                CrdBlt(area, x, y, width, height, s.ImageSourceX, s.ImageSourceY, kTintWithMeldColor);
            } else {
                CrdBlt(area, x, y, width, height, s.ImageSourceX, s.ImageSourceY, SrcCopy);
            }
            // A card whose slices span more than the card: the rest of its span shows the table.
            const int span = Mul(geo.PlayerSlices, geo.PlayerCardStep);
            if (span - 1 > table.cardWidth && width == table.cardWidth)
                BoxClear(area, x + table.cardWidth, y, span - table.cardWidth, height, tableColour);
        }
        if (blank != 0) BoxClear(area, x + width, y, blank, height, tableColour);
        // Empty slots follow the last card.
        if (i == last && last != g.PlayerCardCount) BoxClear(area, x + table.cardWidth, y, table.cardWidth, height, tableColour);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:PutImagePlayer", i, w, m));
    }
}

void PutImageOpponent(int i, int w, std::uint32_t m) {
    try {
        const GameState& g = Game();
        const CardDisplayGeometry& geo = HandGeometry();
        const TableLayoutLink& table = TheTableLayoutLink();
        const PrefsState& p = Prefs();
        if (m != kDrawBlank && g.OpponentCards[i] == kEmptySlot) return;

        const int c = g.OpponentCards[i];
        SetImageCoords(c);
        const int last = LastHeld(g.OpponentCards, g.OpponentCardCount);
        int width = w;
        if (i >= last) width = CheckInt16(static_cast<long long>(geo.OpponentHandWidth) - Mul(geo.OpponentCardPitch, i - 1));
        if (m != kDrawBlank && p.TrueCorners) {
            width = table.cardWidth;
        } else if (m == kDrawBlank) {
            width = 0;
        } else if (width > table.cardWidth) {
            width = table.cardWidth;
        }
        const int x = Add(geo.OpponentHandLeft, Mul(geo.OpponentCardPitch, i - 1));
        if (width == 0) return;

        gdi::Surface& area = OpponentArea().Dc();
        const int height = table.cardHeight;
        const int firstGroup = g.OpponentMeldStart[1];
        if (m == SrcCopy || (firstGroup != kNoGroup && i >= firstGroup)) {
            // Melded cards always show their face.
            const std::uint32_t op = OppCardIsMelded(i) && geo.MeldsColored ? kTintWithMeldColor : SrcCopy;
            const CardDisplayState& s = CardDisplay();
            CrdBlt(area, x, 0, width, height, s.ImageSourceX, s.ImageSourceY, op);
        } else {
            CrdBlt(area, x, 0, width, height, BackSourceX(), BackSourceY(), SrcCopy);
        }
        const int span = Mul(geo.OpponentMeldGap, geo.OpponentCardPitch);
        if (span > table.cardWidth && width == table.cardWidth)
            BoxClear(area, x + table.cardWidth, 0, span - table.cardWidth, height, p.MainTableColor);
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
        if (mode == 1 && (floatCard.Height() >= TheTableLayoutLink().cardHeight || !AnimState().SuperSlideActive)) ClearPlayer(false);
        if (show && !area.Visible()) area.SetVisible(true);

        const int moused = MousedSlot();
        const bool floatShown = floatCard.Visible();
        const auto drawable = [&](int k) {
            const int card = g.PlayerCards[k];
            return card != kEmptySlot && (k != moused || !floatShown) && (mode == 1 || NotInMeld(kPlayerSide, card));
        };
        const std::uint32_t faceMode = g.DealingNow ? kDrawBack : SrcCopy;
        for (int i = 1; i <= g.PlayerCardCount;) {
            if (!drawable(i)) {
                PutImagePlayer(i, geo.PlayerCardStep, kDrawBlank);
                ++i;
                continue;
            }
            int j = 1;
            while (j <= geo.PlayerSlices && i + j <= g.PlayerCardCount && !drawable(i + j)) ++j;
            PutImagePlayer(i, Mul(j, geo.PlayerCardStep), faceMode);
            i += j;
        }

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
        ClearOpponent();
        if (g.OpponentHandCount == 0 || (mode == 4 && g.OpponentHandCount == g.MeldBuildCount)) {
            geo.OpponentHandLeft = CInt((area.Width() - cardWidth) / 2.0);
            geo.OpponentHandWidth = cardWidth;
            RefreshOpponent();
            return;
        }
        if (!area.Visible()) area.SetVisible(true);

        const bool faceUp = g.OpponentFaceUp && !g.DealingNow;
        for (int i = 1; i <= g.OpponentCardCount;) {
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
                PutImageOpponent(i, width, SrcCopy);
                i += j;
            } else {
                PutImageOpponent(i, width, kDrawBack);
                ++i;
            }
        }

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
