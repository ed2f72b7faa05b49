#include "game/meld_drop.h"

#include "core/error.h"
#include "core/rule_messages.h"
#include "display/cards/hand_display_seam.h"
#include "display/cards/hand_drawing.h"
#include "model/auto_state.h"
#include "model/meld_names.h"
#include "model/sorting.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_check.h"
#include "rules/meld_register.h"
#include "rules/meld_table.h"
#include "saved/undo_snapshots.h"

#include <vector>

namespace rvz {

namespace {

// Rule-violation messages of the drop.
constexpr int kUseHandCard = 19;
constexpr int kNotADix = 142;
// Empty slots laid before a new group; the sort that follows lays the gap and spacers at rest.
constexpr int kGroupSpacing = 2;

// A highlighted card lies in the hand part.
bool HandCardHighlighted() {
    const GameState& g = Game();
    const int handEnd = g.PlayerMeldStart[1] == kNoGroup ? g.PlayerCardCount : g.PlayerMeldStart[1] - 1;
    for (int slot = 1; slot <= handEnd; ++slot) {
        if (g.PlayerHilites[slot] && g.PlayerCards[slot] != kEmptySlot) return true;
    }
    return false;
}

int FreeGroup() {
    const GameState& g = Game();
    for (int group = 1; group <= MeldGroupTable::UBound; ++group) {
        if (g.PlayerMeldStart[group] == kNoGroup) return group;
    }
    return 0;
}

// The drop's undo step: pushed before the check and dropped again when the cards are refused
// (nothing moved, so nothing is restored). A full stack refuses the push, and then there is
// nothing to drop.
class UndoStep {
public:
    UndoStep() : depth_(AutoState().UndoDepth) { BackupGameStatus(kPlayerSide, kSnapshotPush); }
    void TakeBack() {
        if (AutoState().UndoDepth > depth_) --AutoState().UndoDepth;
    }

private:
    int depth_;
};

// Moves the highlighted cards behind the last slot into a group (the last one, or a new one when
// its entry is free) of that meld type, then lays the hand and the groups out at rest.
void LayIntoGroup(int group, int meldType) {
    GameState& g = Game();
    const bool fresh = g.PlayerMeldStart[group] == kNoGroup;
    const int groupStart = fresh ? g.PlayerCardCount + 1 : g.PlayerMeldStart[group];
    std::vector<int> moving;
    for (int slot = 1; slot < groupStart; ++slot) {
        if (g.PlayerHilites[slot] && g.PlayerCards[slot] != kEmptySlot) moving.push_back(slot);
    }
    if (fresh) {
        for (int k = 0; k < kGroupSpacing; ++k) {
            g.PlayerCards[++g.PlayerCardCount] = kEmptySlot;
            ++g.PlayerMeldedCount;
        }
        g.PlayerMeldStart[group] = g.PlayerCardCount + 1;
    }
    g.PlayerMeldType[group] = meldType;
    for (const int slot : moving) {
        g.PlayerCards[++g.PlayerCardCount] = g.PlayerCards[slot];
        g.PlayerCards[slot] = kEmptySlot;
        ++g.PlayerMeldedCount;
    }
    g.PlayerHandCount = g.PlayerCardCount - g.PlayerMeldedCount;
    ClearPlayerHilites();
    SortPlayer(4);
    SortLastPlayerMeld();
}

}  // namespace

bool DropHighlightedCards() {
    bool laid = false;
    try {
        GameState& g = Game();
        if (g.HiliteCount == 0) return false;
        const int pending = g.PlayerMeldGroupCount;
        if (pending == 0 && !Prefs().NoHandReq && !HandCardHighlighted()) {
            ErrorMessage(int{kUseHandCard});
            return false;
        }
        UndoStep step;
        const int meldType = CheckPlayerMeld();
        if (meldType < 0) {
            step.TakeBack();
            DispMeldError(meldType);
            return false;
        }
        if (meldType == 0) {
            const int group = CheckPlayerPartial(pending);
            if (group < 1) {
                step.TakeBack();
                g.PlayerMeldGroupCount = pending;
                if (g.HiliteCount == 1 && pending == 0) {
                    ErrorMessage(int{kNotADix});
                } else {
                    DispMeldError(group);
                }
                return false;
            }
            g.PlayerMeldGroupCount = group;
            LayIntoGroup(group, 0);
            return laid = true;
        }

        // A whole meld: into the incomplete meld's group, or a new one; an exchanged dix that
        // need not be melded only brings the turned-up card into the hand.
        const bool intoHand = meldType == kExchangedDix && !Prefs().DixMeld;
        const int group = intoHand ? 0 : pending != 0 ? pending : FreeGroup();
        if (!intoHand && group == 0) {
            step.TakeBack();
            DispMeldError(kCannotMeld);
            return false;
        }
        RegisterPlayerMeld(meldType);
        g.PlayerMeldedThisTurn = true;
        if (intoHand) {
            ClearPlayerHilites();
            HandDisplay().MoveExchangeToHand();
        } else {
            LayIntoGroup(group, meldType);
        }
        laid = true;
    } catch (...) {
        ReportCurrentError(Where("Cardctrl:DropHighlightedCards"));
    }
    return laid;
}

void UseMeldDrop() {
    HandDisplay().meldDrop = [](int, bool) { return DropHighlightedCards(); };
}

}  // namespace rvz
