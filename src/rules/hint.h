// The hint and the analysis of the human's hand. The computer player's own preparation, meld
// planning and card choice run on the human's side; their result becomes the advice (the card to
// play, the melds to lay, side notes) and a plan that "Do It" carries out (game/hint_action.h).
// The hand analysis sorts every card of the hand into meldable, holdable and playable and lists
// every meld the hand allows; it never chooses a card.
//
// A hint leaves the search state for the rest of the turn: the test hand, the plan restored from
// the kept copy, PlayIntent and SkippedMeldType; the analysis, which chooses no card, leaves
// PlayIntent as it was and SkippedMeldType at -1. The player's right
// to meld (PlayerMayMeld) is opened only while the card choice runs, so that the choice plans the
// melds a won trick would allow, and is given back afterwards: asking for a hint never lets the
// player meld without winning a trick.
#pragma once

#include <QString>

#include <functional>

namespace rvz {

// What a hint asks for: the advice for the next move, or the analysis of the whole hand.
inline constexpr int kHintAdvice = 1;
inline constexpr int kHintAnalysis = 4;

// The analysis and the advice of one hint.
struct HintAdvice {
    int mode = kHintAdvice;
    // The card to play; 999 none (the player is to take a card, the hand is only analysed, or he
    // has no card he may play).
    int card = 999;
    // The melds the planning found for the turn (0 outside the stock phase or on a turn without
    // planning).
    int meldsFound = 0;
    // The chosen card cannot lose the trick; it is a dix that scores 10 points when played.
    bool sureWinner = false;
    bool dixScored = false;
    // The advice is only to take a card.
    bool onlyTake = false;
    // The planned melds as text, and the side note in parentheses (empty: none).
    QString meldText;
    QString note;
    // The message and what the host says with it.
    QString text;
    QString speech;
};

// Whether the player may play the card in a slot of his cards now (the follow rules are the game
// flow's); none: any card he holds.
using HintPlayTest = std::function<bool(int slot)>;

// Runs the planning and the card choice on the human's hand at `skill` and keeps the plan for
// "Do It" (HeldPlayerScenario, restored into Scenario). `automatic`: an automatic mode plays the
// human's hand, so a plan made while the player is to take a card begins with the take. The card
// advised is always one the player holds and may play: where the choice names none of his (a
// position it misread), the first he may play; 999 only when he has none.
HintAdvice PrepareHint(int mode, int skill, bool automatic, const HintPlayTest& mayPlay = {});
// Composes the message of a prepared hint: the advice or the hand listing, the melds, the side
// note and the winning line.
void ComposeHint(HintAdvice& advice);

// The planned melds of Scenario (records 2 on) as lines with their points, each line beginning
// with a line break; HintMeldPoints is their sum. For the advice (mode 1) it also tells whether
// they bring the human to the goal (HintMeldsWinGame) and says so on a last line. Without planned
// melds it is empty and HintMeldsWinGame keeps its value. While the status bar's meld field asks
// (StatusMeldHint) the lines are not indented and the first line break is left out.
QString HintMeldString(int mode);

}  // namespace rvz
