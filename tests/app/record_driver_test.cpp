// The saved games under play as a player plays: rounds of the three games under random rule options
// (the pack, the deal, the meld and scoring options, "Loser starts", card animation on and off),
// the player's side played by the hint's "Do It" and taken back by Undo (the last action, the whole
// turn), the end-of-round window answered by its Undo, its Replay or OK, the round restarted, the
// program ended and started again (the saved game written by the close and read as the next start
// reads it, the turn played on from there), returns to earlier turns (Undo Previous Turn, also
// right after an Undo of the last action), hands doctored ("Doctor Player Hand"), changes of the
// preferences that deal nothing anew, AutoStep ended "As Is" and the program closed at each moment
// of the player's move after it, a pack, deal or basis applied by the preferences window with
// "Save Preferences" off (nothing stored), and the tutorial and AutoPlay started and stopped with
// such options in force (each must hand back the options in force and the player's game, and
// write nothing to the settings). Every record the game writes is read back as
// the game reads it: the saved game at every move of the player, as the close would write it then,
// and each turn file as it is written. A record the game wrote that its own reader refuses costs
// the player the game: none may be refused. The hint's "Do It" is the player's move: wherever the
// player has a move the hint names one, so a hint that moved nothing is a fault too (the driver
// then makes the move itself, so that the round plays on and tells what else it finds).
//
// Each seed plays its rounds from rule options of its own; a refusal names its seed and what the
// round saw, and the seed plays alone again:
//   RVZ_DRIVER_SEED=<seed> app_record_driver_tests
// RVZ_DRIVER_ROUNDS sets the rounds played in all (a few hundred by hand), RVZ_DRIVER_FIRST_SEED the
// seed the run begins with (1), so that a range of seeds is played by hand:
//   RVZ_DRIVER_FIRST_SEED=1000 RVZ_DRIVER_ROUNDS=600 app_record_driver_tests   (seeds 1000-1099)
#include "saved/saved_fixture.h"
#include "model/game_seed.h"
#include "support/game_fixture.h"
#include "support/message_recorder.h"

#include "audio/neighbours.h"
#include "automode/game_link.h"
#include "automode/menu_commands.h"
#include "automode/autoplay.h"
#include "core/dialog.h"
#include "core/files.h"
#include "core/neighbours.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/cards/doctor_hand.h"
#include "display/cards/prefs_link.h"
#include "display/cards/table_cards.h"
#include "display/neighbours.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/animation/animation_state.h"
#include "display/animation/animation_watch.h"
#include "display/animation/float_card.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_link.h"
#include "game/end_round.h"
#include "game/end_round_window.h"
#include "game/finish_loading.h"
#include "game/hint_action.h"
#include "game/game_flow.h"
#include "game/neighbours.h"
#include "game/opponent_actions.h"
#include "game/opponent_turn.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/hand_geometry.h"
#include "model/hands.h"
#include "model/parameters.h"
#include "model/state.h"
#include "online/neighbours.h"
#include "platform/folders.h"
#include "platform/forms.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "input/hand_select.h"
#include "input/table_mouse.h"
#include "prefs/core_link.h"
#include "prefs/neighbours.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "rules/hint.h"
#include "rules/search_state.h"
#include "saved/backups.h"
#include "saved/restart_form.h"
#include "saved/state.h"
#include "saved/turn_files.h"
#include "scoring/scoreboard_file.h"
#include "scoring/switch_form.h"
#include "support/options_rows.h"
#include "support/players_game_text.h"
#include "ui/config.h"
#include "ui/game_commands.h"
#include "ui/menu_bar.h"
#include "ui/menu_player.h"
#include "ui/options.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>

namespace rvz::testing {
namespace {

const QString kProgram = QStringLiteral("Rovavuzi");

int EnvironmentNumber(const char* name, int otherwise) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : otherwise;
}

// What the driver did and saw, over all its seeds.
struct Tally {
    int rounds = 0;
    int moves = 0;
    int savedGamesRead = 0;
    int turnFilesRead = 0;
    int undos = 0;
    int roundEndUndos = 0;
    int replays = 0;
    int restarts = 0;
    int resumes = 0;
    int returns = 0;
    int changes = 0;
    int doctorings = 0;
    int returnsAfterUndo = 0;
    // The hint's advice that made no move (the driver then made one).
    int hintsWithoutMove = 0;
    // AutoStep ended "As Is", and the closes made in the player's move after it.
    int autoSteps = 0;
    int closesInAMove = 0;
    // The preferences window's OK with "Save Preferences" off, and the tutorial and AutoPlay
    // played under options in force.
    int appliesUnsaved = 0;
    int tutorials = 0;
    int autoPlays = 0;
    // Those begun after an apply of the seed's (before one, the seed's own options are in force,
    // never stored either).
    int tutorialsAfterApply = 0;
    int autoPlaysAfterApply = 0;
    // The refusals by what brought them about, and the first few told whole.
    std::map<std::string, int> refusals;
    std::map<std::string, std::set<unsigned>> refusingSeeds;
    QStringList told;
    QStringList roundsRefusing;
    QStringList faults;
};

// The whole state a read back may change, kept and put back, with the turn files: the play goes on
// as if no read had been made. (A read of a turn file deletes the later turns' files.)
class Kept {
public:
    Kept()
        : game_(Game()), scores_(Scores()), autoState_(AutoState()), saved_(Saved()), search_(MeldSearch()),
          geometry_(HandGeometry()), canUndo_(TableLayout().CanUndo), turnFiles_(TurnDataFiles()) {}
    ~Kept() {
        Game() = game_;
        Scores() = scores_;
        AutoState() = autoState_;
        Saved() = saved_;
        MeldSearch() = search_;
        // The hands' layout, which the mouse procedures of "Do It" find the cards by.
        HandGeometry() = geometry_;
        // Set as it was, without the base an undo switched on saves.
        TableLayout().CanUndo = canUndo_;
        const QString folder = TurnDataFolder();
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            if (!turnFiles_.contains(name)) QFile::remove(folders::Join(folder, name));
        for (auto f = turnFiles_.begin(); f != turnFiles_.end(); ++f) {
            QFile file(folders::Join(folder, f.key()));
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(f.value());
        }
    }
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;

    static QMap<QString, QByteArray> TurnDataFiles() {
        QMap<QString, QByteArray> files;
        const QString folder = TurnDataFolder();
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            QFile file(folders::Join(folder, name));
            if (file.open(QIODevice::ReadOnly)) files.insert(name, file.readAll());
        }
        return files;
    }

private:
    GameState game_;
    ScoreState scores_;
    AutoModeState autoState_;
    SavedState saved_;
    MeldSearchState search_;
    CardDisplayGeometry geometry_;
    bool canUndo_;
    QMap<QString, QByteArray> turnFiles_;
};

class RecordDriver : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Core().PlayerName = QStringLiteral("Anna");
        QDir().mkpath(Core().ScoreboardFolder);
        // The preference store loads the cards and sizes the window as the program's does (the
        // tutorial's end puts the player's back).
        PrefsNeighbours().cardDisplay = &TheCardDisplayForPrefs();
        PrefsNeighbours().tableLayout = &TheTableLayoutLink();
        Core().DiagFilePath = folders::Join(Core().WorkFolder, QStringLiteral("pindiag.txt"));
        Neighbours().prefs = &ThePrefsForCore();
        TheMainWindowDouble().mainForm = &main_;
        // A player who has run the program before: the start shows no welcome.
        IniWrite(kProgram, QStringLiteral("FirstRun"), 0, 9999);
        IniWrite(kProgram, QStringLiteral("V14Checked"), true, 9999);
        ResetMeldSearch();
        // The opponent plays for real.
        TheOpponentDouble().opponentsTurn = nullptr;
        TheOpponentDouble().opponentTakeCard = nullptr;
    }
    void TearDown() override {
        main_.Hide();
        ResetPrefsNeighbours();
        GameTest::TearDown();
    }

    // Plays `rounds` rounds from the seed's rule options.
    void PlaySeed(unsigned seed, int rounds, Tally& tally);

private:
    struct Play;
    Form main_;
};

// A window with the main window's menus, which the preferences window's Apply sets.
class MenuWindow final : public Form {
public:
    MainMenus menus{*this};
};

// One seed's play.
struct RecordDriver::Play {
    unsigned seed;
    Tally& tally;
    FakeClock& clock;
    std::mt19937 random;
    QString rules;
    // What the round saw so far, for a refusal's account.
    QStringList seen;
    bool roundEndUndo = false;
    bool undoWithoutAnimation = false;
    // The turn files read back already, by name and contents.
    std::set<QByteArray> turnFilesRead;
    std::int64_t dealsBefore = 0;
    int roundsPlayed = 0;
    // The end-of-round windows shown: a move that ended the round changed the game, though the
    // window's Undo may have brought the very position back.
    int roundEnds = 0;

    Play(unsigned s, Tally& t, FakeClock& c) : seed(s), tally(t), clock(c), random(s) {}

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }
    int Below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    // Fresh preferences with the seed's rule options.
    void ChooseRules() {
        ResetPrefs();
        PrefsState& p = Prefs();
        p.AutoStart = true;
        p.AutoRestore = true;
        p.ShowTipOfTheDay = 0;
        p.GameType = Below(3);
        const int basis = Below(5);  // 48/12, 48/8, 64/8, 64/12, 64/16
        p.Stock64 = basis >= 2;
        p.Deal8 = basis == 1 || basis == 2;
        p.Deal16 = basis == 4;
        for (bool* option : {&p.DixMeld, &p.DixPlus, &p.MultiMeld, &p.LiberalReMelding, &p.DoubleMarriage, &p.DoubleSet,
                             &p.DoubleSequence, &p.CommonSequence, &p.NoHandReq, &p.GrandBinokel, &p.RedRovavuzi,
                             &p.DoubleRovavuzi, &p.RedefBezique, &p.Roundhouse, &p.MustOverPlay, &p.MustOverTrump,
                             &p.NeedNotTrump, &p.AllTricks, &p.LastTrick, &p.ScoreByRound, &p.Penalty, &p.DixDealt,
                             &p.ScoreDifferences, &p.BrisqueScores, &p.DoubleSet1000, &p.NoKnock, &p.LoserStarts})
            *option = Chance(0.35);
        p.NoAnimation = Chance(0.5);
        p.QuickDeal = Chance(0.5);
        p.OpponentSkill = Below(6);
        DescribeRules();
    }
    void DescribeRules() {
        const PrefsState& p = Prefs();
        rules = QStringLiteral("game %1, %2 cards, deal %3, %4 animation%5").arg(p.GameType).arg(GetStockSize()).arg(GetDealSize())
                    .arg(p.NoAnimation ? QStringLiteral("no") : QStringLiteral("with"))
                    .arg(p.LoserStarts ? QStringLiteral(", loser starts") : QString());
    }

    void Note(const QString& what) {
        seen << what;
        if (seen.size() > 60) seen.removeFirst();
    }

    // What is wrong with a record as its values show it: the turn value not the trick in play, a
    // hand holding more than its deal, or neither.
    static std::string Signature(const QString& path, bool turnFile) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return "no record";
        QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        const std::map<std::string, int> at = RecordLayout(lines, turnFile);
        const auto value = [&](const char* name) { return lines.value(at.at(name)).toInt(); };
        const int deal = GetDealSize();
        for (const char* side : {"Player", "Opponent"}) {
            const std::string count = std::string(side) + "CardCount";
            const std::string melded = std::string(side) + "MeldedCount";
            if (value(count.c_str()) - value(melded.c_str()) > deal) return "a hand above its deal";
        }
        if (turnFile) return "other";
        const int played = value("PlayedCount");
        const int stock = value("StockPointer");
        const int deck = value("DeckSize");
        const int tricks = played / 2;
        int trick = tricks + 1;
        if (played % 2 == 0 && tricks > 0) {
            if (stock > deck)
                trick = played < deck ? tricks + 1 : tricks;
            else
                trick = stock - (2 * deal + 1) > 2 * (tricks - 1) ? tricks + 1 : tricks;
        }
        const int turnValue = value("TurnValue");
        if (turnValue > trick + 1) return "the trick counter ahead";
        if (turnValue != 0 && turnValue < trick) return "the trick counter behind";
        return "other";
    }

    // A record the game wrote that its reader refused: the cause told apart where it is known.
    void Refused(const QString& what, int result, const QString& path = {}, bool turnFile = false) {
        const GameState& g = Game();
        const std::string signature = path.isEmpty() ? "told by a box" : Signature(path, turnFile);
        std::string cause = signature;
        if (roundEndUndo)
            cause = "after the end-of-round Undo: " + signature;
        else if (undoWithoutAnimation)
            cause = "after an Undo without card animation: " + signature;
        ++tally.refusals[cause];
        tally.refusingSeeds[cause].insert(seed);
        // One account a round.
        const QString round = QStringLiteral("%1/%2/%3").arg(seed).arg(g.GameNumber).arg(g.RoundNumber);
        if (tally.roundsRefusing.contains(round)) return;
        tally.roundsRefusing << round;
        if (tally.told.size() < 40)
            tally.told << QStringLiteral("seed %1 (%2), game %3 round %4 trick %5: %6 refused (%7) [%8]; the round: %9")
                              .arg(seed)
                              .arg(rules)
                              .arg(g.GameNumber)
                              .arg(g.RoundNumber)
                              .arg(g.TurnCounter)
                              .arg(what)
                              .arg(result)
                              .arg(QString::fromStdString(cause))
                              .arg(seen.join(QStringLiteral(" ")));
    }

    void Fault(const QString& what) {
        const GameState& g = Game();
        tally.faults << QStringLiteral("seed %1 (%2), game %3 round %4: %5 (played %6, stock %7 of %8, held %9/%10, phase %11, "
                                       "trick leader %12); the round: %13")
                            .arg(seed)
                            .arg(rules)
                            .arg(g.GameNumber)
                            .arg(g.RoundNumber)
                            .arg(what)
                            .arg(g.PlayedCount)
                            .arg(g.StockPointer)
                            .arg(g.DeckSize)
                            .arg(g.PlayerHandCount)
                            .arg(g.OpponentHandCount)
                            .arg(g.PlayPhase)
                            .arg(g.TrickLeader)
                            .arg(seen.join(QStringLiteral(" ")));
    }

    // The saved game as the close would write it now, and each turn file of the round not read
    // yet, read back; the game goes on as it was.
    void ReadBackEverything() {
        {
            Kept kept;
            WriteBackup(kSavedGameKind);
            const int result = ReadBackup(kSavedGameKind);
            ++tally.savedGamesRead;
            if (result != kBackupRestored) {
                undoWithoutAnimation = undoWithoutAnimation || (TableLayout().CanUndo && Prefs().NoAnimation);
                Refused(QStringLiteral("the saved game"), result, SavedGameFile());
            }
        }
        const GameState& g = Game();
        const QRegularExpression name(QStringLiteral("^anna~g%1r%2t(\\d+)\\.pnt$").arg(g.GameNumber).arg(g.RoundNumber));
        const QMap<QString, QByteArray> files = Kept::TurnDataFiles();
        for (auto f = files.begin(); f != files.end(); ++f) {
            const QRegularExpressionMatch match = name.match(f.key());
            if (!match.hasMatch()) continue;
            const QByteArray key = f.key().toUtf8() + QCryptographicHash::hash(f.value(), QCryptographicHash::Sha1);
            if (!turnFilesRead.insert(key).second) continue;
            Kept kept;
            Saved().ReturnTurnNumber = match.captured(1).toInt();
            const int result = ReadBackup(kTurnFile);
            ++tally.turnFilesRead;
            if (result != kBackupRestored)
                Refused(QStringLiteral("the turn file of turn ") + match.captured(1), result, TurnFileName(match.captured(1).toInt()), true);
        }
    }

    // The windows and boxes of the play: the end-of-round window answered by Undo, Replay or OK at
    // random, the Restart window by a turn or round of its list, every box by its default answer, as
    // Return gives it (the hint's box by "Do It"), any other window closed; a box that says a record
    // could not be read back is a refusal.
    void AnswerWindows() {
        SetModalAnswerer([this](Form& form) {
            if (auto* box = dynamic_cast<Dialog*>(&form)) {
                const QString text = box->Label1[0].Caption() + QLatin1Char(' ') + box->Label1[1].Caption();
                if (text.contains(QLatin1String("could not be read back")) || text.contains(QLatin1String("Cannot resume")))
                    Refused(QStringLiteral("the game's own read (") + box->Caption() + QStringLiteral(")"), kBackupCorrupt);
                CloseWithDefaultAnswer(*box);
                return;
            }
            if (auto* end = dynamic_cast<EndRnd*>(&form)) {
                ++roundEnds;
                if (end->Command3.Visible() && Chance(0.3)) {
                    Note(QStringLiteral("end-undo"));
                    ++tally.roundEndUndos;
                    roundEndUndo = true;
                    end->Command3.Click();
                    return;
                }
                if (end->Command2.Visible() && end->Command2.Caption() == QLatin1String("Replay") && Chance(0.15)) {
                    Note(QStringLiteral("replay"));
                    ++tally.replays;
                    end->Command2.Click();
                    return;
                }
                end->Command1.Click();
                return;
            }
            if (auto* restart = dynamic_cast<Restart*>(&form)) {
                const int entries = restart->Combo1.ListCount();
                if (entries > 0 && restart->Command1.Visible()) {
                    restart->Combo1.SetListIndex(Below(entries));
                    Note(QStringLiteral("to-") + restart->Combo1.Text());
                    restart->Command1.Click();
                    return;
                }
            }
            CloseWithDefaultAnswer(form);
        });
    }

    // The program ended from the window at rest and started again on its files, as the close keeps
    // the game ("AutoRestore" on) and the next start reads it.
    void CloseAndStartAgain() {
        SettleRoundForClose(false);
        if (ScoreSaveOutDated()) SaveScoreboard(kPlayerScoreboard);
        SettleSavedGame(!Game().NoRoundInPlay);
        KillTempFile();

        const std::int32_t deals = Game().DealCounter;
        ResetGame();
        ResetScores();
        ResetSaved();
        ResetMeldSearch();
        ResetAutoState();
        AutoState().AutoNoPause = true;
        TableLayout().CanUndo = false;
        Core().ResumingGame = false;
        Core().ResumeResult = 0;
        dealsBefore += deals;  // the counter starts again

        LoadPlayerScoreboard();
        if (QFile::exists(SavedGameFile())) {
            Core().ResumingGame = true;
            const int result = ReadBackup(kSavedGameKind);
            ++tally.savedGamesRead;
            if (result != kBackupRestored) {
                Refused(QStringLiteral("the saved game at the start"), result, SavedGameFile());
                Core().ResumingGame = false;
                KillFile(SavedGameFile());
            } else {
                // The start's steps after the read, and the window shown: the hands laid out
                // as they were read (the clicks of "Do It" find the cards by that layout).
                Game().NoRoundInPlay = false;
                TheTableLayoutLink().RedrawDisplay();
                SetPlayStatusAfterStart();
                if (SavingTurns()) WriteBackup(kTurnFile);
            }
        }
        FinishLoading();
        doctorOfferedFrom = RecordedMenus().calls.size();
    }

    static void SetPlayStatusAfterStart() { Neighbours().gameFlow->SetPlayStatus(Game().PlayStatus); }

    bool PlayersMove() const {
        const GameState& g = Game();
        return !g.NoRoundInPlay && g.WhoseTurn == kPlayerSide && (g.PlayStatus == kStatusPlayerTakes || g.PlayStatus == kStatusPlayerPlays);
    }

    // The rounds dealt since the seed began.
    int Deals() const { return static_cast<int>(Game().DealCounter + dealsBefore); }

    void Run(int rounds) {
        ChooseRules();
        AnswerWindows();
        LoadPlayerScoreboard();
        SetGameSeed(1000.0 + seed);
        // What the play draws at random comes from the clock (a fresh game's pack, the random
        // play of the lowest skill) and from the pack's generator: both start from the seed, so a
        // seed plays alike alone and among others.
        clock.SetNow(QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(seed * 7919LL % 86400));
        GameRandom().Restart();
        Note(QStringLiteral("deal"));
        FinishLoading();
        int lastDeal = Deals();
        int movesThisRound = 0;
        while (roundsPlayed < rounds) {
            if (Deals() != lastDeal) {
                roundsPlayed += Deals() - lastDeal;
                lastDeal = Deals();
                movesThisRound = 0;
                seen.clear();
                turnFilesRead.clear();
                roundEndUndo = false;
                undoWithoutAnimation = false;
                Note(QStringLiteral("deal"));
            }
            if (!PlayersMove()) {
                Fault(QStringLiteral("the player is not to move (status %1, turn %2)").arg(Game().PlayStatus).arg(Game().WhoseTurn));
                return;
            }
            // A safety net: returns to earlier turns and the end-of-round Undo make a round long,
            // but never this long.
            if (++movesThisRound > 2000) {
                Fault(QStringLiteral("the round never ends"));
                return;
            }
            ReadBackEverything();
            clock.Advance(1 + Below(100000));
            const qsizetype faults = tally.faults.size();
            Act();
            ++tally.moves;
            if (tally.faults.size() > faults) return;
            if (!ReportedErrors().empty()) {
                Fault(QStringLiteral("error %1 in %2").arg(ReportedErrors()[0].number).arg(ReportedErrors()[0].location));
                return;
            }
        }
    }

    // "Doctor Player Hand" (Explore) is offered from a deal or a start until the player plays a
    // card (the game switches the item off then): where the menus' calls stood at the last start.
    qsizetype doctorOfferedFrom = 0;
    bool DoctorOffered() const {
        const QStringList& calls = RecordedMenus().calls;
        for (qsizetype i = calls.size() - 1; i >= doctorOfferedFrom; --i)
            if (calls[i].startsWith(QLatin1String("EnableDoctorHandMenu("))) return calls[i] == QLatin1String("EnableDoctorHandMenu(True)");
        return true;
    }

    // "Doctor Player Hand": one to three cards of the hand, each selected and swapped with a card
    // of the spread picked at random, and the spread ended by a click on the table with no card
    // selected. The next read-back reads what it left.
    void Doctor() {
        GameState& g = Game();
        ShowCardsOnTable(true, 1);
        const TableLayoutLink& table = TheTableLayoutLink();
        const int perRow = g.DeckSize / 4;
        const double stepX = (TableMat().Width() - table.cardWidth - 2) / static_cast<double>(perRow - 1);
        const double stepY = (TableMat().Height() - table.cardHeight - 2) / 3.0;
        QStringList swaps;
        for (int n = 1 + Below(3); n > 0; --n) {
            const int slot = 1 + Below(g.PlayerCardCount);
            if (g.PlayerCards[slot] == kEmptySlot) continue;
            const int held = g.PlayerCards[slot];
            const int column = Below(perRow);
            const int row = Below(4);
            g.PlayerSelect = slot;
            TableMouseUp(CInt(column * stepX) + 2, CInt(row * stepY) + 2);
            const int clicked = 10 * (column + (perRow == 12 ? 5 : 1) + 16 * row);
            swaps << QStringLiteral("%1>%2%3").arg(held).arg(clicked).arg(PlayerSeq(held) == 0 ? QString() : QStringLiteral("?"));
            g.PlayerSelect = 0;
        }
        TableMouseUp(2, 2);
        Note(QStringLiteral("doctor(") + swaps.join(QLatin1Char(' ')) + QLatin1Char(')'));
        ++tally.doctorings;
        if (TableCards().DoctorHandActive) Fault(QStringLiteral("the spread of Doctor Player Hand did not end"));
    }

    // Undo of the last action may leave a meld half laid; Undo Previous Turn from there.
    void ReturnAfterUndo() {
        if (!TurnFileToReturnTo() || !Chance(0.5)) return;
        Note(QStringLiteral("return"));
        ++tally.returnsAfterUndo;
        ClickmenuReturnTurn();
    }

    void Act() {
        PrefsState& p = Prefs();
        if (Chance(0.05) && DoctorOffered()) {
            Doctor();
            return;
        }
        const int choice = Below(100);
        if (choice < 8 && TableLayout().CanUndo) {
            const int depth = Below(2);
            Note(QStringLiteral("undo%1").arg(depth));
            ++tally.undos;
            if (p.NoAnimation) undoWithoutAnimation = true;
            ClickmenuPlayerUndo(depth);
            if (depth == 1) ReturnAfterUndo();
        } else if (choice < 12) {
            Note(QStringLiteral("resume"));
            ++tally.resumes;
            CloseAndStartAgain();
        } else if (choice < 16 && TurnFileToReturnTo()) {
            Note(QStringLiteral("return"));
            ++tally.returns;
            ClickmenuReturnTurn();
        } else if (choice < 18) {
            // Preferences that change nothing dealt.
            if (Chance(0.5)) {
                p.LoserStarts = !p.LoserStarts;
                Note(p.LoserStarts ? QStringLiteral("loser-starts") : QStringLiteral("alternate"));
            } else {
                p.NoAnimation = !p.NoAnimation;
                Note(p.NoAnimation ? QStringLiteral("no-animation") : QStringLiteral("animation"));
            }
            ++tally.changes;
        } else if (choice < 19) {
            Note(QStringLiteral("restart"));
            ++tally.restarts;
            ClickmenuRestartRound(true);
        } else if (choice < 20) {
            AutoStepAsIsThenCloseInTheMove();
        } else if (choice < 21) {
            ApplyNeverSaved();
        } else if (choice < 23) {
            ModeUnderOptionsInForce(choice == 21 ? Mode::Tutorial : Mode::AutoPlay);
        } else {
            Note(Game().PlayStatus == kStatusPlayerTakes ? QStringLiteral("take") : QStringLiteral("play"));
            const GameState& g = Game();
            // A meld laid counts by its score and its group's type: one made of cards on the table
            // alone (rules that need no hand card) may leave every card in the slot it had.
            const auto position = [&g, this] {
                return std::tuple(g.DealCounter, g.PlayedCount, g.StockPointer, g.PlayerCards, g.PlayerCardCount, g.PlayStatus, roundEnds,
                                  g.PlayerRoundScore, g.PlayerMeldType);
            };
            const auto before = position();
            DoHint(kHintAdvice);
            if (position() != before) return;
            // The hint's advice moved nothing: the player makes the move, the first card of the
            // hand the rules let him play, or the take.
            Note(QStringLiteral("(no advice)"));
            ++tally.hintsWithoutMove;
            GameInputNeighbour& mouse = *GameNeighbours().input;
            if (g.PlayStatus == kStatusPlayerTakes) {
                mouse.DeckMouseDown(1, 0, 5, TheTableLayoutLink().cardHeight);
                mouse.MouseOnDeck();
            }
            for (int slot = 1; slot <= g.PlayerCardCount && position() == before && g.PlayStatus == kStatusPlayerPlays; ++slot) {
                const int card = g.PlayerCards[slot];
                if (card == kEmptySlot) continue;
                Game().PlayerSelect = slot;
                Game().DraggedCardSlot = slot;
                AnimState().MouseDownCard = card;
                mouse.MouseOnPlayer(kHandPlay, 0, 0);
            }
            if (position() == before) Fault(QStringLiteral("no move of the player's changed anything (status %1)").arg(g.PlayStatus));
        }
    }

    // The settings file as it stands.
    static QString SettingsFile() {
        QFile file(registry::StoreFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The lines of the settings file that are not as they were.
    static QString SettingsWritten(const QString& before) {
        const QStringList was = before.split(QLatin1Char('\n'));
        QStringList now;
        for (const QString& line : SettingsFile().split(QLatin1Char('\n')))
            if (!was.contains(line)) now << line.trimmed();
        return now.join(QLatin1Char(' '));
    }

    // Preferences > OK with "Save Preferences" unticked: a basis, pack and deal of the seed's
    // choosing, as the window offers them, and now and then a rule, the player's start of a
    // round or the card animation switched, applied and never stored. A new pack, deal or basis
    // gives the round in play up, and OK deals the new game at once.
    bool applied = false;
    void ApplyNeverSaved() {
        ++tally.appliesUnsaved;
        applied = true;
        const QString settings = SettingsFile();
        // 48/12, 64/8, 64/12, 64/16: the window deals 8 or 16 cards only from the 64-card pack.
        const int basis = 1 + Below(4);
        const bool stock64 = basis >= 2;
        const int game = Below(3);
        // The window's Apply sets the main window's menus (the Game menu's deal): they stand for its
        // time.
        MenuWindow menuWindow;
        RegisterMenus(&menuWindow.menus);
        Config& config = FormInstance<Config>();
        SetConfigSelector();
        config.optnum[0].SetValue(0);
        config.optGameType[game].SetValue(true);
        config.optnum[34].SetValue(stock64 ? 1 : 0);
        config.optnum[63].SetValue(basis == 2 ? 1 : 0);
        config.optnum[24].SetValue(basis == 4 ? 1 : 0);
        // All tricks, Double Set, the loser starts, no card animation.
        for (const int box : {36, 88, 60, 20})
            if (Chance(0.3)) config.optnum[box].SetValue(config.optnum[box].Value() == 1 ? 0 : 1);
        config.cmdOK_Click();
        if (FormLoaded<Config>()) FormInstance<Config>().Unload(CloseReason::Program);
        RegisterMenus(nullptr);
        DescribeRules();
        Note(QStringLiteral("apply(%1)").arg(rules));
        const PrefsState& p = Prefs();
        // (A deal the window shows unticked keeps its value where the seed's own rules dealt 8
        // from 48 cards, which the window does not offer: the pack and the basis are what count.)
        if (p.AutoSave || p.GameType != game || p.Stock64 != stock64)
            Fault(QStringLiteral("the preferences window's OK did not apply the choice (game %1, 64 cards %2; in force: save %3, "
                                 "game %4, 64 cards %5)")
                      .arg(game)
                      .arg(stock64)
                      .arg(p.AutoSave)
                      .arg(p.GameType)
                      .arg(p.Stock64));
        if (SettingsFile() != settings)
            Fault(QStringLiteral("OK with \"Save Preferences\" off wrote the settings: ") + SettingsWritten(settings));
    }

    // The tutorial or AutoPlay ("Quickly", at a level of the seed's choosing) begun at the
    // player's move with the options in force, whatever of them was never stored, and stopped as
    // its stop button stops it after a few turns of the opponent's. Its end must hand back the
    // options in force (the pace the player stored) and his game as it was kept at the start (the
    // turn's unfinished part taken back, as a saved game holds it), and write nothing to the
    // settings; no read of the game may be refused.
    enum class Mode { Tutorial, AutoPlay };
    void ModeUnderOptionsInForce(Mode mode) {
        const bool tutorial = mode == Mode::Tutorial;
        ++(tutorial ? tally.tutorials : tally.autoPlays);
        if (applied) ++(tutorial ? tally.tutorialsAfterApply : tally.autoPlaysAfterApply);
        const QStringList options = OptionsRows();
        const QString settings = SettingsFile();
        QString game;
        {
            Kept kept;
            WriteBackup(kSavedGameKind);
            if (ReadBackup(kSavedGameKind) == kBackupRestored) game = PlayersGameText();
        }
        const int deals = Deals();
        const int turns = 1 + Below(6);
        const int level = Below(6);
        GameNeighbourSet& neighbours = GameNeighbours();
        DisplayNeighbourSet& display = DisplayNeighbours();
        AudioNeighbourSet& audio = AudioNeighbours();
        OnlineNeighbourSet& online = OnlineNeighbours();
        const auto modes = std::tuple(neighbours.autoModes, display.autoModes, audio.autoModes, online.autoModes);
        UseAutoModes();
        int opponentTurns = 0;
        TheOpponentDouble().opponentsTurn = [&] {
            if (AutoState().AutoSessionOn && ++opponentTurns > turns) EnactAutoPlay(false);
            return OpponentsTurn();
        };
        // The driver's clock stands still: from the mode's first box on its pauses pass at once.
        // Its boxes are answered by their defaults; a box saying the game could not be read back
        // is a refusal.
        SetModalAnswerer([this, level](Form& form) {
            if (auto* players = dynamic_cast<SwitchForm*>(&form)) {
                players->Option1[level].SetValue(true);
                players->chkFastAutoDisplay.SetValue(1);
                players->cmdOK.Click();
                return;
            }
            AutoState().AutoFullSpeed = AutoState().AutoActive;
            if (auto* box = dynamic_cast<Dialog*>(&form)) {
                const QString text = box->Label1[0].Caption() + QLatin1Char(' ') + box->Label1[1].Caption();
                if (text.contains(QLatin1String("could not be read back")))
                    Refused(QStringLiteral("the game handed back (") + box->Caption() + QStringLiteral(")"), kBackupCorrupt);
            }
            CloseWithDefaultAnswer(form);
        });
        if (tutorial)
            ClickmenuTutorial();
        else
            ClickmenuAutoPlay();
        AnswerWindows();
        TheOpponentDouble().opponentsTurn = nullptr;
        std::tie(neighbours.autoModes, display.autoModes, audio.autoModes, online.autoModes) = modes;
        AutoState().AutoFullSpeed = false;
        AutoState().AutoNoPause = true;
        // The mode's deals are not the player's rounds.
        dealsBefore += deals - Deals();
        Note(QStringLiteral("%1(%2 turns)").arg(tutorial ? QStringLiteral("tutorial") : QStringLiteral("autoplay")).arg(turns));

        const QString what = tutorial ? QStringLiteral("the tutorial") : QStringLiteral("AutoPlay");
        const int pace = IniReadInteger(Core().PlayerName, QStringLiteral("AutoPlaySpeed"), 1000);
        const QStringList differ = DifferentRows(options, OptionsRows(), {QStringLiteral("AutoPlaySpeed")});
        if (!differ.isEmpty()) Fault(what + QStringLiteral(" handed back other options: ") + differ.join(QStringLiteral(", ")));
        if (Prefs().AutoPlaySpeed != pace)
            Fault(what + QStringLiteral(" left the pace at %1, the player's is %2").arg(Prefs().AutoPlaySpeed).arg(pace));
        if (SettingsFile() != settings) Fault(what + QStringLiteral(" wrote the settings: ") + SettingsWritten(settings));
        if (PlayersGameText() != game)
            Fault(what + QStringLiteral(" handed back another game: ") + PlayersGameText() + QStringLiteral(" | the player's: ") + game);
    }

    // AutoStep's "As Is" and a close at each moment of the player's move after it.

    // What a close writes of the player's files, put back as it was.
    class PlayersFilesKept {
    public:
        PlayersFilesKept() : paths_{ScoreboardFile(Core().PlayerName), SavedGameFile()} {
            for (int i = 0; i < 2; ++i) {
                QFile file(paths_[i]);
                there_[i] = file.open(QIODevice::ReadOnly);
                bytes_[i] = file.readAll();
            }
        }
        ~PlayersFilesKept() {
            for (int i = 0; i < 2; ++i) {
                QFile file(paths_[i]);
                if (!there_[i]) {
                    file.remove();
                } else if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                    file.write(bytes_[i]);
                }
            }
        }
        PlayersFilesKept(const PlayersFilesKept&) = delete;
        PlayersFilesKept& operator=(const PlayersFilesKept&) = delete;

    private:
        QString paths_[2];
        QByteArray bytes_[2];
        bool there_[2] = {false, false};
    };

    // The game AutoStep handed back: its turn-file number and deal then, and the player's game as
    // one line.
    struct HandedBack {
        int turn = kNoTurnFile;
        std::int32_t deal = 0;
        QString game;
    };
    bool closing = false;
    QString lastMoment;
    // A close in this move already found a fault: the later moments tell nothing more.
    bool closeFaulted = false;

    // AutoStep begun at the player's turn, run on without a pause between its steps until the
    // opponent has moved a few times or (now and then) into the next round, stopped as its stop
    // button stops it, and ended by its last box's default, "As Is".
    void RunAutoStepAsIs() {
        const bool intoTheNextRound = Chance(0.3);
        const int turns = 1 + Below(4);
        const int dealsAtStart = Deals();
        int opponentTurns = 0;
        IniWrite(Core().PlayerName, QStringLiteral("AutoPlaySpeed"), 0, -999);
        // AutoStep's own moves fly no card (the seed's animation is the player's move's after it).
        PrefsState& p = Prefs();
        const bool animation = !p.NoAnimation;
        const bool dealtInSteps = !p.QuickDeal;
        p.NoAnimation = p.QuickDeal = true;
        TheOpponentDouble().opponentsTurn = [&] {
            ++opponentTurns;
            const bool far = intoTheNextRound ? Deals() != dealsAtStart && Game().PlayedCount >= 2 : opponentTurns > turns;
            // A round that does not end in a few hundred turns is a fault of its own: AutoStep stops.
            if (AutoState().AutoSessionOn && (far || opponentTurns > 400)) EnactAutoPlay(false);
            return OpponentsTurn();
        };
        // The driver's clock stands still: from its opening box on, AutoStep's pauses (the trick
        // left on the table...) pass at once, as AutoPlay's do played quickly. Its boxes are
        // answered by their defaults.
        SetModalAnswerer([](Form& form) {
            AutoState().AutoFullSpeed = AutoState().AutoActive;
            CloseWithDefaultAnswer(form);
        });
        QTimer runOn;
        runOn.setInterval(1);
        QObject::connect(&runOn, &QTimer::timeout, [] {
            const AutoModeState& a = AutoState();
            if (a.AutoActive && a.AutoStepPaused && a.AutoStepStates[0] == kStepButtonsPaused) TheTableLayoutLink().ProcessAPButton(1, 1);
        });
        runOn.start();
        ClickmenuAutoStep();
        runOn.stop();
        AnswerWindows();
        TheOpponentDouble().opponentsTurn = nullptr;
        AutoState().AutoFullSpeed = false;
        AutoState().AutoNoPause = true;
        p.NoAnimation = !animation;
        p.QuickDeal = !dealtInSteps;
        Note(QStringLiteral("autostep-as-is(%1)").arg(intoTheNextRound ? QStringLiteral("next round") : QString::number(turns)));
    }

    // The program closed here, in the middle of the move, as its close settles the game into the
    // player's files (the game goes back to the start of the player's turn, as its turn file keeps
    // it), and started again on them. The game resumed must be the one AutoStep handed back while
    // the close goes back to that turn, else the game of a later turn the move has reached, never
    // an earlier turn nor none. Then everything is put back and the move goes on.
    void CloseInTheMove(const HandedBack& back) {
        if (closing || closeFaulted || !BusyWithAMove()) return;
        const GameState& g = Game();
        const QString moment = QStringLiteral("turn file %1, round's end %2, no round %3, status %4, played %5, stock %6")
                                   .arg(AutoState().TurnFileNumber)
                                   .arg(static_cast<int>(GameFlow().roundEnd))
                                   .arg(g.NoRoundInPlay)
                                   .arg(g.PlayStatus)
                                   .arg(g.PlayedCount)
                                   .arg(g.StockPointer);
        // A close at a moment like the last one settles alike.
        if (moment == lastMoment) return;
        lastMoment = moment;
        // A round ended (or being dealt) settles as a round's end; that is no move under way. A round
        // the move has dealt and not yet handed to the player (the opponent leading) keeps no turn
        // of its own yet: the close goes back to the deal as handed to the opponent, which the
        // program's close tests try on their own.
        if (GameFlow().roundEnd != RoundEnd::None || g.NoRoundInPlay || g.PlayStatus == kStatusSettingUp ||
            g.PlayStatus == kStatusAfterDeal || (AutoState().TurnFileNumber == kNoTurnFile && g.DealCounter != back.deal))
            return;
        closing = true;
        {
            const Kept kept;
            const GameFlowState flow = GameFlow();
            const AnimationState animation = AnimState();
            const PlayersFilesKept files;
            const int turn = AutoState().TurnFileNumber;
            const bool handedBacksRound = Game().DealCounter == back.deal;
            ++tally.closesInAMove;
            SettleRoundForClose(true);
            const QString settled = Game().NoRoundInPlay ? QString() : PlayersGameText();
            if (ScoreSaveOutDated()) SaveScoreboard(kPlayerScoreboard);
            SettleSavedGame(!Game().NoRoundInPlay);
            // The next start: the scoreboard, then the saved game.
            ResetGame();
            ResetScores();
            ResetSaved();
            ResetAutoState();
            LoadPlayerScoreboard();
            const QString what = QStringLiteral("the close in the move after AutoStep's \"As Is\" (%1; handed back at turn %2)")
                                     .arg(moment)
                                     .arg(back.turn);
            const int result = QFile::exists(SavedGameFile()) ? ReadBackup(kSavedGameKind) : kNothingToResume;
            closeFaulted = true;
            if (result == kNothingToResume) {
                Fault(what + QStringLiteral(": no game kept"));
            } else if (result != kBackupRestored) {
                Refused(what, result, SavedGameFile());
            } else if (handedBacksRound && turn == back.turn) {
                if (PlayersGameText() != back.game)
                    Fault(what + QStringLiteral(": the game kept is not the one handed back: ") + PlayersGameText() +
                          QStringLiteral(" | handed back: ") + back.game);
                else
                    closeFaulted = false;
            } else if (handedBacksRound && turn < back.turn) {
                Fault(what + QStringLiteral(": the game kept is a turn before the one handed back"));
            } else if (PlayersGameText() != settled) {
                Fault(what + QStringLiteral(": the game kept is not the turn the move reached: ") + PlayersGameText() +
                      QStringLiteral(" | the turn: ") + settled);
            } else {
                closeFaulted = false;
            }
            GameFlow() = flow;
            AnimState() = animation;
        }
        closing = false;
    }

    // AutoStep ended "As Is", then the player's turn (the hint's moves until the opponent has
    // answered) with the program closed at each moment of it: each step the animation and the
    // status bar take, and the opponent's answer as it begins.
    void AutoStepAsIsThenCloseInTheMove() {
        ++tally.autoSteps;
        GameNeighbourSet& game = GameNeighbours();
        DisplayNeighbourSet& display = DisplayNeighbours();
        AudioNeighbourSet& audio = AudioNeighbours();
        OnlineNeighbourSet& online = OnlineNeighbours();
        const auto kept = std::tuple(game.autoModes, display.autoModes, audio.autoModes, online.autoModes);
        UseAutoModes();
        RunAutoStepAsIs();
        if (!PlayersMove()) {
            Fault(QStringLiteral("the player is not to move after AutoStep's \"As Is\""));
        } else {
            const HandedBack back{AutoState().TurnFileNumber, Game().DealCounter, PlayersGameText()};
            lastMoment.clear();
            closeFaulted = false;
            const StepWatcher animation = AnimationWatcher();
            const StepWatcher statusBar = StatusBarWatcher();
            WatchAnimation([&](const char* step, const QVariantList& args) {
                if (animation) animation(step, args);
                CloseInTheMove(back);
            });
            WatchStatusBar([&](const char* step, const QVariantList& args) {
                if (statusBar) statusBar(step, args);
                CloseInTheMove(back);
            });
            TheOpponentDouble().opponentsTurn = [&] {
                CloseInTheMove(back);
                return OpponentsTurn();
            };
            TheOpponentDouble().opponentTakeCard = [&] {
                CloseInTheMove(back);
                OpponentTakeCard();
            };
            const GameState& g = Game();
            for (int step = 0; step < 4 && PlayersMove() && AutoState().TurnFileNumber == back.turn; ++step) {
                const auto position = std::tuple(g.DealCounter, g.PlayedCount, g.StockPointer, g.PlayerCardCount, g.PlayStatus);
                Note(g.PlayStatus == kStatusPlayerTakes ? QStringLiteral("take") : QStringLiteral("play"));
                DoHint(kHintAdvice);
                if (position == std::tuple(g.DealCounter, g.PlayedCount, g.StockPointer, g.PlayerCardCount, g.PlayStatus)) break;
            }
            WatchAnimation(animation);
            WatchStatusBar(statusBar);
            TheOpponentDouble().opponentsTurn = nullptr;
            TheOpponentDouble().opponentTakeCard = nullptr;
        }
        std::tie(game.autoModes, display.autoModes, audio.autoModes, online.autoModes) = kept;
    }
};

void RecordDriver::PlaySeed(unsigned seed, int rounds, Tally& tally) {
    TearDown();
    SetUp();
    Play play(seed, tally, clock);
    const int movesBefore = tally.moves;
    play.Run(rounds);
    tally.rounds += play.roundsPlayed;
    // What went wrong so far, told as each seed ends: a long run by hand shows it as it goes.
    std::cout << "seed " << seed << " (" << play.rules.toStdString() << "): " << play.roundsPlayed << " rounds, "
              << tally.moves - movesBefore << " moves; so far " << tally.roundsRefusing.size() << " rounds with a refusal, "
              << tally.faults.size() << " faults, " << tally.hintsWithoutMove << " hints advising no move" << std::endl;
    ClearModalAnswers();
}

TEST_F(RecordDriver, EveryRecordTheGameWritesReadsBack) {
    const int rounds = EnvironmentNumber("RVZ_DRIVER_ROUNDS", 36);
    const int only = EnvironmentNumber("RVZ_DRIVER_SEED", 0);
    // The seeds from this one on (a range run by hand, each seed playing its six rounds).
    const int first = EnvironmentNumber("RVZ_DRIVER_FIRST_SEED", 1);
    Tally tally;
    for (unsigned seed = static_cast<unsigned>(only > 0 ? only : first); tally.rounds < rounds; ++seed) {
        PlaySeed(seed, only > 0 ? rounds : 6, tally);
        if (only > 0) break;
    }
    std::cout << "rounds " << tally.rounds << ", moves " << tally.moves << ", saved games read " << tally.savedGamesRead
              << ", turn files read " << tally.turnFilesRead << "; undos " << tally.undos << ", end-of-round undos "
              << tally.roundEndUndos << ", replays " << tally.replays << ", restarts " << tally.restarts << ", resumes "
              << tally.resumes << ", returns " << tally.returns << " (" << tally.returnsAfterUndo << " after an undo), changes "
              << tally.changes << ", doctored hands " << tally.doctorings << "; hints advising no move "
              << tally.hintsWithoutMove << "\n";
    std::cout << "AutoStep \"As Is\" " << tally.autoSteps << ", closes in the move after it " << tally.closesInAMove << "\n";
    std::cout << "preferences applied unsaved " << tally.appliesUnsaved << ", tutorials " << tally.tutorials << " ("
              << tally.tutorialsAfterApply << " after an apply), AutoPlays " << tally.autoPlays << " (" << tally.autoPlaysAfterApply
              << " after an apply)\n";
    std::cout << "rounds with a refusal: " << tally.roundsRefusing.size() << "\n";
    for (const auto& [cause, count] : tally.refusals) {
        std::cout << "refused: " << count << " reads, " << cause << "; seeds";
        for (const unsigned s : tally.refusingSeeds[cause]) std::cout << " " << s;
        std::cout << "\n";
    }
    for (const QString& line : tally.told) std::cout << line.toStdString() << "\n";
    for (const QString& line : tally.faults) std::cout << "fault: " << line.toStdString() << "\n";
    EXPECT_TRUE(tally.refusals.empty());
    EXPECT_TRUE(tally.faults.empty());
    EXPECT_EQ(tally.hintsWithoutMove, 0) << "the hint's Do It moved nothing where the player had a move";
}

}  // namespace
}  // namespace rvz::testing
