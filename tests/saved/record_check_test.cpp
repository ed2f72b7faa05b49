// The reader of the stored games against records no game of ours writes: each value beyond its
// range, a card twice or missing. Such a record is damaged: the game is left as it was. And the
// records of real rounds of each game, read back at every move.
#include "saved_fixture.h"

#include "display/cards/doctor_hand.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "model/game_seed.h"
#include "model/hands.h"
#include "model/score_records.h"
#include "prefs/state.h"
#include "rules/meld_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rvz::testing {
namespace {

// The whole state a read may change, kept and put back, so that the play goes on as if no read
// had been made.
class GameKept {
public:
    GameKept() : game_(Game()), scores_(Scores()), autoState_(AutoState()), saved_(Saved()), canUndo_(TableLayout().CanUndo) {}
    ~GameKept() {
        Game() = game_;
        Scores() = scores_;
        AutoState() = autoState_;
        Saved() = saved_;
        TheTableLayoutLink().SetCanUndo(canUndo_);
        AdjustPlayerDisplay(1, true);
        ShowPlayer(true, 1);
    }
    GameKept(const GameKept&) = delete;
    GameKept& operator=(const GameKept&) = delete;

private:
    GameState game_;
    ScoreState scores_;
    AutoModeState autoState_;
    SavedState saved_;
    bool canUndo_;
};

class RecordCheckTest : public SavedGameTest {
protected:
    // The game as it stands, written as each kind of copy and read back (and its turn file): each is
    // taken whole and writes the same record again. The game is then put back as it was.
    static void ExpectReadsBack(const std::string& where) {
        SCOPED_TRACE(where);
        for (const int kind : {kSavedGameKind, kAutoStepCopy, kOfflineCopy}) {
            GameKept kept;
            WriteBackup(kind);
            const QStringList written = Lines(BackupPath(kind));
            ASSERT_EQ(ReadBackup(kind), kBackupRestored) << kind;
            EXPECT_EQ(RecordNow(), written) << kind;
        }
        const int turn = AutoState().TurnFileNumber;
        if (Game().NoRoundInPlay || turn == kNoTurnFile) return;
        GameKept kept;
        Saved().ReturnTurnNumber = turn;
        EXPECT_EQ(ReadBackup(kTurnFile), kBackupRestored) << "the turn file of turn " << turn;
    }
    // A round the player leads, dealt with a turned-up card that is no dix and a dix of trumps in the
    // side's hand: that dix's slot (0: no seed tried deals one).
    static int DealWithATrumpDix(int side) {
        GameState& g = Game();
        for (double seed = 1; seed < 200; ++seed) {
            SetGameSeed(seed);
            NewDeal();
            if (ValueOf(g.TurnUpCard) == kNine || !PlayersMove()) continue;
            const CardSlots& cards = side == kPlayerSide ? g.PlayerCards : g.OpponentCards;
            const int count = side == kPlayerSide ? g.PlayerCardCount : g.OpponentCardCount;
            for (int i = 1; i <= count; ++i)
                if (SuitOf(cards[i]) == g.TrumpSuit && ValueOf(cards[i]) == kNine) return i;
        }
        return 0;
    }
};

struct Variant {
    std::string name;
    Change change;
};

// The one-value variants of a record: each value at the ends of the 16-bit range, at -1 and one
// past each end of its own range. `g` is the game the record was written from.
std::vector<Variant> OutOfRange(const GameState& g) {
    std::vector<Variant> variants;
    const auto add = [&](const std::string& field, std::initializer_list<int> values) {
        for (const int v : values) variants.push_back({field + " " + std::to_string(v), {{field, v}}});
    };
    const std::initializer_list<int> sides = {-32768, -1, 0, 4, 6, 9, 11, 998, 1000, 32767};
    add("GameLeader", sides);
    add("GameLeader", {kNoSide});
    add("GameLeader2", sides);
    add("GameLeader2", {kNoSide});
    add("TurnValue", {-32768, -36, 36, 32767});
    add("TurnFileNumber", {-32768, -100, -98, -1, 0, 36, 32767});
    add("LastTurnFileNumber", {-32768, -100, -98, -1, 0, 36, 32767});
    add("OpponentRoundsWon", {-32768, -1, kMaxRounds + 1, 32767});
    add("PlayerRoundsWon", {-32768, -1, kMaxRounds + 1, 32767});
    add("StockPointer", {-32768, -1, g.DeckSize + 2, 32767});
    add("TrickWinners[1]", sides);
    add("TrickWinners[1]", {kNoSide});
    add("PlayStatus", {-32768, -1, 4, 6, 998, 1000, 32767});
    add("PlayPhase", {-32768, -1, 3, 32767});
    add("TrickLeader", sides);
    add("WhoseTurn", sides);
    add("TrumpSuit", {-32768, -1, 0, 5, 32767});
    for (const std::string side : {"Player", "Opponent"}) {
        const int count = side == "Player" ? g.PlayerCardCount : g.OpponentCardCount;
        add(side + "MeldStart[1]", {-32768, -1000, -998, -1, 0, count + 1, CardSlots::UBound + 1, 32767});
        add(side + "MeldStart[20]", {-32768, -1000, -998, -1, CardSlots::UBound + 1, 32767});
        add(side + "MeldType[1]", {-32768, -1, 27, 32767});
        add(side + "MeldType[20]", {-32768, -1000, -1, 27, 32767});
        add(side + "MeldUse[1]", {-32768, -1, 2048, 32767});
        add(side + "MeldUse[70]", {-32768, -1, 2048, 32767});
        add(side + "MayMeld", {-32768, -2, 2, 32767});
        add(side + "RoundMeldPoints", {-32768, -1});
    }
    add("Entry[1].Side", sides);
    add("Entry[1].CardA", {-32768, -1, 9, 650, 999, 32767});
    add("Entry[1].CardB", {-32768, -1, 9, 650, 999, 32767});
    add("Entry[1].MeldType", {-32768, -1, 27, 50, 999, 32767});
    add("Entry[1].MeldDetail", {-32768, -1, 9, 32767});
    return variants;
}

// The variants of the cards: a card twice and another missing, a card of another pack, a card
// played without the side that played it, the trump suit not the turned-up card's.
std::vector<Variant> BrokenPack(const GameState& g) {
    const int stockEnd = g.Deck[g.DeckSize];
    const int played = g.PlayedCards[1];
    const int seven = Card(kClubs, kSeven);
    const int otherSuit = g.TrumpSuit % 4 + 1;
    return {
        {"a hand card twice", {{"PlayerCards[2]", g.PlayerCards[1]}}},
        {"an opponent's card twice", {{"OpponentCards[2]", g.OpponentCards[1]}}},
        {"the turned-up card in the player's hand too", {{"PlayerCards[1]", stockEnd}}},
        {"the turned-up card in the opponent's hand too", {{"OpponentCards[1]", stockEnd}}},
        {"a card played that the player holds", {{"PlayedCards[1]", g.PlayerCards[1] / 10 * 10 + kPlayedByPlayer}}},
        {"a card played that lies in the stock", {{"PlayedCards[1]", stockEnd / 10 * 10 + kPlayedByOpponent}}},
        {"the stock's last card held by the player", {{"Deck[" + std::to_string(g.DeckSize) + "]", g.PlayerCards[1]}}},
        {"a seven in the pack of 48", {{"PlayerCards[1]", seven}}},
        {"a card played by nobody", {{"PlayedCards[1]", played / 10 * 10}}},
        {"a card played by a side that is none", {{"PlayedCards[1]", played / 10 * 10 + 3}}},
        {"the trump suit another than the turned-up card's", {{"TrumpSuit", otherSuit}}},
        {"two hand cards swapped for two of the stock's, one twice",
         {{"PlayerCards[1]", g.Deck[g.DeckSize - 1]}, {"PlayerCards[2]", g.Deck[g.DeckSize - 1]}}},
    };
}

// The variants of the pack as it was dealt (which a restart of the round deals again): a card
// dealt or taken changed into another of the pack, one of another pack, none; the turned-up card
// one of the stock's, or of a suit other than trumps (swapped with a card dealt, so that the pack
// is whole).
std::vector<Variant> BrokenDeal(const GameState& g) {
    int otherSuit = 1;
    while (SuitOf(g.Deck[otherSuit]) == g.TrumpSuit) ++otherSuit;
    EXPECT_LT(otherSuit, g.StockPointer) << "a card of another suit was dealt";
    return {
        {"a card dealt changed into another dealt", {{"Deck[1]", g.Deck[2]}}},
        {"the last card taken changed into one of the stock's", {{Indexed("Deck", g.StockPointer - 1), g.Deck[g.StockPointer]}}},
        {"a card dealt of the pack of 64", {{"Deck[3]", Card(kClubs, kSeven)}}},
        {"a card dealt that is none", {{"Deck[4]", 0}}},
        {"the turned-up card one of the stock's", {{"TurnUpCard", g.Deck[g.StockPointer]}}},
        {"the turned-up card none", {{"TurnUpCard", 0}}},
        {"the turned-up card of a suit other than trumps",
         {{"TurnUpCard", g.Deck[otherSuit]}, {Indexed("Deck", otherSuit), g.TurnUpCard}}},
    };
}

TEST_F(RecordCheckTest, AValueBeyondItsRangeOrABrokenPackIsADamagedRecord) {
    Prefs().AllTricks = true;
    DealRound(2, 1, kOpponentSide);
    PlayMoves(12);
    const GameState written = Game();
    ASSERT_FALSE(written.NoRoundInPlay);
    ASSERT_EQ(written.DeckSize, 48);
    ASSERT_GT(written.PlayerTricks, 0);
    ASSERT_GT(written.StockPointer, 1);
    ASSERT_LT(written.StockPointer, written.DeckSize) << "the stock holds two cards or more";
    ASSERT_TRUE(written.PlayerMeldStart[1] != kNoGroup && written.OpponentMeldStart[1] != kNoGroup) << "both sides melded";
    WriteBackup(kSavedGameKind);
    const QStringList good = Lines(SavedGamePath());
    const std::map<std::string, int> at = RecordLayout(good, false);
    const GameState& g = Game();
    std::vector<Variant> variants = OutOfRange(g);
    for (Variant& v : BrokenPack(g)) variants.push_back(std::move(v));
    for (Variant& v : BrokenDeal(g)) variants.push_back(std::move(v));
    // Game 2's first round is led by its leader: the opponent, who led the first trick.
    variants.push_back({"the first trick led by the side that does not lead the round",
                        {{"GameLeader", kPlayerSide}, {"GameLeader2", kPlayerSide}}});

    const QStringList before = RecordNow();
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        QStringList damaged = good;
        Apply(damaged, at, v.change);
        ASSERT_NE(damaged, good);
        WriteLines(SavedGamePath(), damaged);
        TheTableLayoutLink().SetCanUndo(true);
        EXPECT_EQ(ReadBackup(kSavedGameKind), kBackupCorrupt);
        EXPECT_TRUE(TableLayout().CanUndo) << "the turn in hand stays undoable";
        EXPECT_EQ(RecordNow(), before) << "the game is as it was";
    }

    // The values at the ends of their ranges, and the other values a game writes, are read.
    const std::vector<Variant> sound{
        {"no turn files", {{"TurnFileNumber", kNoTurnFile}, {"LastTurnFileNumber", kNoTurnFile}}},
        {"the last turn", {{"TurnFileNumber", 35}}},
        {"rounds won", {{"PlayerRoundsWon", kMaxRounds}, {"OpponentRoundsWon", 0}}},
        {"game totals a penalty took below 0", {{"PlayerGameTotal", -500}, {"OpponentGameTotal", -32768}}},
        {"may meld a dix", {{"PlayerMayMeld", 1}, {"OpponentMayMeld", -1}}},
        {"every meld class served", {{"PlayerMeldUse[1]", 2047}, {"OpponentMeldUse[70]", 2047}}},
        {"a group table's unused entries", {{"PlayerMeldStart[20]", 0}, {"PlayerMeldType[20]", kNoGroup}, {"OpponentMeldStart[20]", 70}}},
    };
    for (const Variant& v : sound) {
        SCOPED_TRACE(v.name);
        QStringList changed = good;
        Apply(changed, at, v.change);
        WriteLines(SavedGamePath(), changed);
        EXPECT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
    }
    EXPECT_TRUE(ReportedErrors().empty()) << "a read reports nothing";
}

// A card of PlayedCards marked as played by the other side.
int OtherSidesCard(int code) { return code / 10 * 10 + (code % 10 == kPlayedByPlayer ? kPlayedByOpponent : kPlayedByPlayer); }

// Records whose every value lies in its range but which no game reaches: the round as a whole
// disagrees with itself. `g` is the game the record was written from, the player to move.
std::vector<Variant> Unreachable(const GameState& g) {
    const int trick = g.TurnCounter;
    const bool takes = g.PlayStatus == kStatusPlayerTakes;
    std::vector<Variant> variants{
        {"status 1 in the middle of the round", {{"PlayStatus", kStatusSettingUp}}},
        {"status 999 in the middle of the round", {{"PlayStatus", kStatusAfterDeal}}},
        {"status 0 in the middle of the round", {{"PlayStatus", 0}}},
        {"the status and the phase swapped", {{"PlayStatus", g.PlayPhase}, {"PlayPhase", g.PlayStatus}}},
        {"the play-out with cards in the stock", {{"PlayPhase", 2}}},
        {"the status the other move of the player's", {{"PlayStatus", takes ? kStatusPlayerPlays : kStatusPlayerTakes}}},
        {"the opponent to move", {{"PlayStatus", kStatusOpponentMoves}, {"WhoseTurn", kOpponentSide}}},
        {"the opponent's turn with the player's status", {{"WhoseTurn", kOpponentSide}}},
        {"another side leads", {{"TrickLeader", g.TrickLeader == kNoSide ? kPlayerSide : kNoSide}}},
        {"the first trick won by the other side", {{"TrickWinners[1]", g.TrickWinners[1] == kPlayerSide ? kOpponentSide : kPlayerSide}}},
        {"the first card played marked with the other side", {{"PlayedCards[1]", OtherSidesCard(g.PlayedCards[1])}}},
        {"a card of the last trick marked with the other side",
         {{"PlayedCards[" + std::to_string(g.PlayedCount) + "]", OtherSidesCard(g.PlayedCards[g.PlayedCount])}}},
        {"the player's cards melded, with no group", {{"PlayerMeldedCount", g.PlayerCardCount}}},
        {"the opponent's empty slots miscounted", {{"OpponentMeldedCount", g.OpponentMeldedCount + (g.OpponentMeldedCount > 0 ? -1 : 1)}}},
        {"turn value 35", {{"TurnValue", 35}}},
        {"the turn value a trick short", {{"TurnValue", trick - 1}}},
        {"the turn value two tricks on", {{"TurnValue", trick + 2}}},
        {"a round score below 0", {{"PlayerRoundScore", -10}}},
        {"a round score its details do not add up to", {{"OpponentRoundScore", g.OpponentRoundScore + 10}}},
        {"a round score of 32767", {{"PlayerRoundScore", 32767}}},
    };
    if (g.TrickLeader != g.WhoseTurn)
        variants.push_back({"the trick's leader and whose turn it is swapped", {{"TrickLeader", g.WhoseTurn}, {"WhoseTurn", g.TrickLeader}}});
    if (g.PlayerTricks != g.OpponentTricks)
        variants.push_back({"the tricks counted for the other sides", {{"PlayerTricks", g.OpponentTricks}, {"OpponentTricks", g.PlayerTricks}}});
    Change noGroups{{"PlayerMeldedCount", g.PlayerCardCount}};
    for (int i = 1; i <= MeldGroupTable::UBound; ++i) noGroups.push_back({Indexed("PlayerMeldStart", i), kNoGroup});
    variants.push_back({"all the player's cards melded and no meld group", noGroups});
    return variants;
}

// Every value in range, but the round as a whole is none a game reaches: a trick led by the side
// that lost the one before, a card of the trick marked with the other side, tricks counted for
// the wrong side, the status, the phase, the leader or the turn value not the position's, a hand
// whose count disagrees with its slots, a meld being laid holding a card twice, a round score
// below 0 or other than its details add up to. Such a record is damaged, in each kind of copy.
TEST_F(RecordCheckTest, ARoundNoGameReachesIsADamagedRecord) {
    Prefs().AllTricks = true;
    DealRound(2, 1, kOpponentSide);
    const GameState& g = Game();
    // In the stock phase, tricks won by both.
    ASSERT_TRUE(PlayUntil([&g] { return g.PlayPhase == 1 && g.PlayerTricks > 0 && g.OpponentTricks > 0 && g.PlayerTricks != g.OpponentTricks; }));
    ASSERT_EQ(g.MeldBuildCount, 0) << "no meld being laid";
    for (const int kind : {kSavedGameKind, kAutoStepCopy, kOfflineCopy}) {
        WriteBackup(kind);
        // The variants of the game as written (its hands sorted).
        const std::vector<Variant> variants = Unreachable(g);
        const QStringList good = Lines(BackupPath(kind));
        const std::map<std::string, int> at = RecordLayout(good, false);
        const QStringList before = RecordNow();
        for (const Variant& v : variants) {
            SCOPED_TRACE(v.name + " in kind " + std::to_string(kind));
            QStringList damaged = good;
            Apply(damaged, at, v.change);
            ASSERT_NE(damaged, good);
            WriteLines(BackupPath(kind), damaged);
            EXPECT_EQ(ReadBackup(kind), kBackupCorrupt);
            EXPECT_EQ(RecordNow(), before) << "the game is as it was";
        }
        // A meld being laid of two of the opponent's cards reads; of one of them twice it does not.
        const auto meldBeingLaid = [&](int first, int second) {
            QStringList lines = good;
            const int count = at.at("MeldBuildCount");
            lines[count] = QStringLiteral("2");
            lines.insert(count + 1, QString::number(second));
            lines.insert(count + 1, QString::number(first));
            WriteLines(BackupPath(kind), lines);
            return ReadBackup(kind);
        };
        const int card = g.OpponentCards[1];
        EXPECT_EQ(meldBeingLaid(card, card), kBackupCorrupt) << "a meld being laid holding a card twice";
        EXPECT_EQ(RecordNow(), before);
        EXPECT_EQ(meldBeingLaid(card, g.OpponentCards[2]), kBackupRestored);
        WriteLines(BackupPath(kind), good);
        EXPECT_EQ(ReadBackup(kind), kBackupRestored);
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

// The round is led by a side its rules name: before the first card the trick's leader, then the
// side that played the first card. The rules that may have chosen it are the game's leader
// alternating, the loser of the round before (the preference may have changed since the deal) and,
// in game 1, an automatic mode's (AutoStep's round goes on as the player's). A record of another
// first lead is damaged, in each kind of copy and as a turn file.
TEST_F(RecordCheckTest, TheRoundIsLedByASideItsRulesName) {
    DealRound(3, 1, kPlayerSide);
    ASSERT_TRUE(PlayersMove() && Game().PlayedCount == 0);
    WriteBackup(kSavedGameKind);
    const QStringList dealt = Lines(SavedGamePath());
    const std::map<std::string, int> at = RecordLayout(dealt, false);
    const Change opponentToLead{{"PlayStatus", kStatusOpponentMoves}, {"TrickLeader", kOpponentSide}, {"WhoseTurn", kOpponentSide}};
    const Change otherGameLeader{{"GameLeader", kOpponentSide}, {"GameLeader2", kOpponentSide}};
    const QStringList before = RecordNow();
    for (const Change& change : {opponentToLead, otherGameLeader}) {
        QStringList lines = dealt;
        Apply(lines, at, change);
        WriteLines(SavedGamePath(), lines);
        EXPECT_EQ(ReadBackup(kSavedGameKind), kBackupCorrupt) << change.front().first;
        EXPECT_EQ(RecordNow(), before);
    }
    // Both changes together: the opponent leads its game's first round.
    QStringList lines = dealt;
    Apply(lines, at, opponentToLead);
    Apply(lines, at, otherGameLeader);
    WriteLines(SavedGamePath(), lines);
    EXPECT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
    WriteLines(SavedGamePath(), dealt);
    ASSERT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);

    // Once played, the first trick's leader is judged; its turn files too.
    ASSERT_TRUE(PlayUntilPlayed(5));
    for (const int kind : {kSavedGameKind, kAutoStepCopy, kOfflineCopy, kTurnFile}) {
        SCOPED_TRACE(kind);
        const int turn = AutoState().TurnFileNumber;
        if (kind != kTurnFile) WriteBackup(kind);
        const QString path = kind == kTurnFile ? TurnFileName(turn) : BackupPath(kind);
        Saved().ReturnTurnNumber = turn;
        const QStringList good = Lines(path);
        QStringList other = good;
        Apply(other, RecordLayout(good, kind == kTurnFile), otherGameLeader);
        WriteLines(path, other);
        EXPECT_EQ(ReadBackup(kind), kBackupCorrupt);
        WriteLines(path, good);
        EXPECT_EQ(ReadBackup(kind), kBackupRestored);
    }

    // Game 1 as an automatic mode deals it: the game's leader the opponent, the player leading the
    // odd rounds.
    DealRound(1, 1, kPlayerSide);
    ASSERT_TRUE(PlayUntilPlayed(3));
    WriteBackup(kSavedGameKind);
    lines = Lines(SavedGamePath());
    Apply(lines, RecordLayout(lines, false), otherGameLeader);
    WriteLines(SavedGamePath(), lines);
    EXPECT_EQ(ReadBackup(kSavedGameKind), kBackupRestored) << "as AutoStep left it";
    EXPECT_TRUE(ReportedErrors().empty());
}

// With "Loser of previous round starts" the round's leader is the loser of the round before, and
// a change of the preference deals nothing anew: the round goes on, and is resumed, as it was
// dealt, the preference on or off.
TEST_F(RecordCheckTest, ARoundLedByTheLoserOfTheRoundBeforeReadsWhateverThePreferenceSaysNow) {
    Prefs().LoserStarts = true;
    ScoreState& s = Scores();
    s.RoundCount = 1;
    s.RoundHistory(1, kRoundPlayerScore) = 240;
    s.RoundHistory(1, kRoundOpponentScore) = 160;
    // Round 2 of a game the player leads alternately; the opponent lost round 1.
    DealRound(2, 2, kPlayerSide);
    ASSERT_EQ(Game().PlayedCount % 2, 1) << "the opponent led";
    ASSERT_TRUE(PlayUntilPlayed(4));
    for (const bool loserStarts : {true, false}) {
        Prefs().LoserStarts = loserStarts;
        WriteBackup(kSavedGameKind);
        EXPECT_EQ(ReadBackup(kSavedGameKind), kBackupRestored) << loserStarts;
        Saved().ReturnTurnNumber = AutoState().TurnFileNumber;
        EXPECT_EQ(ReadBackup(kTurnFile), kBackupRestored) << loserStarts;
    }
    // A level round 1 names no loser: the alternation's leader, the player, led round 2.
    s.RoundHistory(1, kRoundPlayerScore) = 160;
    s.RoundHistory(1, kRoundOpponentScore) = 160;
    EXPECT_EQ(ReadBackup(kSavedGameKind), kBackupCorrupt);
}

// A dix exchanged for the turned-up card lies at the pack's end, the turned-up card in a hand: the
// pack as dealt is then the pack with the turned-up card at its end, and such a record reads.
TEST_F(RecordCheckTest, ARoundAfterTheDixWasExchangedReads) {
    GameState& g = Game();
    const int slot = DealWithATrumpDix(kPlayerSide);
    ASSERT_NE(slot, 0);
    const int dix = g.PlayerCards[slot];
    ExchangeWithTurnUp(slot);
    ASSERT_EQ(g.Deck[g.DeckSize] / 10, dix / 10);
    WriteBackup(kSavedGameKind);
    const QStringList exchanged = Lines(SavedGamePath());
    ASSERT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
    EXPECT_EQ(Game().Deck[Game().DeckSize] / 10, dix / 10);
    // The same record with the turned-up card given as the dix: the dix twice, the card lost.
    QStringList lines = exchanged;
    const std::map<std::string, int> at = RecordLayout(lines, false);
    Apply(lines, at, {{"TurnUpCard", dix / 10 * 10}});
    WriteLines(SavedGamePath(), lines);
    EXPECT_EQ(ReadBackup(kSavedGameKind), kBackupCorrupt);
}

// "Doctor Player Hand" lets the player swap a card of his hand with any card of the pack wherever
// it lies: each swap it makes leaves a round the game's reader takes (a swap that would undo the
// trumps or a trick's winner is refused and changes nothing). Every card of the spread with a card
// of each suit of the hand: after the opponent exchanged the dix for the turned-up card (which it
// holds), with the turned-up card under the stock after tricks were played, while a move of the
// turn can still be undone (the record is written without it), and in the play-out.
TEST_F(RecordCheckTest, EverySwapOfTheDoctoredHandLeavesARecordThatReads) {
    GameState& g = Game();
    const auto swapEach = [&g](const std::string& where) {
        SCOPED_TRACE(where);
        ASSERT_TRUE(PlayersMove());
        ShowCardsOnTable(true, 1);
        const int perRow = g.DeckSize / 4;
        const int firstValue = perRow == 12 ? 5 : 1;
        const TableLayoutLink& table = TheTableLayoutLink();
        const double stepX = (TableMat().Width() - table.cardWidth - 2) / static_cast<double>(perRow - 1);
        const double stepY = (TableMat().Height() - table.cardHeight - 2) / 3.0;
        // A card of each suit the hand holds: each trick and the trumps meet a card of every suit.
        std::vector<int> slots;
        for (int suit = 1; suit <= 4; ++suit) {
            for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
                if (g.PlayerCards[slot] == kEmptySlot || SuitOf(g.PlayerCards[slot]) != suit) continue;
                slots.push_back(slot);
                break;
            }
        }
        int swaps = 0;
        for (const int slot : slots) {
            const int held = g.PlayerCards[slot];
            for (int row = 0; row < 4; ++row) {
                for (int column = 0; column < perRow; ++column) {
                    const int card = 10 * (firstValue + column + 16 * row);
                    if (PlayerSeq(card) != 0) continue;
                    const std::string swap = DescribeCard(held).toStdString() + " for " + DescribeCard(card).toStdString();
                    GameKept kept;
                    const auto deck = g.Deck;
                    g.PlayerSelect = slot;
                    SelectedCardOnTable(CInt(column * stepX) + 2, CInt(row * stepY) + 2);
                    if (PlayerSeq(card) == 0) {
                        EXPECT_TRUE(g.Deck == deck && g.PlayerCards[slot] == held) << swap << ": refused, nothing changed";
                        continue;
                    }
                    ++swaps;
                    WriteBackup(kSavedGameKind);
                    EXPECT_EQ(ReadBackup(kSavedGameKind), kBackupRestored) << swap;
                }
            }
        }
        ShowCardsOnTable(false, 0);
        EXPECT_GT(swaps, 0);
        EXPECT_TRUE(ReportedErrors().empty());
    };

    // The opponent plays for real.
    TheOpponentDouble().opponentsTurn = nullptr;
    TheOpponentDouble().opponentTakeCard = nullptr;
    const int slot = DealWithATrumpDix(kOpponentSide);
    ASSERT_NE(slot, 0);
    std::swap(g.OpponentCards[slot], g.Deck[g.DeckSize]);
    g.Deck[g.DeckSize] = g.Deck[g.DeckSize] / 10 * 10;
    PlayMoves(4);
    swapEach("the dix exchanged");

    DealRound(1, 2, kOpponentSide);
    ASSERT_TRUE(PlayUntilPlayed(6));
    ASSERT_EQ(g.PlayPhase, 1);
    swapEach("the stock phase");
    // A move of the turn that can still be taken back: the record is written without it.
    ASSERT_TRUE(PlayUntil([] { return TableLayout().CanUndo; }));
    ASSERT_EQ(g.PlayPhase, 1);
    swapEach("the stock phase, the turn undoable");
    ASSERT_TRUE(PlayUntil([&g] { return g.PlayPhase == 2; }));
    swapEach("the play-out");
}

// Right after the deal the status says the deal is being made or has just been made, and the
// leader may not have been named: such a record reads. Once a card is played it no longer does.
TEST_F(RecordCheckTest, TheStatusOfTheDealOnlyRightAfterIt) {
    DealRound(1, 2, kPlayerSide);
    WriteBackup(kSavedGameKind);
    const QStringList dealt = Lines(SavedGamePath());
    const std::map<std::string, int> at = RecordLayout(dealt, false);
    ASSERT_EQ(dealt[at.at("PlayedCount")], QStringLiteral("0"));
    for (const int status : {0, kStatusSettingUp, kStatusAfterDeal}) {
        SCOPED_TRACE(status);
        QStringList lines = dealt;
        Apply(lines, at, {{"PlayStatus", status}, {"TrickLeader", kNoSide}, {"WhoseTurn", kNoSide}});
        WriteLines(SavedGamePath(), lines);
        EXPECT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
    }
    WriteLines(SavedGamePath(), dealt);
    ASSERT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
    PlayMoves(1);
    ASSERT_GT(Game().PlayedCount, 0);
    WriteBackup(kSavedGameKind);
    const QStringList played = Lines(SavedGamePath());
    const std::map<std::string, int> playedAt = RecordLayout(played, false);
    for (const int status : {0, kStatusSettingUp, kStatusAfterDeal}) {
        SCOPED_TRACE(status);
        QStringList lines = played;
        Apply(lines, playedAt, {{"PlayStatus", status}});
        WriteLines(SavedGamePath(), lines);
        EXPECT_EQ(ReadBackup(kSavedGameKind), kBackupCorrupt);
    }
}

// Between rounds nothing of the cards is played on (the next deal makes the pack anew; a close in
// the middle of a move that cannot be taken back leaves the round to be dealt again), but every
// value is still checked against its range.
TEST_F(RecordCheckTest, ARecordBetweenRoundsIsCheckedForItsRanges) {
    DealRound(1, 2, kPlayerSide);
    PlayMoves(4);
    Game().NoRoundInPlay = true;
    Game().TurnCounter = 3;
    WriteBackup(kSavedGameKind);
    const QStringList good = Lines(SavedGamePath());
    const std::map<std::string, int> at = RecordLayout(good, false);
    ASSERT_EQ(good[at.at("TurnValue")], QStringLiteral("-3"));
    const std::vector<Variant> damaged{
        {"StockPointer 32767", {{"StockPointer", 32767}}},
        {"TrumpSuit 32767", {{"TrumpSuit", 32767}}},
        {"WhoseTurn -1", {{"WhoseTurn", -1}}},
        {"PlayerMeldStart[1] 71", {{"PlayerMeldStart[1]", 71}}},
        {"TurnValue -36", {{"TurnValue", -36}}},
    };
    const QStringList before = RecordNow();
    for (const Variant& v : damaged) {
        SCOPED_TRACE(v.name);
        QStringList lines = good;
        Apply(lines, at, v.change);
        WriteLines(SavedGamePath(), lines);
        EXPECT_EQ(ReadBackup(kSavedGameKind), kBackupCorrupt);
        EXPECT_EQ(RecordNow(), before);
    }
    EXPECT_EQ(ReadBackup(kSavedGameKind), kBackupCorrupt);
    WriteLines(SavedGamePath(), good);
    EXPECT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
}

// A turn file holds the turn its name gives, and whether the opponent's cards were shown as a
// flag (yes -1, no 0).
TEST_F(RecordCheckTest, ATurnFileOfAnotherTurnOrWithAFlagThatIsNoneIsDamaged) {
    DealRound(1, 2, kPlayerSide);
    PlayMoves(6);
    const int turn = AutoState().TurnFileNumber;
    ASSERT_GT(turn, 1);
    const QString path = TurnFileName(turn);
    const QStringList good = Lines(path);
    const std::map<std::string, int> at = RecordLayout(good, true);
    ASSERT_EQ(good[at.at("TurnValue")], QString::number(turn));
    const std::vector<Variant> damaged{
        {"the turn before", {{"TurnValue", turn - 1}}},
        {"the turn after", {{"TurnValue", turn + 1}}},
        {"the face-up flag 1", {{"OpponentFaceUp", 1}}},
        {"the face-up flag 2", {{"OpponentFaceUp", 2}}},
        {"the face-up flag 32767", {{"OpponentFaceUp", 32767}}},
        {"the face-up flag -32768", {{"OpponentFaceUp", -32768}}},
        {"the stock pointer far beyond the pack", {{"StockPointer", 32767}}},
    };
    Saved().ReturnTurnNumber = turn;
    for (const Variant& v : damaged) {
        SCOPED_TRACE(v.name);
        QStringList lines = good;
        Apply(lines, at, v.change);
        WriteLines(path, lines);
        EXPECT_EQ(ReadBackup(kTurnFile), kBackupCorrupt);
    }
    QStringList shown = good;
    Apply(shown, at, {{"OpponentFaceUp", -1}});
    WriteLines(path, shown);
    EXPECT_EQ(ReadBackup(kTurnFile), kBackupRestored);
    EXPECT_TRUE(Game().OpponentFaceUp);
}

// Rounds of each of the three games with each pack and deal, played by the hint's advice and the
// opponent's own turns: at every move of the player the game's records read back whole.
TEST_F(RecordCheckTest, RecordsOfRealRoundsOfEachGameReadBackAtEveryMove) {
    struct Basis {
        const char* name;
        bool stock64, deal8, deal16;
    };
    const Basis bases[] = {{"48 cards, 12 each", false, false, false},
                           {"64 cards, 8 each", true, true, false},
                           {"64 cards, 12 each", true, false, false},
                           {"64 cards, 16 each", true, false, true}};
    for (const int gameType : {0, 1, 2}) {
        for (const Basis& basis : bases) {
            // Each game led once by each side over the bases.
            const int leader = (gameType + static_cast<int>(&basis - bases)) % 2 == 0 ? kPlayerSide : kOpponentSide;
            const std::string name = "game type " + std::to_string(gameType) + ", " + basis.name + ", led by " + std::to_string(leader);
            SCOPED_TRACE(name);
            TearDown();
            SetUp();
            Prefs().GameType = gameType;
            Prefs().Stock64 = basis.stock64;
            Prefs().Deal8 = basis.deal8;
            Prefs().Deal16 = basis.deal16;
            Prefs().MultiMeld = gameType != 0;
            Prefs().AllTricks = true;
            DealRound(1, 1, leader);
            // The round's end deals the next one at once: the moves of this deal.
            const std::int32_t deal = Game().DealCounter;
            int moves = 0;
            while (PlayersMove() && Game().DealCounter == deal) {
                ExpectReadsBack(name + ", move " + std::to_string(moves));
                if (::testing::Test::HasFatalFailure()) return;
                DoHint(kHintAdvice);
                ASSERT_LT(++moves, 200) << "the round ends";
            }
            EXPECT_GT(moves, 10);
            EXPECT_TRUE(ReportedErrors().empty());
        }
    }
}

}  // namespace
}  // namespace rvz::testing
