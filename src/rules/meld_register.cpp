/*
 * Books an accepted meld into the game state and prices what it completes. The points are settled
 * first, because the deduction for earlier melds reads the same class bits that the booking then
 * adds to the meld's cards. A pending exchange with the turned-up card comes next, and the score
 * entry, the peer record and the right to meld again follow. Class bits are indexed by card
 * number, which is card / 10, and the selected cards count from 1.
 */
#include "rules/meld_register.h"

#include "core/error.h"
#include "core/values.h"
#include "model/action_queue.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/link_state.h"
#include "model/meld_names.h"
#include "model/parameters.h"
#include "model/score_records.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_check.h"
#include "rules/meld_table.h"
#include "scoring/score_sheet.h"

#include <algorithm>
#include <vector>

namespace rvz {

namespace {

// Runs after any exchange is done, since the card sent for an exchanged dix is read from the deck
// and not from the selection.
void QueueForPeer(int meldType, int points) {
    const GameState& g = Game();
    ActionRecord& record = QueuePlayerAction(meldType);
    record[kRecPoints] = points;
    record[kRecSide] = 0;
    if (meldType == kExchangedDix) {
        // The exchanged dix now lies as the turned-up card.
        RecordCard(record, 1) = g.Deck[g.DeckSize];
        record[kRecCardCount] = 1;
        return;
    }
    const int count = std::min(g.SelectedMeldCount, kMaxMeldCards);
    for (int i = 1; i <= count; ++i) RecordCard(record, i) = g.SelectedMeldCards[i];
    record[kRecCardCount] = count;
}

}  // namespace

// The first card is enough for the suit because these melds are of a single suit. For a four of a
// kind the type alone gives the value, so the card is not looked at.
int MeldEntryDetail(int meldType, int firstCard) {
    switch (meldType) {
        case kMarriage:
        case kRoyalMarriage:
        case kFlush:
        case kSequence: return SuitOf(firstCard);
        case kFourAces: return kAce;
        case kFourKings: return kKing;
        case kFourQueens: return kQueen;
        case kFourJacks: return kJack;
        default: return 0;
    }
}

int MayMeldAfter(int meldType, int mayMeld) {
    if (meldType == kDix || meldType == kExchangedDix) {
        if (!DicesAreFree()) return 0;
        // A limit of 1 survives the dix: after a marriage with dixes free the right is 1, and
        // melding a dix then leaves it at 1, so no other meld can follow.
        return mayMeld == 1 ? 1 : -1;
    }
    return DicesAreFree() ? 1 : 0;
}

int PromotedMeldPoints() {
    const GameState& g = Game();
    std::vector<int> cards;
    for (int i = 1; i <= g.SelectedMeldCount; ++i) cards.push_back(g.SelectedMeldCards[i]);
    return PromotedMeldPoints(cards, g.PlayerMeldUse);
}

// With ScoreDifferences, a flush at 150 points whose king and queen were already a royal marriage
// gives 40 here, so it books 110. The meldUse passed must not yet hold the new meld's class, or
// the meld would count itself as an earlier one.
int PromotedMeldPoints(std::span<const int> cards, const CardSlots& meldUse) {
    const GameState& g = Game();
    // Per suit: kings and queens already married; cards already in a four of a kind and in a
    // flush or sequence, by value. Jacks and queens already in a rovavuzi or grand binokel.
    VbArray<int, 1, 4> marriedKings{};
    VbArray<int, 1, 4> marriedQueens{};
    VbArray2<int, 1, 4, kJack, kAce> inSet{};
    VbArray2<int, 1, 4, kJack, kAce> inRun{};
    int rovavuziJacks = 0;
    int rovavuziQueens = 0;
    for (const int card : cards) {
        const int use = meldUse[card / 10];
        if (use <= 0) continue;
        const int suit = SuitOf(card);
        const int value = ValueOf(card);
        if (use & kClassMarriage) ++(value == kKing ? marriedKings[suit] : marriedQueens[suit]);
        if ((use & kClassFourOfAKind) && value >= kJack && value != kTen) ++inSet(suit, value);
        if ((use & kClassFlush) && value >= kJack) ++inRun(suit, value);
        // One test for both classes, so a card that served in a rovavuzi and in a grand binokel
        // counts once.
        if (use & (kClassRovavuzi | kClassGrandBinokel)) {
            if (value == kJack) ++rovavuziJacks;
            if (value == kQueen) ++rovavuziQueens;
        }
    }

    int points = 0;
    for (int suit = kClubs; suit <= kHearts; ++suit) {
        const bool trumps = suit == g.TrumpSuit;
        // The smaller count gives whole pairs: a married king whose queen is not among the cards
        // deducts nothing. A double royal marriage made of two royal marriages deducts 2 * 40, its
        // full 80.
        const int marriages = SmallerOf(marriedKings[suit], marriedQueens[suit]);
        points += marriages * MeldPointScore(trumps ? kRoyalMarriage : kMarriage);
        int runs = inRun(suit, kJack);
        // All five values from jack to ace, the ten included, must have served in a run; one value
        // at 0 brings the suit to 0.
        for (int value = kQueen; value <= kAce; ++value) runs = SmallerOf(runs, inRun(suit, value));
        if (runs > 0) points += runs * MeldPointScore(trumps ? kFlush : kSequence);
    }
    for (const int value : {kJack, kQueen, kKing, kAce}) {
        // Needs one card of each suit. Eight kings that include an earlier four kings give 1 here
        // and deduct 80.
        int sets = inSet(kClubs, value);
        for (int suit = kDiamonds; suit <= kHearts; ++suit) sets = SmallerOf(sets, inSet(suit, value));
        const int type = value == kAce ? kFourAces : value == kKing ? kFourKings : value == kQueen ? kFourQueens : kFourJacks;
        points += sets * MeldPointScore(type);
    }
    points += SmallerOf(rovavuziQueens, rovavuziJacks) * MeldPointScore(kRovavuzi);
    return points;
}

void RegisterPlayerMeld(int meldType) {
    try {
        GameState& g = Game();
        const PrefsState& p = Prefs();
        int points = MeldPointScore(meldType);
        // Before the class bits are set below; afterwards a marriage would find its own bit and
        // deduct itself.
        if (p.ScoreDifferences) points -= PromotedMeldPoints();

        // A dix not yet exchanged by the check changes places with the turned-up card now.
        const bool dix = meldType == kDix || meldType == kExchangedDix;
        // Once the check has exchanged the dix, the turned-up card has the dix value, so this test
        // prevents a second swap that would undo the first. Slot 999 stands for a played dix,
        // which has no slot to exchange.
        if (dix && g.FirstSelectedSlot != 999 && ValueOf(g.Deck[g.DeckSize]) != DixValue()) {
            ExchangeWithTurnUp(g.FirstSelectedSlot);
        }

        const int meldClass = MeldUsedFlag(meldType);
        // Cards are matched by number, and the bit is added to those already there, so classes
        // served earlier stay in force for the remeld rules.
        for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
            const int number = g.PlayerCards[slot] / 10;
            for (int i = 1; i <= g.SelectedMeldCount; ++i) {
                if (g.SelectedMeldCards[i] / 10 == number) g.PlayerMeldUse[number] |= meldClass;
            }
        }

        AddScoreEntry(kPlayerSide, DescribeMeld(meldType), points, 0, 0, meldType, MeldEntryDetail(meldType, g.SelectedMeldCards[1]));
        if (!g.DixPlayScoring && LinkState().OnlineGame) QueueForPeer(meldType, points);

        g.PlayerRoundScore += points;
        if (!p.ScoreByRound) g.PlayerRoundMeldPoints += points;
        RedrawScoresheet();
        g.PlayerMayMeld = Prefs().MultiMeld ? -1 : MayMeldAfter(meldType, g.PlayerMayMeld);
    } catch (...) {
        ReportCurrentError(Where("Melding:RegisterPlayerMeld", meldType));
    }
}

}  // namespace rvz
