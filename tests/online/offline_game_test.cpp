// The offline game put aside for an online session and brought back at its end: the off copies of
// the scoreboard and the saved game, the rule options switched off with a notice and returned,
// the start button's wait, and only a game put aside in this session coming back. The real
// scoreboard, saved game, display and game flow of the game tests' fixture; the automatic modes'
// real answer switches the options off.

#include "online/online_settings.h"

#include "automode/online_link.h"
#include "core/startup.h"
#include "display/table/layout_state.h"
#include "model/auto_state.h"
#include "model/game_seed.h"
#include "model/link_state.h"
#include "online/lifecycle.h"
#include "online/neighbours.h"
#include "online/state.h"
#include "prefs/catalogue.h"
#include "prefs/rule_masks.h"
#include "saved/saved_fixture.h"
#include "saved/turn_files.h"
#include "scoring/scoreboard_file.h"

#include <QDir>
#include <QFile>

namespace rvz::testing {
namespace {

class CaptionRecorder final : public OnlineMenusNeighbour {
public:
    QStringList captions;
    void SetAutopilotCaption(const QString& caption) override { captions << caption; }
};

class OfflineGameTest : public SavedGameTest {
protected:
    void SetUp() override {
        SavedGameTest::SetUp();
        ResetOnline();
        OnlineNeighbours() = {&menus, &TheAutoModesForOnline()};
    }
    void TearDown() override {
        ResetOnlineNeighbours();
        ResetOnline();
        SavedGameTest::TearDown();
    }

    static QString InWork(const char* name) { return folders::Join(Core().WorkFolder, QString::fromLatin1(name)); }
    // A scoreboard of one finished game and one round of the second: game 2, round 2 is next.
    static void LoadScoreboard() {
        QFile file(ScoreboardFile(Core().PlayerName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("48,4711,3,9000,1020,870\r\n-1,-1,-1,-1,-1,-1\r\n48,4712,3,9001,250,120\r\n");
        file.close();
        ResetScoreboard(1);
        ReadScoreboard(kPlayerScoreboard);
    }
    // No rule, dealing, scoring or play option on.
    static void NoOptionOn() {
        for (const PrefEntry& e : Catalogue()) {
            if (!e.offline || e.field == PrefField(&PrefsState::GameType)) continue;
            SetPrefNumber(e, e.field == PrefField(&PrefsState::TournamentSequenceCode) ? -1 : 0);
        }
    }
    // The cards in both hands.
    static QList<int> Hands() {
        QList<int> cards;
        for (int slot = 1; slot <= 12; ++slot) cards << Game().PlayerCards[slot] << Game().OpponentCards[slot];
        return cards;
    }
    // What an online game does to the game in memory: a new scoreboard and a round of its own (game
    // 1, round 1, this side leading), dealt as the host deals its first online round; an online game
    // keeps no turn files. The end of the session clears the flag before it brings the offline game
    // back.
    static void PlayOnline() {
        LinkState().OnlineGame = true;
        ResetScoreboard(1);
        Game().DealSeedStatus = 1;
        DealRound(1, 1, kPlayerSide);
        LinkState().OnlineGame = false;
    }

    CaptionRecorder menus;
};

TEST_F(OfflineGameTest, TheGameInPlayComesBackAsItWasPutAside) {
    LoadScoreboard();
    DealRound(2, 2, kPlayerSide);
    PlayMoves(4);
    const QStringList before = RecordNow();
    const int playerTotal = Game().PlayerGameTotal;
    ASSERT_EQ(Scores().RoundCount, 1);
    AutoState().AutoActive = true;
    AutoState().AutoPlayMode = true;

    OfflineGameState(kPutOfflineGameAside, kAnnounceOptionsOff);
    EXPECT_TRUE(QFile::exists(InWork("anna.psboff")));
    EXPECT_TRUE(QFile::exists(InWork("anna.pskoff")));
    EXPECT_TRUE(Online().OfflineGameAside);

    PlayOnline();
    ASSERT_NE(RecordNow(), before);
    OfflineGameState(3, 4);
    EXPECT_EQ(RecordNow(), before);
    EXPECT_EQ(Game().GameNumber, 2);
    EXPECT_EQ(Scores().RoundCount, 1);
    EXPECT_EQ(Game().PlayerGameTotal, playerTotal);
    EXPECT_FALSE(Game().NoRoundInPlay);
    EXPECT_FALSE(AutoState().AutoActive || AutoState().AutoPlayMode);
    EXPECT_EQ(menus.captions, QStringList{QStringLiteral("&AutoPilot")});
    EXPECT_FALSE(Online().OfflineGameAside) << "the bring-back clears the flag";
    EXPECT_TRUE(ReportedErrors().empty());
}

// The offline round's turn files stay through the session's deals and come back with its game: the
// turns played before the session can be gone back to as before it.
TEST_F(OfflineGameTest, TheOfflineRoundsTurnFilesComeBackWithItsGame) {
    LoadScoreboard();
    DealRound(2, 2, kPlayerSide);
    PlayMoves(8);
    const QStringList files = TurnFiles();
    ASSERT_GE(files.size(), 2) << "turns kept before the session";
    const int turn = AutoState().TurnFileNumber;
    const int lastTurn = AutoState().LastTurnFileNumber;
    ASSERT_GT(lastTurn, 0);
    ASSERT_TRUE(TurnFileToReturnTo());
    const QStringList before = RecordNow();

    OfflineGameState(kPutOfflineGameAside, kAnnounceOptionsOff);
    PlayOnline();
    EXPECT_EQ(TurnFiles(), files) << "the session's deal deletes none";
    OfflineGameState(3, 4);
    EXPECT_EQ(RecordNow(), before);
    EXPECT_EQ(TurnFiles(), files);
    EXPECT_EQ(AutoState().TurnFileNumber, turn);
    EXPECT_EQ(AutoState().LastTurnFileNumber, lastTurn);
    EXPECT_TRUE(TurnFileToReturnTo()) << "Undo Previous Turn has its turn";
    EXPECT_TRUE(ReportedErrors().empty());
}

// Rounds played since the player's scoreboard file was last written are never lost by a session.
// With AutoRestore on, the player's files take them (and the game in play) as the session begins:
// the copies set aside come back only when the session ends while the program runs, so a program
// killed during the session starts again from the player's files. With it off they are still to be
// written after the session: the copy read back is no record of what the player's file holds (read
// back as if it were, the end of the program wrote no scoreboard, and the next start found the game
// kept beside a scoreboard without its rounds, and set the game aside as not matching).
TEST_F(OfflineGameTest, RoundsNotYetInThePlayersFileAreWrittenAsTheSessionBeginsOrStillToBeWrittenAfterIt) {
    for (const bool autoRestore : {true, false}) {
        SCOPED_TRACE(autoRestore ? "AutoRestore on" : "AutoRestore off");
        TearDown();
        SetUp();
        Prefs().AutoRestore = autoRestore;
        LoadScoreboard();
        // The file as it was before the round of game 2 (which memory holds) was played.
        const QString path = ScoreboardFile(Core().PlayerName);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("48,4711,3,9000,1020,870\r\n-1,-1,-1,-1,-1,-1\r\n");
        file.close();
        Scores().SavedRoundCount = 0;
        DealRound(2, 2, kPlayerSide);
        QFile::remove(SavedGameFile());
        ASSERT_TRUE(ScoreSaveOutDated());
        const auto lines = [&path] {
            QFile written(path);
            return written.open(QIODevice::ReadOnly) ? written.readAll().split('\n') : QList<QByteArray>();
        };

        OfflineGameState(kPutOfflineGameAside, kAnnounceOptionsOff);
        EXPECT_EQ(lines().size(), autoRestore ? 4 : 3) << "the round goes to the player's file as the session begins";
        EXPECT_EQ(QFile::exists(SavedGameFile()), autoRestore) << "and the game in play to the saved game";
        PlayOnline();
        OfflineGameState(3, 4);
        ASSERT_EQ(Scores().RoundCount, 1) << "the round of game 2 came back";
        EXPECT_EQ(ScoreSaveOutDated(), !autoRestore) << "the round is still to be written only where it was not";
        ASSERT_TRUE(SaveScoreboard(kPlayerScoreboard));
        const QList<QByteArray> written = lines();
        ASSERT_EQ(written.size(), 4) << "the finished game, the separator, the round and the end";
        EXPECT_TRUE(written[2].endsWith(",250,120\r")) << written[2].constData();
        EXPECT_TRUE(ReportedErrors().empty());
    }
}

TEST_F(OfflineGameTest, TheEndOfAnOnlineGameBringsTheGameBackWithItsOwnNoticeOnly) {
    LoadScoreboard();
    DealRound(2, 2, kPlayerSide);
    PlayMoves(4);
    const QStringList before = RecordNow();
    OfflineGameState(kPutOfflineGameAside, 4);
    PlayOnline();
    LinkState().OnlineGame = true;
    LinkState().OnlineRole = kRoleGuest;
    ShownMessages().clear();

    bool notice = true;
    IPLinkDisconnect(notice);
    EXPECT_EQ(RecordNow(), before);
    EXPECT_FALSE(LinkState().OnlineGame);
    EXPECT_EQ(LinkState().OnlineRole, 0);
    EXPECT_FALSE(notice) << "the notice asked for is dropped";
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_TRUE(ShownMessages()[0].message.startsWith(QStringLiteral("Your offline game has been restored.")));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(OfflineGameTest, TheRuleOptionsAreSwitchedOffAndBackWithTheirNotices) {
    const QString asideText = QStringLiteral(
        "Your deal, rule and/or scoring preferences\nmay be adjusted.\n\nThey will be restored when your online\nsession has concluded.");
    const QString restored = QStringLiteral("Your offline game has been restored.");
    const QString withOptions = restored + QStringLiteral("\n(together with your preferences.)");
    struct Case {
        const char* name;
        bool optionOn;
        int announce;
        int minDialog;
        QString asideNotice;  // "" none
        bool cleared;
        QString backNotice;
    };
    const Case cases[] = {
        {"no option on", false, kAnnounceOptionsOff, 0, {}, false, restored},
        {"an option on", true, kAnnounceOptionsOff, 0, asideText, true, withOptions},
        {"minimal dialog", true, kAnnounceOptionsOff, 1, {}, true, {}},
        {"not announced", true, 4, 0, {}, false, withOptions},
    };
    NoOptionOn();
    ASSERT_EQ(CountSetOptions(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs().ScoreByRound = c.optionOn;
        Prefs().OnlineMinDialog = c.minDialog;
        Game().OpponentFaceUp = true;
        ShownMessages().clear();
        OfflineGameState(kPutOfflineGameAside, c.announce);
        EXPECT_EQ(Prefs().ScoreByRound, c.optionOn && !c.cleared);
        EXPECT_EQ(Game().OpponentFaceUp, !c.cleared);
        if (c.asideNotice.isEmpty()) {
            EXPECT_TRUE(ShownMessages().empty());
        } else {
            ASSERT_EQ(ShownMessages().size(), 1u);
            const ShownMessage& m = ShownMessages()[0];
            EXPECT_EQ(m.message, c.asideNotice);
            EXPECT_EQ(m.kind, 1);
            EXPECT_EQ(m.buttons, (QStringList{QStringLiteral("OK"), {}, {}, {}}));
            EXPECT_EQ(m.title, QStringLiteral("Zodazoda & Ruvuduz - Default Preferences"));
        }

        ShownMessages().clear();
        OfflineGameState(3, 4);
        EXPECT_EQ(Prefs().ScoreByRound, c.optionOn) << "the options come back";
        if (c.backNotice.isEmpty()) {
            EXPECT_TRUE(ShownMessages().empty());
        } else {
            ASSERT_EQ(ShownMessages().size(), 1u);
            EXPECT_EQ(ShownMessages()[0].message, c.backNotice);
            EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Zodazoda & Ruvuduz - Resuming Offline Game"));
        }
    }
}

// The game waits for the start button as it did: a round played to its end leaves the status of
// its last move (the player's take or play), which is no instruction while no round is in play.
TEST_F(OfflineGameTest, AGameWaitingForTheStartButtonWaitsForItAgainWithEmptyHands) {
    Prefs().OnlineMinDialog = 1;
    for (const int before : {0, kStatusPlayerTakes, kStatusPlayerPlays}) {
        SCOPED_TRACE(before);
        ResetGame();
        ResetOnline();
        TableLayout().AwaitingStartClick = true;
        Game().NoRoundInPlay = true;
        Game().PlayStatus = before;
        Game().WhoseTurn = 0;
        OfflineGameState(kPutOfflineGameAside, kAnnounceOptionsOff);
        EXPECT_FALSE(TableLayout().AwaitingStartClick);

        PlayOnline();
        Game().PlayStatus = kStatusPlayerPlays;  // the online round waited for this side's card
        Game().WhoseTurn = kPlayerSide;
        ASSERT_GT(Game().PlayerHandCount, 0);
        ASSERT_FALSE(Game().NoRoundInPlay);
        OfflineGameState(3, 4);
        EXPECT_EQ(Game().PlayStatus, before) << "it waits as it did";
        EXPECT_EQ(Game().StatusDisplayText, QStringLiteral("  <--- Press button to start")) << "no take or play is asked for";
        EXPECT_EQ(Game().WhoseTurn, 0);
        EXPECT_TRUE(TableLayout().AwaitingStartClick);
        EXPECT_TRUE(TableLayout().StartButtonDrawn);
        EXPECT_EQ(Game().PlayerHandCount, 0);
        EXPECT_EQ(Game().OpponentHandCount, 0);
        EXPECT_TRUE(Game().NoRoundInPlay);
    }
}

// The online game's first deal deals again the pack its seed made (a replay), and every online deal
// leaves its seed: the offline game's next deal after the session takes neither. A game that waited
// for the start button after a round shuffles afresh from its own seed (it dealt its last round's
// pack again); one put aside in a restarted round's deal still deals that round's pack again.
TEST_F(OfflineGameTest, TheNextOfflineDealIsMadeAsItWouldHaveBeenWithoutTheSession) {
    Prefs().OnlineMinDialog = 1;
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "a restarted round's deal" : "the next round's deal");
        ResetGame();
        ResetOnline();
        LoadScoreboard();
        DealRound(2, 2, kPlayerSide);
        TableLayout().AwaitingStartClick = true;
        Game().NoRoundInPlay = true;
        SetGameSeed(4712);
        Game().ReplayDeal = restarted;
        OfflineGameState(kPutOfflineGameAside, kAnnounceOptionsOff);

        PlayOnline();
        SetGameSeed(987654321);
        Game().ReplayDeal = true;
        OfflineGameState(3, 4);
        EXPECT_EQ(Game().ReplayDeal, restarted);
        EXPECT_EQ(GameSeed(), 4712);
    }
}

// The mark of the card just taken from the stock that the hand brought back shows is its own: not
// the online game's, whose card lay in another hand; the offline hand's own mark comes back with it.
TEST_F(OfflineGameTest, TheBroughtBackHandShowsItsOwnTakenCardMarkNotTheOnlineGames) {
    struct Case {
        const char* what;
        bool offlineMark;
        int offlineSlot;
    };
    for (const Case& c : {Case{"no mark offline", false, 0}, Case{"the offline card taken", true, 3}}) {
        SCOPED_TRACE(c.what);
        Prefs().OnlineMinDialog = 1;
        DealRound(2, 2, kPlayerSide);
        PlayMoves(4);
        Game().TakenCardHilite = c.offlineMark;
        Game().TakenCardSlot = c.offlineSlot;
        OfflineGameState(kPutOfflineGameAside, kAnnounceOptionsOff);
        PlayOnline();
        // The online game's last take marked its first card.
        Game().TakenCardHilite = true;
        Game().TakenCardSlot = 1;
        OfflineGameState(3, 4);
        EXPECT_EQ(Game().TakenCardHilite, c.offlineMark);
        EXPECT_EQ(Game().TakenCardSlot, c.offlineSlot);
    }
}

TEST_F(OfflineGameTest, OnlyAGamePutAsideInThisSessionComesBack) {
    Prefs().OnlineMinDialog = 0;
    NoOptionOn();
    LoadScoreboard();
    DealRound(2, 2, kPlayerSide);
    ShownMessages().clear();  // the deal's own notice
    OfflineGameState(kPutOfflineGameAside, kAnnounceOptionsOff);
    OfflineGameState(3, 4);
    ASSERT_EQ(ShownMessages().size(), 1u);

    // The link of the next session falls before its game is put aside: the copies of the last
    // one lie in the work folder still, and the game of now stays.
    PlayOnline();
    const QStringList now = RecordNow();
    ShownMessages().clear();
    OfflineGameState(3, 4);
    EXPECT_EQ(RecordNow(), now);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_EQ(Scores().RoundCount, 0);

    // Nor after a new start of the program.
    ResetOnline();
    OfflineGameState(3, 4);
    EXPECT_EQ(RecordNow(), now);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(OfflineGameTest, ACopyThatCouldNotBeWrittenBringsNothingBack) {
    Prefs().OnlineMinDialog = 1;
    DealRound(1, 1, kPlayerSide);
    // The copies cannot be written: a file has taken the work folder's name for a while. (Anything
    // that stands in a copy's own place is kept aside and a fresh copy written.)
    const QString work = Core().WorkFolder;
    ASSERT_TRUE(QDir().rename(work, work + QStringLiteral(".away")));
    QFile inTheWay(work);
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    OfflineGameState(kPutOfflineGameAside, kAnnounceOptionsOff);
    EXPECT_FALSE(Online().OfflineGameAside);
    EXPECT_FALSE(ReportedErrors().empty()) << "the writer reports its failure";
    ASSERT_TRUE(QFile::remove(work));
    ASSERT_TRUE(QDir().rename(work + QStringLiteral(".away"), work));

    DealRound(1, 1, kOpponentSide);
    const QStringList now = RecordNow();
    OfflineGameState(3, 4);
    EXPECT_EQ(RecordNow(), now);
}

TEST_F(OfflineGameTest, AMissingOrDamagedCopyIsLeftToItsReader) {
    Prefs().OnlineMinDialog = 1;
    LoadScoreboard();
    DealRound(2, 2, kPlayerSide);
    OfflineGameState(kPutOfflineGameAside, kAnnounceOptionsOff);
    PlayOnline();
    const QList<int> online = Hands();
    QFile::remove(InWork("anna.pskoff"));
    OfflineGameState(3, 4);
    EXPECT_EQ(Scores().RoundCount, 1) << "the scoreboard's copy read";
    EXPECT_EQ(Hands(), online) << "no game read: the cards in memory are not replaced";

    // A damaged scoreboard copy: its reader asks whether to reset it.
    LoadScoreboard();
    DealRound(2, 2, kPlayerSide);
    OfflineGameState(kPutOfflineGameAside, kAnnounceOptionsOff);
    QFile file(InWork("anna.psboff"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("garbage");
    file.close();
    ShownMessages().clear();
    QueuedMessageAnswers() = {1};
    OfflineGameState(3, 4);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Corrupt Scoreboard File for Anna"));
    EXPECT_TRUE(QFile::exists(ScoreboardFile(Core().PlayerName))) << "the player's own scoreboard stays";
}

}  // namespace
}  // namespace rvz::testing
