#include "automode/autoplay.h"

#include "automode/menu_commands.h"
#include "automode_fixture.h"
#include "core/error_report.h"
#include "core/files.h"
#include "core/process.h"
#include "core/shutdown.h"
#include "core/startup.h"
#include "core/waiting.h"
#include "display/animation/float_card.h"
#include "display/cards/blitter.h"
#include "display/cards/card_state.h"
#include "display/cards/hand_layout.h"
#include "display/cards/player_moves.h"
#include "game/play_card.h"
#include "input/hand_mouse.h"
#include "input/hand_select.h"
#include "model/cards.h"
#include "model/game_seed.h"
#include "saved/undo_snapshots.h"
#include "game/end_round_window.h"
#include "game/finish_loading.h"
#include "game/hint_action.h"
#include "game/opponent_actions.h"
#include "game/opponent_turn.h"
#include "game/round_setup.h"
#include "model/link_state.h"
#include "model/score_records.h"
#include "online/state.h"
#include "platform/registry.h"
#include "prefs/typed_access.h"
#include "rules/hint.h"
#include "rules/search_state.h"
#include "saved/backups.h"
#include "scoring/players.h"
#include "scoring/scoreboard_file.h"
#include "scoring/switch_form.h"
#include "support/message_recorder.h"
#include "support/opponent_double.h"
#include "support/options_rows.h"
#include "support/players_game_text.h"
#include "support/qstring_print.h"
#include "support/whole_game.h"

#include <QDir>
#include <QFile>

#include "rules/meld_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rvz::testing {
namespace {

const QString kAutoPlayerTitle = QStringLiteral("Zodazoda & Ruvuduz AutoPlayer");
const QString kAutoStepTitle = QStringLiteral("Zodazoda & Ruvuduz AutoStep");
const QString kTutorialTitle = QStringLiteral("Zodazoda & Ruvuduz Tutorial");
const QString kFinished = QStringLiteral("Finished.  Resume your game.");

// The modes played for real: the opponent moves by its own turn, the hint's moves go through the
// mouse procedures, Fred is the player with a scoreboard of his own.
class PlayingModeTest : public AutomodeTest {
protected:
    void SetUp() override {
        AutomodeTest::SetUp();
        ResetMeldSearch();
        ResetPlayers();
        TheOpponentDouble().opponentsTurn = nullptr;
        TheOpponentDouble().opponentTakeCard = nullptr;
        Core().PlayerName = QStringLiteral("Fred");
        QDir().mkpath(Core().ScoreboardFolder);
        LoadPlayerScoreboard();
        Prefs().NoAnimation = true;
        Prefs().QuickDeal = true;
        Prefs().AutoRestore = true;
        SetGameSeed(777);
        // The modes' paces pass quickly: the test's clock runs 100 ms a millisecond.
        QObject::connect(&ticker, &QTimer::timeout, [this] { clock.Advance(100); });
        ticker.start(1);
    }
    void TearDown() override {
        ticker.stop();
        SetProcessEnder(nullptr);
        AutomodeTest::TearDown();
    }

    // A program that has started, whose end is noted in `ended` (the test goes on): a close keeps
    // the player's game as the program's close does.
    void RecordTheEnd() {
        ended.clear();
        SetProcessEnder([this](int code) { ended.push_back(code); });
        Core().StartupComplete = true;
        prefsDouble.autoRestore = true;
    }

    // A game in progress: the first round dealt, the player's first moves made (each hint's box
    // answered "Do It"), as a stored copy keeps it (a copy takes the player's unfinished turn back).
    static void GameInProgress() {
        InitiateRedeal(false);
        PlayAFewMoves();
    }
    // A few moves of the round in play, its hands then as the saved game keeps them (sorted).
    static void PlayAFewMoves() {
        for (int i = 0; i < 3 && PlayersMove(); ++i) DoHint(kHintAdvice);
        ASSERT_FALSE(Game().NoRoundInPlay);
        WriteBackup(kSavedGameKind);
        ASSERT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
        KillFile(SavedGameFile());
        ShownMessages().clear();
    }
    // A turn file of an earlier turn of the round in play is there.
    static bool ATurnFileIsLeft() {
        for (int turn = 1; turn < Game().TurnCounter; ++turn)
            if (QFile::exists(TurnFileName(turn))) return true;
        return false;
    }
    // Two rounds of the player's game 1 played (455 to 291), the next waiting for the Deal button.
    static void PlayersTwoRoundsAtTheDealButton() {
        ScoreState& s = Scores();
        s.RoundCount = 2;
        const int scores[2][2] = {{250, 120}, {205, 171}};
        for (int r = 1; r <= 2; ++r) {
            s.RoundHistory(r, kRoundPlayerScore) = scores[r - 1][0];
            s.RoundHistory(r, kRoundOpponentScore) = scores[r - 1][1];
        }
        GameState& g = Game();
        g.RoundNumber = 3;
        g.PlayerGameTotal = 455;
        g.OpponentGameTotal = 291;
        g.NoRoundInPlay = true;
        TableLayout().AwaitingStartClick = true;
    }
    // The player, in the stock phase after a trick won, lays a marriage in the turn: the king and
    // queen of a suit still in hand or stock are put into the player's hand (swapped with cards of
    // it, every card still in one place), highlighted and dropped as the mouse drops a meld.
    static void LayMarriage() {
        GameState& g = Game();
        const auto handEnd = [](int count, const MeldGroupTable& starts) { return starts[1] == kNoGroup ? count : starts[1] - 1; };
        const int playerEnd = handEnd(g.PlayerCardCount, g.PlayerMeldStart);
        const int opponentEnd = handEnd(g.OpponentCardCount, g.OpponentMeldStart);
        // The slot of a copy of a card in the player's or the opponent's hand or the stock to draw.
        const auto place = [&](int suit, int value) -> int* {
            for (const int copy : {1, 2}) {
                const int number = CardCodeOf(suit, value, copy) / 10;
                for (int s = 1; s <= playerEnd; ++s)
                    if (g.PlayerCards[s] / 10 == number) return &g.PlayerCards[s];
                for (int s = 1; s <= opponentEnd; ++s)
                    if (g.OpponentCards[s] / 10 == number) return &g.OpponentCards[s];
                for (int s = g.StockPointer; s < g.DeckSize; ++s)
                    if (g.Deck[s] / 10 == number) return &g.Deck[s];
            }
            return nullptr;
        };
        int* king = nullptr;
        int* queen = nullptr;
        for (int suit = kClubs; suit <= kHearts && !(king && queen); ++suit) {
            king = place(suit, kKing);
            queen = place(suit, kQueen);
        }
        ASSERT_TRUE(king && queen);
        const auto inHand = [&](const int* slot) { return slot >= &g.PlayerCards[1] && slot <= &g.PlayerCards[playerEnd]; };
        int next = 1;
        for (int* card : {king, queen}) {
            if (inHand(card)) continue;
            while (&g.PlayerCards[next] == king || &g.PlayerCards[next] == queen) ++next;
            std::swap(*card, g.PlayerCards[next++]);
        }
        g.PlayPhase = 1;
        g.PlayStatus = kStatusPlayerTakes;
        g.WhoseTurn = kPlayerSide;
        g.LastTrickWinner = kPlayerSide;
        g.PlayerMayMeld = -1;
        BackupGameStatus(kPlayerSide, kSnapshotSave);
        const int pair[] = {CardCodeOf(SuitOf(*king), kKing, 1) / 10, CardCodeOf(SuitOf(*king), kKing, 2) / 10,
                            CardCodeOf(SuitOf(*king), kQueen, 1) / 10, CardCodeOf(SuitOf(*king), kQueen, 2) / 10};
        g.PlayerHilites.Fill(false);
        g.HiliteCount = 0;
        bool kingLit = false, queenLit = false;
        for (int s = 1; s <= playerEnd; ++s) {
            const int number = g.PlayerCards[s] / 10;
            bool& lit = number == pair[0] || number == pair[1] ? kingLit : queenLit;
            if (lit || (number != pair[0] && number != pair[1] && number != pair[2] && number != pair[3])) continue;
            lit = true;
            g.PlayerHilites[s] = true;
            ++g.HiliteCount;
        }
        ASSERT_EQ(g.HiliteCount, 2);
        ASSERT_TRUE(ShiftPlayerCards(-1, kLayMeld));
    }
    static bool PlayersMove() {
        const GameState& g = Game();
        return !g.NoRoundInPlay && g.WhoseTurn == kPlayerSide && (g.PlayStatus == kStatusPlayerTakes || g.PlayStatus == kStatusPlayerPlays);
    }
    // The mode is stopped, as its stop button would, at the opponent's first turn for which `when`
    // holds; `meanwhile` looks at the game then.
    static void StopWhen(std::function<bool()> when, std::function<void()> meanwhile = {}) {
        TheOpponentDouble().opponentsTurn = [when, meanwhile] {
            if (AutoState().AutoSessionOn && when()) {
                if (meanwhile) meanwhile();
                EnactAutoPlay(false);
            }
            return OpponentsTurn();
        };
    }
    // The player window chooses the auto player's level (and "Quickly").
    static void ChooseAutoPlayer(int level, bool quickly = true) {
        QueuedWindowAnswers().push_back([level, quickly](Form& form) {
            auto& players = static_cast<SwitchForm&>(form);
            players.Option1[level].SetValue(true);
            players.chkFastAutoDisplay.SetValue(quickly ? 1 : 0);
            players.cmdOK.Click();
        });
    }
    static const ShownMessage* BoxTitled(const QString& title) {
        for (const ShownMessage& m : ShownMessages())
            if (m.title == title) return &m;
        return nullptr;
    }
    static std::vector<int> PlayerCards() {
        const GameState& g = Game();
        return {g.PlayerCards.begin() + 1, g.PlayerCards.begin() + 1 + g.PlayerCardCount};
    }
    QTimer ticker;
    std::vector<int> ended;

    // The options in force with "Save Preferences" off, applied and never stored: another pack,
    // deal and basis, a rule, two of the hand's and the table's; stored are the standard game
    // with all tricks counted, the hand sorted by suit and "Save Preferences" on.
    static void OptionsInForceNeverSaved() {
        for (const char* name : {"AllTricks", "SortBySuit"}) IniWrite(QStringLiteral("Fred"), QString::fromLatin1(name), true, 0);
        PrefsState& p = Prefs();
        p.AutoSave = false;
        p.Stock64 = p.Deal8 = true;
        p.GameType = 1;
        p.DoubleSet = true;
        p.AllTricks = false;
        p.SortBySuit = false;
        p.NoStockHilite = true;
    }
    // The settings file as it stands.
    static QString SettingsFile() {
        QFile file(registry::StoreFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // A box that told the player his game could not be read back.
    static bool GameNotReadBack() {
        for (const ShownMessage& m : ShownMessages())
            if (m.message.contains(QLatin1String("could not be read back"))) return true;
        return false;
    }

    static void ExpectNoModeLeft() {
        const AutoModeState& a = AutoState();
        EXPECT_FALSE(a.AutoActive);
        EXPECT_FALSE(a.AutoSessionOn);
        EXPECT_FALSE(a.AutoPlayMode);
        EXPECT_FALSE(a.TutorialMode);
        EXPECT_FALSE(Core().MustWait);
        EXPECT_TRUE(TheMainWindowDouble().calls.contains(QStringLiteral("EnableMenus")));
    }
};

// AutoStep.

TEST_F(PlayingModeTest, AutoStepAtTheStartButtonDealsItsOwnRoundAndBeginsPaused) {
    TableLayout().AwaitingStartClick = true;
    QString status;
    int deals = 0;
    // Stopped at its first pause, before any move.
    When([] { return AutoState().AutoActive && Game().StatusDisplayText.contains(QLatin1String("Paused")); }, [&] {
        status = Game().StatusDisplayText;
        deals = Game().DealCounter;
        TheTableLayoutLink().ProcessAPButton(3, 1);
    });
    QueuedMessageAnswers() = {1, 2};
    ClickmenuAutoStep();

    EXPECT_EQ(status, QStringLiteral("AutoStep Paused: (Player's Turn)"));
    EXPECT_EQ(deals, 1) << "the mode pressed the start button itself";
    ASSERT_GE(ShownMessages().size(), 2U);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Ready to start AutoStep.\r\n\r\nUse the status-bar buttons for control."));
    EXPECT_EQ(ShownMessages()[0].speech, QStringLiteral("Starting Autostep"));
    const ShownMessage& end = ShownMessages()[1];
    EXPECT_EQ(end.message, kFinished);
    EXPECT_EQ(end.buttons, (QStringList{QStringLiteral("As Was"), QStringLiteral("As Is"), {}, {}}));
    EXPECT_EQ(end.defaultAnswer, 2);
    EXPECT_EQ(end.title, kAutoStepTitle);
    EXPECT_EQ(end.speech, QStringLiteral("Finishing Autostep"));
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonUp(998)")));
    ExpectNoModeLeft();
    EXPECT_FALSE(Game().NoRoundInPlay) << "\"As Is\": the round dealt goes on";
    EXPECT_EQ(Game().DealCounter, 1);
}

TEST_F(PlayingModeTest, AutoStepAsWasBringsTheGameAndTheScoreboardBackAsTheyWere) {
    // Without AutoRestore nothing is saved as AutoStep begins: the changes not yet saved stay so.
    Prefs().AutoRestore = false;
    GameInProgress();
    Scores().ScoreboardDirty = true;
    const std::vector<int> cards = PlayerCards();
    const int stock = Game().StockPointer;
    const int played = Game().PlayedCount;
    const int rounds = Scores().RoundCount;
    // Run on (no pauses), stopped once the opponent has moved twice.
    int turns = 0;
    StopWhen([&turns] { return ++turns > 2; });
    When([] { return AutoState().AutoActive && AutoState().AutoStepStates[0] == kStepButtonsPaused; },
         [] { TheTableLayoutLink().ProcessAPButton(1, 1); });
    QueuedMessageAnswers() = {1, 1};
    ClickmenuAutoStep();

    EXPECT_EQ(ShownMessages().back().title, kAutoStepTitle);
    EXPECT_GT(turns, 2) << "AutoStep played";
    EXPECT_EQ(PlayerCards(), cards);
    EXPECT_EQ(Game().StockPointer, stock);
    EXPECT_EQ(Game().PlayedCount, played);
    EXPECT_EQ(Scores().RoundCount, rounds);
    EXPECT_TRUE(ScoreSaveOutDated()) << "the changes not yet saved are still to be saved";
    EXPECT_FALSE(QFile::exists(BackupPath(kAutoStepCopy))) << "the copy was read back";
    EXPECT_FALSE(QFile::exists(AutoModeScoreboardFile(QStringLiteral("Fred"))));
    ExpectNoModeLeft();
}

TEST_F(PlayingModeTest, AnAutoStepCopyThatDoesNotReadIsKeptAndTheUserTold) {
    GameInProgress();
    When([] { return AutoState().AutoActive && AutoState().AutoStepStates[0] == kStepButtonsPaused; }, [] {
        // The copy is damaged meanwhile.
        QFile copy(BackupPath(kAutoStepCopy));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copy.write("5\r\nnot a game\r\n");
        copy.close();
        TheTableLayoutLink().ProcessAPButton(3, 1);
    });
    QueuedMessageAnswers() = {1, 1, 1};
    ClickmenuAutoStep();
    EXPECT_TRUE(QFile::exists(BackupPath(kAutoStepCopy)));
    const ShownMessage& told = ShownMessages().back();
    EXPECT_TRUE(told.message.startsWith(QStringLiteral("Your game as it was could not be read back"))) << told.message.toStdString();
    EXPECT_TRUE(told.message.contains(QStringLiteral("fred.psktmp")));
    ExpectNoModeLeft();
}

// "As Is": the game goes on as AutoStep played it, and it is the player's. No copy AutoStep set
// aside is left to be taken for the player's game later, and the player's files take the game as
// played at once (with AutoRestore on, as the end would keep it): a program killed afterwards starts
// again from it. With AutoRestore off nothing is written, and the rounds played still count as not
// saved, for the end to ask about.
TEST_F(PlayingModeTest, AsIsLeavesNoCopyAndThePlayersFilesTakeTheGameAsPlayed) {
    for (const bool autoRestore : {true, false}) {
        SCOPED_TRACE(autoRestore ? "AutoRestore on" : "AutoRestore off");
        TearDown();
        SetUp();
        Prefs().AutoRestore = autoRestore;
        GameInProgress();
        // Run on (no pauses) until a round is on the score sheet and the next has begun.
        StopWhen([] { return Scores().RoundCount >= 1 && !Game().NoRoundInPlay && Game().PlayedCount >= 2; });
        When([] { return AutoState().AutoActive && AutoState().AutoStepStates[0] == kStepButtonsPaused; },
             [] { TheTableLayoutLink().ProcessAPButton(1, 1); });
        QueuedMessageAnswers() = {1, 2};
        ClickmenuAutoStep();
        ASSERT_EQ(ShownMessages().back().title, kAutoStepTitle);
        ASSERT_EQ(Scores().RoundCount, 1);
        EXPECT_FALSE(QFile::exists(BackupPath(kAutoStepCopy))) << "no copy of the game as it was is left";
        EXPECT_FALSE(QFile::exists(AutoModeScoreboardFile(QStringLiteral("Fred"))));
        ExpectNoModeLeft();
        if (!autoRestore) {
            EXPECT_TRUE(ScoreSaveOutDated()) << "the round is still to be saved";
            EXPECT_FALSE(QFile::exists(SavedGameFile()));
            continue;
        }
        EXPECT_FALSE(ScoreSaveOutDated()) << "the player's file holds the round";
        const std::vector<int> cards = PlayerCards();
        const int played = Game().PlayedCount;
        // The next start, after the program was killed: the game as played.
        ResetGame();
        LoadPlayerScoreboard();
        EXPECT_EQ(Scores().RoundCount, 1);
        ASSERT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
        EXPECT_EQ(PlayerCards(), cards);
        EXPECT_EQ(Game().PlayedCount, played);
    }
}

// While AutoStep or the tutorial plays, the player's own files hold the player's game as the mode
// found it (with AutoRestore on, as the end would have kept it), whatever the mode plays: a start
// after the program was killed meanwhile resumes it, its rounds on the score sheet. The tutorial
// once wrote only the saved game, which then named a round the scoreboard file did not reach yet,
// and the next start set it aside as not matching.
TEST_F(PlayingModeTest, WhileAModePlaysThePlayersFilesHoldTheGameAsTheModeFoundIt) {
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "the tutorial" : "AutoStep");
        TearDown();
        SetUp();
        GameInProgress();
        // A round of the game already played and not yet saved: the deal in play is round 2's,
        // which the opponent leads.
        Scores().RoundCount = 1;
        Scores().RoundHistory(1, kRoundPlayerScore) = 250;
        Scores().RoundHistory(1, kRoundOpponentScore) = 120;
        Game().RoundNumber = 2;
        NewDeal();
        PlayAFewMoves();
        ASSERT_TRUE(ScoreSaveOutDated());
        const std::vector<int> cards = PlayerCards();
        // The player's files as they stand during the mode's play.
        const QString files[] = {ScoreboardFile(QStringLiteral("Fred")), SavedGameFile()};
        QByteArray during[2];
        bool there[2] = {false, false};
        const auto takeTheFiles = [&] {
            for (int i = 0; i < 2; ++i) {
                QFile file(files[i]);
                there[i] = file.open(QIODevice::ReadOnly);
                during[i] = file.readAll();
            }
        };
        int turns = 0;
        StopWhen([&turns] { return ++turns > 2; }, takeTheFiles);
        if (tutorial) {
            ClickmenuTutorial();
        } else {
            When([] { return AutoState().AutoActive && AutoState().AutoStepStates[0] == kStepButtonsPaused; },
                 [] { TheTableLayoutLink().ProcessAPButton(1, 1); });
            QueuedMessageAnswers() = {1, 1};
            ClickmenuAutoStep();
        }
        ASSERT_GT(turns, 2);
        EXPECT_FALSE(QFile::exists(BackupPath(kAutoStepCopy))) << "the copy was read back at the end";

        // The start after the program was killed then: the files as they stood.
        for (int i = 0; i < 2; ++i) {
            QFile file(files[i]);
            if (!there[i]) {
                file.remove();
                continue;
            }
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(during[i]);
        }
        ResetGame();
        LoadPlayerScoreboard();
        EXPECT_EQ(Scores().RoundCount, 1);
        EXPECT_EQ(Game().RoundNumber, 2);
        ASSERT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
        EXPECT_EQ(PlayerCards(), cards);
    }
}

// The player's game comes back from AutoStep past a round's end, or from the tutorial, without the
// turn files of its round: the mode's deal cleared them. No earlier turn is then offered to go back
// to, where "Undo Previous Turn" once opened a list of none ("Turn data not found!"); the turn in
// play has its own file again, of the position handed back.
TEST_F(PlayingModeTest, NoTurnIsOfferedWhoseFileAModesDealCleared) {
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "the tutorial" : "AutoStep, \"As Was\"");
        TearDown();
        SetUp();
        GameInProgress();
        ASSERT_GT(AutoState().LastTurnFileNumber, 0);
        ASSERT_TRUE(ATurnFileIsLeft());
        const int turn = Game().TurnCounter;
        if (tutorial) {
            int turns = 0;
            StopWhen([&turns] { return ++turns > 2; });
            ClickmenuTutorial();
        } else {
            // Run on (no pauses) until the next round has begun.
            StopWhen([] { return Scores().RoundCount >= 1 && !Game().NoRoundInPlay && Game().PlayedCount >= 2; });
            When([] { return AutoState().AutoActive && AutoState().AutoStepStates[0] == kStepButtonsPaused; },
                 [] { TheTableLayoutLink().ProcessAPButton(1, 1); });
            QueuedMessageAnswers() = {1, 1};
            ClickmenuAutoStep();
        }
        ExpectNoModeLeft();
        ASSERT_EQ(Game().TurnCounter, turn) << "the player's game is back";
        ASSERT_FALSE(ATurnFileIsLeft()) << "the mode's deal cleared the round's turn files";
        EXPECT_EQ(AutoState().LastTurnFileNumber, kNoTurnFile);
        EXPECT_EQ(AutoState().TurnFileNumber, CurrentTurnNumber());
        EXPECT_TRUE(TurnFileExists(CurrentTurnNumber()));
    }
}

// After AutoStep's "As Is" the player's hand is hit where it is drawn: every card's slot lies where
// the card was last drawn, and a right click on a legal card of the play-out plays it. "As Is" takes
// the game as played into the player's files, which lays the hand out afresh (the gap a played card
// left is closed), and it once drew nothing: the hand kept its old picture, and a right click on a
// card that followed suit hit its neighbour ("You must follow suit."), while "Do It" played it.
TEST_F(PlayingModeTest, AfterAsIsTheHandIsHitWhereItIsDrawn) {
    GameInProgress();
    Prefs().ConfirmPlay = false;
    // Run on until the opponent is to lead in the play-out with a gap left in the player's row by
    // the card the player played (or, failing that, the round is over), then stopped.
    bool gapSeen = false;
    StopWhen([&gapSeen] {
        const GameState& g = Game();
        for (int slot = 1; slot <= g.PlayerCardCount; ++slot)
            if (g.PlayerCards[slot] == kEmptySlot && g.PlayPhase == 2 && g.PlayedCount % 2 == 0) gapSeen = true;
        return gapSeen || Scores().RoundCount > 0;
    });
    When([] { return AutoState().AutoActive && AutoState().AutoStepStates[0] == kStepButtonsPaused; },
         [] { TheTableLayoutLink().ProcessAPButton(1, 1); });
    QueuedMessageAnswers() = {1, 2};
    ClickmenuAutoStep();
    ASSERT_TRUE(gapSeen);
    ASSERT_EQ(ShownMessages().back().title, kAutoStepTitle);
    ExpectNoModeLeft();
    const GameState& g = Game();
    ASSERT_TRUE(PlayersMove());
    ASSERT_EQ(g.PlayPhase, 2);
    ASSERT_EQ(g.PlayedCount % 2, 1) << "the opponent has led";

    // The picture of the player's row: what was drawn last at each x.
    std::map<int, std::pair<int, int>> drawnAt;
    for (const QString& note : cardAreas->DrawnInto(QStringLiteral("PlayerArea"))) {
        const QStringList v = note.mid(note.indexOf(QLatin1Char('(')) + 1).chopped(1).split(QStringLiteral(", "));
        drawnAt[v[1].toInt()] = {v[5].toInt(), v[6].toInt()};
    }
    int legal = 0;
    for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
        const int card = g.PlayerCards[slot];
        if (card == kEmptySlot) continue;
        SetImageCoords(card);
        const auto drawn = drawnAt.find(PlayerSlotX(slot));
        ASSERT_NE(drawn, drawnAt.end()) << "slot " << slot << ": nothing drawn where it is hit";
        EXPECT_EQ(drawn->second, std::make_pair(CardDisplay().ImageSourceX, CardDisplay().ImageSourceY))
            << "slot " << slot << " is hit where another card is drawn";
        if (!legal && FollowRuleBreach(g.PlayerCards, g.PlayerCardCount, slot, g.PlayedCards[g.PlayedCount]) == 0) legal = slot;
    }
    ASSERT_NE(legal, 0);

    // The right click on it: the card is played.
    const int card = g.PlayerCards[legal];
    const int played = g.PlayedCount;
    const int x = PlayerSlotX(legal) + 2;
    const int y = TheTableLayoutLink().cardHeight / 2;
    TableLayout().StatusErrorText.clear();
    PlayerMouseDown(kHandRight, 0, x, y);
    PlayerMouseUp(kHandRight, 0, x, y);
    EXPECT_TRUE(TableLayout().StatusErrorText.isEmpty()) << TableLayout().StatusErrorText.toStdString();
    ASSERT_GT(g.PlayedCount, played);
    EXPECT_EQ(g.PlayedCards[played + 1] / 10, card / 10);
}

// The tutorial.

TEST_F(PlayingModeTest, TheTutorialInMidGamePlaysAFreshStandardGameAndGivesTheGameAndOptionsBack) {
    GameInProgress();
    IniWrite(QStringLiteral("Fred"), QStringLiteral("AllTricks"), true, 0);
    Prefs().AllTricks = true;
    const std::vector<int> cards = PlayerCards();
    const int stock = Game().StockPointer;
    bool allTricksMeanwhile = true;
    int dealsMeanwhile = 0;
    int phaseAtTheOpeningBox = 0;
    MessageWatcher() = [&phaseAtTheOpeningBox](const ShownMessage& box) {
        if (box.message.startsWith(QLatin1String("Ready to start the tutorial."))) phaseAtTheOpeningBox = Game().PlayPhase;
    };
    StopWhen([] { return true; },
             [&] {
                 allTricksMeanwhile = Prefs().AllTricks;
                 dealsMeanwhile = Game().DealCounter;
             });
    // "Start", then the overview's "Next >>"; the narration in the box says "Next >>" each time.
    ClickmenuTutorial();

    EXPECT_TRUE(QFile::exists(SavedGameFile())) << "the game in progress went to the saved game";
    EXPECT_FALSE(allTricksMeanwhile) << "the standard options";
    EXPECT_EQ(dealsMeanwhile, 2) << "a fresh game was dealt";
    EXPECT_TRUE(BoxTitled(kTutorialTitle)) << "the opening box";
    EXPECT_EQ(phaseAtTheOpeningBox, 1) << "the game in progress shows as it is until the fresh one is dealt";
    const ShownMessage& end = ShownMessages().back();
    EXPECT_EQ(end.message, kFinished);
    EXPECT_EQ(end.title, kTutorialTitle);
    EXPECT_EQ(end.buttons, (QStringList{QStringLiteral("OK"), {}, {}, {}}));
    EXPECT_EQ(end.speech, QStringLiteral("Finishing tutorial"));
    EXPECT_TRUE(Prefs().AllTricks) << "the player's options back";
    EXPECT_EQ(PlayerCards(), cards);
    EXPECT_EQ(Game().StockPointer, stock);
    EXPECT_EQ(Prefs().AutoPlaySpeed, IniReadInteger(QStringLiteral("Fred"), QStringLiteral("AutoPlaySpeed"), 1000));
    ExpectNoModeLeft();
}

// The tutorial plays standard rovavuzi whatever the player's basis: its names, points and rules
// panel are rovavuzi's while it plays, and the player's basis comes back with his options.
TEST_F(PlayingModeTest, TheTutorialPlaysRovavuziWhateverTheBasis) {
    for (const int basis : {1, 2}) {
        SCOPED_TRACE(basis);
        TearDown();
        SetUp();
        IniWrite(QStringLiteral("Fred"), QStringLiteral("GameType"), basis, 0);
        Prefs().GameType = basis;
        GameInProgress();
        int basisMeanwhile = -1;
        QString shownMeanwhile;
        StopWhen([] { return true; },
                 [&] {
                     basisMeanwhile = Prefs().GameType;
                     shownMeanwhile = DescribeGameType();
                 });
        ClickmenuTutorial();
        EXPECT_EQ(basisMeanwhile, 0);
        EXPECT_EQ(shownMeanwhile, QStringLiteral("Rovavuzi")) << "the rules panel's game";
        EXPECT_EQ(Prefs().GameType, basis) << "the player's basis back";
        ExpectNoModeLeft();
    }
}

// While the tutorial plays, the Help menu and what only shows the game stay usable, as during
// AutoStep: the start enables them again after it has disabled the menus, and it leaves no menu
// command blocked. The tutorial once left the whole menu bar grey.
TEST_F(PlayingModeTest, TheTutorialLeavesTheHelpMenuUsable) {
    for (const bool atTheDealButton : {false, true}) {
        SCOPED_TRACE(atTheDealButton ? "begun at the Deal button" : "begun in mid-round");
        TearDown();
        SetUp();
        if (atTheDealButton)
            PlayersTwoRoundsAtTheDealButton();
        else
            GameInProgress();
        QStringList calls;
        bool blocked = true;
        StopWhen([] { return true; }, [&] {
            calls = TheMainWindowDouble().calls;
            blocked = Core().MenuCommandsBlocked;
        });
        ClickmenuTutorial();
        const qsizetype disabled = calls.lastIndexOf(QStringLiteral("DisableMenus"));
        ASSERT_GE(disabled, 0);
        EXPECT_GT(calls.lastIndexOf(QStringLiteral("EnableHelpMenu")), disabled);
        EXPECT_FALSE(calls.mid(disabled).contains(QStringLiteral("EnableMenus"))) << "the other menus stay off";
        EXPECT_FALSE(blocked);
        ExpectNoModeLeft();
    }
}

// The tutorial begun while the Deal button waits for the player's next round deals its own fresh
// game under the standard options, as its box says: from round 1, on a score sheet of its own. It
// once pressed the player's button, which dealt the player's third round under the player's
// options, its points counted under the player's rounds. The player's game, its rounds and options
// come back whole at the end, the button waiting again.
TEST_F(PlayingModeTest, TheTutorialAtTheStartButtonDealsItsOwnFreshGame) {
    PlayersTwoRoundsAtTheDealButton();
    IniWrite(QStringLiteral("Fred"), QStringLiteral("Stock64"), true, 0);
    Prefs().Stock64 = true;
    Prefs().TournamentSequenceCode = 0;
    struct Seen {
        int pack = 0, round = 0, roundsOnSheet = -1, playerTotal = -1, deals = 0;
    } seen;
    const int deals = Game().DealCounter;
    StopWhen([] { return true; }, [&] {
        const GameState& g = Game();
        seen = {g.DeckSize, g.RoundNumber, Scores().RoundCount, g.PlayerGameTotal, g.DealCounter - deals};
    });
    ClickmenuTutorial();

    EXPECT_EQ(seen.pack, 48) << "the standard pack";
    EXPECT_EQ(seen.round, 1);
    EXPECT_EQ(seen.roundsOnSheet, 0) << "none of the player's rounds";
    EXPECT_EQ(seen.playerTotal, 0);
    EXPECT_EQ(seen.deals, 1) << "one deal, the tutorial's own";
    EXPECT_TRUE(TableLayout().AwaitingStartClick) << "the Deal button waits again";
    EXPECT_TRUE(Game().NoRoundInPlay);
    EXPECT_EQ(Game().RoundNumber, 3);
    EXPECT_EQ(Scores().RoundCount, 2);
    EXPECT_EQ(Game().PlayerGameTotal, 455);
    EXPECT_EQ(Game().OpponentGameTotal, 291);
    EXPECT_TRUE(Prefs().Stock64) << "the player's options back";
    ExpectNoModeLeft();
}

// The tutorial's round counter counts its own rounds from 1, one after another, wherever the
// player's game stood: the round number of every move and every round field drawn.
TEST_F(PlayingModeTest, TheTutorialsRoundsCountFromOneWithoutASkip) {
    for (const bool atTheDealButton : {false, true}) {
        SCOPED_TRACE(atTheDealButton ? "begun at the Deal button" : "begun in mid-round");
        TearDown();
        SetUp();
        if (atTheDealButton)
            PlayersTwoRoundsAtTheDealButton();
        else
            GameInProgress();
        // The round fields drawn from the opening box on.
        MessageWatcher() = [this](const ShownMessage& box) {
            if (box.message.startsWith(QLatin1String("Ready to start the tutorial."))) cardAreas->ForgetNotes();
        };
        std::vector<int> rounds;
        QStringList labels;
        StopWhen(
            [&rounds] {
                const int round = Game().RoundNumber;
                if (rounds.empty() || rounds.back() != round) rounds.push_back(round);
                return round >= 2;
            },
            [&] { labels = cardAreas->statusLabels; });
        ClickmenuTutorial();

        EXPECT_EQ(rounds, (std::vector<int>{1, 2}));
        QStringList fields;
        for (const QString& label : labels) {
            const qsizetype at = label.indexOf(QLatin1String("Round:"));
            if (at < 0) continue;
            const QString field = label.mid(at, label.size() - at - 1);
            if (fields.isEmpty() || fields.back() != field) fields << field;
        }
        EXPECT_EQ(fields, (QStringList{QStringLiteral("Round:1"), QStringLiteral("Round:2")}));
        ExpectNoModeLeft();
    }
}

// AutoPlay.

TEST_F(PlayingModeTest, AutoPlaysWindowClosedWithoutALevelPlaysNothing) {
    GameInProgress();
    Prefs().AutoRestore = false;
    Scores().ScoreboardDirty = true;
    TableLayout().AwaitingStartClick = false;
    const int deals = Game().DealCounter;
    QueuedMessageAnswers() = {2};
    QueuedWindowAnswers().push_back([](Form& form) { form.Unload(CloseReason::User); });
    ClickmenuAutoPlay();

    ASSERT_EQ(ShownMessages().size(), 1U);
    const ShownMessage& question = ShownMessages().front();
    EXPECT_EQ(question.message, QStringLiteral("Save updated scoreboard for Fred?"));
    EXPECT_EQ(question.title, QStringLiteral("Initiating AutoPlay"));
    EXPECT_EQ(question.speech, QStringLiteral("Save scoreboard?"));
    EXPECT_EQ(Game().DealCounter, deals);
    EXPECT_FALSE(QFile::exists(SavedGameFile())) << "\"No\": the game in progress is given up";
    EXPECT_EQ(Core().PlayerName, QStringLiteral("Fred"));
    EXPECT_FALSE(AutoState().AutoSessionOn);
    EXPECT_FALSE(Core().MustWait);
}

// AutoPlay keeps the game in progress as the saved game, which holds no unfinished part of a turn:
// with a meld laid in the turn the player is told so before anything is kept, as the exit tells it.
// "Cancel" stays with the game, the meld still on the table; "OK" plays, and the game comes back at
// the turn's start, the meld's cards in the hand again.
TEST_F(PlayingModeTest, AutoPlaySaysFirstThatItTakesTheUnfinishedTurnBack) {
    for (const int answer : {2, 1}) {
        SCOPED_TRACE(answer == 1 ? "OK" : "Cancel");
        TearDown();
        SetUp();
        GameInProgress();
        const int before = Game().PlayerRoundScore;
        const int meldedBefore = Game().PlayerMeldedCount;
        LayMarriage();
        if (HasFatalFailure()) return;
        const int melded = Game().PlayerRoundScore;
        ASSERT_GT(melded, before);
        ASSERT_TRUE(TableLayout().CanUndo);
        QueuedMessageAnswers() = {answer};
        ChooseAutoPlayer(3);
        StopWhen([] { return true; });
        ClickmenuAutoPlay();
        const ShownMessage* told = BoxTitled(QStringLiteral("Initiating AutoPlay"));
        ASSERT_TRUE(told);
        EXPECT_EQ(told->message,
                  QStringLiteral("Your game in progress is kept, and comes back when AutoPlay ends.\n\n(Unfinished turn will be undone)"));
        EXPECT_EQ(told->buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel"), {}, {}}));
        EXPECT_EQ(told->defaultAnswer, 1);
        if (answer == 2) {
            EXPECT_EQ(BoxTitled(kAutoPlayerTitle), nullptr) << "nothing played";
            EXPECT_EQ(Game().PlayerRoundScore, melded) << "the meld stays";
            EXPECT_GT(Game().PlayerMeldedCount, meldedBefore);
            EXPECT_TRUE(TableLayout().CanUndo);
            EXPECT_FALSE(QFile::exists(SavedGameFile()));
        } else {
            EXPECT_NE(BoxTitled(kAutoPlayerTitle), nullptr);
            EXPECT_EQ(Game().PlayerRoundScore, before) << "the game at the turn's start";
            EXPECT_EQ(Game().PlayerMeldedCount, meldedBefore);
            EXPECT_FALSE(Game().NoRoundInPlay);
        }
        EXPECT_FALSE(AutoState().AutoSessionOn);
        EXPECT_FALSE(Core().MustWait);
        EXPECT_EQ(Core().PlayerName, QStringLiteral("Fred"));
    }
}

// With nothing of the turn to take back AutoPlay starts without the word.
TEST_F(PlayingModeTest, AutoPlayWithNothingOfTheTurnToTakeBackStartsAtOnce) {
    GameInProgress();
    ASSERT_FALSE(TableLayout().CanUndo);
    ChooseAutoPlayer(3);
    StopWhen([] { return true; });
    ClickmenuAutoPlay();
    EXPECT_EQ(BoxTitled(QStringLiteral("Initiating AutoPlay")), nullptr);
    EXPECT_NE(BoxTitled(kAutoPlayerTitle), nullptr);
}

TEST_F(PlayingModeTest, AutoPlayOffersTheResultsFromItsSecondGame) {
    for (const int games : {0, 1}) {
        ShownMessages().clear();
        ChooseAutoPlayer(3);
        StopWhen([games] { return Game().GameNumber > games; });
        ClickmenuAutoPlay();
        const ShownMessage* end = BoxTitled(kAutoPlayerTitle);
        ASSERT_TRUE(end);
        EXPECT_EQ(end->message, kFinished);
        EXPECT_EQ(end->kind, 5);
        EXPECT_EQ(end->speech, QStringLiteral("Finishing Autoplay"));
        EXPECT_EQ(end->buttons, (QStringList{QStringLiteral("OK"), games == 0 ? QString() : QStringLiteral("Results"), {}, {}}));
        ExpectNoModeLeft();
    }
}

TEST_F(PlayingModeTest, AfterAutoPlayThePlayersNameScoreboardAndGameAreBack) {
    GameInProgress();
    const std::vector<int> cards = PlayerCards();
    QString name;
    StopWhen([] { return Game().GameNumber > 1; }, [&name] { name = Core().PlayerName; });
    ChooseAutoPlayer(5);
    ClickmenuAutoPlay();
    EXPECT_EQ(name, QStringLiteral("Master")) << "AutoPlay plays under the skill level's name";
    EXPECT_EQ(Core().PlayerName, QStringLiteral("Fred"));
    EXPECT_EQ(PlayerCards(), cards) << "the saved game resumed";
    EXPECT_FALSE(Game().NoRoundInPlay);
    EXPECT_EQ(Game().GameNumber, 1) << "Fred's scoreboard";
    for (const QString& folder : {Core().ScoreboardFolder, Core().WorkFolder}) {
        for (const QString& file : QDir(folder).entryList(QDir::Files)) {
            EXPECT_FALSE(file.startsWith(QLatin1String("master"))) << file.toStdString();
        }
    }
    ExpectNoModeLeft();
}

TEST_F(PlayingModeTest, AutoPlayDealsEachGameFromItsNumber) {
    WholeGameOptions options;
    options.games = 3;
    options.playerSkill = 2;
    const WholeGameResult first = PlayAutoPlay(options);
    const WholeGameResult second = PlayAutoPlay(options);
    EXPECT_TRUE(first.faults.isEmpty()) << first.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(first.gamesPlayed, 3);
    EXPECT_EQ(first.finishedGames, second.finishedGames) << "the same totals";
    for (const QByteArray& line : first.finishedGames.split('\n')) {
        if (line.trimmed().isEmpty()) continue;
        EXPECT_TRUE(line.startsWith("0,0,")) << line.constData();
    }
}

TEST_F(PlayingModeTest, AnErrorInsideTheModeStillFinishesIt) {
    TableLayout().AwaitingStartClick = true;
    QueuedWindowAnswers().push_back([](Form& form) {
        auto& players = static_cast<SwitchForm&>(form);
        players.Option1[0].SetValue(true);
        // No level the mode knows.
        AutoState().AutoPlayerSkill = 9;
        players.cmdOK.Click();
    });
    ClickmenuAutoPlay();
    ASSERT_FALSE(ReportedErrors().empty());
    EXPECT_EQ(ReportedErrors().front().location, QStringLiteral("Autoplay:EnactAutoPlay (True)"));
    EXPECT_EQ(Core().PlayerName, QStringLiteral("Fred"));
    ExpectNoModeLeft();
}

TEST_F(PlayingModeTest, TheEndOfTheProgramDuringAutoPlayWritesNothingUnderTheSkillLevelsName) {
    Core().StartupComplete = true;  // a program that has started keeps the window's place at its end
    ChooseAutoPlayer(4);
    StopWhen([] { return true; }, [] { EndProgram(); });
    ClickmenuAutoPlay();
    EXPECT_EQ(prefsDouble.Stored(QStringLiteral("Fred"), QStringLiteral("LastMainLeft")), QStringLiteral("-1"));
    EXPECT_TRUE(prefsDouble.Stored(QStringLiteral("Champion"), QStringLiteral("LastMainLeft")).isEmpty());
    EXPECT_FALSE(AutoState().AutoActive);
}

// AutoPlay refused at its start (the player window's "Cancel" or its close box, "Cancel" at the word
// on the unfinished turn) leaves the round as it was: it plays on in its phase, with its draws.
TEST_F(PlayingModeTest, AnAutoPlayStartThatIsRefusedLeavesTheRoundToPlayOn) {
    enum Refusal { kPlayerWindowCancel, kPlayerWindowClosed, kUnfinishedTurnCancel };
    for (const Refusal refusal : {kPlayerWindowCancel, kPlayerWindowClosed, kUnfinishedTurnCancel}) {
        SCOPED_TRACE(refusal);
        TearDown();
        SetUp();
        GameInProgress();
        if (refusal == kUnfinishedTurnCancel) {
            LayMarriage();
            if (HasFatalFailure()) return;
            QueuedMessageAnswers() = {2};
        } else {
            QueuedWindowAnswers().push_back([refusal](Form& form) {
                if (refusal == kPlayerWindowCancel)
                    static_cast<SwitchForm&>(form).cmdCancel.Click();
                else
                    form.Unload(CloseReason::User);
            });
        }
        const int phase = Game().PlayPhase;
        const int stock = Game().StockPointer;
        ASSERT_EQ(phase, 1);
        ClickmenuAutoPlay();
        EXPECT_EQ(BoxTitled(kAutoPlayerTitle), nullptr) << "nothing played";
        EXPECT_EQ(Game().PlayPhase, phase);
        // The round plays on: after the next trick both sides draw from the stock.
        for (int i = 0; i < 8 && PlayersMove() && Game().StockPointer == stock; ++i) DoHint(kHintAdvice);
        EXPECT_GT(Game().StockPointer, stock);
        EXPECT_EQ(Game().PlayPhase, 1);
    }
}

// The player's next deal after a mode is never the mode's: a game that comes back is dealt on from
// its own seed, a game that follows the mode is shuffled afresh (the tutorial from the first run's
// welcome starts at the start button with no seed yet; AutoPlay deals game n from 44 n).
struct SeedCase {
    const char* name;
    bool tutorial;
    bool gameInProgress;  // AutoPlay keeps it (AutoRestore)
};

TEST_F(PlayingModeTest, TheNextDealAfterAModeIsTheGamesOwnOrAFreshShuffle) {
    for (const SeedCase c : {SeedCase{"TutorialAtTheStartButton", true, false}, SeedCase{"TutorialInMidGame", true, true},
                             SeedCase{"AutoPlayStoppedInGame2", false, false}, SeedCase{"AutoPlayWithTheGameKept", false, true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.gameInProgress) {
            GameInProgress();
        } else {
            SetGameSeed(-1.0);
            TableLayout().AwaitingStartClick = c.tutorial;
        }
        const double playersSeed = GameSeed();
        ASSERT_TRUE(!c.gameInProgress || playersSeed > 0);
        std::vector<double> modeSeeds;
        StopWhen([&c] { return c.tutorial || Game().GameNumber > 1; }, [&modeSeeds] { modeSeeds.push_back(GameSeed()); });
        if (c.tutorial) {
            ClickmenuTutorial();
        } else {
            ChooseAutoPlayer(3);
            ClickmenuAutoPlay();
        }
        ASSERT_FALSE(modeSeeds.empty());
        if (c.gameInProgress) {
            EXPECT_EQ(GameSeed(), playersSeed) << "the game's own seed";
            continue;
        }
        if (Game().NoRoundInPlay) ClickButtonToStart();
        ASSERT_FALSE(Game().NoRoundInPlay);
        for (const double seed : modeSeeds) EXPECT_NE(Game().ShuffleSeed, seed) << "the mode's deal again";
        EXPECT_EQ(GameSeed(), Game().ShuffleSeed) << "a fresh game's seed";
    }
}

// Nothing the auto player did can be undone once AutoPlay has ended: the fresh deal offers no undo,
// the exit takes nothing back, the game kept is the one on the table, and its round's end offers
// the undo of its own last turn.
TEST_F(PlayingModeTest, NoUndoIsLeftFromAutoPlay) {
    // Stopped where the auto player's turn could still be undone, or its meld's steps.
    StopWhen([] { return TableLayout().CanUndo || AutoState().UndoDepth > 0; });
    ChooseAutoPlayer(3);
    ClickmenuAutoPlay();
    ASSERT_FALSE(Game().NoRoundInPlay) << "the player's round is dealt";
    EXPECT_FALSE(TableLayout().CanUndo);
    EXPECT_EQ(AutoState().UndoDepth, 0);
    EXPECT_FALSE(RecordedMenus().undoActionEnabled);
    EXPECT_TRUE(UnfinishedTurnNote().isEmpty()) << "the exit's word on an unfinished turn";

    const std::vector<int> cards = PlayerCards();
    const int stock = Game().StockPointer;
    WriteBackup(kSavedGameKind);
    EXPECT_EQ(PlayerCards(), cards) << "the game as dealt stays";
    ASSERT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
    EXPECT_EQ(PlayerCards(), cards) << "the saved game holds the position dealt";
    EXPECT_EQ(Game().StockPointer, stock);

    bool undoOffered = false;
    bool windowShown = false;
    QueuedWindowAnswers().push_back([&](Form& form) {
        if (auto* end = dynamic_cast<EndRnd*>(&form)) {
            windowShown = true;
            undoOffered = end->Command3.Visible();
        }
        form.Unload(CloseReason::User);
    });
    for (int i = 0; i < 200 && !windowShown && PlayersMove(); ++i) DoHint(kHintAdvice);
    ASSERT_TRUE(windowShown) << "the round ends";
    EXPECT_TRUE(undoOffered) << "the End Of Round window's Undo";
}

// The desktop's close (SIGTERM) while a mode plays keeps the player's game: AutoStep's and the
// tutorial's as their "As Was" brings it back, AutoPlay's as the player had it before it began; the
// next start resumes it, and no copy of it is left behind.
TEST_F(PlayingModeTest, TheDesktopsCloseDuringAModeKeepsThePlayersGame) {
    enum Close { kAutoStepPaused, kTutorialPlaying, kAutoPlayPlaying };
    for (const Close close : {kAutoStepPaused, kTutorialPlaying, kAutoPlayPlaying}) {
        SCOPED_TRACE(close);
        TearDown();
        SetUp();
        RecordTheEnd();
        GameInProgress();
        // The player's files: the scoreboard and the game in progress as the start resumed it.
        ASSERT_TRUE(SaveScoreboard(kPlayerScoreboard));
        WriteBackup(kSavedGameKind);
        const std::vector<int> cards = PlayerCards();
        const int stock = Game().StockPointer;
        const int game = Game().GameNumber;
        const int round = Game().RoundNumber;

        // The program ends with the close; here the mode is then stopped, and the test goes on.
        const auto desktopsClose = [] {
            bool cancel = false;
            MainForm_QueryUnload(cancel, CloseReason::SessionEnd);
            EnactAutoPlay(false);
        };
        if (close == kAutoStepPaused) {
            When([] { return AutoState().AutoActive && AutoState().AutoStepStates[0] == kStepButtonsPaused; }, desktopsClose);
            ClickmenuAutoStep();
        } else {
            // Some moves into the mode's play.
            int turns = 0;
            StopWhen([&turns] { return ++turns > 2; }, desktopsClose);
            if (close == kTutorialPlaying) {
                ClickmenuTutorial();
            } else {
                ChooseAutoPlayer(3);
                ClickmenuAutoPlay();
            }
        }
        EXPECT_EQ(ended, std::vector<int>{0});
        EXPECT_FALSE(QFile::exists(BackupPath(kAutoStepCopy))) << "no copy left";
        EXPECT_FALSE(QFile::exists(AutoModeScoreboardFile(QStringLiteral("Fred"))));

        // The next start: Fred's scoreboard, then his saved game resumed.
        SetProcessEnder(nullptr);
        Core().PlayerName = QStringLiteral("Fred");
        ResetGame();
        LoadPlayerScoreboard();
        EXPECT_EQ(Game().GameNumber, game);
        EXPECT_EQ(Game().RoundNumber, round);
        ASSERT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
        EXPECT_EQ(PlayerCards(), cards);
        EXPECT_EQ(Game().StockPointer, stock);
    }
}

// The tutorial plays a pack of 48 under the standard options. A player whose own game is dealt
// from 64 cards, 8 each, closes the program (the desktop's close, or Ctrl+C) while it plays: his
// game is kept as it was, and the next start resumes it under his options.
TEST_F(PlayingModeTest, TheCloseDuringTheTutorialKeepsAGameOfAnotherPack) {
    RecordTheEnd();
    for (const char* option : {"Stock64", "Deal8"}) IniWrite(QStringLiteral("Fred"), QString::fromLatin1(option), true, 0);
    Prefs().Stock64 = Prefs().Deal8 = true;
    GameInProgress();
    ASSERT_EQ(Game().DeckSize, 64);
    ASSERT_TRUE(SaveScoreboard(kPlayerScoreboard));
    const std::vector<int> cards = PlayerCards();
    int pack = 0;
    int turns = 0;
    StopWhen([&turns] { return ++turns > 2; },
             [&pack] {
                 pack = Game().DeckSize;
                 bool cancel = false;
                 MainForm_QueryUnload(cancel, CloseReason::SessionEnd);
                 EnactAutoPlay(false);
             });
    ClickmenuTutorial();
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_EQ(pack, 48) << "the tutorial's own pack";

    // The next start, under Fred's options.
    SetProcessEnder(nullptr);
    Core().PlayerName = QStringLiteral("Fred");
    Prefs().Stock64 = Prefs().Deal8 = true;
    ResetGame();
    LoadPlayerScoreboard();
    ASSERT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
    EXPECT_EQ(Game().DeckSize, 64);
    EXPECT_EQ(PlayerCards(), cards);
}

// The tutorial plays under the standard options; the player's come back as they were in force when
// it began, also those he applied with "Save Preferences" off and never stored, at its finish and
// at the desktop's close during it, and his game with them, read back under the pack it was dealt
// with. The settings file is neither read for them nor written. The finish once read the stored
// options back: the player's game of 64 cards was refused ("could not be read back") and the
// tutorial's round went on as his, under options he had not chosen.
TEST_F(PlayingModeTest, TheTutorialGivesBackTheOptionsInForceThatWereNeverSaved) {
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "the desktop's close during it" : "its finish");
        TearDown();
        SetUp();
        if (close) RecordTheEnd();
        OptionsInForceNeverSaved();
        GameInProgress();
        ASSERT_EQ(Game().DeckSize, 64);
        const QString game = PlayersGameText();
        const QStringList options = OptionsRows();
        const QString settings = SettingsFile();
        // What the finish handed back, or the close kept (the test goes on after the program's end).
        QStringList optionsMeanwhile, optionsBack;
        QString gameBack, settingsBack;
        QByteArray savedGame;
        const QString savedGameFile = SavedGameFile();
        const auto handedBack = [&] {
            optionsBack = OptionsRows();
            gameBack = PlayersGameText();
            settingsBack = SettingsFile();
        };
        int turns = 0;
        StopWhen([&turns] { return ++turns > 2; },
                 [&] {
                     optionsMeanwhile = OptionsRows();
                     if (!close) return;
                     bool cancel = false;
                     MainForm_QueryUnload(cancel, CloseReason::SessionEnd);
                     handedBack();
                     QFile file(savedGameFile);
                     if (file.open(QIODevice::ReadOnly)) savedGame = file.readAll();
                 });
        ClickmenuTutorial();
        if (!close) handedBack();

        EXPECT_TRUE(optionsMeanwhile.contains(QStringLiteral("Stock64=0")) && optionsMeanwhile.contains(QStringLiteral("GameType=0")))
            << "the tutorial's standard options: " << optionsMeanwhile.join(u' ').toStdString();
        EXPECT_EQ(DifferentRows(options, optionsBack), QStringList{}) << "the options in force back";
        EXPECT_EQ(gameBack, game) << "the player's game back";
        EXPECT_FALSE(GameNotReadBack());
        EXPECT_EQ(settingsBack, settings) << "nothing written to the settings";
        if (!close) {
            ExpectNoModeLeft();
            continue;
        }
        // What the close kept of the player's game reads back under his options.
        EXPECT_EQ(ended, std::vector<int>{0});
        QFile file(savedGameFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(savedGame);
        file.close();
        SetProcessEnder(nullptr);
        Core().PlayerName = QStringLiteral("Fred");
        ResetGame();
        LoadPlayerScoreboard();
        ASSERT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
        EXPECT_EQ(PlayersGameText(), game);
    }
}

// AutoPlay played "Quickly" switches the quick display, no animation and the undivided deal on and
// plays at no pace. Its finish, and the end of the program during it (which keeps a copy of the
// player's preferences for safe mode), give back the options in force as they were, those never
// saved too, and the player's own pace; the finish hands back the player's game under them;
// nothing is written to the settings. The pace of "Quickly" once stayed, for the next save, and
// the end's copy, to store.
TEST_F(PlayingModeTest, AutoPlayGivesBackTheOptionsInForceThatWereNeverSaved) {
    for (const bool endOfProgram : {false, true}) {
        SCOPED_TRACE(endOfProgram ? "the end of the program during it" : "its finish");
        TearDown();
        SetUp();
        if (endOfProgram) RecordTheEnd();
        OptionsInForceNeverSaved();
        IniWrite(QStringLiteral("Fred"), QStringLiteral("AutoPlaySpeed"), 400, -999);
        Prefs().AutoPlaySpeed = 400;
        GameInProgress();
        const QString game = PlayersGameText();
        const QStringList options = OptionsRows();
        const QString settings = SettingsFile();
        QStringList optionsMeanwhile, optionsBack;
        QString settingsBack;
        ChooseAutoPlayer(3);
        StopWhen([] { return true; },
                 [&] {
                     optionsMeanwhile = OptionsRows();
                     if (!endOfProgram) return;
                     EndProgram();
                     optionsBack = OptionsRows();
                     settingsBack = SettingsFile();
                 });
        ClickmenuAutoPlay();

        EXPECT_TRUE(optionsMeanwhile.contains(QStringLiteral("QuickDisplay=-1")) &&
                    optionsMeanwhile.contains(QStringLiteral("AutoPlaySpeed=0")))
            << "played quickly: " << optionsMeanwhile.join(u' ').toStdString();
        if (endOfProgram) {
            EXPECT_EQ(DifferentRows(options, optionsBack), QStringList{}) << "the options the end keeps";
            EXPECT_EQ(settingsBack, settings) << "nothing written to the settings";
            continue;
        }
        EXPECT_EQ(DifferentRows(options, OptionsRows()), QStringList{}) << "the options in force back";
        EXPECT_EQ(SettingsFile(), settings) << "nothing written to the settings";
        EXPECT_EQ(PlayersGameText(), game) << "the player's game back";
        EXPECT_FALSE(GameNotReadBack());
        ExpectNoModeLeft();
    }
}

// What a mode hands back is the player's game from then on, and the base a close goes back to: the
// desktop's close in the middle of the player's first move after it (the card in flight, the
// opponent answering) takes back that move alone, and the next start resumes the game as the mode
// handed it back. AutoStep keeps no turn files, so the game handed back once had none of its own:
// the close took the game back to the last turn the player had made by hand before the mode
// ("As Is" within the round), or, where the mode's deal had cleared the round's turn files,
// deleted the saved game and left the next start at the Deal button.
TEST_F(PlayingModeTest, ACloseInTheFirstMoveAfterAModeKeepsWhatTheModeHandedBack) {
    enum class HandBack { AsIsInTheRound, AsIsInANewRound, AsWasPastARoundsEnd, Tutorial, AutoPlay };
    enum class Moment { CardInFlight, OpponentAnswers };
    const struct {
        const char* name;
        HandBack handBack;
    } handBacks[] = {
        {"AutoStep, \"As Is\" within the round", HandBack::AsIsInTheRound},
        {"AutoStep, \"As Is\" in the round it dealt", HandBack::AsIsInANewRound},
        {"AutoStep, \"As Was\" past a round's end", HandBack::AsWasPastARoundsEnd},
        {"the tutorial", HandBack::Tutorial},
        {"AutoPlay, the game kept", HandBack::AutoPlay},
    };
    for (const auto& h : handBacks) {
        for (const Moment moment : {Moment::CardInFlight, Moment::OpponentAnswers}) {
            SCOPED_TRACE(std::string(h.name) + (moment == Moment::CardInFlight ? ", the card in flight" : ", the opponent answering"));
            TearDown();
            SetUp();
            RecordTheEnd();
            GameInProgress();
            ASSERT_GT(AutoState().TurnFileNumber, 0) << "turns of the player's own";

            const bool pastARoundsEnd = h.handBack == HandBack::AsIsInANewRound || h.handBack == HandBack::AsWasPastARoundsEnd;
            const auto stopAt = [pastARoundsEnd](int& turns) {
                if (pastARoundsEnd) return Scores().RoundCount >= 1 && !Game().NoRoundInPlay && Game().PlayedCount >= 2;
                return ++turns > 2;
            };
            int turns = 0;
            StopWhen([&] { return stopAt(turns); });
            if (h.handBack == HandBack::Tutorial) {
                ClickmenuTutorial();
            } else if (h.handBack == HandBack::AutoPlay) {
                ChooseAutoPlayer(3);
                ClickmenuAutoPlay();
            } else {
                When([] { return AutoState().AutoActive && AutoState().AutoStepStates[0] == kStepButtonsPaused; },
                     [] { TheTableLayoutLink().ProcessAPButton(1, 1); });
                QueuedMessageAnswers() = {1, h.handBack == HandBack::AsWasPastARoundsEnd ? 1 : 2};
                ClickmenuAutoStep();
            }
            ExpectNoModeLeft();
            ASSERT_TRUE(PlayersMove());
            ASSERT_EQ(Scores().RoundCount, h.handBack == HandBack::AsIsInANewRound ? 1 : 0);
            const QString handedBack = PlayersGameText();

            // The player's move, and the desktop's close at its moment.
            const int turnHandedBack = AutoState().TurnFileNumber;
            int turnAtTheClose = 0;
            bool closed = false;
            bool inTheMove = false;
            const auto desktopsClose = [&] {
                if (closed) return;
                closed = true;
                inTheMove = BusyWithAMove();
                turnAtTheClose = AutoState().TurnFileNumber;
                bool cancel = false;
                MainForm_QueryUnload(cancel, CloseReason::SessionEnd);
            };
            if (moment == Moment::CardInFlight) {
                Prefs().NoAnimation = false;
                WatchAnimation([&](const char* step, const QVariantList&) {
                    if (QLatin1String(step) == QLatin1String("MoveFloatCard")) desktopsClose();
                });
            } else {
                TheOpponentDouble().opponentsTurn = [&] {
                    desktopsClose();
                    return OpponentsTurn();
                };
                TheOpponentDouble().opponentTakeCard = [&] {
                    desktopsClose();
                    OpponentTakeCard();
                };
            }
            // The player's turn: a card followed that wins the trick is followed by his take before
            // the opponent answers.
            for (int step = 0; step < 3 && !closed && PlayersMove(); ++step) DoHint(kHintAdvice);
            WatchAnimation(nullptr);
            ASSERT_TRUE(closed && inTheMove) << "the close came in the move";
            ASSERT_EQ(turnAtTheClose, turnHandedBack) << "the close came in the turn handed back";
            ASSERT_EQ(ended, std::vector<int>{0}) << "the program ended";

            // The next start: Fred's scoreboard, then his saved game resumed.
            SetProcessEnder(nullptr);
            Core().PlayerName = QStringLiteral("Fred");
            ResetGame();
            LoadPlayerScoreboard();
            EXPECT_TRUE(QFile::exists(SavedGameFile())) << "the game is kept";
            EXPECT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
            EXPECT_EQ(PlayersGameText(), handedBack) << "the game as the mode handed it back";
        }
    }
}

// The AutoPilot.

TEST_F(PlayingModeTest, TheAutoPilotPlaysThePlayersCardAtTheTopSkillUntilTheLinkDrops) {
    GameInProgress();
    ASSERT_EQ(Game().PlayStatus, kStatusPlayerPlays) << "the player is to play";
    LinkState().OnlineGame = true;
    Online().PeerAwaitingMove = true;
    AutoState().AutoPlayerSkill = 1;
    const int played = Game().PlayedCount;
    // The peer's answer never comes: the link drops.
    TheOpponentDouble().opponentsTurn = [] {
        Online().LinkDropped = true;
        return false;
    };
    ClickmenuAutopilot();
    EXPECT_EQ(RecordedMenus().autopilotCaption, QStringLiteral("&AutoPilot Off")) << "it stays until the online game ends";
    EXPECT_EQ(Game().PlayedCount, played + 1);
    EXPECT_EQ(AutoState().AutoPlayerSkill, 5);
    EXPECT_FALSE(AutoState().AutoPilotOn);
    EXPECT_FALSE(Core().MustWait);
    EXPECT_FALSE(AutoState().AutoActive || AutoState().AutoSessionOn || AutoState().AutoPlayMode || AutoState().AutoFullSpeed);
}

}  // namespace
}  // namespace rvz::testing
