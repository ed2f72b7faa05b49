/*
 * Plays out the last two tricks by trying both cards the side to move can choose. A follower's two
 * cards are scored directly. A leader first tries the single-trump shortcut, then scores each lead
 * by letting the other side make its best reply. The score travels through the shared
 * PenultimateScore and is always the follower's net, so each scoring call overwrites the one
 * before.
 */
#include "rules/lookahead.h"

#include "core/error.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/play_helpers.h"
#include "rules/search_state.h"

#include <array>

namespace rvz {

namespace {


// The first two cards of a side's array in slot order (0 where there are fewer).
std::array<int, 2> RemainingCards(const CardSlots& cards, int count) {
    std::array<int, 2> found{};
    int n = 0;
    for (int slot = 1; slot <= count && n < 2; ++slot) {
        if (cards[slot] != kEmptySlot) found[n++] = cards[slot];
    }
    return found;
}

// The follower's net trick points over the last two tricks when it follows `lead` with `follow`
// and keeps `kept` for the last trick against the leader's `leaderLast`. Whoever takes the first
// trick leads the last: decided by the cards, since a trick worth no points has no sign to tell.
int FollowerNet(int lead, int follow, int leaderLast, int kept, int bonus) {
    // The sign is turned because PtsFromLead counts for the side that leads. If the leader takes
    // the first trick for 10 and the last for 21 with the bonus, the follower's net is -10 - 21 =
    // -31.
    const int first = -PtsFromLead(lead, follow, 0);
    if (BetterCard(follow, lead, 1)) return first + PtsFromLead(kept, leaderLast, bonus);
    return first - PtsFromLead(leaderLast, kept, bonus);
}

}  // namespace

int Phase2ForcePenultimateTurn() {
    int card = 0;
    try {
        const GameState& g = Game();
        const bool human = g.WhoseTurn == kPlayerSide;
        const auto mine = human ? RemainingCards(g.PlayerCards, g.PlayerCardCount)
                                : RemainingCards(g.OpponentCards, g.OpponentCardCount);
        auto theirs = human ? RemainingCards(g.OpponentCards, g.OpponentCardCount)
                            : RemainingCards(g.PlayerCards, g.PlayerCardCount);
        if (g.PlayedCount % 2 == 1) {
            // The one card the leader still holds moves to the second place before the lead on the
            // table overwrites the first.
            theirs[1] = theirs[0];
            theirs[0] = g.PlayedCards[g.PlayedCount];
            card = Phase2FPTFollow(theirs[0], theirs[1], mine[0], mine[1]);
            return card;
        }
        card = Phase2FTPCheckSingleton(mine[0], mine[1], theirs[0], theirs[1]);
        if (card != 0) return card;
        Phase2FPTFollow(mine[0], mine[1], theirs[0], theirs[1]);
        // Read at once, since the next call overwrites it.
        const int afterFirst = MeldSearch().PenultimateScore;
        Phase2FPTFollow(mine[1], mine[0], theirs[0], theirs[1]);
        const int afterSecond = MeldSearch().PenultimateScore;
        // The score is the other side's net, so the lower one is better here: 4 and -6 choose the
        // second lead. A tie keeps the first.
        card = afterSecond < afterFirst ? mine[1] : mine[0];
    } catch (...) {
        ReportCurrentError(Where("Melding:Phase2ForcePenultimateTurn"));
    }
    return card;
}

int Phase2FPTFollow(int lead, int leaderLast, int follow1, int follow2) {
    int chosen = 0;
    try {
        const int bonus = Prefs().LastTrick ? 10 : 0;
        const bool legal1 = ValidPenFollow(lead, follow1, follow2);
        const bool legal2 = ValidPenFollow(lead, follow2, follow1);
        const int net1 = FollowerNet(lead, follow1, leaderLast, follow2, bonus);
        const int net2 = FollowerNet(lead, follow2, leaderLast, follow1, bonus);
        // An illegal card loses whatever its net. The rules never refuse both cards, so when the
        // first is illegal the second can stand; equal nets take follow1.
        const bool first = legal1 && (!legal2 || net1 >= net2);
        chosen = first ? follow1 : follow2;
        MeldSearch().PenultimateScore = first ? net1 : net2;
    } catch (...) {
        ReportCurrentError(Where("Melding:Phase2FPTFollow", lead, leaderLast, follow1, follow2));
    }
    return chosen;
}

int Phase2FTPCheckSingleton(int mine1, int mine2, int theirs1, int theirs2) {
    try {
        if (IsTrump(mine1) == IsTrump(mine2)) return 0;
        const int candidate = IsTrump(mine1) ? mine1 : mine2;
        const int value = ValueOf(candidate);
        // Trumps share one suit, so an equal value is enough to know the other copy.
        const auto sameTrump = [value](int card) { return IsTrump(card) && ValueOf(card) == value; };
        if (!sameTrump(theirs1) && !sameTrump(theirs2)) return 0;
        for (int card : {mine1, mine2, theirs1, theirs2}) {
            if (IsTrump(card) && ValueOf(card) > value) return 0;
        }
        return candidate;
    } catch (...) {
        ReportCurrentError(Where("Melding:Phase2FTPCheckSingleton", mine1, mine2, theirs1, theirs2));
    }
    return 0;
}

bool ValidPenFollow(int lead, int play, int other) {
    try {
        const PrefsState& p = Prefs();
        const int ledSuit = SuitOf(lead);
        if (SuitOf(play) == ledSuit) {
            // Beating the lead is demanded only when both cards are of its suit, and under
            // MustOverTrump only when trumps are led.
            const bool mustBeat = SuitOf(other) == ledSuit && p.MustOverPlay && (!p.MustOverTrump || IsTrump(lead));
            // With a king led, a queen is refused beside a ten, but allowed beside a jack, as
            // neither beats the king.
            return !(mustBeat && ValueOf(play) <= ValueOf(lead) && ValueOf(other) > ValueOf(lead));
        }
        if (SuitOf(other) == ledSuit) return false;
        // Neither card follows suit here: a plain card is refused beside a trump unless
        // NeedNotTrump is on.
        return !(!IsTrump(play) && IsTrump(other) && !p.NeedNotTrump);
    } catch (...) {
        ReportCurrentError(Where("Melding:ValidPenFollow", lead, play, other));
    }
    return false;
}

}  // namespace rvz
