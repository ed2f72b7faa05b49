#include "saved/backups.h"

#include "core/error.h"
#include "core/files.h"
#include "core/neighbours.h"
#include "core/startup.h"
#include "core/state.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/table/status_bar_buttons.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/game_seed.h"
#include "model/parameters.h"
#include "model/score_records.h"
#include "model/sorting.h"
#include "model/state.h"
#include "platform/file_bytes.h"
#include "platform/folders.h"
#include "saved/neighbours.h"
#include "saved/state.h"
#include "saved/turn_files.h"
#include "saved/undo_snapshots.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace rvz {

namespace {

constexpr int kRecordVersion = 5;
// The player's name while the program shuts down: nothing is stored under it.
const QLatin1String kFinishingName("!!!finishing!!!");
// The status-bar item that is the undo button.
constexpr int kUndoButton = 3;
// The lowest and highest card codes (card numbers 1..64, any units digit).
constexpr int kLowestCard = 10;
constexpr int kHighestCard = 649;
// A record holds a few thousand short lines: a larger file is no record of ours.
constexpr qint64 kLargestRecord = 1 << 20;

QString LowerName() { return Core().PlayerName.toLower(); }

}  // namespace

QString BackupPath(int kind, int turn) {
    switch (kind) {
        case kAutoStepCopy: return folders::Join(Core().WorkFolder, LowerName() + QStringLiteral(".psktmp"));
        case kOfflineCopy: return folders::Join(Core().WorkFolder, LowerName() + QStringLiteral(".pskoff"));
        case kTurnFile: return TurnDataFolderStands() ? TurnFileName(turn) : QString();
        default: return SavedGameFile();
    }
}

namespace {

// The values of the record that are not the game's own: the version, the turn value (the turn
// counter, negative while no round is in play; a turn file's own turn number) and the turn-file
// numbers.
struct RecordExtras {
    int version = kRecordVersion;
    int turnValue = 0;
    int turnFileNumber = kNoTurnFile;
    int lastTurnFileNumber = kNoTurnFile;
};

// The record's values in their order, for the writer and the reader alike. Count(n, most) is a
// count of the entries that follow; HandCard a slot of a side's cards (a card or an empty slot);
// PackCard a card of the pack, the tricks or the meld being laid (0 allowed); Side a side (the
// game's leader, stored twice: each copy is checked as it is read).
template <class IO>
void Transfer(IO& io, int kind, GameState& g, ScoreState& s, RecordExtras& x) {
    io.Version(x.version);
    io.GameNumber(g.GameNumber);
    io.Side(g.GameLeader);
    io.RoundNumber(g.RoundNumber);
    io.Value(x.turnValue);
    io.Value(x.turnFileNumber);
    io.Value(x.lastTurnFileNumber);
    if (kind == kTurnFile) io.Flag(g.OpponentFaceUp);

    io.Value(g.OpponentRoundScore);
    io.Value(g.OpponentRoundsWon);
    io.Value(g.OpponentGameTotal);
    io.Count(g.OpponentCardCount, CardSlots::UBound);
    for (int i = 1; i <= g.OpponentCardCount; ++i) io.HandCard(g.OpponentCards[i]);
    io.Count(g.OpponentMeldedCount, g.OpponentCardCount);
    io.Count(g.MeldBuildCount, decltype(g.MeldBuild)::UBound);
    for (int i = 1; i <= g.MeldBuildCount; ++i) io.PackCard(g.MeldBuild[i]);

    io.Value(g.PlayerRoundScore);
    io.Value(g.PlayerRoundsWon);
    io.Value(g.PlayerGameTotal);
    io.Count(g.PlayerCardCount, CardSlots::UBound);
    for (int i = 1; i <= g.PlayerCardCount; ++i) io.HandCard(g.PlayerCards[i]);
    io.Count(g.PlayerMeldedCount, g.PlayerCardCount);

    io.Value(g.StockPointer);
    io.Count(g.DeckSize, CardSlots::UBound);
    for (int i = 1; i <= g.DeckSize; ++i) io.PackCard(g.Deck[i]);
    io.Count(g.PlayerTricks, decltype(g.TrickWinners)::UBound);
    io.Count(g.OpponentTricks, decltype(g.TrickWinners)::UBound - g.PlayerTricks);
    for (int i = 1; i <= g.PlayerTricks + g.OpponentTricks; ++i) io.Value(g.TrickWinners[i]);
    io.Count(g.PlayedCount, CardSlots::UBound);
    for (int i = 1; i <= g.PlayedCount; ++i) io.PackCard(g.PlayedCards[i]);

    io.Value(g.PlayStatus);
    io.Value(g.PlayPhase);
    io.Side(g.GameLeader);
    io.Value(g.TrickLeader);
    io.Value(g.WhoseTurn);
    io.Value(g.TrumpSuit);
    io.PackCard(g.TurnUpCard);
    for (int i = 1; i <= MeldGroupTable::UBound; ++i) {
        io.Value(g.PlayerMeldStart[i]);
        io.Value(g.PlayerMeldType[i]);
        io.Value(g.OpponentMeldStart[i]);
        io.Value(g.OpponentMeldType[i]);
    }
    io.Count(s.ScoreEntryCount, kMaxScoreEntries);
    for (int i = 1; i <= s.ScoreEntryCount; ++i) {
        ScoreEntry& e = s.ScoreEntries[i];
        io.Value(e.Side);
        io.Text(e.Text);
        io.Value(e.Points);
        io.Value(e.CardA);
        io.Value(e.CardB);
        io.Value(e.MeldType);
        io.Value(e.MeldDetail);
    }
    for (int v = 1; v <= CardSlots::UBound; ++v) {
        io.Value(g.PlayerMeldUse[v]);
        io.Value(g.OpponentMeldUse[v]);
    }
    io.Value(g.OpponentMayMeld);
    io.Value(g.OpponentRoundMeldPoints);
    io.Value(g.PlayerMayMeld);
    io.Value(g.PlayerRoundMeldPoints);
}

class RecordWriter {
public:
    void Version(const int& v) { Value(v); }
    void GameNumber(const int& v) { Value(v); }
    void RoundNumber(const int& v) { Value(v); }
    void Value(const int& v) {
        out_ += QByteArray::number(v);
        out_ += "\r\n";
    }
    void Flag(const bool& on) { Value(on ? -1 : 0); }
    void Count(const int& n, int) { Value(n); }
    void HandCard(const int& card) { Value(card); }
    void PackCard(const int& card) { Value(card); }
    void Side(const int& side) { Value(side); }
    void Text(const QString& text) {
        out_ += '"';
        out_ += text.toUtf8();
        out_ += "\"\r\n";
    }
    const QByteArray& Bytes() const { return out_; }

private:
    QByteArray out_;
};

// Why a record cannot be taken: the answer ReadBackup gives.
struct ReadFailure {
    int result;
};

bool IsCard(int code) { return code >= kLowestCard && code <= kHighestCard; }

class RecordReader {
public:
    RecordReader(const QByteArray& bytes, int gameNumber, int roundNumber)
        : lines_(QString::fromUtf8(bytes).split(QLatin1Char('\n'))), gameNumber_(gameNumber), roundNumber_(roundNumber) {
        // The last line's CR LF leaves nothing after it.
        if (!lines_.isEmpty() && lines_.last().isEmpty()) lines_.removeLast();
    }

    void Version(int& v) {
        v = Number();
        if (v != kRecordVersion) throw ReadFailure{kBackupWrongVersion};
    }
    void GameNumber(int& v) {
        v = Number();
        if (v != gameNumber_) throw ReadFailure{kBackupMismatch};
    }
    void RoundNumber(int& v) {
        v = Number();
        if (v != roundNumber_) throw ReadFailure{kBackupMismatch};
    }
    void Value(int& v) { v = Number(); }
    void Flag(bool& on) {
        const int v = Number();
        if (v != 0 && v != -1) Corrupt();
        on = v != 0;
    }
    void Count(int& n, int most) {
        n = Number();
        if (n < 0 || n > most) Corrupt();
    }
    void HandCard(int& card) {
        card = Number();
        if (!IsCard(card) && card != kEmptySlot) Corrupt();
    }
    void PackCard(int& card) {
        card = Number();
        if (!IsCard(card) && card != kEmptySlot && card != 0) Corrupt();
    }
    void Side(int& side) {
        side = Number();
        if (side != kPlayerSide && side != kOpponentSide) Corrupt();
    }
    void Text(QString& text) {
        const QString line = NextLine();
        if (line.size() < 2 || !line.startsWith(QLatin1Char('"')) || !line.endsWith(QLatin1Char('"'))) Corrupt();
        text = line.mid(1, line.size() - 2);
    }
    // Nothing may follow the last value.
    void End() const {
        if (next_ < lines_.size()) Corrupt();
    }

private:
    [[noreturn]] static void Corrupt() { throw ReadFailure{kBackupCorrupt}; }
    QString NextLine() {
        if (next_ >= lines_.size()) Corrupt();
        QString line = lines_[next_++];
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        return line;
    }
    int Number() {
        bool ok = false;
        const int v = NextLine().toInt(&ok);
        if (!ok || !FitsInt16(v)) Corrupt();
        return v;
    }

    QStringList lines_;
    qsizetype next_ = 0;
    int gameNumber_;
    int roundNumber_;
};

QByteArray RecordOf(int kind) {
    GameState& g = Game();
    const AutoModeState& a = AutoState();
    RecordExtras x;
    x.turnValue = g.NoRoundInPlay ? -g.TurnCounter : kind == kTurnFile ? a.TurnFileNumber : g.TurnCounter;
    x.turnFileNumber = a.TurnFileNumber;
    x.lastTurnFileNumber = a.LastTurnFileNumber;
    RecordWriter writer;
    Transfer(writer, kind, g, Scores(), x);
    return writer.Bytes();
}

// Replaces the file with the bytes (or appends them), or leaves it as it was and raises. Never
// through a link: what stands in the file's place that is no ordinary file is kept aside and told.
void SaveWhole(const QString& path, const QByteArray& bytes, const QString& what, GameFileWrite how = GameFileWrite::Replace,
               folders::FileAccess access = folders::FileAccess::Shared) {
    QString why;
    if (path.isEmpty() || !WriteGameFile(path, bytes, what, how, access, &why))
        Raise(err::PathNotFound, QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + why);
}

// The player's saved game, beside the scoreboards: a scoreboard folder that cannot be had or
// written keeps none, as it keeps no scoreboard, and the player is told once; any other failure
// raises.
void SavePlayersGame(const QString& path, const QByteArray& bytes) {
    QString why;
    if (WriteInGameFolder(ScoreboardGameFolder(), path, bytes, QStringLiteral("saved game"), &why) == GameFolderWrite::Failed)
        Raise(err::PathNotFound, QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + why);
}

// The record appended to the diagnostic file under its heading.
void AppendDump() {
    RecordWriter heading;
    heading.Text(QStringLiteral("========== ") + LowerName() + QStringLiteral(".psk =========="));
    SaveWhole(Core().DiagFilePath, heading.Bytes() + RecordOf(kDiagnosticDump), QStringLiteral("diagnostic file"),
              GameFileWrite::Append, folders::FileAccess::OwnerOnly);
}

void WriteTurnFile(int turn) {
    AutoModeState& a = AutoState();
    const int keptTurn = a.TurnFileNumber;
    const int keptLast = a.LastTurnFileNumber;
    // The record holds the turn-file numbers as they are once this turn's file is written.
    a.LastTurnFileNumber = a.TurnFileNumber;
    a.TurnFileNumber = turn;
    const QString path = TurnFileName(turn);
    QString why;
    GameFolderWrite write = GameFolderWrite::Failed;
    try {
        // Without a turn folder of the game's own, or in one that takes no file (read-only, not to
        // be entered, a full disk), the turn is not kept: the player is told once, and it is no
        // fault of the program's.
        write = WriteInGameFolder(TurnFolder(), path, RecordOf(kTurnFile), QStringLiteral("turn file"), &why);
    } catch (...) {
        a.TurnFileNumber = keptTurn;
        a.LastTurnFileNumber = keptLast;
        throw;
    }
    if (write == GameFolderWrite::Written) {
        DrawButtonUp(kUndoButton);
        RefreshStatusBar();
        return;
    }
    // No file was written for the turn, nor is one counted: the next write of this turn tries again.
    a.TurnFileNumber = keptTurn;
    a.LastTurnFileNumber = keptLast;
    if (write == GameFolderWrite::Failed) Raise(err::PathNotFound, QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + why);
}

// The number of the trick in play as the game's counter keeps it (the status bar's "Trick:"): one
// past the tricks complete, but between two tricks of the stock phase only once the winner of the
// last has taken; after the last trick of the round, the last.
int TrickInPlay(const GameState& r) {
    const int tricks = r.PlayedCount / 2;
    if (r.PlayedCount % 2 != 0 || tricks == 0) return tricks + 1;
    if (r.StockPointer > r.DeckSize) return r.PlayedCount < r.DeckSize ? tricks + 1 : tricks;
    const int takes = r.StockPointer - (2 * GetDealSize() + 1);
    return takes > 2 * (tricks - 1) ? tricks + 1 : tricks;
}

// What a record's values may be. Every value read is one of them or the record is damaged: many
// of them are used as indexes (the stock pointer into the pack, a meld group's start into the
// side's slots, the trump suit, a side) or steer the play, and a value no game of ours writes
// would make the program read beyond its tables or play a game that cannot be.
namespace record {

// The turns of a round: one a trick, 35 at most (70 cards).
constexpr int kMostTurns = CardSlots::UBound / 2;
// A meld type: the codes up to the grand binokel (0 none).
constexpr int kHighestMeldType = 26;
// The meld classes a card has served, as bits: eleven classes.
constexpr int kAllMeldClasses = (1 << 11) - 1;
// A score entry's detail: a suit (1..4) or a value (1..8); 0 none.
constexpr int kHighestDetail = 8;
// The full pack, and the pack without sevens and eights.
constexpr int kFullPack = 64;
constexpr int kShortPack = 48;

bool Within(int v, int lowest, int highest) { return v >= lowest && v <= highest; }
bool IsSide(int v) { return v == kPlayerSide || v == kOpponentSide; }
bool IsSideOrNone(int v) { return IsSide(v) || v == kNoSide; }
bool IsStatus(int v) {
    return v == 0 || v == kStatusSettingUp || v == kStatusPlayerTakes || v == kStatusPlayerPlays || v == kStatusOpponentMoves ||
           v == kStatusAfterDeal;
}
bool IsTurnFileNumber(int v) { return v == kNoTurnFile || Within(v, 1, kMostTurns); }
bool IsMayMeld(int v) { return Within(v, -1, 1); }
bool IsCardOrNone(int v) { return v == 0 || IsCard(v); }

// A side's meld groups: each start is a slot or no group, each type a meld type. The groups in
// use (from the first up to the first with no group) start at slots of the side, in order.
bool MeldGroupsSound(const MeldGroupTable& starts, const MeldGroupTable& types, int cardCount) {
    bool inUse = true;
    int last = 0;
    for (int i = 1; i <= MeldGroupTable::UBound; ++i) {
        const int start = starts[i];
        if (start != kNoGroup && !Within(start, 0, CardSlots::UBound)) return false;
        if (types[i] != kNoGroup && !Within(types[i], 0, kHighestMeldType)) return false;
        if (start == kNoGroup) inUse = false;
        if (!inUse) continue;
        if (start <= last || start > cardCount) return false;
        last = start;
    }
    return true;
}

bool InPack(int number, int packSize) {
    return Within(number, 1, kFullPack) && (packSize == kFullPack || ValueOf(number * 10) > kEight);
}

// Tallies the cards of a pack of `packSize` as they are placed: whole once each card of the pack
// was placed exactly once and nothing else was.
class PackTally {
public:
    explicit PackTally(int packSize) : packSize_(packSize) {}
    void Place(int code) {
        const int number = code / 10;
        if (!InPack(number, packSize_) || ++seen_[number] > 1) sound_ = false;
    }
    bool Whole() const {
        for (int number = 1; number <= kFullPack; ++number)
            if (InPack(number, packSize_) && seen_[number] != 1) return false;
        return sound_;
    }

private:
    int packSize_;
    VbArray<int, 0, kFullPack> seen_{};
    bool sound_ = true;
};

// Each card of the pack lies in exactly one place: a side's slots (hand and melds), the cards
// played, the stock. A card twice or missing would be played twice or never.
bool PackWhole(const GameState& r) {
    if (r.DeckSize != kFullPack && r.DeckSize != kShortPack) return false;
    PackTally pack(r.DeckSize);
    for (int i = 1; i <= r.PlayerCardCount; ++i)
        if (r.PlayerCards[i] != kEmptySlot) pack.Place(r.PlayerCards[i]);
    for (int i = 1; i <= r.OpponentCardCount; ++i)
        if (r.OpponentCards[i] != kEmptySlot) pack.Place(r.OpponentCards[i]);
    for (int i = 1; i <= r.PlayedCount; ++i) pack.Place(r.PlayedCards[i]);
    for (int i = std::max(r.StockPointer, 1); i <= r.DeckSize; ++i) pack.Place(r.Deck[i]);
    return pack.Whole();
}

// The pack as it was dealt, which a restart of the round deals again: the cards dealt and taken
// (Deck 1 .. StockPointer - 1), the stock, and the turned-up card, which the restart puts back at
// the pack's end, hold each card of the pack once; the turned-up card is of the trump suit. At the
// pack's end lies a trump: the turned-up card, or the dix exchanged for it.
bool PackAsDealt(const GameState& r) {
    PackTally pack(r.DeckSize);
    for (int i = 1; i < r.DeckSize; ++i) pack.Place(r.Deck[i]);
    pack.Place(r.TurnUpCard);
    return pack.Whole() && SuitOf(r.TurnUpCard) == r.TrumpSuit && SuitOf(r.Deck[r.DeckSize]) == r.TrumpSuit;
}

// The record's values against their ranges; for a round in play also the pack whole in play and as
// dealt, the trump suit the turned-up card's and each card played marked with the side that played
// it. A turn file holds the turn its name gives.
bool Sound(int kind, int turn, const GameState& r, const ScoreState& s, const RecordExtras& x) {
    const bool inPlay = x.turnValue >= 0;
    if (!Within(x.turnValue, -kMostTurns, kMostTurns)) return false;
    if (kind == kTurnFile && x.turnValue != turn) return false;
    if (!IsTurnFileNumber(x.turnFileNumber) || !IsTurnFileNumber(x.lastTurnFileNumber)) return false;
    if (!Within(r.PlayerRoundsWon, 0, kMaxRounds) || !Within(r.OpponentRoundsWon, 0, kMaxRounds)) return false;
    if (!Within(r.StockPointer, 0, r.DeckSize + 1)) return false;
    for (int i = 1; i <= r.PlayerTricks + r.OpponentTricks; ++i)
        if (!IsSide(r.TrickWinners[i])) return false;
    if (!IsStatus(r.PlayStatus) || !Within(r.PlayPhase, 0, 2)) return false;
    if (!IsSideOrNone(r.TrickLeader) || !IsSideOrNone(r.WhoseTurn)) return false;
    if (!Within(r.TrumpSuit, 0, 4)) return false;
    if (!MeldGroupsSound(r.PlayerMeldStart, r.PlayerMeldType, r.PlayerCardCount) ||
        !MeldGroupsSound(r.OpponentMeldStart, r.OpponentMeldType, r.OpponentCardCount))
        return false;
    for (int i = 1; i <= s.ScoreEntryCount; ++i) {
        const ScoreEntry& e = s.ScoreEntries[i];
        if (!IsSide(e.Side) || !IsCardOrNone(e.CardA) || !IsCardOrNone(e.CardB)) return false;
        if (!Within(e.MeldType, 0, kHighestMeldType) || !Within(e.MeldDetail, 0, kHighestDetail)) return false;
    }
    for (int v = 1; v <= CardSlots::UBound; ++v)
        if (!Within(r.PlayerMeldUse[v], 0, kAllMeldClasses) || !Within(r.OpponentMeldUse[v], 0, kAllMeldClasses)) return false;
    if (!IsMayMeld(r.PlayerMayMeld) || !IsMayMeld(r.OpponentMayMeld)) return false;
    if (r.PlayerRoundMeldPoints < 0 || r.OpponentRoundMeldPoints < 0) return false;
    if (!inPlay) return true;

    // A round in play goes on from here: whatever it holds is played.
    if (!PackWhole(r) || !Within(r.TrumpSuit, 1, 4) || !PackAsDealt(r)) return false;
    for (int i = 1; i <= r.PlayedCount; ++i) {
        const int by = r.PlayedCards[i] % 10;
        if (by != kPlayedByOpponent && by != kPlayedByPlayer) return false;
    }
    return true;
}

// The side that played a card of PlayedCards (its units digit, checked before).
int PlayedBy(int code) { return code % 10 == kPlayedByPlayer ? kPlayerSide : kOpponentSide; }
int Other(int side) { return side == kPlayerSide ? kOpponentSide : kPlayerSide; }
bool AfterTheDeal(int status) { return status == 0 || status == kStatusSettingUp || status == kStatusAfterDeal; }

// The cards of the side's slots the record counts as held: MeldedCount is the number of its empty
// slots, so CardCount - MeldedCount is what the side holds.
bool SlotsCounted(const CardSlots& cards, int count, int melded) {
    int empty = 0;
    for (int i = 1; i <= count; ++i)
        if (cards[i] == kEmptySlot) ++empty;
    return empty == melded;
}

// A meld being laid holds each card once.
bool MeldBuildSound(const GameState& r) {
    VbArray<bool, 0, kFullPack> seen{};
    for (int i = 1; i <= r.MeldBuildCount; ++i) {
        const int number = r.MeldBuild[i] / 10;
        if (number == 0) continue;
        if (!Within(number, 1, kFullPack) || seen[number]) return false;
        seen[number] = true;
    }
    return true;
}

// Each side's round score is what its entries in the round's details add up to (when the details
// were full, an entry more was not written down: the score holds at least theirs). A round in play
// scores nothing below 0: only the end of the round deducts.
bool ScoresTallied(const GameState& r, const ScoreState& s) {
    long long player = 0;
    long long opponent = 0;
    for (int i = 1; i <= s.ScoreEntryCount; ++i) (s.ScoreEntries[i].Side == kPlayerSide ? player : opponent) += s.ScoreEntries[i].Points;
    if (r.PlayerRoundScore < 0 || r.OpponentRoundScore < 0) return false;
    if (s.ScoreEntryCount < kMaxScoreEntries) return r.PlayerRoundScore == player && r.OpponentRoundScore == opponent;
    return r.PlayerRoundScore >= player && r.OpponentRoundScore >= opponent;
}

// A round in play as the record holds it, judged from the cards played and the takes made.
struct RoundAsPlayed {
    int deal = 0;         // the cards dealt to each side
    int takes = 0;        // the cards taken from the stock since the deal
    int stockTricks = 0;  // the tricks of the stock phase
    int tricks = 0;       // the tricks complete
    bool trickOpen = false;
    VbArray<int, 0, kMostTurns> winners{};  // each complete trick's winner
    bool chained = true;  // each trick led by the last one's winner, its two cards from both sides
    int playedBy[2] = {0, 0};  // the cards each side played: [0] the player's, [1] the opponent's

    RoundAsPlayed(const GameState& r, int dealSize)
        : deal(dealSize), takes(r.StockPointer - (2 * dealSize + 1)), stockTricks((r.DeckSize - 2 * dealSize) / 2),
          tricks(r.PlayedCount / 2), trickOpen(r.PlayedCount % 2 != 0) {
        for (int i = 1; i <= r.PlayedCount; ++i) ++playedBy[PlayedBy(r.PlayedCards[i]) == kPlayerSide ? 0 : 1];
        for (int t = 1; t <= tricks; ++t) {
            const int led = r.PlayedCards[2 * t - 1];
            const int follower = r.PlayedCards[2 * t];
            const int leader = PlayedBy(led);
            if (PlayedBy(follower) == leader || (t > 1 && leader != winners[t - 1])) chained = false;
            winners[t] = FollowerWinsTrick(led, follower, r.TrumpSuit) ? Other(leader) : leader;
        }
        if (trickOpen && tricks > 0 && PlayedBy(r.PlayedCards[r.PlayedCount]) != winners[tricks]) chained = false;
    }
    int LastWinner() const { return tricks > 0 ? winners[tricks] : kNoSide; }
    // Between two tricks of the stock phase: how many of the two takes are made.
    int TakesSinceTrick() const { return takes - 2 * (tricks - 1); }
    // The cards the side has taken, by what it holds and what it played.
    int TakenBy(int side, int held) const { return held + playedBy[side == kPlayerSide ? 0 : 1] - deal; }
};

// Who acts next in a round in play, and whether that is a take.
struct NextAct {
    int side = kNoSide;
    bool take = false;
};

// Which side may move next and how, by the cards played and the takes made: in the stock phase the
// winner of a trick takes first and leads once the loser has taken too; in the play-out the winner
// leads at once; the trick's follower follows. Nothing (side none) when no move follows.
NextAct Awaited(const GameState& r, const RoundAsPlayed& round) {
    if (r.PlayedCount == 0) return {r.TrickLeader, false};
    if (round.trickOpen) return {Other(r.TrickLeader), false};
    if (r.PlayPhase == 2) return {r.PlayedCount < r.DeckSize ? round.LastWinner() : kNoSide, false};
    switch (round.TakesSinceTrick()) {
        case 0: return {round.LastWinner(), true};
        case 1: return {Other(round.LastWinner()), true};
        default: return {round.LastWinner(), false};
    }
}

// The round in play as a whole against what the game's own moves keep true from one move to the
// next: the phase by the stock, the takes by the tricks (each side holds its deal, plus its takes,
// less its cards played: what the game's own "Card misbalance" check counts), each trick led by the
// winner of the one before and its winner counted, the trick's leader and the side to move, the
// status by what the game waits for, and the round's scores by its details. A record no game of
// ours writes would be played on from a position no game can reach. `kind` 5: the status is the
// one the player is given (Settle).
bool Coherent(int kind, const GameState& r, const ScoreState& s, int turnValue) {
    const RoundAsPlayed round(r, GetDealSize());
    if (round.takes < 0 || r.PlayPhase != (r.StockPointer > r.DeckSize ? 2 : 1)) return false;
    if (!SlotsCounted(r.PlayerCards, r.PlayerCardCount, r.PlayerMeldedCount) ||
        !SlotsCounted(r.OpponentCards, r.OpponentCardCount, r.OpponentMeldedCount) || !MeldBuildSound(r) || !ScoresTallied(r, s))
        return false;
    if (!round.chained) return false;

    // The takes: none before the first trick; in the play-out every card of the stock; between two
    // tricks of the stock phase the winner's take first, then the loser's; inside a trick both made.
    const int playerTaken = round.TakenBy(kPlayerSide, r.PlayerCardCount - r.PlayerMeldedCount);
    const int opponentTaken = round.TakenBy(kOpponentSide, r.OpponentCardCount - r.OpponentMeldedCount);
    const int winner = round.LastWinner();
    int phaseTricks = round.tricks;
    if (r.PlayPhase == 2) {
        if (round.tricks < round.stockTricks || playerTaken != round.stockTricks || opponentTaken != round.stockTricks) return false;
        phaseTricks -= round.stockTricks;
    } else if (round.tricks == 0 || round.trickOpen) {
        if (playerTaken != round.tricks || opponentTaken != round.tricks) return false;
    } else {
        const int since = round.TakesSinceTrick();
        if (since < 0 || since > 2) return false;
        const int winnerTook = (winner == kPlayerSide ? playerTaken : opponentTaken) - (round.tricks - 1);
        const int loserTook = (winner == kPlayerSide ? opponentTaken : playerTaken) - (round.tricks - 1);
        // The winner takes first; the player's take first is followed at once by the opponent's.
        if (winnerTook != (since > 0 ? 1 : 0) || loserTook != (since > 1 ? 1 : 0)) return false;
        if (since == 1 && winner != kOpponentSide) return false;
    }

    // The tricks of the phase counted, each with its winner.
    const int firstOfPhase = round.tricks - phaseTricks;
    if (r.PlayerTricks + r.OpponentTricks != phaseTricks) return false;
    int playerWon = 0;
    for (int i = 1; i <= phaseTricks; ++i) {
        if (r.TrickWinners[i] != round.winners[firstOfPhase + i]) return false;
        if (r.TrickWinners[i] == kPlayerSide) ++playerWon;
    }
    if (playerWon != r.PlayerTricks) return false;

    // The trick's leader: the side that led the open trick; between tricks the last winner, but in
    // the stock phase nobody until the winner has taken; before the first trick the round's leader,
    // who also led the first trick.
    if (r.PlayedCount == 0) {
        if (!AfterTheDeal(r.PlayStatus) && !MayLeadRound(r.TrickLeader, r, s)) return false;
    } else {
        if (!MayLeadRound(PlayedBy(r.PlayedCards[1]), r, s)) return false;
        int leader = winner;
        if (round.trickOpen)
            leader = PlayedBy(r.PlayedCards[r.PlayedCount]);
        else if (r.PlayPhase == 1 && round.TakesSinceTrick() == 0)
            leader = kNoSide;
        if (r.TrickLeader != leader) return false;
    }

    // The status says what the game waits for, and whose turn it is.
    const NextAct next = Awaited(r, round);
    if (next.side == kNoSide && !AfterTheDeal(r.PlayStatus)) return false;
    int mover = kNoSide;
    switch (r.PlayStatus) {
        case kStatusPlayerTakes:
            if (next.side != kPlayerSide || !next.take) return false;
            mover = kPlayerSide;
            break;
        case kStatusPlayerPlays:
            if (next.side != kPlayerSide || next.take) return false;
            mover = kPlayerSide;
            break;
        case kStatusOpponentMoves:
            // The opponent's take made, the player's to follow: a game saved before the hand-over
            // goes on with the player's take.
            if (next.side != kOpponentSide && !(next.take && winner == kOpponentSide)) return false;
            mover = next.side == kOpponentSide ? kOpponentSide : kNoSide;
            break;
        default:
            // Right after the deal: nothing played, nothing taken.
            if (r.PlayedCount != 0) return false;
    }
    if (kind != kTurnFile && mover != kNoSide && r.WhoseTurn != mover) return false;

    // The turn value: a turn file's is its trick (checked by its name); else the trick counter,
    // which a return to a turn of an earlier version could leave one too high, or 0 (a counter of
    // 0 written between rounds cannot carry its sign). The counter read is the trick in play.
    if (kind == kTurnFile) return turnValue == r.PlayedCount / 2 + 1;
    const int trick = TrickInPlay(r);
    return turnValue == 0 || Within(turnValue, trick, trick + 1);
}

}  // namespace record

int DealtCards(const GameState& g) {
    return g.PlayerCardCount - g.PlayerMeldedCount + g.OpponentCardCount - g.OpponentMeldedCount + g.PlayedCount;
}

// The cards a side holds, in its hand and in its melds on the table (the slots between the meld
// groups hold none).
int CardsHeld(const CardSlots& cards, int count) {
    int held = 0;
    for (int i = 1; i <= count; ++i)
        if (cards[i] != kEmptySlot) ++held;
    return held;
}

// After a return to a turn the player is to move: the take of the stock phase while the hand is
// short, else the play.
int StatusAwaited(const GameState& g) {
    return g.PlayPhase == 1 && g.PlayerHandCount < GetDealSize() ? kStatusPlayerTakes : kStatusPlayerPlays;
}

// What the record leaves to its reader: the turn counter as stored (a turn file's own turn), the
// last trick's winner, the phase of a round in play that has none, the cards each side holds, and
// after a return to a turn the player to move: the take of the stock phase while the hand is short,
// else the play.
void Settle(int kind, GameState& r, const RecordExtras& x) {
    r.TurnCounter = std::abs(x.turnValue);
    r.NoRoundInPlay = x.turnValue < 0;
    const int tricks = r.PlayerTricks + r.OpponentTricks;
    if (tricks > 0) r.LastTrickWinner = r.TrickWinners[tricks];
    if (r.PlayPhase == 0 && !r.NoRoundInPlay) r.PlayPhase = r.StockPointer > GetStockSize() ? 2 : 1;
    if (kind == kTurnFile) r.WhoseTurn = kPlayerSide;
    r.OpponentHandCount = r.OpponentCardCount - r.OpponentMeldedCount;
    r.PlayerHandCount = r.PlayerCardCount - r.PlayerMeldedCount;
    if (kind == kTurnFile && !r.NoRoundInPlay && r.PlayStatus != kStatusPlayerTakes && r.PlayStatus != kStatusPlayerPlays)
        r.PlayStatus = StatusAwaited(r);
}

// A record holds a turn as it begins: nothing of the player's turn is under way. The values of the
// turn it does not hold (a meld half laid, the cards of the meld check, a card chosen or dragged,
// the moves queued for the peer) start afresh, whatever the position it replaces had left: a
// return to a turn after an Undo that left a meld half laid would otherwise keep its group open.
void StartTurnAfresh(GameState& g) {
    g.PlayerMeldGroupCount = 0;
    g.PlayerMeldedThisTurn = false;
    g.SelectedMeldCount = 0;
    g.FirstSelectedSlot = 0;
    g.PlayerSelect = 0;
    g.DraggedCardSlot = 0;
    g.PlayerActionCount = 0;
    g.PlayerDrawStage = 0;
}

// The record read and settled becomes the game.
void Restore(int kind, GameState&& read, ScoreState&& scores, const RecordExtras& x) {
    Game() = std::move(read);
    Scores() = std::move(scores);
    TheTableLayoutLink().SetCanUndo(false);
    ClearPlayerHilites();
    // No card of the restored hand has just come from the stock: the tint and its slot belonged
    // to the hand before, and the slot would now name another card.
    Game().TakenCardHilite = false;
    Game().TakenCardSlot = 0;
    StartTurnAfresh(Game());

    AutoModeState& a = AutoState();
    const bool keptTurns = SavingTurns();
    a.TurnFileNumber = keptTurns ? x.turnFileNumber : kNoTurnFile;
    a.LastTurnFileNumber = keptTurns ? x.lastTurnFileNumber : kNoTurnFile;
    {
        // The turn files of later turns go, but not the one the record names: between two tricks
        // of the stock phase it is the next trick's (the resumed position's own, written at a
        // start), while the counter still names the trick before until the takes are made.
        GameState& r = Game();
        const int counter = r.TurnCounter;
        r.TurnCounter = std::max(counter, a.TurnFileNumber);
        CleanupTurnBackups();
        r.TurnCounter = counter;
    }
    // A turn whose file is gone (a deal of AutoStep or the tutorial cleared the round's turn files
    // while the game was set aside) is neither to be gone back to nor written already.
    if (a.TurnFileNumber > 0 && !TurnFileExists(a.TurnFileNumber)) a.TurnFileNumber = kNoTurnFile;
    if (a.LastTurnFileNumber > 0 && !TurnFileExists(a.LastTurnFileNumber)) a.LastTurnFileNumber = kNoTurnFile;

    // The turn files were kept up to the turn the record names (a turn file's own, written at a take
    // the trick before it may still be in play): the counter is then the trick in play.
    GameState& g = Game();
    if (!g.NoRoundInPlay) g.TurnCounter = TrickInPlay(g);
    BackupGameStatus(kPlayerSide, kSnapshotSave);
    if (kind == kTurnFile && g.PlayerCardCount > 1) {
        SortPlayer(1);
        AdjustPlayerDisplay(1, true);
        ShowPlayer(true, 1);
    }
}

}  // namespace

// Whether a round in play was dealt under the pack and the deal in force. A round of another pack
// or deal size cannot go on under them (its phases, takes and the hands' counts would never add
// up), which a change of the game's basis or deal followed by a crash, or a saved game of another
// basis put in place, would otherwise bring about. While the stock lasts each side holds its deal,
// or one card less between its play and its take; afterwards never more than its deal.
bool DealtUnderTheRulesInForce(const GameState& r) {
    if (r.DeckSize != GetStockSize()) return false;
    const int deal = GetDealSize();
    const bool stockPhase = r.PlayPhase == 1 || (r.PlayPhase != 2 && r.StockPointer <= r.DeckSize);
    for (const int held : {CardsHeld(r.PlayerCards, r.PlayerCardCount), CardsHeld(r.OpponentCards, r.OpponentCardCount)}) {
        if (held > deal) return false;
        if (stockPhase && held < deal - 1) return false;
    }
    return true;
}

QString TurnDataFolder() { return TurnFolder().path; }

bool TurnDataFolderStands() { return folders::FolderStandsAt(folders::ResolveCase(TurnDataFolder())); }

bool TurnFileExists(int turn) { return TurnDataFolderStands() && FileExists(TurnFileName(turn)); }

QString TurnFileName(int turn) {
    const GameState& g = Game();
    return folders::Join(TurnDataFolder(), LowerName() + QStringLiteral("~g%1r%2t%3.pnt").arg(g.GameNumber).arg(g.RoundNumber).arg(turn));
}

int CurrentTurnNumber() { return Game().PlayedCount / 2 + 1; }

void WriteBackup(int kind) {
    try {
        const int turn = CurrentTurnNumber();
        if (kind == kTurnFile && AutoState().TurnFileNumber == turn) return;
        if (kind != kTurnFile) {
            // The record holds no undoable part of a turn, and sorted hands.
            if (TableLayout().CanUndo) SavedNeighbours().gameFlow->UndoPlayer(0);
            ClearPlayerHilites();
            SortPlayer(1);
            SortOpponent();
        }
        if (kind == kDiagnosticDump) {
            AppendDump();
            return;
        }
        if (LowerName() == kFinishingName) return;
        if (kind == kTurnFile)
            WriteTurnFile(turn);
        else if (kind == kAutoStepCopy || kind == kOfflineCopy)
            SaveWhole(BackupPath(kind, turn), RecordOf(kind), QStringLiteral("saved game"));
        else
            SavePlayersGame(BackupPath(kind, turn), RecordOf(kind));
    } catch (...) {
        ReportCurrentError(Where("Backups:WriteBackup", kind));
    }
}

void RewriteTurnFile() {
    AutoModeState& a = AutoState();
    const int keptTurn = a.TurnFileNumber;
    const int keptLast = a.LastTurnFileNumber;
    try {
        if (LowerName() == kFinishingName) return;
        const int turn = CurrentTurnNumber();
        // Written over its own number, the turn counts once: the one before it stays the last.
        if (keptTurn == turn) a.TurnFileNumber = keptLast;
        WriteTurnFile(turn);
        if (a.TurnFileNumber == turn) return;
    } catch (...) {
        ReportCurrentError(Where("Backups:RewriteTurnFile"));
    }
    // No file was kept: the numbers stay as they were.
    a.TurnFileNumber = keptTurn;
    a.LastTurnFileNumber = keptLast;
}

int ReadBackup(int kind) {
    try {
        const int turn = kind == kTurnFile ? Saved().ReturnTurnNumber : 0;
        // Only an ordinary file of its own of a record's size is read, opened without blocking or
        // following a link: a pipe, a device or a link in the record's place is a damaged record
        // and never holds the program up.
        folders::FileBytes found =
            folders::ReadOrdinaryFile(folders::ResolveCase(BackupPath(kind, turn)), kLargestRecord, folders::Links::Refuse);
        if (found.result != folders::FileRead::Read) return kBackupCorrupt;
        const QByteArray bytes = std::move(found.bytes);

        GameState read = Game();
        ScoreState scores = Scores();
        RecordExtras x;
        try {
            RecordReader reader(bytes, read.GameNumber, read.RoundNumber);
            Transfer(reader, kind, read, scores, x);
            reader.End();
        } catch (const ReadFailure& failure) {
            return failure.result;
        }
        if (DealtCards(read) <= 1 && read.StockPointer < 1) return kNothingToResume;
        if (!record::Sound(kind, turn, read, scores, x)) return kBackupCorrupt;
        const bool inPlay = x.turnValue >= 0;
        if (inPlay && !DealtUnderTheRulesInForce(read)) return kBackupOtherRules;
        Settle(kind, read, x);
        if (inPlay && !record::Coherent(kind, read, scores, x.turnValue)) return kBackupCorrupt;
        Restore(kind, std::move(read), std::move(scores), x);
        // The record holds no seed: the scoreboard read before it names the game's, which is the
        // game's only when it dealt the round resumed (an end between the writes of the two, or
        // files put in place by hand, can leave them apart). A turn file is of the game in memory.
        const double named = Scores().SavedGameSeed;
        if (kind != kTurnFile && inPlay && DealtFromSeed(Game(), named)) SetGameSeed(named);
        return kBackupRestored;
    } catch (...) {
        return kBackupCorrupt;
    }
}

}  // namespace rvz
