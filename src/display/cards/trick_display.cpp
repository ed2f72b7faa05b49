#include "display/cards/trick_display.h"

#include "audio/sound_effects.h"
#include "core/error.h"
#include "core/waiting.h"
#include "display/animation/animation_state.h"
#include "display/animation/float_card.h"
#include "display/cards/blitter.h"
#include "display/cards/card_areas.h"
#include "display/cards/card_state.h"
#include "display/cards/table_cards.h"
#include "display/neighbours.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "model/hand_geometry.h"
#include "model/state.h"
#include "platform/basic.h"
#include "platform/gdi.h"
#include "prefs/state.h"

#include <QString>

namespace rvz {

namespace {

// The pile cards lie this far right of the area's left edge, plus 2 pixels per trick.
constexpr int kPileLeft = 18;
constexpr int kGatherPauseMs = 200;

// The y of a row in the trick area: a card `offset` pixels above the middle.
int RowTop(double offset) { return CInt(DiscardArea().Height() / 2.0 - offset); }

}  // namespace

void PutImageDiscard(int position, int card) {
    try {
        const TableLayoutLink& table = TheTableLayoutLink();
        PictureBox& area = DiscardArea();
        const int y = position == kOpponentTrickPosition ? 0 : table.cardHeight + 2;
        if (!area.Visible()) {
            ClearDiscard(false);
            area.SetVisible(true);
        }
        SetImageCoords(card);
        const CardDisplayState& s = CardDisplay();
        CrdBlt(area.Dc(), area.Width() - table.cardWidth, y, table.cardWidth, table.cardHeight, s.ImageSourceX, s.ImageSourceY,
               Game().DiscardHilites[position] ? gdi::rop::NotSrcCopy : gdi::rop::SrcCopy);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:PutImageDiscard", position, card));
    }
}

void AddToDiscardDisplay(int position) {
    try {
        const GameState& g = Game();
        PutImageDiscard(position, g.PlayedCards[g.PlayedCount]);
        DiscardArea().Refresh();
    } catch (...) {
        ReportCurrentError(Where("Carddisp:AddToDiscardDisplay", position));
    }
}

void PutImageTrick(int pile, int k, bool newTrick) {
    try {
        GameState& g = Game();
        const TableLayoutLink& table = TheTableLayoutLink();
        const PrefsState& p = Prefs();
        PictureBox& area = DiscardArea();
        const int x = CheckInt16(2LL * k);
        const bool opponents = pile == kOpponentPile;
        const int y = RowTop(opponents ? TableLayout().TrickOffsetLarge : TableLayout().TrickOffsetSmall);
        if (newTrick) g.TrickWinners[g.OpponentTricks + g.PlayerTricks + 1] = opponents ? kOpponentSide : kPlayerSide;
        if (newTrick && !p.NoAnimation) {
            // The winning card flies onto the other card of the trick, both go, and after a moment
            // the card turns over on its way to the pile.
            const int columnX = area.Left() + area.Width() - table.cardWidth;
            MoveFloatCard(kFlightPlay, false, columnX, opponents ? area.Top() + area.Height() - table.cardHeight : area.Top());
            BoxClear(area.Dc(), area.Width() - table.cardWidth, 0, table.cardWidth, area.Height(), p.MatColor);
            WaitAMoment(kGatherPauseMs);
            WaitForSilence();
            SetFlipInfo(1, 1, kEmptySlot);
            MoveFloatCard(kFlightPlay, true, area.Left() + x + kPileLeft, area.Top() + y);
            PlaySoundEffect(p.SoundCardPlace, false, false);
        }
        CrdBlt(area.Dc(), CheckInt16(x + kPileLeft), y, table.cardWidth, table.cardHeight, BackSourceX(), BackSourceY(),
               gdi::rop::SrcCopy);
        if (newTrick) area.Refresh();
        HideFloatCard();
    } catch (...) {
        ReportCurrentError(Where("Carddisp:PutImageTrick", pile, k, newTrick));
    }
}

void PutImageTrickSpread(int i, int index) {
    try {
        const GameState& g = Game();
        const TableLayoutLink& table = TheTableLayoutLink();
        const int trick = (i - 1) / 2 + 1;
        const int x = CInt(i * HandGeometry().SpreadStep / 2.0);
        const int y = RowTop(g.TrickWinners[trick] == kOpponentSide ? table.cardHeight * 5 / 6.0 : table.cardHeight / 6.0);
        SetImageCoords(g.PlayedCards[index]);
        const CardDisplayState& s = CardDisplay();
        CrdBlt(DiscardArea().Dc(), x, y, table.cardWidth, table.cardHeight, s.ImageSourceX, s.ImageSourceY, gdi::rop::SrcCopy);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:PutImageTrickSpread", i, index));
    }
}

void ShowTricks(int mode) {
    try {
        const GameState& g = Game();
        TableLayoutLink& table = TheTableLayoutLink();
        PictureBox& area = DiscardArea();
        const int n = g.OpponentTricks + g.PlayerTricks;
        const bool halfTrick = g.PlayedCount % 2 != 0;
        if (n > 0 && mode == kTrickSpread) {
            ClearDiscard(false);
            // The card led to the trick in play stays in its place beside the spread.
            if (halfTrick) {
                PutImageDiscard(g.OpponentHandCount < g.PlayerHandCount ? kOpponentTrickPosition : kPlayerTrickPosition,
                                g.PlayedCards[g.PlayedCount]);
            }
            int& step = HandGeometry().SpreadStep;
            step = CInt(area.Width() / (2.0 * n) * 1.45);
            if (table.cardWidth / 2.5 < step) step = CInt(table.cardWidth / 2.5);
            const int first = g.PlayedCount - 2 * n - (halfTrick ? 1 : 0);
            for (int i = 1; i <= 2 * n; ++i) PutImageTrickSpread(i, i + first);
            area.Refresh();
        } else if (n > 0) {
            ClearDiscard(false);
            for (int j = 1; j <= n; ++j) PutImageTrick(g.TrickWinners[j] == kOpponentSide ? kOpponentPile : kPlayerPile, j - 1, false);
            // Block copies show only once the area is refreshed: the piles drawn again (in a new
            // back, say) would otherwise wait for the next repaint of the table.
            area.Refresh();
        }
        area.SetVisible(true);
        // The opponent has led and the player is to follow: its card stays on view.
        if (halfTrick && g.WhoseTurn == kPlayerSide && mode != kTrickSpread && !AnimState().TrickPilesMoving) {
            PutImageDiscard(kOpponentTrickPosition, g.PlayedCards[g.PlayedCount]);
            area.Refresh();
        }
    } catch (...) {
        ReportCurrentError(Where("Carddisp:ShowTricks", mode));
    }
}

void ClickmenuReviewTricks(int mode) {
    try {
        TableCardsState& cards = TableCards();
        PictureBox& area = DiscardArea();
        if (mode == 0 || mode == 1) {
            cards.ReviewingTricks = true;
            area.SetTag(QString::number(area.Width()));
            ShowTricks(kTrickSpread);
        }
        if (mode == 0) DisplayNeighbours().game->ShowTrickReview();
        if (mode == 0 || mode == 2) {
            cards.ReviewingTricks = false;
            // The width kept at the review's start (none kept: the width stays).
            if (const int width = static_cast<int>(Val(area.Tag())); width > 0) area.SetWidth(width);
            ShowTricks(kTrickPiles);
            area.Refresh();
        }
    } catch (...) {
        ReportCurrentError(Where("Carddisp:ClickmenuReviewTricks", mode));
    }
}

void ShowDiscard() {}

}  // namespace rvz
