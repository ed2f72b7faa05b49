#include "saved/undo_snapshots.h"

#include "core/error.h"
#include "core/state.h"
#include "display/cards/hand_drawing.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/state.h"
#include "prefs/state.h"
#include "saved/neighbours.h"
#include "saved/state.h"

#include <algorithm>
#include <utility>

namespace rvz {

namespace {

// A snapshot is saved (Saving) or restored: every value is copied the one way or the other, each
// count before the entries it counts; slots beyond the counts are left alone.
template <bool Saving, class T>
void Copy(T& live, T& kept) {
    if constexpr (Saving)
        kept = live;
    else
        live = kept;
}

// One side's values in the game: the meld groups and meld use, the points, the cards, may-meld.
struct SideFields {
    int& roundScore;
    CardSlots& cards;
    int& cardCount;
    int& meldedCount;
    int& roundMeldPoints;
    MeldGroupTable& meldStart;
    MeldGroupTable& meldType;
    CardSlots& meldUse;
    int& mayMeld;
};

SideFields PlayerSide(GameState& g) {
    return {g.PlayerRoundScore, g.PlayerCards,     g.PlayerCardCount, g.PlayerMeldedCount, g.PlayerRoundMeldPoints,
            g.PlayerMeldStart,  g.PlayerMeldType,  g.PlayerMeldUse,   g.PlayerMayMeld};
}

SideFields OpponentSide(GameState& g) {
    return {g.OpponentRoundScore, g.OpponentCards,    g.OpponentCardCount, g.OpponentMeldedCount, g.OpponentRoundMeldPoints,
            g.OpponentMeldStart,  g.OpponentMeldType, g.OpponentMeldUse,   g.OpponentMayMeld};
}

template <bool Saving>
void CopySide(const SideFields& side, SideSnapshot& s) {
    for (int i = 1; i <= MeldGroupTable::UBound; ++i) {
        Copy<Saving>(side.meldStart[i], s.MeldStart[i]);
        Copy<Saving>(side.meldType[i], s.MeldType[i]);
    }
    for (int v = 1; v <= CardSlots::UBound; ++v) Copy<Saving>(side.meldUse[v], s.MeldUse[v]);
    Copy<Saving>(side.roundScore, s.RoundScore);
    Copy<Saving>(side.cardCount, s.CardCount);
    Copy<Saving>(side.meldedCount, s.MeldedCount);
    for (int i = 1; i <= s.CardCount; ++i) Copy<Saving>(side.cards[i], s.Cards[i]);
    Copy<Saving>(side.mayMeld, s.MayMeld);
    Copy<Saving>(side.roundMeldPoints, s.RoundMeldPoints);
}

// The whole snapshot: both sides, the pack's turned-up place, the stock, the cards played, the
// tricks, the scoring events, the turn, and the player's turn's own values. Whatever a move within
// the round changes of the saved game's record is here: an undo leaves the record as the turn found
// it (the game and round, the pack, the trump and the totals do not change within a round).
template <bool Saving>
void CopyGame(UndoSnapshot& s) {
    GameState& g = Game();
    ScoreState& scores = Scores();
    CopySide<Saving>(PlayerSide(g), s.Player);
    CopySide<Saving>(OpponentSide(g), s.Opponent);
    if constexpr (!Saving) {
        ClearPlayerHilites();
        g.PlayerHandCount = g.PlayerCardCount - g.PlayerMeldedCount;
        g.OpponentHandCount = g.OpponentCardCount - g.OpponentMeldedCount;
    }
    Copy<Saving>(g.Deck[g.DeckSize], s.LastPackCard);
    Copy<Saving>(g.StockPointer, s.StockPointer);
    Copy<Saving>(g.PlayedCount, s.PlayedCount);
    Copy<Saving>(g.PlayerTricks, s.PlayerTricks);
    Copy<Saving>(g.OpponentTricks, s.OpponentTricks);
    for (int i = 1; i <= s.PlayerTricks + s.OpponentTricks; ++i) Copy<Saving>(g.TrickWinners[i], s.TrickWinners[i]);
    Copy<Saving>(scores.ScoreEntryCount, s.ScoreEntryCount);
    for (int i = 1; i <= s.ScoreEntryCount; ++i) Copy<Saving>(scores.ScoreEntries[i], s.ScoreEntries[i]);
    Copy<Saving>(g.TurnCounter, s.TurnCounter);
    Copy<Saving>(g.PlayStatus, s.PlayStatus);
    Copy<Saving>(g.PlayPhase, s.PlayPhase);
    Copy<Saving>(g.TrickLeader, s.TrickLeader);
    Copy<Saving>(g.WhoseTurn, s.WhoseTurn);
    Copy<Saving>(g.LastTrickWinner, s.LastTrickWinner);
    Copy<Saving>(g.PlayerMeldGroupCount, s.MeldGroupCount);
    Copy<Saving>(g.PlayerMeldedThisTurn, s.MeldedThisTurn);
    Copy<Saving>(g.SelectedMeldCount, s.SelectedMeldCount);
    Copy<Saving>(g.PlayerActionCount, s.ActionCount);
    SavedRulesNeighbour& rules = *SavedNeighbours().rules;
    if constexpr (Saving)
        s.ScenarioCount = rules.ScenarioCount();
    else
        rules.SetScenarioCount(s.ScenarioCount);
    Copy<Saving>(g.PlayerDrawStage, s.DrawStage);
}

void UndoActionEnabled(bool on) { SavedNeighbours().mainWindow->EnableUndoAction(on); }

void PlayerSnapshot(int action) {
    SavedState& saved = Saved();
    int& depth = AutoState().UndoDepth;
    switch (action) {
        case kSnapshotPush: {
            if (depth >= kMaxUndoDepth) return;
            ++depth;
            if (static_cast<int>(saved.UndoStack.size()) <= depth) saved.UndoStack.resize(depth + kUndoStackGrowth + 1);
            UndoActionEnabled(true);
            CopyGame<true>(saved.UndoStack[depth]);
            return;
        }
        case kSnapshotPop:
            CopyGame<false>(saved.UndoStack.at(depth));
            // At depth 0 the base itself came back; the depth never goes below it.
            if (depth > 0) --depth;
            if (depth == 0) UndoActionEnabled(false);
            return;
        default:
            depth = 0;
            UndoActionEnabled(false);
            if (action == kSnapshotSave)
                CopyGame<true>(saved.UndoStack.front());
            else
                CopyGame<false>(saved.UndoStack.front());
            return;
    }
}

}  // namespace

SavedState& Saved() {
    static SavedState state;
    return state;
}

void ResetSaved() { Saved() = SavedState{}; }

void BackupGameStatus(int side, int action) {
    try {
        if (side == kPlayerSide) PlayerSnapshot(action);
    } catch (...) {
        ReportCurrentError(Where("Backups:BackupGameStatus", side, action));
    }
}

void SizeUndoStack(int top) {
    try {
        Saved().UndoStack.resize(static_cast<std::size_t>(std::max(top, 0)) + 1);
    } catch (...) {
        ReportCurrentError(Where("Backups:SizeUndoStack", top));
    }
}

void SwapCardsInSnapshots(int number, int other) {
    try {
        const auto swap = [number, other](int& card) { card = SwappedCard(card, number, other); };
        for (UndoSnapshot& s : Saved().UndoStack) {
            for (SideSnapshot* side : {&s.Player, &s.Opponent}) {
                for (int i = 1; i <= side->CardCount && i <= CardSlots::UBound; ++i) swap(side->Cards[i]);
                // What each card served in melds goes with it.
                std::swap(side->MeldUse[number], side->MeldUse[other]);
            }
            swap(s.LastPackCard);
        }
    } catch (...) {
        ReportCurrentError(Where("Backups:SwapCardsInSnapshots", number, other));
    }
}

void DropUndo() {
    try {
        TheTableLayoutLink().SetCanUndo(false);
        AutoState().UndoDepth = 0;
        UndoActionEnabled(false);
    } catch (...) {
        ReportCurrentError(Where("Backups:DropUndo"));
    }
}

QString UnfinishedTurnNote() {
    if (Prefs().AutoRestore && !Game().NoRoundInPlay && TableLayout().CanUndo)
        return NewLine + NewLine + QStringLiteral("(Unfinished turn will be undone)");
    return {};
}

}  // namespace rvz
