// The tutorial's narration. While the tutorial runs, the game flow records every action of either
// side and every event of the round (the deal, the trump suit, a won trick, the play-out, the end
// of the round) in a short track; at fixed points the track is told in plain words, one line a
// record, with up to three notes on the rules just met, or failing those notes on the user
// interface. The words show in the underbar below the status bar or, where the window has no room
// for it, in the tutorial's message box; at the points that pause, the tutorial waits for
// "Next >>".
#pragma once

#include "core/state.h"

#include <QString>

namespace rvz {

// Event codes of the track (actions of a plan are their meld codes, below 100).
inline constexpr int kEventTrickWon = 101;
inline constexpr int kEventRoundWon = 102;
inline constexpr int kEventRoundTied = 103;
inline constexpr int kEventGameWon = 104;
inline constexpr int kEventGoalPassed = 105;
inline constexpr int kEventDealt = 106;
inline constexpr int kEventTrumps = 107;
inline constexpr int kEventDixTurnedUp = 108;
inline constexpr int kEventPlayOut = 109;
inline constexpr int kEventOpponentDraws = 110;
inline constexpr int kEventLastTrick = 111;

// The title of the tutorial's boxes.
inline const QString kTutorialTitle = GameTitle + QStringLiteral(" Tutorial");

// One record more while the tutorial runs: an event (code 100 and above) concerning `who` (for the
// trump event the turned-up card), or the action of index `code` of the opponent's plan (who 5) or
// the player's. In the underbar a track of five records is told first. A full track (25) takes
// nothing more.
void AddScenarioTrack(int who, int code);
// A trick won: the event with the winning card and the other card.
void AddTrickToTrack(int winner, int winningCard, int otherCard);
// Tells the track: mode 1 (kNarrateAndPause) waits for the player and then empties the track;
// any other mode shows the narration so far and keeps the track in the underbar.
void DescribeScenarioTrack(int mode);
// The words of one record (its code and first card), with the meld's points; adds the record's
// rule notes.
QString DescribeScenType(int type, int card);
// Why the trick went to the winner, starting with a blank.
QString ExplainTrick(int winner, int leader, int winningCard, int otherCard);
// Rule note n (1..27) for the next narration, each once per run and three per narration; 0 lets
// every note be told again.
void AddRuleNote(int n);
// The next n notes on the user interface not told yet (the underbar opens with an introduction
// and closes with a tip); 0 lets every note be told again. Empty when all were told.
QString AddOperationNotes(int n);

}  // namespace rvz
