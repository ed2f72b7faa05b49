#include "audio/speech_output.h"
#include "audio/chat_lines.h"
#include "game/game_flow.h"
#include "game/trick.h"
#include "core/error.h"
#include "core/state.h"
#include "core/system_box.h"
#include "core/waiting.h"
#include "display/animation/auto_pointer.h"
#include "display/animation/flights_play.h"
#include "display/cards/card_areas.h"
#include "display/cards/trick_display.h"
#include "display/table/boxes.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_link.h"
#include "game/end_round.h"
#include "game/neighbours.h"
#include "game/opponent_actions.h"
#include "game/play_status.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/hands.h"
#include "model/score_records.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_planning.h"
#include "rules/search_state.h"
#include "saved/backups.h"
#include "saved/turn_files.h"
#include "scoring/score_sheet.h"

namespace rvz {

namespace {

// Tutorial events: the last-trick bonus, the play-out begins.
constexpr int kEventLastTrick = 111;
constexpr int kEventPlayOut = 109;
// Remark situations: the play-out begins; the opponent won a trick (again); the player (again).
constexpr int kRemarkPlayOut = 51;
constexpr int kRemarkOpponentWon = 52;
constexpr int kRemarkOpponentWonAgain = 53;
constexpr int kRemarkPlayerWon = 54;
constexpr int kRemarkPlayerWonAgain = 55;
constexpr int kLastTrickBonus = 10;
// The pauses after a trick, and the shorter one while the opponent's moves are quick.
constexpr int kTrickPauseMs = 800;
constexpr int kQuickTrickPauseMs = 400;
// The kind of the turn file.

int OtherSide(int side) { return side == kPlayerSide ? kOpponentSide : kPlayerSide; }

bool CardsRemain() { return Game().PlayerHandCount > 0 || Game().OpponentHandCount > 0; }

// A side's remark on its trick win: a second win in a row gets its own remark.
void RemarkOnWin(int winner) {
    const bool again = Game().LastTrickRemarkSide == winner;
    if (winner == kPlayerSide) {
        SpeakOut(0, GetRandomText(again ? kRemarkPlayerWonAgain : kRemarkPlayerWon));
    } else {
        SpeakOut(1, GetRandomText(again ? kRemarkOpponentWonAgain : kRemarkOpponentWon));
    }
    WaitForSilence();
    Game().LastTrickRemarkSide = winner;
}

// The trick's flight (with animation), the remark, then the winner's column of the trick area
// cleared (only the card of the winner's side with animation; the whole column without). A trick
// the opponent won hands it the move: the player's follow can no longer be taken back, with
// animation or without.
void ClearTrick(int winner) {
    const TableLayoutLink& table = TheTableLayoutLink();
    PictureBox& area = DiscardArea();
    const int x = area.Width() - table.cardWidth;
    const bool animated = !Prefs().NoAnimation;
    if (animated) FloatCardToTrick(winner);
    if (winner == kOpponentSide) TheTableLayoutLink().SetCanUndo(false);
    RemarkOnWin(winner);
    if (!animated) {
        BoxClear(area.Dc(), x, 0, table.cardWidth, area.Height(), Prefs().MatColor);
        return;
    }
    const int y = winner == kPlayerSide ? area.Height() - table.cardHeight : 0;
    BoxClear(area.Dc(), x, y, table.cardWidth, table.cardHeight, Prefs().MatColor);
}

void ScoreTrick(int winner, int points, int winningCard, int beatenCard) {
    GameState& g = Game();
    AddTrickEntry(winner, points, winningCard, beatenCard);
    (winner == kPlayerSide ? g.PlayerRoundScore : g.OpponentRoundScore) += points;
    RedrawScoresheet();
}

// A trick that scores nothing still goes into the round's details: they number the tricks by their
// entries, and the last trick's bonus belongs on the last trick's line.
void RecordPointlessTrick(int winner, int winningCard, int beatenCard) {
    AddTrickEntry(winner, 0, winningCard, beatenCard);
}

// The opponent won: it may meld and takes first in the stock phase, or leads in the play-out,
// and does so at once. No when its turn was cut short.
bool OpponentTakesOver(int roundNumber, int gameNumber) {
    GameState& g = Game();
    if (g.PlayPhase == 1) {
        g.PlayerMayMeld = 0;
        DrawButtonDown(kMeldCounter);
        g.OpponentMayMeld = -1;
        g.OpponentAction = 2;
    } else {
        g.TrickLeader = kOpponentSide;
        g.OpponentAction = 3;
    }
    if (!GameFlow().opponent->OpponentsTurn()) return false;
    if (g.PlayPhase == 1 && g.RoundNumber == roundNumber && g.GameNumber == gameNumber) {
        SetPlayStatus(kStatusPlayerTakes);
        AutoMouseToDeck();
    } else {
        SetPlayStatus(kStatusPlayerPlays);
        g.LastHandSlot = FirstPlayerLiveCard() - 1;
    }
    return true;
}

// The player won: in the stock phase the player may meld, and the pointer goes to the hand when
// a meld is there to be made and the meldable points are shown, else to the stock.
void PlayerTakesOver() {
    GameState& g = Game();
    if (g.PlayPhase == 1) {
        g.OpponentMayMeld = 0;
        g.PlayerMayMeld = -1;
        DrawButtonDown(kMeldCounter);
        g.WhoseTurn = kPlayerSide;
        const int best = SeekPlayerMelds(kAnyMeld);
        SetPlayStatus(kStatusPlayerTakes);
        if (best == 0) {
            AutoMouseToDeck();
            return;
        }
        g.LastHandSlot = FirstPlayerLiveCard() - 1;
        if (best > 0 && Prefs().DisplayMeldablePoints) {
            AutoMouseToPlayer();
        } else {
            AutoMouseToDeck();
        }
    } else if (CardsRemain()) {
        g.TrickLeader = kPlayerSide;
        SetPlayStatus(kStatusPlayerPlays);
    }
}

void LastTrickBonus(int winner) {
    GameState& g = Game();
    const PrefsState& p = Prefs();
    GameAutoModeNeighbour& autoModes = *GameNeighbours().autoModes;
    (winner == kPlayerSide ? g.PlayerRoundScore : g.OpponentRoundScore) += kLastTrickBonus;
    AddScoreEntry(winner, QStringLiteral("Last Trick"), kLastTrickBonus, 0, 0, 0, 0);
    autoModes.AddScenarioTrack(winner, kEventLastTrick);
    if (p.ShowEndTricks) ShowTricks(kTrickSpread);
    RedrawScoresheet();
    if (AutoState().AutoActive) {
        WaitAMoment(p.AutoPlaySpeed);
    } else if (!Game().QuickDisplayActive) {
        WaitAMoment(kTrickPauseMs);
    }
}

}  // namespace

void EndTrick() {
    try {
        GameState& g = Game();
        const PrefsState& p = Prefs();
        GameAutoModeNeighbour& autoModes = *GameNeighbours().autoModes;

        if ((g.OpponentHandCount + g.PlayedCount + g.PlayerHandCount) % 2 != 0) {
            SystemBox(QStringLiteral("Card misbalance:") + CStr(g.PlayerHandCount) + QLatin1Char('/') + CStr(g.OpponentHandCount),
                      SystemBoxKind::Plain, GameTitle);
        }

        const int led = g.PlayedCards[g.PlayedCount - 1];
        const int follower = g.PlayedCards[g.PlayedCount];
        const int leader = g.TrickLeader == kOpponentSide ? kOpponentSide : kPlayerSide;
        const bool followerWins = FollowerWinsTrick(led, follower, SuitOf(g.Deck[g.DeckSize]));
        const int winner = followerWins ? OtherSide(leader) : leader;
        const int winningCard = followerWins ? follower : led;
        const int beatenCard = followerWins ? led : follower;
        const int roundNumber = g.RoundNumber;
        const int gameNumber = g.GameNumber;

        if (p.NoAnimation) HiliteDiscard(winner == kOpponentSide ? 1 : 2, winningCard);
        Core().SkipNextWait = false;
        WaitAMoment(AutoState().AutoActive ? p.AutoPlaySpeed : Game().QuickDisplayActive ? kQuickTrickPauseMs : kTrickPauseMs);

        autoModes.AddTrickToTrack(winner, winningCard, beatenCard);
        if (AutoState().TutorialMode) autoModes.DescribeScenarioTrack(kNarrateAndPause);

        ClearTrick(winner);
        DiscardArea().Refresh();

        const int points = ScoreValueOf(follower) + ScoreValueOf(led);
        if (g.PlayPhase == 1) {
            g.TrickLeader = kNoSide;
            if (p.AllTricks)
                ScoreTrick(winner, points, winningCard, beatenCard);
            else
                RecordPointlessTrick(winner, winningCard, beatenCard);
        } else if (points > 0) {
            ScoreTrick(winner, points, winningCard, beatenCard);
        } else {
            RecordPointlessTrick(winner, winningCard, beatenCard);
        }

        const int tricksSoFar = g.OpponentTricks + g.PlayerTricks;
        if (winner == kOpponentSide) {
            PutImageTrick(kOpponentPile, tricksSoFar, true);
            ++g.OpponentTricks;
            g.LastTrickWinner = kOpponentSide;
            if (CardsRemain() && !OpponentTakesOver(roundNumber, gameNumber)) return;
        } else {
            PutImageTrick(kPlayerPile, tricksSoFar, true);
            ++g.PlayerTricks;
            g.LastTrickWinner = kPlayerSide;
            PlayerTakesOver();
        }

        if (CardsRemain() && g.PlayPhase == 2) {
            ++g.TurnCounter;
            DrawButtonDown(kTrickCounter);
            if (SavingTurns() && winner == kPlayerSide) WriteBackup(kTurnFile);
        }

        if (!CardsRemain()) {
            if (p.LastTrick) LastTrickBonus(winner);
            EndRound(false);
        }
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:EndTrick"));
    }
}

void SetPhase2() {
    try {
        GameState& g = Game();
        GameAutoModeNeighbour& autoModes = *GameNeighbours().autoModes;
        autoModes.DescribeScenarioTrack(kNarrateAndPause);
        g.PlayPhase = 2;
        SpeakOut(0, GetRandomText(kRemarkPlayOut));
        Game().LastTrickRemarkSide = kNoSide;
        RedrawScoresheet();
        RemoveTricks();
        DrawButtonDown(kMeldCounter);
        DrawButtonDown(kStockCounter);
        g.PlayerTricks = 0;
        g.OpponentTricks = 0;
        autoModes.AddScenarioTrack(g.TrickLeader, kEventPlayOut);
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:SetPhase2"));
    }
}

}  // namespace rvz
