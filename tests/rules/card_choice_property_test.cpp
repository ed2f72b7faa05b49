// Over many rounds played out by the computer on both sides, at every skill and under many rule
// options, every card the choice names is one the side holds and may play, with a reason the
// hint understands; and no choice reports an error.
#include "core/error_report.h"
#include "model/deck.h"
#include "model/parameters.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/card_choice.h"
#include "rules/meld_planning.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"
#include "rules_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rvz {
namespace {

using testing::TableMeld;

// The follow rules of the play-out, as the game checks the human's card: suit must be followed,
// a side without the led suit must trump (unless NeedNotTrump), and with MustOverPlay a follower
// must beat the lead when it can (with MustOverTrump only when trumps are led).
bool MayFollow(int card, int led, const std::vector<int>& held) {
    const PrefsState& p = Prefs();
    const int trumps = Game().TrumpSuit;
    std::vector<int> others = held;
    others.erase(std::find(others.begin(), others.end(), card));
    const auto any = [&](auto pred) { return std::any_of(others.begin(), others.end(), pred); };
    if (SuitOf(card) == SuitOf(led)) {
        if (ValueOf(card) > ValueOf(led)) return true;
        const bool mustBeat = p.MustOverPlay && (SuitOf(led) == trumps || !p.MustOverTrump);
        return !mustBeat || !any([&](int c) { return SuitOf(c) == SuitOf(led) && ValueOf(c) > ValueOf(led); });
    }
    if (any([&](int c) { return SuitOf(c) == SuitOf(led); })) return false;
    return SuitOf(card) == trumps || p.NeedNotTrump || !any([&](int c) { return SuitOf(c) == trumps; });
}

class CardChoicePropertyTest : public testing::RulesTest {
protected:
    struct Side {
        int code = 0;
        std::vector<int> hand;
        std::vector<TableMeld> melds;
        std::vector<int> Held() const {
            std::vector<int> all = hand;
            for (const TableMeld& m : melds) all.insert(all.end(), m.cards.begin(), m.cards.end());
            return all;
        }
    };

    void Options(int bits) {
        PrefsState& p = Prefs();
        p.GameType = bits % 3;
        p.Stock64 = bits & 1 << 2;
        p.Deal16 = bits & 1 << 3;
        p.Roundhouse = bits & 1 << 4;
        p.DoubleRovavuzi = bits & 1 << 5;
        p.DoubleMarriage = bits & 1 << 6;
        p.DoubleSet = bits & 1 << 7;
        p.DixMeld = bits & 1 << 8;
        p.DixPlus = bits & 1 << 9;
        p.MustOverPlay = bits & 1 << 10;
        p.MustOverTrump = bits & 1 << 11;
        p.NeedNotTrump = bits & 1 << 12;
        p.LastTrick = bits & 1 << 13;
        p.NoKnock = bits & 1 << 14;
        p.NoHandReq = bits & 1 << 15;
        p.MultiMeld = bits & 1 << 16;
        p.RedRovavuzi = bits & 1 << 17;
        p.GrandBinokel = bits & 1 << 18;
    }

    void Lay(const Side& side) { SetSide(side.code, side.hand, side.melds); }

    // Some rounds start with the first meld each side plans already on the table.
    void LayFirstMeld(Side& side) {
        Lay(side);
        Analyse(5, side.code == kPlayerSide);
        SeekScenarioMelds(1);
        const MeldSearchState& s = MeldSearch();
        if (s.ScenarioCount < 2) return;
        const testing::PlanRecord plan = Plan(2);
        if (plan.type == kDix || plan.type == kExchangedDix || plan.type == kPlanStart) return;
        for (int card : plan.cards) {
            if (std::find(side.hand.begin(), side.hand.end(), card) == side.hand.end()) return;
        }
        for (int card : plan.cards) side.hand.erase(std::find(side.hand.begin(), side.hand.end(), card));
        side.melds.push_back({plan.cards, plan.type, MeldUsedFlag(plan.type)});
        Lay(side);
    }

    void StartRound(int seed) {
        ResetGame();
        ResetMeldSearch();
        GameState& g = Game();
        g.RoundNumber = 1 + seed % 3;
        BuildPack(seed * 13.0);
        g.TrumpSuit = SuitOf(g.Deck[g.DeckSize]);
        const int dealt = GetDealSize();
        sides_[0] = {kOpponentSide, {}, {}};
        sides_[1] = {kPlayerSide, {}, {}};
        for (int i = 1; i <= dealt; ++i) {
            sides_[0].hand.push_back(g.Deck[i]);
            sides_[1].hand.push_back(g.Deck[dealt + i]);
        }
        g.StockPointer = 2 * dealt + 1;
        g.PlayPhase = 1;
        // Scores from far from the goal to within reach of it.
        g.PointsGoal = 1000;
        g.OpponentGameTotal = seed * 131 % 990;
        g.PlayerGameTotal = seed * 71 % 990;
        g.OpponentRoundMeldPoints = g.OpponentRoundScore = seed % 4 * 20;
        g.PlayerRoundMeldPoints = g.PlayerRoundScore = seed % 3 * 20;
        g.OpponentMayMeld = g.PlayerMayMeld = -1;
        if (seed % 2 == 0) {
            LayFirstMeld(sides_[0]);
            LayFirstMeld(sides_[1]);
        }
        Lay(sides_[0]);
        Lay(sides_[1]);
        leader_ = seed % 2 == 0 ? 0 : 1;
    }

    // The computer's turn for a side, as the game and the hint prepare it.
    int Choose(const Side& side, int skill, bool leading) {
        GameState& g = Game();
        MeldSearchState& s = MeldSearch();
        g.WhoseTurn = side.code;
        // A side may meld after winning a trick; otherwise only a dix may follow, or nothing.
        const int mayMeld = leading && g.LastTrickWinner == side.code ? -1 : g.TurnCounter % 3 == 0 ? 1 : 0;
        (side.code == kPlayerSide ? g.PlayerMayMeld : g.OpponentMayMeld) = mayMeld;
        ++g.TurnCounter;
        s.SkillInEffect = skill;
        s.FlushUsable = kNotJudged;
        if (g.PlayPhase == 1) Phase1PrepareStrategy(side.code);
        ResetTestMeldCheck();
        ResetTestNoRecheck();
        s.BlockerValue = SetBlocker();
        ResetTestMeldCheck();
        ResetTestNoRecheck();
        if (g.PlayPhase == 1 && leading) SeekScenarioMelds(1);
        return SelectPlayCard();
    }

    // Plays the card: it leaves the side's hand or meld group.
    void Play(Side& side, int card) {
        GameState& g = Game();
        auto it = std::find(side.hand.begin(), side.hand.end(), card);
        if (it != side.hand.end()) {
            side.hand.erase(it);
        } else {
            for (auto m = side.melds.begin(); m != side.melds.end(); ++m) {
                auto c = std::find(m->cards.begin(), m->cards.end(), card);
                if (c == m->cards.end()) continue;
                m->cards.erase(c);
                if (m->cards.empty()) side.melds.erase(m);
                break;
            }
        }
        Lay(side);
        g.PlayedCards[++g.PlayedCount] = card;
    }

    // One turn: the choice is checked, then played. False when the check failed.
    bool Turn(int who, int skill, const QString& where) {
        const GameState& g = Game();
        Side& side = sides_[who];
        const bool leading = g.PlayedCount % 2 == 0;
        const std::vector<int> held = side.Held();
        const int card = Choose(side, skill, leading);
        const std::string at = where.toStdString() + (g.PlayPhase == 1 ? " stock" : " play-out") +
                               (leading ? " lead" : " follow") + " card " + std::to_string(card);
        const int intent = MeldSearch().PlayIntent;
        EXPECT_TRUE(intent == kIntentTake || intent == kIntentLeadToWin || intent == kIntentGiveAway ||
                    intent == kIntentDixForGoal)
            << at << " intent " << intent;
        if (std::find(held.begin(), held.end(), card) == held.end()) {
            ADD_FAILURE() << at << ": not held (the turned-up card is " << g.Deck[g.DeckSize] << ")";
            return false;
        }
        if (g.PlayPhase == 2 && !leading && !MayFollow(card, g.PlayedCards[g.PlayedCount], held)) {
            ADD_FAILURE() << at << ": breaks the follow rules after " << g.PlayedCards[g.PlayedCount];
            return false;
        }
        ++(g.PlayPhase == 1 ? stockChoices_ : playoutChoices_);
        Play(side, card);
        return true;
    }

    // Plays the round out; false when a check failed.
    bool PlayRound(int skill, const QString& where) {
        GameState& g = Game();
        while (!sides_[leader_].Held().empty()) {
            const int follower = 1 - leader_;
            g.TrickLeader = sides_[leader_].code;
            g.PlayedCount = 0;
            if (!Turn(leader_, skill, where)) return false;
            if (!Turn(follower, skill, where)) return false;
            const int lead = g.PlayedCards[1];
            const int follow = g.PlayedCards[2];
            const int winner = BetterCard(follow, lead, 1) ? follower : leader_;
            (sides_[winner].code == kPlayerSide ? g.PlayerRoundScore : g.OpponentRoundScore) +=
                ScoreValueOf(lead) + ScoreValueOf(follow);
            g.LastTrickWinner = sides_[winner].code;
            leader_ = winner;
            if (g.PlayPhase == 1) {
                sides_[winner].hand.push_back(g.Deck[g.StockPointer++]);
                sides_[1 - winner].hand.push_back(g.Deck[g.StockPointer++]);
                Lay(sides_[0]);
                Lay(sides_[1]);
                if (g.StockPointer > g.DeckSize) g.PlayPhase = 2;
            }
        }
        return true;
    }

    Side sides_[2];
    int leader_ = 0;
    int stockChoices_ = 0;
    int playoutChoices_ = 0;
};

TEST_F(CardChoicePropertyTest, EveryChosenCardIsHeldAndLegal) {
    for (int seed = 1; seed <= 150; ++seed) {
        const int bits = static_cast<int>(seed * 2654435761u % (1 << 19));
        for (int skill = 0; skill <= 5; ++skill) {
            ResetPrefs();
            Options(bits);
            StartRound(seed);
            if (!PlayRound(skill, QStringLiteral("seed %1 skill %2").arg(seed).arg(skill))) break;
        }
    }
    EXPECT_GT(stockChoices_, 15000);
    EXPECT_GT(playoutChoices_, 15000);
    EXPECT_TRUE(ReportedErrors().empty());
}

}  // namespace
}  // namespace rvz
