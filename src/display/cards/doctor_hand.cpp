#include "display/cards/doctor_hand.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "core/system.h"
#include "display/cards/blitter.h"
#include "display/cards/card_state.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/stock_display.h"
#include "display/cards/table_cards.h"
#include "display/cards/trick_display.h"
#include "display/neighbours.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_link.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/hands.h"
#include "model/link_state.h"
#include "model/parameters.h"
#include "model/sorting.h"
#include "model/state.h"
#include "platform/basic.h"
#include "platform/color.h"
#include "platform/gdi.h"
#include "prefs/state.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rvz {

namespace {

// The status bar's round field, which shows the trump suit.
constexpr int kRoundField = 16;
// The tint of the player's own cards in the spread.
constexpr int kHeldCardTint = static_cast<int>(RGB(192, 192, 192));
constexpr int kSuits = 4;
constexpr int kHighestSortValue = 16;

// The spread's steps between columns and between rows, in the table's pixels.
double StepX() {
    const int perRow = TableCards().DoctorCardsPerRow;
    return (TableMat().Width() - TheTableLayoutLink().cardWidth - 2) / static_cast<double>(perRow - 1);
}
double StepY() { return (TableMat().Height() - TheTableLayoutLink().cardHeight - 2) / 3.0; }

// The card of sort value `sortValue` (1..16) in the row of suit `suit` (1..4).
int SpreadCard(int suit, int sortValue) { return 10 * (sortValue + 16 * (suit - 1)); }

// While more than the trump card lies in the stock of a round in play, the trump suit is the suit
// of the card under the stock: a swap of that card changes the trumps.
bool TrumpsFollowTheTrumpCard(const GameState& g) { return g.DeckSize != g.StockPointer && g.PlayPhase == 1 && !g.NoRoundInPlay; }

// Whether the round stays one its rules can have once the two cards change places. The trump suit
// is the turned-up card's: it may change with a swap only while that card still lies under the
// stock (with more above it), where the swap changes it as dealt and in play alike. Once the dix
// was exchanged for it, or the card was taken, the card turned up as dealt and the card at the
// pack's end keep their suit. And each trick played keeps its winner under the cards now in it.
bool SwapKeepsTheRound(const GameState& g, int number, int other) {
    if (g.NoRoundInPlay || g.DeckSize < 1) return true;
    const auto swapped = [number, other](int entry) { return SwappedCard(entry, number, other); };
    const int trumpCard = g.Deck[g.DeckSize];
    int trumps = g.TrumpSuit;
    if (TrumpsFollowTheTrumpCard(g) && g.TurnUpCard / 10 == trumpCard / 10) {
        trumps = SuitOf(swapped(trumpCard));
    } else if (SuitOf(swapped(g.TurnUpCard)) != SuitOf(g.TurnUpCard) || SuitOf(swapped(trumpCard)) != SuitOf(trumpCard)) {
        return false;
    }
    // The clicked card may lie in a trick; the held card never does.
    const auto played = [number, other](int entry) { return entry / 10 == number ? 10 * other + entry % 10 : entry; };
    for (int i = 2; i <= g.PlayedCount; i += 2) {
        const int led = g.PlayedCards[i - 1];
        const int follower = g.PlayedCards[i];
        if (FollowerWinsTrick(led, follower, g.TrumpSuit) != FollowerWinsTrick(played(led), played(follower), trumps)) return false;
    }
    return true;
}

// The card of number `number` lies in one of a side's meld groups on the table, the incomplete one
// too (its slots from the first group's start on).
bool OnTheTable(const CardSlots& cards, int count, const MeldGroupTable& starts, int number) {
    const int first = starts[1];
    if (first < 1) return false;
    for (int slot = first; slot <= count; ++slot)
        if (cards[slot] / 10 == number) return true;
    return false;
}

// The dix at the pack's end has scored there: exchanged for the card turned up, or turned up
// itself and scored for the dealer.
bool DixScoredAtThePacksEnd(const GameState& g, int number) {
    const int last = g.Deck[g.DeckSize];
    if (last / 10 != number || ValueOf(last) != DixValue()) return false;
    return number != g.TurnUpCard / 10 || Prefs().DixDealt;
}

// The dix of trumps lies in a trick of the stock phase where it scored as it was played from the
// hand (without "DixMeld", not the card at the pack's end): that play scored it as a dix declared,
// and no meld use marks it. One played from a meld on the table is marked by that meld already.
bool DixScoredAsPlayed(const GameState& g, int number) {
    if (Prefs().DixMeld || number == g.Deck[g.DeckSize] / 10) return false;
    const int stockTricks = (g.DeckSize - 2 * GetDealSize()) / 2;
    for (int i = 1; i <= g.PlayedCount && (i + 1) / 2 <= stockTricks; ++i)
        if (g.PlayedCards[i] / 10 == number && IsTrumpDix(g.PlayedCards[i])) return true;
    return false;
}

// The card stands in a meld of either side: laid on the table, or counted in a meld laid this
// round wherever it lies now (taken back into the hand, played to a trick), or the dix that scored
// at the pack's end or as it was played.
bool StandsInAMeld(const GameState& g, int number) {
    return g.PlayerMeldUse[number] != 0 || g.OpponentMeldUse[number] != 0 ||
           OnTheTable(g.PlayerCards, g.PlayerCardCount, g.PlayerMeldStart, number) ||
           OnTheTable(g.OpponentCards, g.OpponentCardCount, g.OpponentMeldStart, number) || DixScoredAtThePacksEnd(g, number) ||
           DixScoredAsPlayed(g, number);
}

// A card that stands in a meld changes places only with the other copy of itself: any other card
// would leave a meld on the table that is no meld, or points scored for cards no longer in it (a
// dix exchanged or dealt could score again). The two copies are one card to every meld. Outside a
// round in play nothing stands in a meld: the next deal deals afresh.
bool SwapKeepsTheMelds(const GameState& g, int number, int other) {
    if (g.NoRoundInPlay || g.DeckSize < 1) return true;
    if (!StandsInAMeld(g, number) && !StandsInAMeld(g, other)) return true;
    return SuitOf(10 * number) == SuitOf(10 * other) && ValueOf(10 * number) == ValueOf(10 * other);
}

// CardHiliteColor set for as long as it lives, then put back however the drawing ended.
class HiliteColour {
public:
    explicit HiliteColour(int colour) : held_(Prefs().CardHiliteColor) { Prefs().CardHiliteColor = colour; }
    ~HiliteColour() { Prefs().CardHiliteColor = held_; }
    HiliteColour(const HiliteColour&) = delete;
    HiliteColour& operator=(const HiliteColour&) = delete;

private:
    int held_;
};

void StartSpread() {
    TableCardsState& cards = TableCards();
    const GameState& g = Game();
    cards.DoctorHandActive = true;
    Neighbours().mainWindow->DisableMenus();
    PictureBox& area = DiscardArea();
    PictureBox& mat = TableMat();
    cards.DoctorDiscardVisible = area.Visible();
    cards.DoctorTableEnabled = mat.Enabled();
    mat.SetEnabled(true);
    area.SetVisible(false);
    Game().PlayerSelect = 0;
    // The 48-card pack has no sevens and eights: its rows begin at the nines.
    cards.DoctorCardsPerRow = g.DeckSize / 4;
    cards.DoctorFirstValue = cards.DoctorCardsPerRow == 12 ? 5 : 1;
}

void DrawSpread() {
    const TableCardsState& cards = TableCards();
    const TableLayoutLink& table = TheTableLayoutLink();
    PictureBox& mat = TableMat();
    DrawBackgroundTable(0, 0, mat.Width(), mat.Height());
    const HiliteColour grey(kHeldCardTint);
    const double stepX = StepX();
    const double stepY = StepY();
    const CardDisplayState& s = CardDisplay();
    for (int row = 0; row < kSuits; ++row) {
        for (int column = 0; column < cards.DoctorCardsPerRow; ++column) {
            const int card = SpreadCard(row + 1, cards.DoctorFirstValue + column);
            SetImageCoords(card);
            CrdBlt(mat.Dc(), CInt(column * stepX), CInt(row * stepY), table.cardWidth, table.cardHeight, s.ImageSourceX, s.ImageSourceY,
                   PlayerSeq(card) == 0 ? gdi::rop::SrcCopy : gdi::rop::NotSrcCopy);
        }
    }
    mat.Refresh();
}

void EndSpread() {
    TableCardsState& cards = TableCards();
    CheckTableEffect(1);
    PictureBox& area = DiscardArea();
    if (cards.DoctorDiscardVisible) {
        area.SetVisible(true);
        area.Refresh();
        ShowDiscard();
    } else {
        area.SetVisible(false);
    }
    TableMat().SetEnabled(cards.DoctorTableEnabled);
    cards.DoctorHandActive = false;
    Neighbours().mainWindow->EnableMenus();
}

}  // namespace

void ShowCardsOnTable(bool show, int first) {
    try {
        if (LinkState().OnlineGame) return;
        if (!show) {
            EndSpread();
            return;
        }
        if (first == 1) StartSpread();
        DrawSpread();
    } catch (...) {
        ReportCurrentError(Where("Carddisp:ShowCardsOnTable", show, first));
    }
}

void SelectedCardOnTable(int x, int y) {
    try {
        GameState& g = Game();
        const int row = static_cast<int>(std::floor(y / StepY()));
        const int column = static_cast<int>(std::floor(x / StepX()));
        const int suit = std::clamp(row + 1, 1, kSuits);
        const int sortValue = std::clamp(column + (g.DeckSize == 48 ? 5 : 1), 1, kHighestSortValue);
        const int clicked = SpreadCard(suit, sortValue);
        if (PlayerSeq(clicked) != 0 || g.PlayerSelect == 0) return;
        const int held = g.PlayerCards[g.PlayerSelect];
        const int number = clicked / 10;
        const int heldNumber = held / 10;
        // A card that cannot change places without undoing the round's trumps, a trick's winner or
        // a meld is not offered: the bell, and the selection stays for another card.
        if (!SwapKeepsTheRound(g, number, heldNumber) || !SwapKeepsTheMelds(g, number, heldNumber)) {
            SoundBell();
            return;
        }

        for (int i = 1; i <= g.DeckSize; ++i) g.Deck[i] = SwappedCard(g.Deck[i], number, heldNumber);
        // The turned-up card a replay puts back at the end of the pack follows the swap too.
        g.TurnUpCard = SwappedCard(g.TurnUpCard, number, heldNumber);
        bool withOpponent = false;
        for (int i = 1; i <= g.OpponentCardCount && !withOpponent; ++i) {
            if (g.OpponentCards[i] / 10 != number) continue;
            g.OpponentCards[i] = 10 * heldNumber + g.OpponentCards[i] % 10;
            withOpponent = true;
        }
        if (withOpponent && !g.DealingNow && g.OpponentFaceUp) {
            SortOpponent();
            ShowOpponent(1);
        }
        if (!withOpponent) {
            for (int i = 1; i <= g.PlayedCount; ++i) {
                if (g.PlayedCards[i] / 10 != number) continue;
                g.PlayedCards[i] = 10 * heldNumber + g.PlayedCards[i] % 10;
                break;
            }
        }
        g.PlayerCards[g.PlayerSelect] = 10 * number + held % 10;
        // What each card served in melds goes with it (a meld's card swapped for its other copy).
        std::swap(g.PlayerMeldUse[number], g.PlayerMeldUse[heldNumber]);
        std::swap(g.OpponentMeldUse[number], g.OpponentMeldUse[heldNumber]);
        // An undo after the swap gives the cards back as the pack now holds them.
        DisplayNeighbours().saved->SwapCardsInUndo(number, heldNumber);

        ClearPlayerHilites();
        g.PlayerSelect = 0;
        SortPlayer(1);
        ShowPlayer(true, 1);
        // The chosen card is no longer selected: the status bar stops asking for more cards of a
        // meld and says again what the turn asks for.
        DisplayNeighbours().game->SetPlayStatus(g.PlayStatus);
        ShowCardsOnTable(true, 4);
        // The trump card may have been the clicked card.
        if (TrumpsFollowTheTrumpCard(g)) {
            ShowTrump(g.Deck[g.DeckSize], true);
            g.TrumpSuit = SuitOf(g.Deck[g.DeckSize]);
            DrawButtonDown(kRoundField);
        }
    } catch (...) {
        ReportCurrentError(Where("Carddisp:SelectedCardOnTable", x, y));
    }
}

}  // namespace rvz
