// The working values of one stock-phase card choice, shared by its two halves: the analysis of
// the hand and the reason for the play (stock_choice.cpp), and the candidates with the final card
// (stock_candidates.cpp). Internal to those two files.
#pragma once

#include "platform/basic.h"

namespace rvz {

inline constexpr int kNoCandidate = 999;

struct StockChoice {
    // 1 scans slots 1..TestHandCount, anything else TestHandCount..1.
    int mode = 1;
    // Which passes have run: 0 none given up a meld yet, 1 after a meld was given up, 2 the final
    // pass after giving up melds.
    int pass = 0;

    // The meld the side could make now, its points (with the dixes that score apart), and its
    // cards.
    int bestMeld = 0;
    int bestMeldPoints = 0;
    VbArray<bool, 0, 70> bestMeldMark{};
    // The melds the side can make now.
    int meldableCount = 0;

    // The slots chosen so far among free, kept and locked cards.
    int freeCandidate = kNoCandidate;
    int heldCandidate = kNoCandidate;
    int meldCandidate = kNoCandidate;
    // The side should play the dix planned as its first meld (it beats the led card).
    bool plannedDix = false;

    // Percentages used when leading to win. The threshold and the game-winning flag carry over
    // from pass to pass.
    int minimumChance = 0;
    int middleChance = 0;
    int chanceThreshold = 0;
    bool gameWinningMeld = false;

    // The card chosen so far (0 none).
    int chosen = 0;

    // The k-th slot (1..TestHandCount) in scan order.
    int ScanSlot(int k) const;
};

// ---- stock_choice.cpp: the analysis and the reason for the play

// The side's scores (game total and round score) as the goal checks of the choice read them.
int MoverScore();
// The side follows a card the other side led.
bool SideFollows();
// The card the other side led (only while the side follows).
int LedCard();
// Rebuilds the analysis for a pass: the best meld with its mark and points, the meldable count,
// the hold states and keep values. Answers the card when winning this trick wins the game and
// the choice is made here (PlayIntent set), else 0.
int AnalyseHand(StockChoice& c);
// The reason for the play, from the analysis.
void ChooseIntent(StockChoice& c);
// At the top skill, leading to win: the chances of the hand's cards and the threshold a lead must
// reach; may turn the intent into giving the trick away.
void WeighLeadChances(StockChoice& c);

// ---- stock_candidates.cpp: the candidates and the final card

// Taking a led trick: the cheapest card that takes it, per tier.
void SeekTakingCard(StockChoice& c);
// Leading to win: the card with a good enough chance to win, per tier.
void SeekLeadingCard(StockChoice& c);
// Following with the dix planned first, when it takes the trick.
void ConsiderPlannedDix(StockChoice& c);
// Giving the trick away: the card the side can best afford to lose.
void SeekCardToLose(StockChoice& c);
// The rules of the last tricks of the stock phase.
void LastTricksOfTheStock(StockChoice& c);
// The chosen card from the candidates (into c.chosen).
void ChooseCard(StockChoice& c);
// Late in the stock phase at skills 4 and 5: whether to give up the first planned meld and think
// again (true: a new pass starts), or to play the planned dix.
bool GiveUpPlannedMeld(StockChoice& c);
// The final touches of the intent and the lone ace of the last trick before the stock runs out.
void FinalTouches(StockChoice& c);

}  // namespace rvz
