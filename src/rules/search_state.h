// The meld search state: one working copy of one side's cards (the test hand) with what every
// search has found and wants to keep per slot, the plan the search writes, and the values of the
// computer player that steer a search. The computer's meld planning and card choice, the hint
// and hand analysis, the human's meld check and the status bar's meld field all load it, reset it
// and search it; whichever ran last leaves its plan here.
//
// The side under analysis is the computer's while it is the computer's turn (WhoseTurn 5) and no
// search for the status bar runs, the human's otherwise.
#pragma once

#include "model/action_record.h"
#include "model/cards.h"
#include "model/state.h"
#include "platform/basic.h"

namespace rvz {

// Per test-hand slot (slot 0 exists and never holds a card).
using SlotValues = VbArray<int, 0, 70>;
using SuitValues = VbArray<int, 0, 4>;

// CardHoldState: free, locked in a meld recorded in this search, kept for a prospective meld.
inline constexpr int kHoldFree = -1;
inline constexpr int kHoldLocked = 0;
inline constexpr int kHoldKept = 4;
// CardMeldClassMask of an empty slot.
inline constexpr int kEmptyMask = 999;
// FlushUsable before the turn's preparation judged it.
inline constexpr int kNotJudged = -998;

// PlayIntent: take the trick led by the other side, lead to win it (or force), give it away, or
// play the trump dix for its 10 points because they reach the goal.
inline constexpr int kIntentTake = 1;
inline constexpr int kIntentLeadToWin = 2;
inline constexpr int kIntentGiveAway = 3;
inline constexpr int kIntentDixForGoal = 9;

// Search modes handed to the recognisers: a slot (1..70) restricts them to melds with that card.
inline constexpr int kAnyMeld = -1;
inline constexpr int kProspectPass = -2;

// One entry of the meld scan list: the meld to look for, its suit (or a set's card value), 1
// the suit is trumps / 2 it is taken as plain / 0 no suit, and the search mode.
struct MeldScanEntry {
    int MeldType = 0;
    int SuitOrValue = 0;
    int SuitKind = 0;
    int SearchMode = kAnyMeld;
    bool operator==(const MeldScanEntry&) const = default;
};
inline constexpr int kMaxScanEntries = 80;

struct MeldSearchState {
    // ------------------------------------------------------------------ the test hand
    // The analysed side's cards slot for slot (hand part first, then the meld groups; 999 an empty
    // slot), with the dixes of the hand part moved to its end.
    SlotValues TestHand{};
    int TestHandCount = 0;
    // Copies of the side's meld groups (first slot, -999 none; meld type), entries 1..20.
    VbArray<int, 0, 20> TestMeldStart{};
    VbArray<int, 0, 20> TestMeldType{};
    // The side's meld classes per card number (code \ 10).
    SlotValues TestMeldUse{};
    int TestMayMeld = 0;
    // The turned-up card as the search sees it; a test exchange of the dix puts the dix here.
    int TestTurnUpCard = 0;
    SuitValues TestSuitCount{};
    // The other side's cards, empty slots left out: its hand cards first, then its melded cards.
    VbArray<int, 0, 30> OtherSideCards{};
    int OtherSideCardCount = 0;
    int OtherSideHandCount = 0;
    SuitValues OtherSideSuitCount{};
    // Per suit: the highest and lowest value held with the slot of its first card, and the count.
    SuitValues SuitHighValue{};
    SuitValues SuitHighSlot{};
    SuitValues SuitLowValue{};
    SuitValues SuitLowSlot{};
    SuitValues SuitCardCount{};

    // ------------------------------------------------------------------ per slot
    SlotValues CardHoldState{};
    // The meld points the card serves in this search: recorded melds in full, prospects weighted
    // by their chance. The card choice keeps the cards of high value.
    SlotValues CardKeepValue{};
    // Meld classes already tried for the card in this search.
    SlotValues CardCheckedMask{};
    // Meld classes the card belongs to (kEmptyMask for an empty slot).
    SlotValues CardMeldClassMask{};
    // The chance in percent that the card wins a trick it leads.
    SlotValues CardWinChance{};
    int BestWinChance = 0;
    int AverageWinChance = 0;

    // ------------------------------------------------------------------ the dix
    // Non-zero while the card choice tries plays: the dix recogniser finds nothing.
    int DixSearchBlocked = 0;
    // The turned-up card taken into the test hand by a test exchange of the dix (0 none), and the
    // dix that took its place.
    int DixExchangeTaken = 0;
    int ExchangedDix = 0;
    // The last best-meld search ran on the hand after the exchange.
    bool DixExchangeApplied = false;
    // Dixes in the hand part and the slots of the first two (element 1 -998 when none).
    int DixCount = 0;
    VbArray<int, 0, 2> DixPositions{};

    // ------------------------------------------------------------------ the plan
    // Record 1 is the start entry (type 999); the melds found follow from record 2.
    ActionList Scenario{};
    int ScenarioCount = 0;
    bool ScenarioHasDix = false;
    // A recogniser found the plan full: the search in progress stops.
    bool ScenarioFull = false;
    // The hint's copy of the human's plan (its count in record 0's card-count field), and the plan
    // its "Do It" carries out (counted by ScenarioCount).
    ActionList HeldPlayerScenario{};
    ActionList FinalScenario{};
    // The planned melds given up in the current decision, records 1..ScenarioSkipCount.
    ActionList SkipScenario{};
    int ScenarioSkipCount = 0;
    // The points of the melds named in the last meld text of a hint (HintMeldString), and whether
    // the last hint's melds (or its dix play) bring the human to the goal.
    int HintMeldPoints = 0;
    bool HintMeldsWinGame = false;

    // ------------------------------------------------------------------ the scan list
    VbArray<MeldScanEntry, 0, kMaxScanEntries> MeldScanOrder{};
    int MeldScanCount = 0;

    // ------------------------------------------------------------------ the card choice
    // Why the chosen card is played (kIntent...); the hint's advice reads it.
    int PlayIntent = 0;
    // The first planned meld the play gives up, -1 none.
    int SkippedMeldType = -1;
    // The lead strategy for the score (lead_routines.h).
    int PointsToGoal = 0;
    bool GoalInReach = false;
    bool BothNearGoal = false;
    int AceTakeThreshold = 0;
    int LeadToWinThreshold = 0;
    // The play-out's profiles of the other side per suit (playout_choice.h), beside the side's own
    // above.
    SuitValues OtherHighValue{};
    SuitValues OtherHighPos{};
    SuitValues OtherLowValue{};
    SuitValues OtherLowPos{};
    SuitValues OtherTopCount{};
    SuitValues SuitWinnerCount{};
    SuitValues SuitOverTop{};
    VbArray<bool, 0, 4> SuitRunnable{};
    // The follower's net trick points over the last two tricks for the follow the look-ahead chose.
    int PenultimateScore = 0;

    // ------------------------------------------------------------------ what steers a search
    // The skill 0..5 of the search in progress, set by the caller.
    int SkillInEffect = 0;
    // Melds are only analysed: prospects are weighed and melded cards count as hand cards.
    bool AnalysisOnly = false;
    // A search that only fills the status bar's meld field.
    bool StatusMeldSearch = false;
    // The status bar's meld report asks for the hint's meld lines (they then go without indent).
    bool StatusMeldHint = false;
    // The trial searches for a blocking four of a kind run: only unmelded cards count from the
    // hand. BlockerValue is the value of the four found (4, 5 or 6), 0 none.
    bool BlockerTest = false;
    int BlockerValue = 0;
    // The chance in percent above which a prospective meld counts.
    int ProspectThreshold = 0;
    // The other side is within 50 points of the goal.
    bool NearGameEnd = false;
    // Points of the first four of a kind the side holds (40, 60, 80, 100), 0 none.
    int FourOfAKindPoints = 0;
    // The trump flush can still be melded (-1), not (0), or not judged this turn.
    int FlushUsable = kNotJudged;
    // Holding out for a double rovavuzi or a roundhouse is worthwhile.
    bool DoubleRovavuziProspect = false;
    bool RoundhouseProspect = false;
    // The roundhouse cards still missing for the roundhouse held out for; 8 none in prospect.
    int RoundhouseCardsMissing = 8;
    // The royal marriage was looked for despite the roundhouse, since a flush after it wins.
    bool MarriageHeldForFlush = false;
};

// Inline, as the game state: the recognisers reach it for every card they look at.
inline MeldSearchState& MeldSearch() {
    static MeldSearchState state;
    return state;
}
// A fresh search state (tests only: the state lives for the whole run).
void ResetMeldSearch();

// The last slot of the test hand's hand part.
inline int TestHandEnd() {
    const MeldSearchState& s = MeldSearch();
    return s.TestMeldStart[1] == kNoGroup ? s.TestHandCount : s.TestMeldStart[1] - 1;
}

// Reloads the analysed side and clears the per-slot marks of a search (the checked marks stay).
void ResetTestMeldCheck();
// Clears the checked marks, then marks again the cards of the melds given up in this decision.
void ResetTestNoRecheck();
// Reloads and resets everything, undoing a test exchange of the dix.
void ReInitMeldSearch();
// Loads the analysed side into the test hand (the computer's or the human's, as above).
void LoadAnalysedSide();
// The analysed side's game total plus its round score.
int AnalysedSideScore();

// The slot has been tried for one of the meld classes in this search.
bool AlreadyChecked(int slot, int classBits);
// False for an empty slot, whatever the bits.
bool AlreadyMelded(int slot, int classBits);
// The same for a slot outside the per-slot tables: the subscript error is reported, the answer
// is false.
bool AlreadyCheckedOutside(int slot, int classBits);
bool AlreadyMeldedOutside(int slot, int classBits);
bool CanCheck(int slot, int meldType);
// An ace, or a card whose every higher card of its suit is in the test hand twice.
bool CardIsCovered(int card);
// Whether card a beats card b: mode 1 same suit higher or a trump against another suit; 2 same
// suit higher only; 3 higher value whatever the suits; 4 same suit higher unless b is covered.
bool BetterCard(int a, int b, int mode);
// Prepares record `index` of FinalScenario before it is laid: a first card from the hand part,
// and a roundhouse's second card of another suit and value than its first.
void CheckFirstInHand(int index);
// The suits of the rovavuzi's jack and queen under RedRovavuzi, RedefBezique and the trumps.
int PinJackSuit();
int PinQueenSuit();
// Counts the card in `slot` of the side's cards into its suit's profile: the number of cards, the
// highest and the lowest value with their slots. Cannot fail.
inline void AddToSuitProfile(int slot, int card);

// ---------------------------------------------------------------------------------------------
// Inline bodies: the recognisers ask these for every slot they scan.

inline bool AlreadyChecked(int slot, int classBits) {
    if (slot < SlotValues::LBound || slot > SlotValues::UBound) return AlreadyCheckedOutside(slot, classBits);
    return (MeldSearch().CardCheckedMask[slot] & classBits) != 0;
}

inline bool AlreadyMelded(int slot, int classBits) {
    if (slot < SlotValues::LBound || slot > SlotValues::UBound) return AlreadyMeldedOutside(slot, classBits);
    const int mask = MeldSearch().CardMeldClassMask[slot];
    return mask != kEmptyMask && (mask & classBits) != 0;
}

inline void AddToSuitProfile(int slot, int card) {
    MeldSearchState& s = MeldSearch();
    const int suit = SuitOf(card);
    const int value = ValueOf(card);
    ++s.SuitCardCount[suit];
    if (value > s.SuitHighValue[suit]) {
        s.SuitHighValue[suit] = value;
        s.SuitHighSlot[suit] = slot;
    }
    if (value < s.SuitLowValue[suit] || s.SuitLowValue[suit] == 0) {
        s.SuitLowValue[suit] = value;
        s.SuitLowSlot[suit] = slot;
    }
}

}  // namespace rvz
