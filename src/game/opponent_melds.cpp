/*
 * Lays the cards of MeldBuild on the table as one of the opponent's meld groups and scores them.
 * Hand and groups share the slot array OpponentCards: a laid card moves to a new slot at its end,
 * and OpponentMeldStart marks where each group begins. MeldBuild must be filled first;
 * ShiftOpponentCards then lays it in one call or, with flights, one card per call by
 * MeldPlaceIndex, and RegisterOpponentMeld scores it.
 */
#include "game/opponent_melds.h"

#include "core/error.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "model/cards.h"
#include "model/hands.h"
#include "model/hand_geometry.h"
#include "model/meld_names.h"
#include "model/score_records.h"
#include "model/sorting.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_register.h"
#include "rules/meld_table.h"
#include "scoring/score_sheet.h"

#include <vector>

namespace rvz {

namespace {

// The first of the opponent's slots holding the card's number; 0 none.
int SlotOf(int card) {
    const GameState& g = Game();
    for (int slot = 1; slot <= g.OpponentCardCount; ++slot) {
        // The last digit is no part of the match: 123 finds a slot holding 120, as both divide to
        // 12.
        if (g.OpponentCards[slot] / 10 == card / 10) return slot;
    }
    return 0;
}

// The first free entry of the group table; 0 when all are taken.
int FreeGroupEntry() {
    const GameState& g = Game();
    for (int group = 1; group <= MeldGroupTable::UBound; ++group) {
        if (g.OpponentMeldStart[group] == kNoGroup) return group;
    }
    return 0;
}

// Empty slots behind the last slot in use, counted as the side's empty slots.
void AppendEmptySlots(int count) {
    GameState& g = Game();
    for (int i = 0; i < count; ++i) g.OpponentCards[++g.OpponentCardCount] = kEmptySlot;
    // Counting the gaps keeps slots minus empty slots equal to the cards held: 12 slots with 0
    // empty become 14 with 2.
    g.OpponentMeldedCount += count;
}

// The card leaves its slot (hand or an earlier group) for a new slot behind the last one.
void MoveToTable(int card) {
    GameState& g = Game();
    const int slot = OpponentMeldCard(card);
    if (slot < 1) return;
    g.OpponentCards[++g.OpponentCardCount] = g.OpponentCards[slot];
    g.OpponentCards[slot] = kEmptySlot;
    ++g.OpponentMeldedCount;
}

}  // namespace

int FindOppCardSeq(int card) {
    try {
        return SlotOf(card);
    } catch (...) {
        ReportCurrentError(Where("Oppnent:FindOppCardSeq", card));
    }
    return 0;
}

int GetOppAreaSeq(int card) {
    try {
        const int slot = SlotOf(card);
        return slot != 0 ? slot : Game().OpponentCardCount + 1;
    } catch (...) {
        ReportCurrentError(Where("Oppnent:GetOppAreaSeq", card));
    }
    return 0;
}

int OpponentMeldCard(int card) {
    try {
        return SlotOf(card);
    } catch (...) {
        ReportCurrentError(Where("Oppnent:OpponentMeldCard", card));
    }
    return 0;
}

bool ToBeMelded(int card) {
    try {
        const GameState& g = Game();
        for (int i = 1; i <= g.MeldBuildCount; ++i) {
            if (g.MeldBuild[i] / 10 == card / 10) return true;
        }
    } catch (...) {
        ReportCurrentError(Where("Oppnent:ToBeMelded", card));
    }
    return false;
}

void ShiftOpponentCards(int mode, int meldType) {
    try {
        GameState& g = Game();
        const bool noAnimation = Prefs().NoAnimation;
        // With flights, mode 9 is only the last card of a group that mode 1 opened, so it opens
        // none; laid at once, 9 is the sole call and must open it.
        if (mode == 1 || (mode == 9 && noAnimation)) {
            // With every entry taken the cards simply join the last group behind which they land.
            if (const int group = FreeGroupEntry(); group != 0) {
                // Set before the gap is appended, so the gap belongs to the group: after 12 slots
                // a second group starts at 13, leaves 13 and 14 empty and takes its first card in
                // 15.
                g.OpponentMeldStart[group] = g.OpponentCardCount + 1;
                g.OpponentMeldType[group] = meldType;
                AppendEmptySlots(group == 1 ? 1 + HandGeometry().OpponentMeldGap : 2);
            }
        }
        if (noAnimation) {
            for (int i = 1; i <= g.MeldBuildCount; ++i) MoveToTable(g.MeldBuild[i]);
        } else if (g.MeldPlaceIndex >= 1 && g.MeldPlaceIndex <= g.MeldBuildCount) {
            MoveToTable(g.MeldBuild[g.MeldPlaceIndex]);
        }
        g.OpponentHandCount = g.OpponentCardCount - g.OpponentMeldedCount;
        SortLastOppMeld();
        DefragOpponentMelds();
        SortOpponent();
        AdjustOpponentDisplay(4);
        ShowOpponent(4);
    } catch (...) {
        ReportCurrentError(Where("Oppnent:ShiftOpponentCards", mode, meldType));
    }
}

void RightJustifyOppMelds() {
    try {
        GameState& g = Game();
        // Face down, a hand card's flight starts from the right end of the hand; face up it starts
        // from the card's own slot, so nothing moves.
        if (g.OpponentFaceUp) return;
        const int last = LastOpponentLive();
        for (int i = 1; i <= last - 1; ++i) {
            const int card = g.OpponentCards[i];
            if (!ToBeMelded(card)) continue;
            // With last 5 and the card in slot 3, slots 4 and 5 move to 3 and 4 and the card goes
            // into 5.
            for (int slot = i; slot < last; ++slot) g.OpponentCards[slot] = g.OpponentCards[slot + 1];
            g.OpponentCards[last] = card;
        }
    } catch (...) {
        ReportCurrentError(Where("Oppnent:RightJustifyOppMelds"));
    }
}

// Needed after a play as well as a meld, since either can take the last card out of an earlier
// group.
void DefragOpponentMelds() {
    try {
        GameState& g = Game();
        DropEmptyMeldGroups(g.OpponentCards, g.OpponentCardCount, g.OpponentMeldStart, g.OpponentMeldType);
    } catch (...) {
        ReportCurrentError(Where("Oppnent:DefragOpponentMelds"));
    }
}

void RegisterOpponentMeld(int meldType) {
    try {
        GameState& g = Game();
        const PrefsState& p = Prefs();
        std::vector<int> cards;
        // A played dix comes with MeldBuildCount 0, so it scores without marking a card as used.
        for (int i = 1; i <= g.MeldBuildCount; ++i) cards.push_back(g.MeldBuild[i]);

        int points = MeldPointScore(meldType);
        // Worked out before the loop below marks these cards, so the deduction sees only earlier
        // melds.
        if (p.ScoreDifferences) points -= PromotedMeldPoints(cards, g.OpponentMeldUse);

        // A card serves one meld of each class: the class is set, never toggled off again.
        const int meldClass = MeldUsedFlag(meldType);
        for (const int card : cards) {
            // Use is kept by card number, not by slot, so it stays with the card when it moves.
            if (const int slot = FindOppCardSeq(card); slot >= 1) g.OpponentMeldUse[g.OpponentCards[slot] / 10] |= meldClass;
        }

        AddScoreEntry(kOpponentSide, DescribeMeld(meldType), points, 0, 0, meldType, MeldEntryDetail(meldType, g.MeldBuild[1]));
        g.OpponentRoundScore += points;
        if (!p.ScoreByRound) g.OpponentRoundMeldPoints += points;
        RedrawScoresheet();
        g.OpponentMayMeld = MayMeldAfter(meldType, g.OpponentMayMeld);
    } catch (...) {
        ReportCurrentError(Where("Oppnent:RegisterOpponentMeld", meldType));
    }
}

}  // namespace rvz
