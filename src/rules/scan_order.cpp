/*
 * Decides in which order the melds are looked for and writes that order into the shared
 * MeldScanOrder list. SetMeldScanOrder picks one of three constant tables, and Append walks it,
 * drops items that do not fit the game or whose condition fails, and passes the rest to
 * SetSeekOrder, one entry per suit where needed. The ShouldFavor tests supply conditions for the
 * shaped table from the preferences, the stock, the scores and the melds of the side to move.
 */
#include "rules/scan_order.h"

#include "core/error.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/parameters.h"
#include "model/score_records.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/lead_routines.h"
#include "rules/meld_table.h"
#include "rules/play_helpers.h"
#include "rules/recognisers.h"
#include "rules/search_state.h"

#include <initializer_list>
#include <span>

namespace rvz {

namespace {

// ------------------------------------------------------------------------------ the lists as data

// Which suits an item stands for: none (a meld without a suit, or a set by its value), the
// trumps, the four suits taken as plain (clubs, diamonds, hearts, spades), or the marriage with
// the rovavuzi's queen (royal when that suit is trumps).
enum class Suits { None, Trumps, FourPlain, PinQueenMarriage };

// When an item is listed.
enum class Only {
    Always,
    DixAhead,  // the dix heads the list: it may be scored now and an exchange would pay
    // Each Favour and Shun pair asks the same test and reads it opposite ways. Listing a meld
    // early under one and late under the other moves it without losing or repeating it.
    FavourDoubleSequence,
    ShunDoubleSequence,
    FavourDoubleSet,
    ShunDoubleSet,
    FavourDoubleRovavuzi,
    FavourFlush,
    FavourDoubleMarriage,
    ShunDoubleMarriage,
    // Withholds the roundhouse while FlushUsable is -1; every other value, 0 included, lets it be
    // listed.
    NoUsableFlush,  // the trump flush is not being kept free in hand
    // NoBlocker and Blocker split on whether BlockerValue is above zero, so the fours of a kind
    // come either before the marriages or near the end, never in both places.
    NoBlocker,
    Blocker,
    PinPriority,
};

// The game an item is listed in.
enum class In { AnyGame, BeziqueSet1000, BeziqueNoSet1000, Bezique, NotBezique };

// One row of a table. suits decides how many entries the row yields and which suit kind they
// carry, while only and in can suppress it. Rows that stop early rely on the defaults: listed
// once, in any game, without a condition.
struct ScanItem {
    int type;
    int value;  // a set's card value, else 0
    Suits suits = Suits::None;
    bool twice = false;  // listed twice when the planner asks for double entries
    Only only = Only::Always;
    In in = In::AnyGame;
};

constexpr bool kTwice = true;
constexpr bool kOnce = false;

// clang-format off
constexpr ScanItem kHighestFirst[] = {
    {kDix, 0, Suits::None, kTwice, Only::DixAhead},
    {kDoubleFlush, 0, Suits::Trumps},
    {kDoubleSequence, 0, Suits::FourPlain},
    {kEightAces, kAce}, {kEightKings, kKing}, {kEightQueens, kQueen},
    {kEightJacks, kJack, Suits::None, kOnce, Only::Always, In::BeziqueSet1000},
    {kDoubleRovavuzi, 0, Suits::None, kOnce, Only::Always, In::BeziqueSet1000},
    {kDoubleRovavuzi, 0, Suits::None, kOnce, Only::Always, In::BeziqueNoSet1000},
    {kEightJacks, kJack, Suits::None, kOnce, Only::Always, In::BeziqueNoSet1000},
    {kFlush, 0, Suits::Trumps, kTwice, Only::Always, In::Bezique},
    {kRoundhouse, 0, Suits::None, kOnce, Only::Always, In::Bezique},
    {kEightJacks, kJack, Suits::None, kOnce, Only::Always, In::NotBezique},
    {kDoubleRovavuzi, 0, Suits::None, kOnce, Only::Always, In::NotBezique},
    {kRoundhouse, 0, Suits::None, kOnce, Only::Always, In::NotBezique},
    {kFlush, 0, Suits::Trumps, kTwice, Only::Always, In::NotBezique},
    {kSequence, 0, Suits::FourPlain, kTwice},
    {kFourAces, kAce, Suits::None, kTwice}, {kFourKings, kKing, Suits::None, kTwice},
    {kDoubleRoyalMarriage, 0, Suits::Trumps},
    {kFourQueens, kQueen, Suits::None, kTwice}, {kFourJacks, kJack, Suits::None, kTwice},
    {kGrandBinokel, 0, Suits::None, kTwice}, {kRovavuzi, 0, Suits::None, kTwice},
    {kDoubleMarriage, 0, Suits::FourPlain},
    {kRoyalMarriage, 0, Suits::Trumps, kTwice},
    {kMarriage, 0, Suits::FourPlain, kTwice},
    {kDix, 0, Suits::None, kTwice},
};

// Outside bezique this is the highest-first table read backwards, row by row, without its leading
// dix. In bezique it is not a plain reversal: the double rovavuzi and the eight jacks still come
// before the roundhouse and the flush. A meld added to one table needs its place in the other.
constexpr ScanItem kLowestFirst[] = {
    {kDix, 0, Suits::None, kTwice},
    {kMarriage, 0, Suits::FourPlain, kTwice},
    {kRoyalMarriage, 0, Suits::Trumps, kTwice},
    {kDoubleMarriage, 0, Suits::FourPlain},
    {kRovavuzi, 0, Suits::None, kTwice}, {kGrandBinokel, 0, Suits::None, kTwice},
    {kFourJacks, kJack, Suits::None, kTwice}, {kFourQueens, kQueen, Suits::None, kTwice},
    {kDoubleRoyalMarriage, 0, Suits::Trumps},
    {kFourKings, kKing, Suits::None, kTwice}, {kFourAces, kAce, Suits::None, kTwice},
    {kSequence, 0, Suits::FourPlain, kTwice},
    {kDoubleRovavuzi, 0, Suits::None, kOnce, Only::Always, In::BeziqueSet1000},
    {kEightJacks, kJack, Suits::None, kOnce, Only::Always, In::BeziqueSet1000},
    {kEightJacks, kJack, Suits::None, kOnce, Only::Always, In::BeziqueNoSet1000},
    {kDoubleRovavuzi, 0, Suits::None, kOnce, Only::Always, In::BeziqueNoSet1000},
    {kRoundhouse, 0, Suits::None, kOnce, Only::Always, In::Bezique},
    {kFlush, 0, Suits::Trumps, kTwice, Only::Always, In::Bezique},
    {kFlush, 0, Suits::Trumps, kTwice, Only::Always, In::NotBezique},
    {kRoundhouse, 0, Suits::None, kOnce, Only::Always, In::NotBezique},
    {kDoubleRovavuzi, 0, Suits::None, kOnce, Only::Always, In::NotBezique},
    {kEightJacks, kJack, Suits::None, kOnce, Only::Always, In::NotBezique},
    {kEightQueens, kQueen}, {kEightKings, kKing}, {kEightAces, kAce},
    {kDoubleSequence, 0, Suits::FourPlain},
    {kDoubleFlush, 0, Suits::Trumps},
};

// Here a meld may deliberately appear in several rows. A favoured flush is listed at its place for
// the game, again in the row for any game and once more after the royal marriage, which makes six
// entries when double entries are asked for. The position of a row matters as much as its
// condition, since rows are appended from top to bottom.
constexpr ScanItem kShaped[] = {
    {kDoubleFlush, 0, Suits::Trumps, kOnce, Only::FavourDoubleSequence},
    {kDoubleSequence, 0, Suits::FourPlain, kOnce, Only::FavourDoubleSequence},
    {kEightAces, kAce, Suits::None, kOnce, Only::FavourDoubleSet},
    {kEightKings, kKing, Suits::None, kOnce, Only::FavourDoubleSet},
    {kEightQueens, kQueen, Suits::None, kOnce, Only::FavourDoubleSet},
    {kEightJacks, kJack, Suits::None, kOnce, Only::FavourDoubleSet, In::BeziqueSet1000},
    {kDoubleRovavuzi, 0, Suits::None, kOnce, Only::FavourDoubleRovavuzi, In::BeziqueSet1000},
    {kDoubleRovavuzi, 0, Suits::None, kOnce, Only::FavourDoubleRovavuzi, In::BeziqueNoSet1000},
    {kEightJacks, kJack, Suits::None, kOnce, Only::FavourDoubleSet, In::BeziqueNoSet1000},
    {kFlush, 0, Suits::Trumps, kTwice, Only::FavourFlush, In::Bezique},
    {kRoundhouse, 0, Suits::None, kOnce, Only::NoUsableFlush, In::Bezique},
    {kEightJacks, kJack, Suits::None, kOnce, Only::FavourDoubleSet, In::NotBezique},
    {kDoubleRovavuzi, 0, Suits::None, kOnce, Only::FavourDoubleRovavuzi, In::NotBezique},
    {kRoundhouse, 0, Suits::None, kOnce, Only::NoUsableFlush, In::NotBezique},
    {kFlush, 0, Suits::Trumps, kTwice, Only::FavourFlush, In::NotBezique},
    {kRoundhouse, 0, Suits::None, kOnce, Only::NoUsableFlush},
    {kFlush, 0, Suits::Trumps, kTwice, Only::FavourFlush},
    {kSequence, 0, Suits::FourPlain, kTwice},
    {kDoubleFlush, 0, Suits::Trumps, kOnce, Only::ShunDoubleSequence},
    {kDoubleSequence, 0, Suits::FourPlain, kOnce, Only::ShunDoubleSequence},
    {kFourAces, kAce, Suits::None, kTwice, Only::NoBlocker},
    {kFourKings, kKing, Suits::None, kTwice, Only::NoBlocker},
    {kDoubleRoyalMarriage, 0, Suits::Trumps, kOnce, Only::FavourDoubleMarriage},
    {kFourQueens, kQueen, Suits::None, kTwice, Only::NoBlocker},
    {kFourJacks, kJack, Suits::None, kTwice, Only::NoBlocker},
    {kEightAces, kAce, Suits::None, kOnce, Only::ShunDoubleSet},
    {kEightKings, kKing, Suits::None, kOnce, Only::ShunDoubleSet},
    {kEightQueens, kQueen, Suits::None, kOnce, Only::ShunDoubleSet},
    {kEightJacks, kJack, Suits::None, kOnce, Only::ShunDoubleSet},
    {kMarriage, 0, Suits::PinQueenMarriage, kTwice, Only::PinPriority},
    {kGrandBinokel, 0, Suits::None, kTwice}, {kRovavuzi, 0, Suits::None, kTwice},
    {kDoubleRovavuzi, 0},
    {kDoubleMarriage, 0, Suits::FourPlain, kOnce, Only::FavourDoubleMarriage},
    {kRoyalMarriage, 0, Suits::Trumps, kTwice},
    {kFlush, 0, Suits::Trumps, kTwice},
    {kMarriage, 0, Suits::FourPlain, kTwice},
    {kDoubleRoyalMarriage, 0, Suits::Trumps, kOnce, Only::ShunDoubleMarriage},
    {kDoubleMarriage, 0, Suits::FourPlain, kOnce, Only::ShunDoubleMarriage},
    {kFourAces, kAce, Suits::None, kTwice, Only::Blocker},
    {kFourKings, kKing, Suits::None, kTwice, Only::Blocker},
    {kFourQueens, kQueen, Suits::None, kTwice, Only::Blocker},
    {kFourJacks, kJack, Suits::None, kTwice, Only::Blocker},
    {kDix, 0, Suits::None, kTwice},
};
// clang-format on

// The plain suits in the order the lists take them.
constexpr int kPlainSuits[] = {kClubs, kDiamonds, kHearts, kSpades};

// BeziqueSet1000 and BeziqueNoSet1000 divide bezique between them, and NotBezique covers the rest.
// A meld with one row for each of the three is therefore listed once, at a place that depends on
// the game.
bool InThisGame(In in) {
    const PrefsState& p = Prefs();
    const bool bezique = p.GameType == 1;
    switch (in) {
        case In::AnyGame: return true;
        case In::BeziqueSet1000: return bezique && p.DoubleSet1000;
        case In::BeziqueNoSet1000: return bezique && !p.DoubleSet1000;
        case In::Bezique: return bezique;
        case In::NotBezique: return !bezique;
    }
    return false;
}

// The answer of ShouldFavorFlush for the list being made: it scans the hand, and nothing it reads
// changes while the list is made, so it is asked once. -1 not asked yet.
struct ListAnswers {
    int favourFlush = -1;
};

// Whether an item is listed for this suit (or, for a set, its value).
bool Listed(Only only, int suitOrValue, ListAnswers& answers) {
    const MeldSearchState& s = MeldSearch();
    switch (only) {
        case Only::Always: return true;
        case Only::DixAhead:
            // The dix leads only if it may be scored now, the turned-up card ranks above it and no
            // exchange has been made. Otherwise it waits for its ordinary row at the end of the
            // table.
            return (DicesAreFree() || Prefs().LiberalReMelding) && ValueOf(s.TestTurnUpCard) > DixValue() &&
                   s.DixExchangeTaken == 0;
        case Only::FavourDoubleSequence: return ShouldFavorDoubleSequence(suitOrValue);
        case Only::ShunDoubleSequence: return !ShouldFavorDoubleSequence(suitOrValue);
        case Only::FavourDoubleSet: return ShouldFavorDoubleSet(suitOrValue);
        case Only::ShunDoubleSet: return !ShouldFavorDoubleSet(suitOrValue);
        // The argument is ignored here, as the rovavuzi has fixed suits; for the other double
        // melds it is the suit or card value under test.
        case Only::FavourDoubleRovavuzi: return ShouldFavorDoubleRovavuzi();
        case Only::FavourFlush:
            // Up to three rows ask this question, and each fresh answer could mean another scan of
            // the hand through FoundRoyalScan.
            if (answers.favourFlush < 0) answers.favourFlush = ShouldFavorFlush() ? 1 : 0;
            return answers.favourFlush == 1;
        case Only::FavourDoubleMarriage: return ShouldFavorDoubleMarriage(suitOrValue);
        case Only::ShunDoubleMarriage: return !ShouldFavorDoubleMarriage(suitOrValue);
        case Only::NoUsableFlush: return s.FlushUsable != -1;
        case Only::NoBlocker: return s.BlockerValue <= 0;
        case Only::Blocker: return s.BlockerValue > 0;
        case Only::PinPriority: return PinPriorityOverMarriage();
    }
    return false;
}

// Rows are handled in table order and entries are only ever added at the end, so the table's order
// becomes the search order. The suit kinds passed on are 0 for no suit, 1 for trumps and 2 for a
// plain suit, matching trumpOrPlain in the recognisers.
void Append(std::span<const ScanItem> items, int searchMode, bool doubleEntries) {
    const int trumps = Game().TrumpSuit;
    ListAnswers answers;
    for (const ScanItem& item : items) {
        if (!InThisGame(item.in)) continue;
        // Doubling needs both the caller's wish and the row's consent; the double melds, the
        // eights and the roundhouse never give theirs.
        const bool twice = doubleEntries && item.twice;
        switch (item.suits) {
            case Suits::None:
                if (Listed(item.only, item.value, answers)) SetSeekOrder(item.type, item.value, 0, searchMode, twice);
                break;
            case Suits::Trumps:
                if (Listed(item.only, trumps, answers)) SetSeekOrder(item.type, trumps, 1, searchMode, twice);
                break;
            case Suits::FourPlain:
                // The trump suit is not skipped. It gets an entry of kind 2 like the others, which
                // asks for it as a plain suit.
                for (int suit : kPlainSuits) {
                    // The condition is tested for each suit separately, so a double sequence may
                    // be listed early in clubs and late in hearts.
                    if (Listed(item.only, suit, answers)) SetSeekOrder(item.type, suit, 2, searchMode, twice);
                }
                break;
            case Suits::PinQueenMarriage:
                if (Listed(item.only, 0, answers)) {
                    const int suit = PinQueenSuit();
                    // The row names a plain marriage, but the type and kind must fit the suit: as
                    // trumps it becomes a royal marriage of kind 1.
                    if (suit == trumps) {
                        SetSeekOrder(kRoyalMarriage, suit, 1, searchMode, twice);
                    } else {
                        SetSeekOrder(kMarriage, suit, 2, searchMode, twice);
                    }
                }
                break;
        }
    }
}

// ------------------------------------------------------------------------------ the five tests

// The meld entries of the round scored by the side to move of one of the types, in the suit when
// one is given.
int SideMeldsOfRound(std::initializer_list<int> types, int suit = 0) {
    const ScoreState& scores = Scores();
    const int side = Game().WhoseTurn;
    int n = 0;
    for (int i = 1; i <= scores.ScoreEntryCount; ++i) {
        const ScoreEntry& e = scores.ScoreEntries[i];
        // A suit of 0 switches the suit filter off, as for the fours of a kind and the rovavuzi.
        // The side compared is the one to move, so the tests built on this count follow WhoseTurn.
        if (e.Side != side || (suit != 0 && e.MeldDetail != suit)) continue;
        for (int type : types) {
            if (e.MeldType == type) ++n;
        }
    }
    return n;
}

// The side to move would pass the goal with these points on top of its scores.
bool PassesGoal(int points) {
    const GameState& g = Game();
    // The comparison is strict. With a goal of 1000 and scores of 60 and 900, 40 points only reach
    // 1000 and answer false, while 41 answer true.
    if (g.WhoseTurn == kPlayerSide) return g.PlayerRoundScore + g.PlayerGameTotal + points > g.PointsGoal;
    if (g.WhoseTurn == kOpponentSide) return g.OpponentRoundScore + g.OpponentGameTotal + points > g.PointsGoal;
    return false;
}

// The steps the tests of the double melds share, after their rule gate: under liberal
// remelding only at the end of the stock; when the side's single melds of the round decide, their
// answer; with score differences or at the end of the stock yes; else when the double meld's
// points pass the goal.
bool FavourDouble(bool singlesDecide, bool singlesAnswer, int doublePoints) {
    // The order of these tests is the rule itself, as each one settles the matter before the next
    // is reached. Under liberal remelding the stock alone counts, so neither earlier single melds
    // nor the goal can bring a double meld forward while more than four cards remain.
    const PrefsState& p = Prefs();
    if (p.LiberalReMelding) return StockCount() <= 4;
    // Comes before the score difference test so that a caller can also refuse: the double marriage
    // passes a false answer here that the next line would otherwise turn into yes.
    if (singlesDecide) return singlesAnswer;
    if (p.ScoreDifferences || StockCount() <= 4) return true;
    return PassesGoal(doublePoints);
}

}  // namespace

// Appends one entry, or two equal ones side by side, behind whatever the list already holds. The
// count is not reset here or in SetMeldScanOrder, so a fresh list needs it cleared beforehand. An
// error is reported and goes no further.
void SetSeekOrder(int meldType, int suitOrValue, int suitKind, int searchMode, bool addTwice) {
    try {
        MeldSearchState& s = MeldSearch();
        for (int n = addTwice ? 2 : 1; n > 0; --n) {
            // The count is raised before it is used as the index, so with a count of 0 the first
            // entry lands at 1 and the count is always the index of the last entry.
            s.MeldScanOrder[++s.MeldScanCount] = {meldType, suitOrValue, suitKind, searchMode};
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:SetSeekOrder", meldType, suitOrValue, suitKind, searchMode, addTwice));
    }
}

void SetMeldScanOrder(int searchMode, bool doubleEntries) {
    try {
        const MeldSearchState& s = MeldSearch();
        const PrefsState& p = Prefs();
        // This comes first, so a status search or a skill of at most 2 gets the plain
        // highest-first order whatever the remelding rules say.
        if (s.StatusMeldSearch || s.SkillInEffect <= 2) {
            // Lowest first needs full scores for reused cards, that is, liberal remelding without
            // score differences, and either more than 8 cards in stock or several melds at a time.
            // With 8 or fewer and no MultiMeld the shaped table takes over.
            Append(kHighestFirst, searchMode, doubleEntries);
        } else if (p.LiberalReMelding && (StockCount() > 8 || p.MultiMeld) && !p.ScoreDifferences) {
            Append(kLowestFirst, searchMode, doubleEntries);
        } else {
            Append(kShaped, searchMode, doubleEntries);
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:SetMeldScanOrder", searchMode, doubleEntries));
    }
}

bool ShouldFavorDoubleMarriage(int suit) {
    try {
        if (!Prefs().DoubleMarriage) return false;
        // Both marriages of the suit melded: the double marriage promotes them, and is worth it
        // unless only the difference would score.
        const int n = SideMeldsOfRound({kMarriage, kRoyalMarriage}, suit);
        // Two melded marriages decide the matter: yes with full scoring, no with score
        // differences. With none or only one the answer falls to the shared steps, where score
        // differences mean yes.
        return FavourDouble(n == 2, !Prefs().ScoreDifferences,
                            MeldPointScore(suit == Game().TrumpSuit ? kDoubleRoyalMarriage : kDoubleMarriage));
    } catch (...) {
        ReportCurrentError(Where("Melding:ShouldFavorDoubleMarriage", suit));
    }
    return false;
}

bool ShouldFavorDoubleRovavuzi() {
    try {
        if (!Prefs().DoubleRovavuzi) return false;
        // The grand binokel counts as a single because it contains the rovavuzi's queen and jack.
        // No suit is given, so all such entries of the side are counted.
        const int n = SideMeldsOfRound({kRovavuzi, kGrandBinokel});
        // One single is already enough, unlike the double sequence and the double set, which need
        // exactly two; with none, stock, score differences and goal decide.
        return FavourDouble(n == 1 || n == 2, true, MeldPointScore(kDoubleRovavuzi));
    } catch (...) {
        ReportCurrentError(Where("Melding:ShouldFavorDoubleRovavuzi"));
    }
    return false;
}

bool ShouldFavorDoubleSequence(int suit) {
    try {
        if (!Prefs().DoubleSequence) return false;
        // Flush and sequence are counted together under the suit, so the caller need not say
        // whether it is trumps; the suit is compared with trumps only to choose the points.
        const int n = SideMeldsOfRound({kFlush, kSequence}, suit);
        return FavourDouble(n == 2, true, MeldPointScore(suit == Game().TrumpSuit ? kDoubleFlush : kDoubleSequence));
    } catch (...) {
        ReportCurrentError(Where("Melding:ShouldFavorDoubleSequence", suit));
    }
    return false;
}

bool ShouldFavorDoubleSet(int value) {
    try {
        const PrefsState& p = Prefs();
        if (!p.DoubleSet) return false;
        int fourType = 0;
        switch (value) {
            case kAce: fourType = kFourAces; break;
            case kKing: fourType = kFourKings; break;
            case kQueen: fourType = kFourQueens; break;
            case kJack: fourType = kFourJacks; break;
            // Only aces, kings, queens and jacks have a four of a kind type here; any other value
            // is refused before the scores are read.
            default: return false;
        }
        const int n = SideMeldsOfRound({fourType});
        // The points matter only for the goal test. If four jacks scored 40, eight would count as
        // 10 x 40 = 400, or as 1000 under DoubleSet1000.
        return FavourDouble(n == 2, true, p.DoubleSet1000 ? 1000 : 10 * MeldPointScore(fourType));
    } catch (...) {
        ReportCurrentError(Where("Melding:ShouldFavorDoubleSet", value));
    }
    return false;
}

// Answers yes at once under liberal remelding or when the goal is within reach; after that the
// stock and FlushUsable decide. The order keeps the hand scan for last, so it runs only when
// nothing simpler settles the question.
bool ShouldFavorFlush() {
    try {
        const GameState& g = Game();
        const MeldSearchState& s = MeldSearch();
        if (Prefs().LiberalReMelding) return true;
        // The flush, on top of the first four of a kind, reaches the goal.
        if (g.WhoseTurn == kPlayerSide &&
            g.PlayerGameTotal + s.FourOfAKindPoints + g.PlayerRoundScore + 150 >= g.PointsGoal) {
            // Reaching the goal exactly is enough here, unlike in PassesGoal: 700 in the game, 50
            // in the round, 100 for the four of a kind and 150 make 1000, which meets a goal of
            // 1000.
            return true;
        }
        if (g.WhoseTurn == kOpponentSide &&
            g.OpponentGameTotal + s.FourOfAKindPoints + g.OpponentRoundScore + 150 >= g.PointsGoal) {
            return true;
        }
        const int stock = StockCount();
        if (s.FlushUsable != 0) {
            // With the flush usable, a stock of 5 answers yes if the two top trumps are lacking;
            // holding them, the side goes on to the marriage test until only 2 cards are left.
            if ((!HasTwoTopTrumps() && stock <= 6) || stock <= 2) return true;
            // While a royal marriage can still be made from free cards the flush is not brought
            // forward. The scan only reads, so asking it does not disturb the search being
            // prepared.
            return !FoundRoyalScan();
        }
        // With FlushUsable at 0 neither the top trumps nor the royal marriage is looked at, and
        // only a stock of 6 or fewer brings the flush forward.
        return stock <= 6;
    } catch (...) {
        ReportCurrentError(Where("Melding:ShouldFavorFlush"));
    }
    return false;
}

}  // namespace rvz
