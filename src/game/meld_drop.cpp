#include "game/meld_drop.h"

#include "core/error.h"
#include "core/rule_messages.h"
#include "display/animation/flights_play.h"
#include "display/animation/float_card.h"
#include "display/cards/dix_exchange.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/cards/player_moves.h"
#include "display/table/boxes.h"
#include "model/hand_geometry.h"
#include "model/meld_names.h"
#include "model/sorting.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_check.h"
#include "rules/meld_register.h"
#include "rules/meld_table.h"
#include "rules/test_hand.h"

namespace rvz {

namespace {

// Rule-violation messages of the drop.
constexpr int kUseHandCard = 19;
constexpr int kNotADix = 142;
// Empty slots laid before a later group (the first keeps a card's width more); the sort that
// follows lays the gap and spacers out at rest.
constexpr int kGroupSpacing = 2;
// The slots of the player's array.
constexpr int kLastSlot = 70;

int FreeGroup() {
    const GameState& g = Game();
    for (int group = 1; group <= MeldGroupTable::UBound; ++group) {
        if (g.PlayerMeldStart[group] == kNoGroup) return group;
    }
    return 0;
}

// The empty slots laid before a new group.
int Separators(int group) { return group == 1 ? HandGeometry().PlayerSlices + 1 : kGroupSpacing; }

// The table has room for the highlighted cards: a group entry when a new group is to open, and
// slots for them (with the new group's separators) within the array.
bool RoomOnTable(int pending) {
    const GameState& g = Game();
    const int group = pending != 0 ? pending : FreeGroup();
    if (group == 0) return false;
    const int separators = pending != 0 ? 0 : Separators(group);
    return g.PlayerCardCount + separators + g.HiliteCount <= kLastSlot;
}

// Refused: the hand shown again, the message, a dragged card flown back.
void Refuse(int message) {
    ShowPlayer(true, 1);
    ErrorMessage(int{message});
    ReturnFloatCardToPlayer(true);
}

// Cards that can grow into a meld were refused: the check's message (for one card alone, that
// it is no dix), a card in flight flown back.
void RefusePartial(int refusal, int pending) {
    GameState& g = Game();
    if (g.HiliteCount == 1 && pending == 0) {
        Refuse(kNotADix);
        return;
    }
    ShowPlayer(true, 1);
    if (FloatCard().Visible()) {
        ReturnFloatCardToPlayer(true);
        g.DraggedCardSlot = 0;
        ShowPlayer(true, 1);
        HideFloatCard();
    }
    DispMeldError(refusal);
}

void RefuseMeld(int refusal) {
    DispMeldError(refusal);
    ReturnFloatCardToPlayer(true);
}

// Moves the highlighted cards behind the last slot into their group (the incomplete meld's, or a
// new one after its separators) of that meld type, then lays the hand and the groups out at rest.
// Yes when a new group was opened.
bool LayIntoGroup(int pending, int meldType) {
    GameState& g = Game();
    const bool opened = pending == 0;
    const int group = opened ? FreeGroup() : pending;
    if (opened) {
        g.PlayerMeldStart[group] = g.PlayerCardCount + 1;
        for (int k = Separators(group); k > 0; --k) {
            g.PlayerCards[++g.PlayerCardCount] = kEmptySlot;
            g.PlayerHilites[g.PlayerCardCount] = false;
            ++g.PlayerMeldedCount;
        }
    }
    g.PlayerMeldType[group] = meldType;

    g.MeldBuildCount = 0;
    for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
        if (g.PlayerHilites[slot] && g.PlayerCards[slot] != kEmptySlot) g.MeldBuild[++g.MeldBuildCount] = g.PlayerCards[slot];
    }
    SortMeldTest();
    LiftMeldOffHand(meldType);
    for (int i = 1; i <= g.MeldBuildCount; ++i) {
        const int from = PlayerMeldCard(g.MeldBuild[i]);
        g.PlayerCards[++g.PlayerCardCount] = g.MeldBuild[i];
        g.PlayerHilites[g.PlayerCardCount] = false;
        g.PlayerHilites[from] = false;
        g.PlayerCards[from] = kEmptySlot;
        ++g.PlayerMeldedCount;
    }
    g.PlayerHandCount = g.PlayerCardCount - g.PlayerMeldedCount;
    g.HiliteCount = 0;
    SortLastPlayerMeld();
    DefragPlayerMelds();
    if (opened && g.PlayerMeldGroupCount == 0) AdjustPlayerDisplay(4, false);
    SortPlayer(1);
    AdjustPlayerDisplay(4, false);
    return opened;
}

}  // namespace

MeldDrop DropHighlightedCards(int leadSlot) {
    MeldDrop drop;
    try {
        GameState& g = Game();
        const PrefsState& p = Prefs();
        const int pending = g.PlayerMeldGroupCount;
        if (pending == 0 && !p.NoHandReq && g.PlayerMeldStart[1] != kNoGroup && leadSlot >= g.PlayerMeldStart[1]) {
            Refuse(kUseHandCard);
            return drop;
        }
        // A lone dix may be exchanged into the hand, which needs no room on the table; anything
        // else that would need a 21st group or a slot past the last is refused before the check
        // changes anything.
        const bool mayStayInHand = g.HiliteCount == 1 && !p.DixMeld;
        if (!mayStayInHand && !RoomOnTable(pending)) {
            RefuseMeld(kCannotMeld);
            return drop;
        }
        const int meldType = CheckPlayerMeld();
        if (meldType < 0) {
            RefuseMeld(meldType);
            return drop;
        }
        if (meldType == 0) {
            const int group = CheckPlayerPartial(pending);
            if (group < 1) {
                g.PlayerMeldGroupCount = pending;
                RefusePartial(group, pending);
                return drop;
            }
            g.PlayerMeldGroupCount = group;
        }
        drop.meldType = meldType;
        drop.intoHand = meldType == kExchangedDix && !p.DixMeld;
        if (!drop.intoHand && !RoomOnTable(pending)) {
            // Only a lone card that is no exchanged dix gets here: nothing was exchanged.
            g.PlayerMeldGroupCount = pending;
            RefuseMeld(kCannotMeld);
            return drop;
        }
        if (meldType > 0) {
            RegisterPlayerMeld(meldType);
            Game().RemarkMeldText = SpokenMeld(meldType);
            Game().RemarkMeldPoints = MeldPointScore(meldType);
        }
        drop.laid = true;
        if (drop.intoHand) {
            ClearPlayerHilites();
            MoveExchangeToHand();
        } else {
            drop.openedGroup = LayIntoGroup(pending, meldType);
        }
    } catch (...) {
        ReportCurrentError(Where("Cardctrl:DropHighlightedCards", leadSlot));
    }
    return drop;
}

}  // namespace rvz
