/*
 * Turns the card size and the number of cards into the shared geometry that both hands are drawn
 * from. SetSlices must run first, because SetHorizontalOffset starts from its SliceWidth and
 * BaseSlices and narrows the step until the row fits. The two Adjust...Display functions store
 * that step with the row's width and left edge, and the player's row may be narrowed further
 * there. The stagger functions work apart from this, on vertical offsets only. Where an error is
 * caught and reported, the values already written stay.
 */
#include "display/cards/hand_layout.h"

#include "core/error.h"
#include "display/cards/card_areas.h"
#include "display/cards/hand_drawing.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "model/hands.h"
#include "model/sorting.h"
#include "model/state.h"
#include "platform/basic.h"
#include "prefs/state.h"

#include <algorithm>

namespace rvz {

namespace {

// 16-bit arithmetic: an overflow raises error 6.
int Mul(int a, int b) { return CheckInt16(static_cast<long long>(a) * b); }
int Add(int a, int b) { return CheckInt16(static_cast<long long>(a) + b); }

// The width of a card area in pixels.
int AreaWidth(int side) { return (side == kOpponentSide ? OpponentArea() : PlayerArea()).Width(); }

}  // namespace

void SetSlices() {
    try {
        CardDisplayGeometry& g = HandGeometry();
        const int size = TheTableLayoutLink().cardSize;
        g.BaseSlices = Prefs().DoubleSpread ? 2 : 4;
        // A size of 71 gives 71 / 4 = 17.75, so 18; with two slices 35.5 becomes 36, as CInt
        // rounds halves to even.
        g.SliceWidth = CInt(static_cast<double>(size) / g.BaseSlices);
        g.PlayerSlices = g.BaseSlices;
        if (g.SpreadStep == 0) g.SpreadStep = CInt(size / 4.0);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:SetSlices"));
    }
}

void SetHorizontalOffset(int side, int count, int& step, int& slices) {
    try {
        const CardDisplayGeometry& g = HandGeometry();
        const int cardWidth = TheTableLayoutLink().cardWidth;
        step = g.SliceWidth;
        slices = g.BaseSlices;
        const int width = AreaWidth(side);
        // The test keeps one step of room beyond the row: step x count + step x slices against the
        // row's step x (count - 1) + CardWidth.
        const auto tooWide = [&] { return Add(Mul(step, count), Mul(step, slices)) > width; };
        if (!tooWide()) return;
        step = std::max(1, width / std::max(1, count));
        slices = cardWidth / step;
        // An odd quotient raised by one overshoots the width, so the loop comes back to it and
        // recounts its slices rounded up.
        if (step % 2 != 0) ++step;
        // Width 600, 40 cards 71 wide, starting at 18 x 4: the quotient 15 becomes 16, and 16 x
        // (40 + 4) = 704 is too wide. Step 15 needs 5 slices (675), 14 needs 6 (644), and 13 with
        // 6 gives 598, which fits.
        while (tooWide() && step > 1) {
            --step;
            slices = cardWidth / step;
            if (Mul(step, slices) < cardWidth) ++slices;
        }
    } catch (...) {
        ReportCurrentError(Where("Carddisp:SetHorizontalOffset", side, count, step, slices));
    }
}

void AdjustPlayerDisplay(int mode, bool centre) {
    try {
        CardDisplayGeometry& g = HandGeometry();
        const GameState& game = Game();
        const TableLayoutLink& table = TheTableLayoutLink();
        // Read before SetHorizontalOffset overwrites PlayerSlices, so the order of these two lines
        // affects the reserve.
        const int reserveSteps = game.PlayerMeldGroupCount == 0 ? g.PlayerSlices / 2 : 1;
        SetHorizontalOffset(kPlayerSide, game.PlayerCardCount, g.PlayerCardStep, g.PlayerSlices);
        const int width = AreaWidth(kPlayerSide);
        int reserve = 0;
        const auto measure = [&] {
            reserve = Mul(g.PlayerCardStep, reserveSteps);
            g.PlayerHandWidth = Add(Mul(g.PlayerCardStep, game.PlayerCardCount - 1), table.cardWidth);
        };
        measure();
        // The coarse fit knows nothing of the reserve. At width 600, step 13 and two reserve
        // steps, 40 cards need 578 + 26 + 5 = 609, so the step drops to 12: 539 + 24 + 5 = 568.
        // Centring then puts the left edge at 30.
        while (Add(Add(g.PlayerHandWidth, reserve), 5) >= width && g.PlayerCardStep > 1) {
            --g.PlayerCardStep;
            measure();
        }
        if (centre) {
            g.PlayerHandLeft = CInt((width - g.PlayerHandWidth) / 2.0);
        } else if (Add(Add(g.PlayerHandLeft, g.PlayerHandWidth), reserve) > width) {
            g.PlayerHandLeft = CheckInt16(static_cast<long long>(width) - g.PlayerHandWidth - reserve);
        }
        if (mode == 1) BoxClear(PlayerArea().Dc(), 0, 0, width, table.cardHeight, Prefs().MainTableColor);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:AdjustPlayerDisplay", mode, centre));
    }
}

void AdjustOpponentDisplay(int mode) {
    try {
        CardDisplayGeometry& g = HandGeometry();
        const GameState& game = Game();
        // The slices one card spans are stored in OpponentMeldGap.
        SetHorizontalOffset(kOpponentSide, game.OpponentCardCount, g.OpponentCardPitch, g.OpponentMeldGap);
        g.OpponentHandWidth = Add(Mul(game.OpponentCardCount - 1, g.OpponentCardPitch), TheTableLayoutLink().cardWidth);
        g.OpponentHandLeft = CInt((AreaWidth(kOpponentSide) - g.OpponentHandWidth) / 2.0);
        if (mode == 1) ClearOpponent();
    } catch (...) {
        ReportCurrentError(Where("Carddisp:AdjustOpponentDisplay", mode));
    }
}

void AdjustPlayerWidth() {
    try {
        const GameState& game = Game();
        if (game.PlayPhase != 1) return;
        CardDisplayGeometry& g = HandGeometry();
        // Stops at the first held card, so gaps inside the hand keep their width. It subtracts
        // from the stored width, so a second call without a new fit would subtract again.
        for (int slot = game.PlayerCardCount; slot >= 1 && game.PlayerCards[slot] == kEmptySlot; --slot) {
            g.PlayerHandWidth = CheckInt16(static_cast<long long>(g.PlayerHandWidth) - g.PlayerCardStep);
        }
    } catch (...) {
        ReportCurrentError(Where("Carddisp:AdjustPlayerWidth"));
    }
}

int FullStaggerUnit() { return CInt(TheTableLayoutLink().cardHeight * 17 / 100.0); }

namespace {

// The stagger's unit at full stagger: a sixth of a card's height, near enough, or less where the
// table has not room for that.
int StaggerUnit() {
    const int unit = FullStaggerUnit();
    const int limit = TableLayout().StaggerUnitLimit;
    // A negative limit means none, while 0 flattens the stagger.
    return limit >= 0 ? std::min(unit, limit) : unit;
}

}  // namespace

void SetPlayerStagger(double percent) {
    try {
        const int unit = StaggerUnit();
        // Truncated before multiplying, so the suits stay evenly spaced: 30 percent of 16 gives
        // 480 / 100 = 4, and offsets 12, 8, 4, 0.
        const int f = CInt(percent * unit) / 100;
        VbArray<int, 0, 3>& stagger = HandGeometry().PlayerSuitStagger;
        stagger[0] = Mul(3, f);
        stagger[1] = Mul(2, f);
        stagger[2] = f;
        stagger[3] = 0;
    } catch (...) {
        ReportCurrentError(Where("Carddisp:SetPlayerStagger", percent));
    }
}

// Uses the full unit, not PlayerSuitStagger, so a partial percentage does not change the result.
int StaggerDrop() { return HandGeometry().HandStaggered ? Mul(3, StaggerUnit()) : 0; }

int GetPlayerX(int card) {
    try {
        const int slot = PlayerSeq(card);
        if (slot != 0) return PlayerSlotX(slot);
    } catch (...) {
        ReportCurrentError(Where("Melding:GetPlayerX", card));
    }
    // A held card in slot 1 also gives 0 when PlayerHandLeft is 0.
    return 0;
}

void SetPlayerSort() {
    try {
        TheTableLayoutLink().ShowButtons(2);
        CardDisplayGeometry& g = HandGeometry();
        if (Game().HandUnsorted) {
            g.PlayerSortActive = false;
            return;
        }
        g.PlayerSortActive = true;
        SortPlayer(1);
        AdjustPlayerDisplay(1, true);
        ShowPlayer(true, 1);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:SetPlayerSort"));
    }
}

}  // namespace rvz
