#include "audio/sound_effects.h"
#include "display/animation/flights_play.h"
#include "display/animation/auto_pointer.h"
#include "display/animation/flights_stock.h"
#include "display/animation/float_card.h"
#include "display/animation/float_corners.h"
#include "game/opponent_actions.h"
#include "core/error.h"
#include "core/waiting.h"
#include "display/cards/card_areas.h"
#include "display/cards/deal_display.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/cards/stock_display.h"
#include "display/cards/trick_display.h"
#include "display/table/boxes.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_link.h"
#include "game/announce.h"
#include "game/end_round.h"
#include "game/game_flow.h"
#include "game/neighbours.h"
#include "game/opponent_melds.h"
#include "game/peer_check.h"
#include "game/play_status.h"
#include "game/trick.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/hand_geometry.h"
#include "model/hands.h"
#include "model/link_state.h"
#include "model/sorting.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"
#include "saved/backups.h"
#include "saved/turn_files.h"

#include <algorithm>

namespace rvz {

namespace {

// The pause that lets the player follow the opponent's move.
constexpr int kMovePauseMs = 800;
constexpr int kQuickHilitePauseMs = 100;
// The tutorial's event of the opponent's draw.
constexpr int kEventOpponentDraws = 110;
// The point of the opponent's row where the card of a slot lies.
int SlotX(int slot) {
    const CardDisplayGeometry& hand = HandGeometry();
    return OpponentArea().Left() + hand.OpponentHandLeft + (slot - 1) * hand.OpponentCardPitch;
}
int RowY() { return OpponentArea().Top(); }

// The opponent knocks: the round ends.
void Knock() {
    AnnounceOpponentKnock();
    EndRound(true);
}

// Offline the computer knocks as soon as its melds or trick points bring it to the goal while the
// player is below it, in the stock phase.
bool ComputerKnockDue() {
    const GameState& g = Game();
    return !LinkState().OnlineGame && g.OpponentRoundScore + g.OpponentGameTotal >= g.PointsGoal &&
           g.PlayerRoundScore + g.PlayerGameTotal < g.PointsGoal && g.PlayPhase == 1 && !Prefs().NoKnock;
}

// The float card over the card's place in the opponent's row: at its slot when it is face up or
// on the table, else from the right end of the hand.
void LiftOpponentCard(int card, bool melded) {
    const TableLayoutLink& table = TheTableLayoutLink();
    const int slot = Game().OpponentFaceUp || melded ? GetOppAreaSeq(card) : LastOpponentLive();
    FloatCardToOpponent(card, slot, false, melded);
    GetFloatCorners(SlotX(slot), RowY(), table.cardWidth, table.cardHeight);
    SetFloatCorners(false);
    PositionFloatCard(SlotX(slot), RowY());
}

void LandCard() {
    WaitForSilence();
    PlaySoundEffect(Prefs().SoundCardPlace, false, false);
}

// The meld of the card at MeldPlaceIndex, card by card in flight.
void LayMeldAnimated(int meldType) {
    GameState& g = Game();
    const bool exchangeOnly = meldType == kExchangedDix && !Prefs().DixMeld;
    RightJustifyOppMelds();
    for (g.MeldPlaceIndex = 1; g.MeldPlaceIndex <= g.MeldBuildCount; ++g.MeldPlaceIndex) {
        const int card = g.MeldBuild[g.MeldPlaceIndex];
        const bool melded = OppCardIsMelded(GetOppAreaSeq(card));
        if (melded && AutoState().TutorialMode) g.TutorialRemeldNoted = true;
        LiftOpponentCard(card, melded);
        if (g.MeldPlaceIndex == 1) {
            ProcessDix(meldType);
            if (exchangeOnly) {
                // The card taken from the turned-up place joins the hand; no group is opened.
                if (!g.OpponentFaceUp) SetFlipInfo(1, 1, kEmptySlot);
                MoveFloatCard(kFlightPlay, !g.OpponentFaceUp, SlotX(LastOpponentLive() + 1), RowY());
                SortOpponent();
                AdjustOpponentDisplay(4);
                WaitForSilence();
                ShowOpponent(1);
                HideFloatCard();
                PlaySoundEffect(Prefs().SoundCardPlace, false, false);
            } else {
                ShiftOpponentCards(1, meldType);
            }
        } else {
            ShiftOpponentCards(g.MeldPlaceIndex == g.MeldBuildCount ? 9 : 4, meldType);
        }
        if (exchangeOnly) continue;
        const int moved = g.MeldBuild[g.MeldPlaceIndex];
        const bool turns = !melded && meldType != kExchangedDix && !g.OpponentFaceUp;
        if (turns) SetFlipInfo(1, 1, moved);
        MoveFloatCard(kFlightPlay, turns, SlotX(GetOppAreaSeq(moved)), RowY());
        RefreshOpponent();
        LandCard();
        ShowOpponent(1);
        GoDoEvents();
        HideFloatCard();
    }
    RegisterOpponentMeld(meldType);
    g.MeldPlaceIndex = 0;
}

void LayMeldAtOnce(int meldType) {
    GameState& g = Game();
    ProcessDix(meldType);
    if (!(meldType == kExchangedDix && !Prefs().DixMeld)) ShiftOpponentCards(9, meldType);
    if (meldType == kExchangedDix) ShowTrump(g.Deck[g.DeckSize], true);
    RegisterOpponentMeld(meldType);
    LandCard();
    ShowOpponent(1);
    HideFloatCard();
}

// The meld of record a, then its remark.
void LayMeld(int a) {
    GameNeighbours().autoModes->AddScenarioTrack(kOpponentSide, a);
    const int meldType = MoveScenarioToMeld(a);
    if (Prefs().NoAnimation) {
        LayMeldAtOnce(meldType);
    } else {
        LayMeldAnimated(meldType);
    }
    AnnounceMeld(1, meldType);
    WaitForSilence();
}

// The opponent's played dix scored as if declared, where it scores.
void ScorePlayedDix(int card, bool fromHand) {
    if (!PlayedDixScores(card, fromHand)) return;
    Game().MeldBuildCount = 0;
    RegisterOpponentMeld(kDix);
    AnnounceMeld(1, kDix);
}

// The opponent's card at OpponentPlaySlot goes to the trick. `settle`: a trick the player led is
// ended here (not when the peer knocked right after its card: its own copy ended the round then).
void PlayCard(bool settle) {
    GameState& g = Game();
    const TableLayoutLink& table = TheTableLayoutLink();
    const int playSlot = g.OpponentPlaySlot;
    const bool fromHand = playSlot <= LastOpponentLive();
    const int card = g.OpponentCards[playSlot];
    SetPlayStatus(g.PlayStatus);
    const bool flip = !g.OpponentFaceUp && (g.OpponentMeldStart[1] == kNoGroup || playSlot < g.OpponentMeldStart[1]);
    g.PlayedCards[++g.PlayedCount] = card / 10 * 10 + kPlayedByOpponent;
    const bool melded = OppCardIsMelded(playSlot);
    const int startSlot = g.OpponentFaceUp || melded ? playSlot : LastOpponentLive();

    g.OpponentCards[playSlot] = kEmptySlot;
    ++g.OpponentMeldedCount;
    g.OpponentHandCount = g.OpponentCardCount - g.OpponentMeldedCount;
    WaitForSilence();
    const int last = LastOpponentLive();
    FloatCardToOpponent(g.PlayedCards[g.PlayedCount], startSlot, true, melded);
    if (!g.OpponentFaceUp) {
        // Face down the hand closes up at once: the hole moves to the end of the hand.
        if (playSlot <= last) {
            for (int slot = playSlot; slot < last; ++slot) g.OpponentCards[slot] = g.OpponentCards[slot + 1];
            g.OpponentCards[last] = kEmptySlot;
        }
        if (g.PlayPhase == 2) SortOpponent();
    }
    WaitForSilence();
    ShowOpponent(1);
    // Animated, the flight off the hand has set the same turn-over already.
    if (flip && Prefs().NoAnimation) SetFlipInfo(1, 1, g.PlayedCards[g.PlayedCount]);
    const PictureBox& trickArea = DiscardArea();
    MoveFloatCard(kFlightPlay, flip, trickArea.Left() + trickArea.Width() - table.cardWidth, trickArea.Top());
    RefreshOpponent();
    AddToDiscardDisplay(kOpponentTrickPosition);
    PlaySoundEffect(Prefs().SoundCardPlace, false, false);
    HideFloatCard();

    ScorePlayedDix(card, fromHand);
    if (AutoState().TutorialNarration > 0) GameNeighbours().autoModes->DescribeScenarioTrack(kNarrateTrack);
    DefragOpponentMelds();
    if (settle && g.TrickLeader == kPlayerSide) EndTrick();
    DisplayGameCounter();
}

// The list as held, for the records counted at the start: a turn nested inside a play (the
// opponent won the trick) builds lists of its own.
struct HeldList {
    ActionList records{};
    int count = 0;
    void PutBack() const {
        MeldSearch().Scenario = records;
        MeldSearch().ScenarioCount = count;
    }
};

}  // namespace

void PauseForOpponentMove() {
    if (AutoState().AutoActive) {
        WaitAMoment(Prefs().AutoPlaySpeed);
    } else if (!Game().QuickDisplayActive) {
        WaitAMoment(kMovePauseMs);
    }
}

void ExecuteOpponentSequence() {
    try {
        GameState& g = Game();
        GameAutoModeNeighbour& autoModes = *GameNeighbours().autoModes;
        const bool online = LinkState().OnlineGame;
        RecoverOpponentScenario();
        const HeldList held{MeldSearch().Scenario, MeldSearch().ScenarioCount};
        if (held.count < 1) return;
        // The card played may end the round (its last trick): what the list holds after it is of
        // a position no longer in play.
        const PositionMark position = PositionInPlay();
        for (int a = 1; a <= held.count; ++a) {
            if (AutoState().TutorialNarration > 0) autoModes.DescribeScenarioTrack(kNarrateTrack);
            if ((AutoState().AutoPlayMode || AutoState().TutorialMode) && !AutoState().AutoSessionOn && AutoState().AutoActive) return;
            held.PutBack();
            const ActionRecord& record = held.records[a];
            const int type = record[kRecType];
            if (online) {
                if (const QString breach = PeerActionBreach(held.records, held.count, a); !breach.isEmpty()) {
                    RefusePeerMove(breach);
                    return;
                }
                if (type == kTakeCard) {
                    OpponentTakeCard();
                    if (AutoState().AutoActive) GoDoEvents();
                    continue;
                }
                if (type == kKnock) {
                    Knock();
                    return;
                }
            }
            if (a == 1 && type == kPlayCard) {
                autoModes.AddScenarioTrack(kOpponentSide, a);
                g.OpponentPlaySlot = FindOppCardSeq(RecordCard(record, 1));
                // A card the opponent does not hold is never played.
                if (g.OpponentPlaySlot < 1) Raise(err::SubscriptOutOfRange);
                // The peer knocked right after its card: its copy ended the round before the trick.
                const bool knockFollows = online && held.count >= 2 && held.records[2][kRecType] == kKnock;
                OpponentDiscard(!knockFollows);
                if (PositionGone(position)) return;
                if (ComputerKnockDue()) {
                    Knock();
                    return;
                }
                if (g.LastTrickWinner != kOpponentSide && !knockFollows) return;
            } else if ((a > 1 || online) && IsMeldType(type)) {
                // The start entry of a computer's plan is skipped, and so is a planned dix the plan
                // gave up (left in it as an entry of the start's type): neither is a meld to lay.
                LayMeld(a);
                PauseForOpponentMove();
                if (ComputerKnockDue()) {
                    Knock();
                    return;
                }
            }
            if (AutoState().AutoActive) GoDoEvents();
        }
        if (AutoState().TutorialNarration > 0) autoModes.DescribeScenarioTrack(kNarrateTrack);
    } catch (...) {
        ReportCurrentError(Where("Oppnent:ExecuteOpponentSequence"));
    }
}

void OpponentTakeCard() {
    try {
        GameState& g = Game();
        GameAutoModeNeighbour& autoModes = *GameNeighbours().autoModes;
        if (g.TrickLeader == kNoSide && g.StockPointer % 2 != 0) g.TrickLeader = kOpponentSide;
        if (g.TrickLeader == kOpponentSide && LinkState().OnlineGame) {
            ++g.TurnCounter;
            DrawButtonDown(kTrickCounter);
        }
        DeckToOpponent();
        autoModes.AddScenarioTrack(kOpponentSide, kEventOpponentDraws);
        if (g.StockPointer > g.DeckSize && g.PlayPhase == 1) SetPhase2();
        if (g.TrickLeader == kOpponentSide) {
            AutoMouseToDeck();
        } else if (g.TrickLeader == kPlayerSide && AutoState().TutorialMode) {
            autoModes.DescribeScenarioTrack(kNarrateTrack);
        }
        if (SavingTurns() && g.TrickLeader != kOpponentSide) WriteBackup(kTurnFile);
    } catch (...) {
        ReportCurrentError(Where("Oppnent:OpponentTakeCard"));
    }
}

void OpponentDiscard(bool settleTrick) {
    try {
        PlayCard(settleTrick);
    } catch (...) {
        ReportCurrentError(Where("Oppnent:OpponentDiscard"));
    }
}

void ProcessDix(int meldType) {
    try {
        GameState& g = Game();
        if (meldType == kExchangedDix) {
            if (!g.OpponentFaceUp) SetFlipInfo(1, 1, g.MeldBuild[1]);
            MoveFloatCard(kFlightPlay, !g.OpponentFaceUp, TableMat().Left(), DeckBox().Top());
            SwitchDix(g.MeldBuild[1]);
        }
        if ((meldType == kDix || meldType == kExchangedDix) && ValueOf(g.Deck[g.DeckSize]) != DixValue()) {
            const int turnedUp = g.Deck[g.DeckSize];
            const int slot = FindOppCardSeq(g.MeldBuild[1]);
            if (slot < 1) return;
            g.Deck[g.DeckSize] = g.MeldBuild[1] / 10 * 10;
            g.OpponentCards[slot] = turnedUp;
            g.MeldBuild[1] = turnedUp;
            ShowDeckBack(kPlainBack);
        }
    } catch (...) {
        ReportCurrentError(Where("Oppnent:ProcessDix", meldType));
    }
}

int MoveScenarioToMeld(int a) {
    try {
        GameState& g = Game();
        const ActionRecord& record = MeldSearch().Scenario[a];
        g.MeldBuildCount = std::clamp(record[kRecCardCount], 1, kMaxMeldCards);
        for (int i = 1; i <= g.MeldBuildCount; ++i) g.MeldBuild[i] = RecordCard(record, i);
        return record[kRecType];
    } catch (...) {
        ReportCurrentError(Where("Oppnent:MoveScenarioToMeld", a));
    }
    return 0;
}

void HoldOpponentScenario() {
    try {
        const MeldSearchState& s = MeldSearch();
        ActionList& held = Game().HeldScenario;
        held[0][kRecCardCount] = s.ScenarioCount;
        for (int i = 1; i <= s.ScenarioCount; ++i) CopyHeldFields(s.Scenario[i], held[i]);
    } catch (...) {
        ReportCurrentError(Where("Oppnent:HoldOpponentScenario"));
    }
}

void RecoverOpponentScenario() {
    try {
        MeldSearchState& s = MeldSearch();
        const ActionList& held = Game().HeldScenario;
        s.ScenarioCount = held[0][kRecCardCount];
        for (int i = 1; i <= s.ScenarioCount; ++i) CopyHeldFields(held[i], s.Scenario[i]);
    } catch (...) {
        ReportCurrentError(Where("Oppnent:RecoverOpponentScenario"));
    }
}

void HiliteDiscard(int position, int card) {
    try {
        GameState& g = Game();
        if (Prefs().NoPlayCardHilite && !AutoState().AutoActive) return;
        PauseForOpponentMove();
        g.DiscardHilites[position] = true;
        PutImageDiscard(position, card);
        DiscardArea().Refresh();
        g.DiscardHilites[position] = false;
        if (AutoState().AutoActive) {
            WaitAMoment(Prefs().AutoPlaySpeed);
        } else {
            WaitAMoment(Game().QuickDisplayActive ? kQuickHilitePauseMs : kMovePauseMs);
        }
    } catch (...) {
        ReportCurrentError(Where("Oppnent:HiliteDiscard", position, card));
    }
}

}  // namespace rvz
