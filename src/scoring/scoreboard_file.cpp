#include "scoring/scoreboard_file.h"

#include "core/entry.h"
#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/process.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/system.h"
#include "display/animation/gesture.h"
#include "display/table/backgrounds.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_draw.h"
#include "model/auto_state.h"
#include "model/game_seed.h"
#include "model/parameters.h"
#include "model/score_records.h"
#include "model/scoreboard_lines.h"
#include "model/state.h"
#include "platform/clock.h"
#include "platform/file_bytes.h"
#include "platform/folders.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "saved/backups.h"
#include "scoring/banners.h"
#include "scoring/neighbours.h"
#include "scoring/score_sheet.h"

#include <QDateTime>
#include <QFileInfo>

#include <optional>

namespace rvz {

namespace {

// The end of the session without questions (the game flow's kForcedExit).
constexpr int kExitAtOnce = 999;

constexpr int kMeldUseSlots = 70;
constexpr int kMeldGroups = 20;

// The winner of a finished game by its final totals: level totals are the opponent's win.
int GameWinner(double player, double opponent) { return player > opponent ? kPlayerSide : kOpponentSide; }

// The separator line: the sixth value -2 when the opponent leads the game's first round. Its seed
// is the game in progress's (-1 none): no round line holds it before the game's first round is
// recorded, and the saved game's record holds none. Every reader tells the separator by its last
// two values alone, so older ones pass over it.
ScoreRecord Separator(int gameLeader, double seed = kNoGameSeed) {
    return {-1, seed, -1, -1, -1, gameLeader == kPlayerSide ? -1.0 : -2.0};
}

// The names the player is told when something that was no ordinary file stood in a file's place.
const QString kScoreboardWord = QStringLiteral("scoreboard");
const QString kWorkFileWord = QStringLiteral("work file");
const QString kDiagnosticWord = QStringLiteral("diagnostic file");

// Replaces a file whole (through a temporary file, so that a failure leaves the old one) or
// appends to it; never through a link: what is no ordinary file is kept aside and told.
void StoreFile(const QString& path, const QByteArray& contents, const QString& what,
               GameFileWrite how = GameFileWrite::Replace, folders::FileAccess access = folders::FileAccess::Shared) {
    const QString target = folders::ResolveCase(path);
    if (how == GameFileWrite::Replace) folders::EnsureFolder(QFileInfo(target).absolutePath());
    QString why;
    if (!WriteGameFile(target, contents, what, how, access, &why))
        Raise(75, QStringLiteral("Cannot write ") + target + QStringLiteral(": ") + why);
}

// The player's own scoreboard (any mode but the copies in the work folder) lies in the scoreboard
// folder.
bool IsPlayersOwn(int mode) { return mode != kPutAsideScoreboard && mode != kAutoModeScoreboard; }

// A player's own scoreboard replaced whole in the scoreboard folder. Where that folder cannot be had
// or written (the player is told once) it keeps no scoreboard: false, and nothing is reported. Any
// other failure raises.
bool StorePlayersScoreboard(const QString& path, const QByteArray& contents) {
    const QString target = folders::ResolveCase(path);
    QString why;
    const GameFolderWrite write = WriteInGameFolder(ScoreboardGameFolder(), target, contents, kScoreboardWord, &why);
    if (write == GameFolderWrite::Failed) Raise(75, QStringLiteral("Cannot write ") + target + QStringLiteral(": ") + why);
    return write == GameFolderWrite::Written;
}

// The work file of finished games replaced whole. Whatever stands at its path that is no ordinary
// file (a folder, a pipe, a link leading anywhere) is set aside by the writer and the player told
// plainly: the games of the scoreboard cannot be held without the file.
void ReplaceFinishedGames(const QByteArray& contents) { StoreFile(FinishedGamesFile(), contents, kWorkFileWord); }

// The last record of the work file of finished games; none when it holds none.
std::optional<ScoreRecord> LastFinishedGame() {
    ScoreRecordReader reader(ReadScoreFile(FinishedGamesFile()), ScoreLayout::SixValues);
    std::optional<ScoreRecord> last;
    while (!reader.AtEnd()) last = reader.Next();
    return last;
}

// The file a mode reads or writes.
QString ScoreboardOfMode(int mode) {
    const QString& player = Core().PlayerName;
    if (mode == kAutoModeScoreboard) return AutoModeScoreboardFile(player);
    return mode == kPutAsideScoreboard ? PutAsideScoreboardFile(player) : ScoreboardFile(player);
}

// Reads the scoreboard of a mode, or the text given in place of its file, into memory.
void ReadScores(int mode, const std::optional<QByteArray>& text);

// A scoreboard file that does not read: reset it (the damaged file set aside) or end the session.
void OfferReset(int mode) {
    CoreState& core = Core();
    Neighbours().mainWindow->UnloadIntro();
    SoundBell();
    const int answer = ShowMessage(QStringLiteral("Do you want to reset this scoreboard?") + NewLine +
                                       QStringLiteral("(\"Yes\" to reset, \"No\" to exit ") + GameTitleInText +
                                       QStringLiteral(")"),
                                   1, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                                   QStringLiteral("Corrupt Scoreboard File for ") + core.PlayerName);
    if (answer == 2) {
        ScoringNeighbours().game->EndSession(kExitAtOnce);
        if (core.ProgramFinished) EndProcess(0);
        return;
    }
    // Only the file that was read is reset: a damaged put-aside copy leaves the player's own file.
    const QString path = ScoreboardOfMode(mode);
    const bool movedAside = SetAsideDamaged(path);
    ResetScoreboard(kPlayerScoreboard);
    if (!movedAside) Raise(75, QStringLiteral("Cannot set aside the damaged scoreboard ") + path);
    if (IsPlayersOwn(mode))
        StorePlayersScoreboard(path, ScoreLineText(Separator(kPlayerSide)));
    else
        StoreFile(path, ScoreLineText(Separator(kPlayerSide)), kScoreboardWord);
    ScoreState& s = Scores();
    s.SavedGameCount = 0;
    s.SavedRoundCount = 0;
    s.ScoreboardDirty = false;
}

}  // namespace

QString ScoreboardFile(const QString& player) {
    return folders::Join(Core().ScoreboardFolder, player.toLower() + QStringLiteral(".psb"));
}

QString PutAsideScoreboardFile(const QString& player) {
    return folders::Join(Core().WorkFolder, player.toLower() + QStringLiteral(".psboff"));
}

QString AutoModeScoreboardFile(const QString& player) {
    return folders::Join(Core().WorkFolder, player.toLower() + QStringLiteral(".psbtmp"));
}

QString FinishedGamesFile() { return folders::Join(Core().WorkFolder, QStringLiteral("rovavuzi.tmp")); }

void LoadPlayerScoreboard() {
    try {
        const QString& player = Core().PlayerName;
        ResetScoreboard(kPlayerScoreboard);
        // Only a missing file or an empty ordinary one starts afresh: whatever else stands there
        // (a folder, a pipe, a link leading anywhere) is read, found damaged and offered for a reset.
        const QString file = folders::ResolveCase(ScoreboardFile(player));
        const folders::Standing standing = folders::StandingAt(file);
        const bool fresh = standing == folders::Standing::Nothing || (standing == folders::Standing::Ordinary && QFileInfo(file).size() == 0);
        // A fresh scoreboard that cannot be kept (the scoreboard folder cannot be had or written,
        // which the player was told) is the one in memory alone: nothing to read, nothing damaged.
        if (fresh && !NewScoreboard(player))
            ReadScores(kPlayerScoreboard, ScoreLineText(Separator(kPlayerSide)));
        else
            ReadScoreboard(kPlayerScoreboard);
        // A number never equals a text, so the name is always written.
        IniWrite(QString::fromLatin1(kProgramSettings), QStringLiteral("LastPlayer"), player, 0);
    } catch (...) {
        ReportCurrentError(Where("Scoring:LoadPlayerScoreboard"));
    }
}

bool NewScoreboard(const QString& name) {
    try {
        // Whatever stands in the scoreboard's place that is no ordinary file of its own (a folder,
        // a pipe, a device, a link) is a damaged scoreboard: reading it tells the player and offers
        // the reset, which keeps it aside. It is never replaced unseen.
        if (folders::StandingAt(folders::ResolveCase(ScoreboardFile(name))) == folders::Standing::Other) return false;
        return StorePlayersScoreboard(ScoreboardFile(name), ScoreLineText(Separator(kPlayerSide)));
    } catch (...) {
        ReportCurrentError(Where("Scoring:NewScoreboard", name));
    }
    return false;
}

namespace {

void ReadScores(int mode, const std::optional<QByteArray>& text) {
    GameState& g = Game();
    ScoreState& s = Scores();
    try {
        s.PlayerGamesWon = 0;
        s.OpponentGamesWon = 0;
        s.LastGameWinner = kNoSide;
        g.PlayerRoundsWon = 0;
        g.OpponentRoundsWon = 0;
        s.SavedGameCount = 0;
        s.SavedRoundCount = 0;
        // The game in progress becomes the scoreboard's: its seed is the one its rounds were
        // recorded with, and none while it has no such round, unless the saved game read next
        // resumes the round dealt from the seed the separator names. Never the seed of the game
        // that was in memory before, another player's or another game's.
        ForgetGameSeed();
        s.SavedGameSeed = kNoGameSeed;
        ReplaceFinishedGames({});
    } catch (...) {
        ReportCurrentError(Where("Scoring:ReadScoreboard", mode));
        return;
    }
    // From here on a file that does not read (missing, not numbers, cut short, no separator, more
    // than 80 rounds, a count or total past 16 bits) is a damaged scoreboard.
    const auto damaged = [mode] {
        try {
            OfferReset(mode);
        } catch (...) {
            ReportCurrentError(Where("Scoring:ReadScoreboard", mode));
        }
    };
    ScoreRecordReader reader{QByteArray()};
    QByteArray finishedGames;
    try {
        reader = ScoreRecordReader(text ? *text : ReadScoreFile(ScoreboardOfMode(mode)));
        s.ScoreboardDirty = false;
        bool separatorFound = false;
        while (!reader.AtEnd()) {
            const ScoreRecord line = reader.Next();
            if (line.IsSeparator()) {
                g.GameLeader = line.Opponent == -1 ? kPlayerSide : kOpponentSide;
                if (reader.Layout() == ScoreLayout::SixValues && line.Seed >= 0) s.SavedGameSeed = line.Seed;
                separatorFound = true;
                break;
            }
            const ScoreRecord game{static_cast<double>(CInt(line.Pack)), line.Seed,
                                   static_cast<double>(CInt(line.Skill)), static_cast<double>(CLng(line.Date)),
                                   static_cast<double>(CInt(line.Player)), static_cast<double>(CInt(line.Opponent))};
            s.LastGameWinner = GameWinner(game.Player, game.Opponent);
            if (s.LastGameWinner == kPlayerSide)
                s.PlayerGamesWon = CheckInt16(s.PlayerGamesWon + 1LL);
            else
                s.OpponentGamesWon = CheckInt16(s.OpponentGamesWon + 1LL);
            s.SavedGameCount = CheckInt16(s.SavedGameCount + 1LL);
            finishedGames += ScoreLineText(game);
            g.GameNumber = CheckInt16(g.GameNumber + 1LL);
            ScoringNeighbours().menus->CheckGameMenu();
        }
        if (!separatorFound) Raise(err::InputPastEnd);
    } catch (...) {
        damaged();
        return;
    }
    try {
        ReplaceFinishedGames(finishedGames);
            if (!TableLayout().DisplayFrozen) CheckScoremasts();
        s.RoundCount = 0;
        ClearScoresheet();
        s.RoundOpponentSkill = 0;
    } catch (...) {
        ReportCurrentError(Where("Scoring:ReadScoreboard", mode));
        return;
    }
    try {
        while (!reader.AtEnd()) {
            const ScoreRecord line = reader.Next();
            if (s.RoundCount >= kMaxRounds) Raise(err::SubscriptOutOfRange);
            const std::int32_t skill = CLng(line.Skill);
            const std::int32_t date = CLng(line.Date);
            const std::int32_t player = CLng(line.Player);
            const std::int32_t opponent = CLng(line.Opponent);
            if (reader.Layout() != ScoreLayout::TwoValues) s.RoundOpponentSkill = CheckInt16(skill);
            if (reader.Layout() == ScoreLayout::SixValues) SetGameSeed(line.Seed);
            if (opponent < player)
                g.PlayerRoundsWon = CheckInt16(g.PlayerRoundsWon + 1LL);
            else
                g.OpponentRoundsWon = CheckInt16(g.OpponentRoundsWon + 1LL);
            s.SavedRoundCount = CheckInt16(s.SavedRoundCount + 1LL);
            const int r = ++s.RoundCount;
            s.RoundHistory(r, kRoundSkill) = skill;
            s.RoundHistory(r, kRoundDate) = date;
            s.RoundHistory(r, kRoundPlayerScore) = player;
            s.RoundHistory(r, kRoundOpponentScore) = opponent;
            g.RoundNumber = CheckInt16(g.RoundNumber + 1LL);
            g.PlayerGameTotal = CheckInt16(static_cast<long long>(g.PlayerGameTotal) + player);
            g.OpponentGameTotal = CheckInt16(static_cast<long long>(g.OpponentGameTotal) + opponent);
            RedrawScoresheet();
        }
    } catch (...) {
        damaged();
    }
}

}  // namespace

void ReadScoreboard(int mode) { ReadScores(mode, std::nullopt); }

bool SaveScoreboard(int mode) {
    const CoreState& core = Core();
    if (mode != kDiagnosticCopy && (Trim(core.PlayerName).isEmpty() || IsFinishingSection(core.PlayerName))) return false;
    bool written = false;
    MouseInhibit(true);
    try {
        const GameState& g = Game();
        ScoreState& s = Scores();
        QByteArray contents;
        long long games = 0;
        const QString finished = folders::ResolveCase(FinishedGamesFile());
        // What stands there that is no file of ours holds no games: the next write sets it aside.
        if (folders::StandingAt(finished) == folders::Standing::Ordinary && QFileInfo(finished).size() > 0) {
            ScoreRecordReader reader(ReadScoreFile(finished), ScoreLayout::SixValues);
            while (!reader.AtEnd()) {
                contents += ScoreLineText(reader.Next());
                ++games;
            }
        }
        contents += ScoreLineText(Separator(g.GameLeader, GameSeed()));
        for (int r = 1; r <= s.RoundCount; ++r) {
            contents += ScoreLineText({static_cast<double>(g.DeckSize), GameSeed(),
                                       static_cast<double>(s.RoundHistory(r, kRoundSkill)),
                                       static_cast<double>(s.RoundHistory(r, kRoundDate)),
                                       static_cast<double>(s.RoundHistory(r, kRoundPlayerScore)),
                                       static_cast<double>(s.RoundHistory(r, kRoundOpponentScore))});
        }
        if (mode == kDiagnosticCopy) {
            const QByteArray heading = "\"========== " + core.PlayerName.toLower().toUtf8() + ".psb ==========\"\r\n";
            StoreFile(core.DiagFilePath, heading + contents, kDiagnosticWord, GameFileWrite::Append, folders::FileAccess::OwnerOnly);
            written = true;
        } else if (mode == kAutoModeScoreboard) {
            StoreFile(ScoreboardOfMode(mode), contents, kScoreboardWord);
            written = true;
        } else {
            bool stored = true;
            if (IsPlayersOwn(mode))
                stored = StorePlayersScoreboard(ScoreboardOfMode(mode), contents);
            else
                StoreFile(ScoreboardOfMode(mode), contents, kScoreboardWord);
            if (stored) {
                s.ScoreboardDirty = false;
                s.SavedGameCount = CheckInt16(games);
                s.SavedRoundCount = s.RoundCount;
                s.SavedGameSeed = GameSeed();
                written = true;
            }
        }
        // The player's own scoreboard written between rounds leaves no round to resume. A copy
        // (put aside, the automatic mode's, the diagnostic file's) changes none of the player's
        // files: the diagnostic file is made at any moment, at start-up before the saved game has
        // been read, or after a start in safe mode that keeps the game for the next start.
        if (written && mode != kDiagnosticCopy && IsPlayersOwn(mode) && g.NoRoundInPlay) DropSavedGame();
    } catch (...) {
        ReportCurrentError(Where("Scoring:SaveScoreboard", mode));
    }
    MouseInhibit(false);
    return written;
}

void KeepPlayersGame() {
    try {
        const PrefsState& p = Prefs();
        if (!p.AutoRestore || AutoState().AutoActive) return;
        if (ScoreSaveOutDated() && !SaveScoreboard(kPlayerScoreboard)) return;
        SettleSavedGame(!Game().NoRoundInPlay);
    } catch (...) {
        ReportCurrentError(Where("Scoring:KeepPlayersGame"));
    }
}

void ResetScoreboard(int mode) {
    try {
        GameState& g = Game();
        ScoreState& s = Scores();
        g.GameNumber = 1;
        ScoringNeighbours().menus->CheckGameMenu();
        g.RoundNumber = 1;
        g.TurnCounter = 1;
        AutoState().TurnFileNumber = kNoTurnFile;
        AutoState().LastTurnFileNumber = kNoTurnFile;
        if (mode == kPlayerScoreboard && !TableLayout().AwaitingStartClick) ClearCounters();
        if (!TableLayout().AwaitingStartClick) DrawButtonDown(kRoundCounter);
        s.PlayerGamesWon = 0;
        s.OpponentGamesWon = 0;
        s.LastGameWinner = kNoSide;
        ReplaceFinishedGames({});
        s.RoundCount = 0;
        g.PlayerRoundScore = 0;
        g.OpponentRoundScore = 0;
        s.SessionPlayerPoints = 0;
        s.SessionOpponentPoints = 0;
        g.PlayerRoundMeldPoints = 0;
        g.OpponentRoundMeldPoints = 0;
        g.PlayerGameTotal = 0;
        g.OpponentGameTotal = 0;
        g.PointsGoal = GetPointsGoal(g.PlayerGameTotal, g.OpponentGameTotal);
        if (!TableLayout().AwaitingStartClick) DrawButtonDown(kGoalCounter);
        for (int i = 1; i <= kMeldUseSlots; ++i) {
            g.PlayerMeldUse[i] = 0;
            g.OpponentMeldUse[i] = 0;
        }
        for (int i = 1; i <= kMeldGroups; ++i) {
            g.PlayerMeldStart[i] = kNoGroup;
            g.OpponentMeldStart[i] = kNoGroup;
        }
        RefreshStatusBar();
    } catch (...) {
        ReportCurrentError(Where("Scoring:ResetScoreboard", mode));
    }
}

bool ScoreSaveOutDated() {
    try {
        const GameState& g = Game();
        const ScoreState& s = Scores();
        // While "AutoRestore" keeps the round in play as the saved game, the scoreboard beside it
        // names its seed (the record holds none). Without it no round is kept, and a new seed
        // alone asks the player nothing.
        const bool seedUnsaved = Prefs().AutoRestore && !g.NoRoundInPlay && s.SavedGameSeed != GameSeed();
        return g.RoundNumber != s.SavedRoundCount + 1 || g.GameNumber != s.SavedGameCount + 1 || s.ScoreboardDirty || seedUnsaved;
    } catch (...) {
        ReportCurrentError(Where("Scoring:ScoreSaveOutDated"));
    }
    return false;
}

void WriteGameRec(int playerFinalTotal, int opponentFinalTotal) {
    try {
        const GameState& g = Game();
        const bool replayable = !AutoState().AutoActive;
        StoreFile(FinishedGamesFile(),
                     ScoreLineText({replayable ? static_cast<double>(g.DeckSize) : 0.0, replayable ? GameSeed() : 0.0,
                                    static_cast<double>(Scores().RoundOpponentSkill), static_cast<double>(DateCode()),
                                    static_cast<double>(playerFinalTotal), static_cast<double>(opponentFinalTotal)}),
                     kWorkFileWord, GameFileWrite::Append);
    } catch (...) {
        ReportCurrentError(Where("Scoring:WriteGameRec", playerFinalTotal, opponentFinalTotal));
    }
}

int GetPreviousPack() {
    try {
        const std::optional<ScoreRecord> last = LastFinishedGame();
        return last ? CInt(last->Pack) : 0;
    } catch (...) {
        ReportCurrentError(Where("Scoring:GetPreviousPack"));
    }
    return 0;
}

double GetPreviousSeed() {
    try {
        const std::optional<ScoreRecord> last = LastFinishedGame();
        return last ? last->Seed : 0;
    } catch (...) {
        ReportCurrentError(Where("Scoring:GetPreviousSeed"));
    }
    return 0;
}

void AddGameToScoreboard(int gameNumber, int playerFinalTotal, int opponentFinalTotal) {
    try {
        ScoreState& s = Scores();
        s.SessionPlayerPoints += playerFinalTotal;
        s.SessionOpponentPoints += opponentFinalTotal;
        for (int r = 1; r <= s.RoundCount; ++r) {
            if (s.RoundHistory(r, kRoundSkill) > s.RoundOpponentSkill) s.RoundOpponentSkill = s.RoundHistory(r, kRoundSkill);
        }
        s.LastGameWinner = GameWinner(playerFinalTotal, opponentFinalTotal);
        WriteGameRec(playerFinalTotal, opponentFinalTotal);
    } catch (...) {
        ReportCurrentError(Where("Scoring:AddGameToScoreboard", gameNumber, playerFinalTotal, opponentFinalTotal));
    }
}

void ResetGameTotals() {
    try {
        DrawButtonDown(kMeldCounter);
    } catch (...) {
        ReportCurrentError(Where("Scoring:ResetGameTotals"));
    }
}

void ShowGameCounters() {
    try {
        DisplayGameCounter();
        ResetGameTotals();
    } catch (...) {
        ReportCurrentError(Where("Scoring:ShowGameCounters"));
    }
}

}  // namespace rvz
