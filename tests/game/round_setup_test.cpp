#include "game/round_setup.h"
#include "support/call_record.h"
#include "support/remark_record.h"

#include "display/animation/animation_state.h"

#include "core/pointer.h"
#include "core/state.h"
#include "display/cards/stock_display.h"
#include "display/table/layout_state.h"
#include "game/play_status.h"
#include "game/shuffle.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/game_seed.h"
#include "model/link_state.h"
#include "online/state.h"
#include "platform/folders.h"
#include "saved/backups.h"
#include "saved/turn_files.h"
#include "scoring/score_sheet.h"
#include "support/automode_recorder.h"
#include "support/display_game_recorder.h"
#include "support/fresh_animation.h"
#include "support/fresh_link.h"
#include "support/game_fixture.h"
#include "support/menu_recorder.h"
#include "support/test_peer.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace rvz {
namespace {

class RoundSetupTest : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        clock.SetNow(QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
        SetGameSeed(777);
        Game().RoundNumber = 2;
        Game().GameLeader = kOpponentSide;  // round 2 is then led by the player
        // The table is bare already: the collection of the last round's cards is the flights'
        // own test's, and the deal's flights here come first.
        AnimState().SkipReturnAnimation = true;
    }

    // The flights from the stock's lift for the deal on: the stock first slides to the middle of the
    // table and, with the cut, the cut cards fly; the last lift before the first packet's fan
    // begins the deal.
    static QStringList DealFlights() {
        const QStringList& calls = testing::AnimationCalls();
        const qsizetype fan = calls.indexOf(QStringLiteral("FloatCardToDeal"));
        qsizetype lift = fan;
        while (lift > 0 && !calls[lift].startsWith(QStringLiteral("FloatCardToDeck("))) --lift;
        return CallsOf(calls.mid(lift), QStringLiteral("MoveFloatCard"));
    }
    // The corners read where the cut lays each card: just before its turn-over flight.
    static QStringList CutCorners() {
        const QStringList& calls = testing::AnimationCalls();
        QStringList corners;
        for (qsizetype i = 1; i < calls.size(); ++i) {
            if (calls[i].startsWith(QStringLiteral("MoveFloatCard(0, True, ")) && calls[i - 1].startsWith(QStringLiteral("GetFloatCorners(")))
                corners << calls[i - 1];
        }
        return corners;
    }

    // The first seed whose pack for the round turns up a nine (the dix of the 48-card pack).
    static double SeedTurningUpTheDix(int round) {
        for (double seed = 1;; ++seed) {
            if (ValueOf(PackOfSeed(seed, round).back()) == kNine) return seed;
        }
    }
    static bool Recorded(const QStringList& calls, const QString& call) { return calls.contains(call); }
    // The x of the stock in the middle of the table, where it stands for the shuffle, the cut and the deal.
    static int StockMiddleX() { return TableMat().Left() + (TableMat().Width() - 71) / 2; }
    static std::vector<int> PlayerHand() {
        const GameState& g = Game();
        std::vector<int> hand;
        for (int i = 1; i <= g.PlayerCardCount; ++i) hand.push_back(g.PlayerCards[i]);
        std::sort(hand.begin(), hand.end());
        return hand;
    }
};

TEST_F(RoundSetupTest, AnOfflineRoundIsDealtSortedAndHandedToThePlayer) {
    // A turn file of the round before.
    QDir().mkpath(TurnDataFolder());
    QFile(folders::Join(TurnDataFolder(), QStringLiteral("player~g1r1t3.pnt"))).open(QIODevice::WriteOnly);
    NewDeal();
    const GameState& g = Game();
    EXPECT_EQ(Pack(), PackOfSeed(777, 2));
    EXPECT_EQ(g.PlayerCardCount, 12);
    EXPECT_EQ(g.OpponentCardCount, 12);
    EXPECT_EQ(g.StockPointer, 25);
    // Sorted by value: value, then suit, then the odd copy first.
    const auto key = [](int card) { return ValueOf(card) * 100 + SuitOf(card) * 10 + (GetCardSortValue(card) % 2 == 0 ? 1 : 0); };
    for (int slot = 2; slot <= g.PlayerCardCount; ++slot) EXPECT_LT(key(g.PlayerCards[slot - 1]), key(g.PlayerCards[slot]));
    EXPECT_EQ(g.TrickLeader, kPlayerSide);
    EXPECT_EQ(g.WhoseTurn, kPlayerSide);
    EXPECT_EQ(g.PlayStatus, 3);
    EXPECT_EQ(g.PlayPhase, 1);
    EXPECT_FALSE(g.NoRoundInPlay);
    EXPECT_EQ(g.DealCounter, 1);
    EXPECT_EQ(g.TurnCounter, 1);
    EXPECT_FALSE(Core().MustWait) << "the busy state the set-up found is put back";
    EXPECT_EQ(Core().CurrentPointerCode, pointercode::Normal) << "the wait pointer ends";
    EXPECT_TRUE(StatusBar().Enabled());
    EXPECT_TRUE(PlayerArea().Visible());

    EXPECT_TRUE(Recorded(cardAreas->boxesCleared, QStringLiteral("ClearScoresheet"))) << "the score sheet is redrawn";
    ASSERT_EQ(testing::ShownMessages().size(), 1u) << "who starts";
    EXPECT_EQ(testing::ShownMessages()[0].message, QStringLiteral("Opponent dealt.\n\nYour turn to start."));
    EXPECT_EQ(testing::ShownMessages()[0].title, QStringLiteral("Game 1 - Round 2"));
    EXPECT_TRUE(Recorded(testing::RemarkCalls(), QStringLiteral("GetRandomText(19)")));
    EXPECT_EQ(g.StatusDisplayText, QStringLiteral("Play a card."));
    EXPECT_EQ(TurnFiles(), QStringList{QStringLiteral("player~g1r2t1.pnt")}) << "the old round's file gone, the deal's written";
    EXPECT_EQ(testing::AnimationCalls().last(), QStringLiteral("AutoMouseToPlayer"));
    EXPECT_EQ(testing::AnimationCalls().first(), QStringLiteral("ReturnCardsToStock"));
    EXPECT_FALSE(cardAreas->DrawnInto(QStringLiteral("DeckBox")).isEmpty()) << "the stock shown";
    EXPECT_TRUE(Recorded(testing::RecordedMenus().calls, QStringLiteral("EnableDoctorHandMenu(True)")));
    EXPECT_TRUE(ReportedErrors().empty());
}

// The message field says what can be done now: the last round's instruction goes as its cards go
// back to the stock, and the deal's text before the box that names the leader, whichever side
// leads.
TEST_F(RoundSetupTest, NeitherTheLastRoundsInstructionNorTheDealsTextOutstaysIt) {
    for (const int round : {2, 3}) {
        SCOPED_TRACE(round == 2 ? "the player leads" : "the opponent leads");
        Game().RoundNumber = round;
        ShowStatusDisplay(5);  // "Play a card." of the round before
        ASSERT_EQ(Game().StatusDisplayText, QStringLiteral("Play a card."));
        QString whileCardsReturn = QStringLiteral("(not seen)");
        QString whileBoxIsUp = QStringLiteral("(not seen)");
        WatchAnimation(testing::NotedAs([&](const QString& call) {
            testing::AnimationCalls() << call;
            if (call == QLatin1String("ReturnCardsToStock")) whileCardsReturn = Game().StatusDisplayText;
        }));
        AnswerNextModal([&](Form& box) {
            whileBoxIsUp = Game().StatusDisplayText;
            box.Unload(CloseReason::User);
        });
        AnimState().SkipReturnAnimation = true;
        NewDeal();
        testing::FreshAnimation();
        EXPECT_EQ(whileCardsReturn, QStringLiteral("Setting up game..."));
        EXPECT_EQ(whileBoxIsUp, QStringLiteral("Ready to start.")) << "not \"Dealing...\"";
        if (round == 2) {
            EXPECT_EQ(Game().StatusDisplayText, QStringLiteral("Play a card."));
        }
        EXPECT_TRUE(ReportedErrors().empty());
    }
}

TEST_F(RoundSetupTest, TheStockGoesToTheDealersEdgeAndTheHandIsTurnedFaceUp) {
    NewDeal();
    const PictureBox& deck = DeckBox();
    const PictureBox& mat = TableMat();
    const QStringList flights = DealFlights();
    ASSERT_FALSE(flights.isEmpty());
    EXPECT_EQ(flights.first(), testing::CallText("MoveFloatCard", kFlightDeal, false, StockMiddleX(), mat.Top() + 10))
        << "in the middle, to the opponent's edge: the opponent deals when the player leads";
    EXPECT_EQ(deck.Left(), (mat.Left() - 71 + 1) / 2) << "after the deal the stock is at its home beside the table";
    EXPECT_EQ(deck.Top(), mat.Top() + 2);
    const CardDisplayGeometry& cards = HandGeometry();
    EXPECT_EQ(flights.last(), testing::CallText("MoveFloatCard", kFlightTurn, true, PlayerArea().Left() + cards.PlayerHandLeft,
                                       PlayerArea().Top()));
    // The fans of the deal drew backs into the float card too; the hand's turn-over draws the last.
    const QStringList drawn = cardAreas->DrawnInto(QStringLiteral("picFloatCard"));
    ASSERT_GE(drawn.size(), 12);
    const QStringList backs = drawn.mid(drawn.size() - 12);
    for (int k = 0; k < 12; ++k) {
        EXPECT_TRUE(backs[k].startsWith(testing::CallText("CrdBlt", QStringLiteral("picFloatCard"), k * cards.PlayerCardStep, 0).chopped(1) + QStringLiteral(", ")))
            << "a back for every card of the hand: " << backs[k].toStdString();
    }
    EXPECT_EQ(backs.first(), testing::CallText("CrdBlt", QStringLiteral("picFloatCard"), 0, 0, 71, 96, 2 * 72, 4 * 96, kSrcCopy))
        << "the first back of the card images";
    EXPECT_EQ(backs.last(), testing::CallText("CrdBlt", QStringLiteral("picFloatCard"), 11 * cards.PlayerCardStep, 0, 71, 96, 2 * 72,
                                     4 * 96, kSrcCopy));
    EXPECT_TRUE(CallsOf(testing::AnimationCalls(), QStringLiteral("GetFloatCorners"))
                    .last()
                    .endsWith(QStringLiteral(", %1, 96)").arg(cards.PlayerHandWidth)))
        << "the float card holds the whole hand as it lands";
    EXPECT_EQ(FloatCard().Width(), TheTableLayoutLink().cardWidth) << "and rests as one card";
}

TEST_F(RoundSetupTest, TheOpponentLeadsAndPlaysItsFirstCard) {
    Game().RoundNumber = 3;
    int statusMeanwhile = 0;
    std::size_t boxesBefore = 0;
    testing::TheOpponentDouble().opponentsTurn = [&] {
        statusMeanwhile = Game().PlayStatus;
        boxesBefore = testing::ShownMessages().size();
        return true;
    };
    NewDeal();
    EXPECT_EQ(boxesBefore, 1u) << "who starts is told before the opponent leads";
    EXPECT_EQ(testing::ShownMessages()[0].message, QStringLiteral("You dealt.\n\nOpponent's turn to start."));
    EXPECT_EQ(statusMeanwhile, 5);
    EXPECT_EQ(Game().PlayStatus, 3);
    EXPECT_EQ(testing::TheOpponentDouble().calls.last(), QStringLiteral("OpponentsTurn"));
    EXPECT_EQ(Game().TrickLeader, kOpponentSide);
    EXPECT_EQ(Game().OpponentAction, 3);
    EXPECT_FALSE(Core().MustWait);
    const PictureBox& mat = TableMat();
    ASSERT_FALSE(DealFlights().isEmpty());
    EXPECT_EQ(DealFlights().first(), testing::CallText("MoveFloatCard", kFlightDeal, false, StockMiddleX(), mat.Top() + mat.Height() - 96 - 10))
        << "the player deals from the player's edge";
}

TEST_F(RoundSetupTest, AnAbandonedFirstTurnEndsTheSetUp) {
    Game().RoundNumber = 3;
    testing::TheOpponentDouble().opponentsTurn = [] { return false; };
    NewDeal();
    EXPECT_EQ(testing::TheOpponentDouble().calls.last(), QStringLiteral("OpponentsTurn"));
    EXPECT_TRUE(Core().MustWait) << "left to the routine that abandoned the turn";
    EXPECT_TRUE(StatusBar().Enabled());
}

TEST_F(RoundSetupTest, AReplayDealsTheSamePackWithoutShufflingOrCutting) {
    testing::SetOrderedDeck(48);
    Game().ReplayDeal = true;
    Game().RoundNumber = 1;
    Prefs().NewGameDealCut = true;
    Prefs().SoundShuffle = QStringLiteral("shuffle.wav");
    NewDeal();
    const GameState& g = Game();
    EXPECT_EQ(PlayerHand(), (std::vector<int>{10, 20, 30, 70, 80, 90, 130, 140, 150, 190, 200, 210}));
    EXPECT_EQ(g.TurnUpCard, 480);
    EXPECT_EQ(g.GameLeader, kOpponentSide) << "unchanged";
    EXPECT_FALSE(g.DealerByCut);
    EXPECT_FALSE(Recorded(testing::RemarkCalls(), QStringLiteral("GetRandomText(13)"))) << "no cut";
    EXPECT_FALSE(Recorded(testing::SoundCalls(), QStringLiteral("PlaySoundEffect(shuffle.wav, False, True)")));
}

// No undo reaches back past a deal: what the last round left (its turn's undo, a meld's steps, an
// automatic mode's moves) is gone, so the round's first undo takes its own base.
TEST_F(RoundSetupTest, ANewDealLeavesNothingToUndo) {
    TableLayout().CanUndo = true;
    AutoState().UndoDepth = 2;
    testing::RecordedMenus().undoActionEnabled = true;
    NewDeal();
    EXPECT_FALSE(TableLayout().CanUndo);
    EXPECT_EQ(AutoState().UndoDepth, 0);
    EXPECT_FALSE(testing::RecordedMenus().undoActionEnabled);
}

TEST_F(RoundSetupTest, AChangedTournamentCodeTurnsAReplayIntoAShuffle) {
    testing::SetOrderedDeck(48);
    Game().ReplayDeal = true;
    Game().LastTournamentCode = -1;
    Prefs().TournamentSequenceCode = 2;
    NewDeal();
    EXPECT_FALSE(Game().ReplayDeal);
    EXPECT_EQ(Game().ShuffleSeed, (100 + 2) * 44.0);
    EXPECT_EQ(Game().LastTournamentCode, 2);
    EXPECT_EQ(Pack(), PackOfSeed((100 + 2) * 44.0, 2));
}

TEST_F(RoundSetupTest, StartAndRedealEnterTheSetUp) {
    Game().ReplayDeal = true;
    testing::SetOrderedDeck(48);
    StartRound(true);
    EXPECT_EQ(Game().ShuffleSeed, 777) << "a fresh shuffle";
    const std::vector<int> dealt = Pack();
    const std::vector<int> hand = PlayerHand();

    // The dix exchange put another card at the end of the pack; a replay puts the turn-up back.
    Game().Deck[48] = 10;
    Scores().RoundCount = 3;
    Game().PlayerGameTotal = 500;
    InitiateRedeal(true);
    const GameState& g = Game();
    EXPECT_EQ(Pack(), dealt);
    EXPECT_EQ(PlayerHand(), hand);
    EXPECT_EQ(g.RoundNumber, 1);
    EXPECT_EQ(g.PlayerGameTotal, 0);
    EXPECT_EQ(Scores().RoundCount, 0);
    EXPECT_TRUE(Scores().ScoreboardDirty);
}

// A new game broken into a round in play: neither the old game's totals nor the broken-off round's
// points stand on the sheet, not while the deal waits for the start button and not after it. The
// foot row stands in both phases when every trick scores, and with scoring by round.
TEST_F(RoundSetupTest, ARedealLeavesNothingOfTheOldGameOnTheSheet) {
    for (const bool byRound : {false, true}) {
        SCOPED_TRACE(byRound ? "scoring by round" : "every trick scored");
        Prefs().AllTricks = !byRound;
        Prefs().ScoreByRound = byRound;
        Prefs().AutoStart = false;
        Prefs().DixDealt = false;
        GameState& g = Game();
        g.PlayPhase = 2;
        Scores().RoundCount = 2;
        g.PlayerGameTotal = 474;
        g.OpponentGameTotal = 130;
        g.PlayerRoundScore = 96;
        g.OpponentRoundScore = 58;
        g.PlayerRoundMeldPoints = 40;
        g.OpponentRoundMeldPoints = 20;
        std::vector<SheetItem> waiting;
        // The player presses the start button once the deal waits for it.
        QTimer presser;
        presser.setInterval(1);
        QObject::connect(&presser, &QTimer::timeout, [&waiting] {
            if (!TableLayout().WaitingForStart || !TableLayout().AwaitingStartClick) return;
            waiting = ScoresheetItems(10);
            TableLayout().AwaitingStartClick = false;
        });
        presser.start();
        InitiateRedeal(false);
        const std::vector<SheetItem> nothing{{kSheetHeading, 0, 0}, {kSheetRoundPoints, 0, 0}};
        EXPECT_EQ(waiting, nothing) << "while the start button waits";
        EXPECT_EQ(ScoresheetItems(10), nothing) << "once dealt";
        EXPECT_EQ(g.RoundNumber, 1);
    }
}

TEST_F(RoundSetupTest, AQuickDealDrawsTheSortedHandAtOnce) {
    Prefs().QuickDeal = true;
    NewDeal();
    EXPECT_TRUE(CallsOf(testing::AnimationCalls(), QStringLiteral("MoveFloatCard")).isEmpty());
    const QStringList drawn = cardAreas->DrawnInto(QStringLiteral("PlayerArea"));
    EXPECT_EQ(drawn.size(), 12) << "the sorted hand drawn once, a whole card a slot (rounded corners)";
    for (const QString& call : drawn) EXPECT_FALSE(call.contains(testing::CallText("", 4 * 96).mid(1).chopped(1) + QLatin1Char(','))) << "face up";
    const QString trump = testing::FaceCopy(QStringLiteral("Upcard"), 0, 0, Game().Deck[Game().DeckSize]);
    ASSERT_TRUE(cardAreas->cardsDrawn.contains(trump));
    EXPECT_GT(cardAreas->cardsDrawn.indexOf(trump), cardAreas->cardsDrawn.lastIndexOf(drawn.last())) << "the trump card after the hand";
    EXPECT_EQ(DeckBox().Left(), (TableMat().Left() - 71 + 1) / 2) << "the stock at its home";
    EXPECT_EQ(CallsOf(testing::SoundCalls(), QStringLiteral("PlaySoundEffect")).size(), 3) << "the shuffle, the hand and the trump card";
}

TEST_F(RoundSetupTest, ADealtDixScoresForTheDealer) {
    Prefs().DixDealt = true;
    // Round 2 is led by the player: the opponent dealt.
    SetGameSeed(SeedTurningUpTheDix(2));
    NewDeal();
    const ScoreState& s = Scores();
    ASSERT_EQ(s.ScoreEntryCount, 1);
    EXPECT_EQ(s.ScoreEntries[1].Side, kOpponentSide);
    EXPECT_EQ(s.ScoreEntries[1].Text, QStringLiteral("Dix dealt"));
    EXPECT_EQ(s.ScoreEntries[1].Points, 10);
    EXPECT_EQ(Game().OpponentRoundScore, 10);
    EXPECT_EQ(Game().OpponentRoundMeldPoints, 10);
    EXPECT_TRUE(Recorded(testing::RecordedAutoModes().calls, QStringLiteral("AddScenarioTrack(5, 108)")));
    EXPECT_EQ(Game().PlayStatus, 3) << "no knock below the goal";
    EXPECT_TRUE(CallsOf(testing::TheOpponentDouble().calls, QStringLiteral("EndRound")).isEmpty());

    // Round 3 is led by the opponent: the player dealt; with score by round no meld points.
    Prefs().ScoreByRound = true;
    Prefs().GameType = 1;
    ResetScores();
    Game().RoundNumber = 3;
    SetGameSeed(SeedTurningUpTheDix(3));
    NewDeal();
    ASSERT_EQ(s.ScoreEntryCount, 1);
    EXPECT_EQ(s.ScoreEntries[1].Side, kPlayerSide);
    EXPECT_EQ(s.ScoreEntries[1].Text, QStringLiteral("Seven dealt"));
    EXPECT_EQ(Game().PlayerRoundScore, 10);
    EXPECT_EQ(Game().PlayerRoundMeldPoints, 0);
}

TEST_F(RoundSetupTest, TheOpponentKnocksWhenItsDealtDixReachesTheGoal) {
    Prefs().DixDealt = true;
    SetGameSeed(SeedTurningUpTheDix(2));
    Game().OpponentGameTotal = 995;
    // The round ends at once: the end-of-round window is the first to come up.
    bool ended = false;
    testing::QueuedWindowAnswers().push_back([&](Form& window) {
        ended = true;
        EXPECT_TRUE(Recorded(testing::SoundCalls(), QStringLiteral("SpeakOut(1, I have knocked)")));
        EXPECT_TRUE(testing::ShownMessages().empty()) << "nobody is told who starts";
        EXPECT_FALSE(Core().MustWait);
        window.Unload();
    });
    NewDeal();
    EXPECT_TRUE(ended);
    EXPECT_EQ(Scores().OpponentGamesWon, 1) << "the knock won the game";

    Prefs().NoKnock = true;
    ResetGame();
    ResetScores();
    Game().RoundNumber = 2;
    Game().GameLeader = kOpponentSide;
    SetGameSeed(SeedTurningUpTheDix(2));
    Game().OpponentGameTotal = 995;
    NewDeal();
    EXPECT_EQ(Scores().RoundCount, 0) << "knocking disallowed: the round is played";
    EXPECT_EQ(Game().PlayStatus, 3);
}

TEST_F(RoundSetupTest, ThePlayerMayKnockAfterDealingADixThatReachesTheGoal) {
    Prefs().DixDealt = true;
    Game().RoundNumber = 3;
    SetGameSeed(SeedTurningUpTheDix(3));
    Game().PlayerGameTotal = 990;
    testing::DisplayGameRecorder game;
    game.Install();
    testing::QueuedMessageAnswers().push_back(2);
    NewDeal();
    ASSERT_FALSE(testing::ShownMessages().empty());
    EXPECT_EQ(testing::ShownMessages()[0].title, QStringLiteral("You Could Knock"));
    EXPECT_TRUE(game.calls.isEmpty());
    EXPECT_TRUE(Recorded(testing::TheOpponentDouble().calls, QStringLiteral("OpponentsTurn"))) << "declined: the opponent leads";

    Prefs().AutoKnock = true;
    testing::TheOpponentDouble().calls.clear();
    testing::ShownMessages().clear();
    NewDeal();
    EXPECT_EQ(game.calls, QStringList{QStringLiteral("EndRound(True)")});
    EXPECT_TRUE(testing::ShownMessages().empty()) << "knocked without a question";
    EXPECT_TRUE(CallsOf(testing::TheOpponentDouble().calls, QStringLiteral("OpponentsTurn")).isEmpty());
    EXPECT_FALSE(Core().MustWait);
}

// A game kept as its deal waited for the first move (as a sleep keeps it, with the box naming the
// leader up or the knock a dealt dix offers) and resumed goes on from there as the deal went on:
// the same box again, then the leader's first move. Until that hand-over nobody is to move, so that
// the game kept is one the saved game's reader takes.
TEST_F(RoundSetupTest, AGameKeptAtTheDealGoesOnFromThere) {
    const struct {
        const char* name;
        int round;
        bool dixAtTheGoal;
        const char* box;
        bool opponentLeads;
    } cases[] = {
        {"the box naming the player", 2, false, "Game 1 - Round 2", false},
        {"the box naming the opponent", 3, false, "Game 1 - Round 3", true},
        {"the knock the player's dealt dix offers", 3, true, "You Could Knock", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameState& g = Game();
        g.RoundNumber = c.round;
        g.WhoseTurn = kPlayerSide;  // as the round before left it
        if (c.dixAtTheGoal) {
            Prefs().DixDealt = true;
            SetGameSeed(SeedTurningUpTheDix(c.round));
            g.PlayerGameTotal = 990;
            testing::QueuedMessageAnswers().push_back(2);  // no knock
        }
        // The opponent's lead, which hands the turn to the player.
        testing::TheOpponentDouble().opponentsTurn = [] {
            Game().WhoseTurn = kPlayerSide;
            return true;
        };
        GameState kept;
        ScoreState keptScores;
        bool seen = false;
        testing::MessageWatcher() = [&](const testing::ShownMessage& box) {
            if (seen || box.title != QLatin1String(c.box)) return;
            seen = true;
            kept = Game();
            keptScores = Scores();
        };
        NewDeal();
        testing::MessageWatcher() = {};
        ASSERT_TRUE(seen);
        EXPECT_EQ(kept.PlayStatus, kStatusAfterDeal);
        EXPECT_EQ(kept.WhoseTurn, kNoSide) << "nobody to move until the hand-over";

        // The game as kept, resumed: no turn file of the round yet.
        const QString box = testing::ShownMessages().front().message;
        CleanupTurnBackups();
        AutoState().TurnFileNumber = AutoState().LastTurnFileNumber = kNoTurnFile;
        g = kept;
        Scores() = keptScores;
        testing::ShownMessages().clear();
        testing::TheOpponentDouble().calls.clear();
        if (c.dixAtTheGoal) testing::QueuedMessageAnswers().push_back(2);
        Core().MustWait = true;
        GoOnFromTheDeal();
        ASSERT_FALSE(testing::ShownMessages().empty());
        EXPECT_EQ(testing::ShownMessages().front().title, QLatin1String(c.box));
        EXPECT_EQ(testing::ShownMessages().front().message, box) << "the same box again";
        EXPECT_EQ(g.TrickLeader, c.opponentLeads ? kOpponentSide : kPlayerSide);
        EXPECT_EQ(CallsOf(testing::TheOpponentDouble().calls, QStringLiteral("OpponentsTurn")).size(), c.opponentLeads ? 1 : 0);
        EXPECT_EQ(g.WhoseTurn, kPlayerSide);
        EXPECT_EQ(g.PlayStatus, kStatusPlayerPlays);
        EXPECT_TRUE(g.PlayerCards == kept.PlayerCards && g.OpponentCards == kept.OpponentCards && g.Deck == kept.Deck);
        EXPECT_EQ(Scores().ScoreEntryCount, keptScores.ScoreEntryCount) << "the dealt dix scored once";
        if (!c.opponentLeads) {
            EXPECT_EQ(AutoState().TurnFileNumber, 1) << "the player's turn file written as his turn begins";
        }
        EXPECT_FALSE(Core().MustWait);
        EXPECT_TRUE(ReportedErrors().empty());
    }
}

TEST_F(RoundSetupTest, AFinishingSessionStopsAfterTheDeal) {
    AutoState().AutoActive = true;
    AutoState().TutorialMode = true;
    AutoState().AutoSessionOn = false;
    Prefs().QuickDeal = true;  // a quick deal runs to its end
    NewDeal();
    EXPECT_EQ(Game().PlayerCardCount, 12);
    EXPECT_TRUE(Game().NoRoundInPlay);
    EXPECT_TRUE(cardAreas->DrawnInto(QStringLiteral("PlayerArea")).isEmpty()) << "neither sorted nor shown";
    EXPECT_FALSE(Recorded(testing::RemarkCalls(), QStringLiteral("GetRandomText(19)"))) << "nobody is told who starts";
}

// Presses the cut button whenever the cut waits for it, a second later each time.
class CutPresser {
public:
    explicit CutPresser(testing::FakeClock& clock) {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [&clock] {
            GameState& g = Game();
            // As the player: only while the status bar's button can be pressed.
            if ((g.CuttingForDeal == 1 || g.CuttingForDeal == 3) && StatusBar().Enabled()) {
                clock.Advance(1000);
                g.CuttingForDeal = 2;
            }
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

TEST_F(RoundSetupTest, TheCutDecidesTheLeaderAndTheGameKeepsItsSeed) {
    Game().RoundNumber = 1;
    SetGameSeed(12345);
    Prefs().NewGameDealCut = true;
    CutPresser presser(clock);
    NewDeal();
    const GameState& g = Game();
    EXPECT_TRUE(g.DealerByCut);
    EXPECT_EQ(g.CuttingForDeal, 0);
    EXPECT_FALSE(TableLayout().AwaitingStartClick);
    EXPECT_EQ(GameSeed(), 12345);
    EXPECT_EQ(Pack(), PackOfSeed(12345, 1)) << "dealt exactly as without the cut";
    EXPECT_TRUE(Recorded(testing::RemarkCalls(), QStringLiteral("GetRandomText(13)")));
    const QStringList speech = testing::SoundCalls();
    if (g.GameLeader == kOpponentSide) {
        EXPECT_TRUE(Recorded(speech, QStringLiteral("SpeakOut(0, %1)").arg(testing::Remark(17)))) << "the player deals";
    } else {
        EXPECT_TRUE(Recorded(speech, QStringLiteral("SpeakOut(1, %1)").arg(testing::Remark(16)))) << "the opponent deals";
    }
    // In an odd game the player cuts first: slot 12, to the left of the stock.
    const QStringList corners = CutCorners();
    ASSERT_GE(corners.size(), 2);
    EXPECT_TRUE(corners[0].startsWith(QStringLiteral("GetFloatCorners(%1, ").arg(StockMiddleX() - 71 - 5))) << corners[0].toStdString();
    EXPECT_TRUE(Recorded(testing::TheMainWindowDouble().calls, QStringLiteral("StartMenusEnabled(False)")));
    EXPECT_EQ(OpponentArea().Width(), TableMat().Width() - 12) << "the hand areas are back in their bands";
}

// A finished game played again deals its own packs, the first round's too, whatever pack the game
// broken off left in memory, with the cut for deal as without it; and without waiting for the start
// button.
TEST_F(RoundSetupTest, AReplicatedGameDealsEachOfItsRoundsPacksAgain) {
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "with the cut for deal" : "without the cut");
        Prefs().NewGameDealCut = cut;
        GameState& g = Game();
        StartRound(false);  // round 2 of the game in memory, from its seed 777
        ASSERT_EQ(Pack(), PackOfSeed(777, 2));
        Scores().RoundCount = 1;
        cardAreas->boxesCleared.clear();
        Prefs().AutoStart = false;
        {
            CutPresser presser(clock);
            ReplicateGame(4242);
        }
        Prefs().AutoStart = true;
        EXPECT_EQ(Pack(), PackOfSeed(4242, 1)) << "the first round's pack";
        EXPECT_EQ(g.RoundNumber, 1);
        EXPECT_EQ(GameSeed(), 4242);
        EXPECT_EQ(Scores().RoundCount, 0);
        EXPECT_FALSE(g.NoRoundInPlay) << "dealt at once";
        EXPECT_FALSE(g.RedealInProgress);
        EXPECT_FALSE(CallsOf(cardAreas->boxesCleared, QStringLiteral("ClearScoresheet")).isEmpty());
        g.RoundNumber = 2;
        StartRound(false);
        EXPECT_EQ(Pack(), PackOfSeed(4242, 2)) << "the next round's pack";
        SetGameSeed(777);
        g.RoundNumber = 2;
    }
}

TEST_F(RoundSetupTest, TheFullPackIsCutAtItsQuarterAndItsHalf) {
    Prefs().Stock64 = true;
    Prefs().NewGameDealCut = true;
    // The throw-away pack of the clock's time, as the set-up will shuffle it: the game's seed is
    // left for the round's own.
    Game().RoundNumber = 1;
    SetGameSeed(4321);
    ASSERT_TRUE(Shuffle(PackUse::Cut));
    EXPECT_EQ(GameSeed(), 4321);
    EXPECT_NE(Pack(), PackOfSeed(4321, 1));
    const int playerCut = Game().Deck[16];
    const int opponentCut = Game().Deck[32];
    ResetGame();
    Game().RoundNumber = 1;
    SetGameSeed(4321);
    CutPresser presser(clock);
    NewDeal();
    const QStringList flips = CallsOf(testing::AnimationCalls(), QStringLiteral("SetFlipInfo"));
    ASSERT_GE(flips.size(), 2);
    EXPECT_EQ(flips[0], testing::CallText("SetFlipInfo", 1, 1, playerCut));
    EXPECT_EQ(flips[1], testing::CallText("SetFlipInfo", 1, 1, opponentCut));
    EXPECT_EQ(Game().GameLeader, ValueOf(playerCut) > ValueOf(opponentCut) ? kOpponentSide : kPlayerSide);
    EXPECT_EQ(Pack(), PackOfSeed(4321, 1));
}

TEST_F(RoundSetupTest, ATiedCutIsCutAgainOnANewPack) {
    Game().RoundNumber = 1;
    Game().GameNumber = 2;  // the opponent cuts first, before each press
    Prefs().NewGameDealCut = true;
    Prefs().AnimationRate = 0;  // the cards jump: their corners are read only where the cut puts them
    // A time of day whose throw-away pack ties and whose next second does not.
    auto ties = [this](int second) {
        clock.SetNow(QDateTime(QDate(2026, 1, 15), QTime(10, 0).addSecs(second)));
        SetGameSeed(-1.0);
        Game().RoundNumber = 1;
        EXPECT_TRUE(Shuffle());
        return ValueOf(Game().Deck[12]) == ValueOf(Game().Deck[24]);
    };
    int start = 0;
    while (!(ties(start) && !ties(start + 1))) ++start;
    ResetGame();
    Game().RoundNumber = 1;
    Game().GameNumber = 2;
    SetGameSeed(-1.0);
    clock.SetNow(QDateTime(QDate(2026, 1, 15), QTime(10, 0).addSecs(start)));

    CutPresser presser(clock);
    NewDeal();
    const QStringList speech = CallsOf(testing::RemarkCalls(), QStringLiteral("GetRandomText"));
    EXPECT_EQ(speech.mid(0, 3), (QStringList{QStringLiteral("GetRandomText(13)"), QStringLiteral("GetRandomText(15)"),
                                             QStringLiteral("GetRandomText(14)")}));
    EXPECT_TRUE(Game().DealerByCut);
    ASSERT_EQ(CutCorners().size(), 4) << "two cuts of two cards";
    EXPECT_TRUE(CutCorners()
                    .at(2)
                    .startsWith(QStringLiteral("GetFloatCorners(%1, ").arg(StockMiddleX() + 71 + 5)))
        << "the opponent cuts again first";
    EXPECT_EQ(GameSeed(), Game().ShuffleSeed) << "a fresh seed for the game";
}

TEST_F(RoundSetupTest, TheShutDownBreaksOffTheWaitForTheCut) {
    Game().RoundNumber = 1;
    Prefs().NewGameDealCut = true;
    QTimer::singleShot(0, [] { Core().ShuttingDown = true; });
    NewDeal();
    EXPECT_EQ(Game().CuttingForDeal, 1) << "the player never cut";
    EXPECT_EQ(Game().PlayerCardCount, 0) << "nothing dealt";
}

TEST_F(RoundSetupTest, NoCutInAnAutomaticModeAndTheGameKeepsItsSeed) {
    Game().RoundNumber = 1;
    Prefs().NewGameDealCut = true;
    AutoState().AutoActive = true;
    AutoState().AutoSessionOn = true;  // AutoStep
    NewDeal();
    EXPECT_FALSE(Recorded(testing::RemarkCalls(), QStringLiteral("GetRandomText(13)"))) << "no cut";
    EXPECT_FALSE(Game().DealerByCut);
    EXPECT_EQ(GameSeed(), 777);
    EXPECT_EQ(Pack(), PackOfSeed(777, 1)) << "dealt as without the cut's preference";
}

class OnlineRoundTest : public RoundSetupTest {
protected:
    void TearDown() override {
        ticker.stop();
        RoundSetupTest::TearDown();
    }
    // The peer of the test at the level given, the other copy of a game whose round 1 it deals: as
    // guest it answers this side's "Dr" with the seed and its own "Dr", and this side's "Dp" with
    // its "Dp"; as host it says "Dr" first, and answers this side's "Dr" with the seed and its "Dp".
    // Asked for the seed ("Rs") it deals it; where nothing asks (the first deal from level 3 on)
    // it deals it while this side has none. The order of this side's messages and the peer's
    // readiness is noted. The test clock runs, so the waits between askings end.
    void Connect(int role, int level) {
        ASSERT_TRUE(peer.Connect());
        peer.SetLevel(level);
        LinkState().OnlineGame = true;
        LinkState().OnlineRole = role;
        Game().GameNumber = 2;
        Game().RoundNumber = 1;
        Game().GameLeader = kPlayerSide;  // the peer deals round 1
        peer.onMessage = [this, role](const testing::TestPeer::Message& m) {
            events << m.code;
            if (dropAt == QStringLiteral("service")) {
                Online().LinkDropped = true;
                return;
            }
            if (m.code == QStringLiteral("Rs")) Deal();
            if (m.code == QStringLiteral("Dr")) {
                Deal();
                PeerSays(role == kRoleHost ? QStringLiteral("Dr") : QStringLiteral("Dp"));
            }
            if (m.code == QStringLiteral("Dp") && role == kRoleHost) PeerSays(QStringLiteral("Dp"));
        };
        if (role == kRoleGuest) PeerSays(QStringLiteral("Dr"));
        QObject::disconnect(&ticker, nullptr, nullptr, nullptr);
        QObject::connect(&ticker, &QTimer::timeout, [this, level] {
            clock.Advance(100);
            if (level >= 3 && Game().DealSeed == 0 && dropAt.isEmpty() && peer.Idle()) Deal();
            if (dropAt == QStringLiteral("seed") && Game().DealSeed == 0) Online().LinkDropped = true;
        });
        ticker.start(1);
    }
    void PeerSays(const QString& code) {
        events << QStringLiteral("peer ") + code;
        peer.Send(code, QStringLiteral("0"));
    }
    void Deal() {
        if (dropAt != QStringLiteral("seed")) peer.Send(QStringLiteral("DN"), QStringLiteral("5678"));
    }
    // This side's messages (all read) and the peer's readiness, without the askings for the seed.
    QStringList Events() {
        EXPECT_TRUE(peer.Drain());
        QStringList shown = events;
        shown.removeAll(QStringLiteral("Rs"));
        return shown;
    }

    testing::TestPeer peer;
    QTimer ticker;
    QStringList events;
    QString dropAt;
};

TEST_F(OnlineRoundTest, TheHostSaysReadyFirstAndTheGuestAnswers) {
    Connect(kRoleHost, 2);
    QString statusAtReady;
    const auto noteReady = peer.onMessage;
    peer.onMessage = [&](const testing::TestPeer::Message& m) {
        if (m.code == QStringLiteral("Dr")) statusAtReady = Game().StatusDisplayText;
        noteReady(m);
    };
    NewDeal();
    EXPECT_EQ(Events(), (QStringList{QStringLiteral("Dr"), QStringLiteral("peer Dr"), QStringLiteral("Dp"), QStringLiteral("peer Dp")}))
        << "from level 2 on the acknowledgement is not sent";
    EXPECT_EQ(Game().ShuffleSeed, 5678);
    EXPECT_EQ(Game().PlayerCardCount, 12);
    EXPECT_FALSE(Online().PeerReadyToDeal) << "cleared for the next deal";
    EXPECT_EQ(statusAtReady, QStringLiteral("Waiting for deal...")) << "the peer deals round 1";

    events.clear();
    ResetGame();
    testing::FreshLink();
    Connect(kRoleGuest, 2);
    NewDeal();
    EXPECT_EQ(Events(), (QStringList{QStringLiteral("peer Dr"), QStringLiteral("Dr"), QStringLiteral("peer Dp"), QStringLiteral("Dp")}));
    EXPECT_EQ(Game().ShuffleSeed, 5678);
}

TEST_F(OnlineRoundTest, NoHandshakeAtTheFirstDealOrAtLevelOne) {
    Connect(kRoleHost, 1);
    NewDeal();
    // At level 1 the seed taken is acknowledged, and so is the hand-over of the first move.
    EXPECT_EQ(Events(), (QStringList{QStringLiteral("AK"), QStringLiteral("AK")}));
    EXPECT_FALSE(peer.GotOf(QStringLiteral("Rs")).isEmpty()) << "at level 1 the seed is asked for";
    EXPECT_EQ(Game().ShuffleSeed, 5678);

    events.clear();
    ResetGame();
    testing::FreshLink();
    Connect(kRoleHost, 4);
    Game().GameNumber = 1;
    NewDeal();
    EXPECT_TRUE(Events().isEmpty()) << "nothing asked, no acknowledgement from level 2 on";
    EXPECT_EQ(Game().ShuffleSeed, 5678);
    EXPECT_FALSE(Recorded(testing::RecordedMenus().calls, QStringLiteral("EnableDoctorHandMenu(True)"))) << "not online";
}

TEST_F(OnlineRoundTest, ALinkLostWhileWaitingForThePeerEndsTheSetUp) {
    dropAt = QStringLiteral("service");
    Connect(kRoleHost, 2);
    NewDeal();
    EXPECT_TRUE(peer.Drain());
    EXPECT_EQ(events, QStringList{QStringLiteral("Dr")});
    EXPECT_TRUE(CallsOf(testing::SoundCalls(), QStringLiteral("PlaySoundEffect")).isEmpty()) << "nothing shuffled";
    EXPECT_EQ(Game().PlayerCardCount, 0);
}

TEST_F(OnlineRoundTest, ALinkLostDuringTheSeedExchangeDealsNothing) {
    dropAt = QStringLiteral("seed");
    Connect(kRoleHost, 1);
    testing::SetOrderedDeck(48);
    NewDeal();
    const GameState& g = Game();
    EXPECT_EQ(g.PlayerCardCount, 0) << "the old pack is never dealt";
    EXPECT_EQ(g.Deck[1], 10);
    EXPECT_EQ(HandGeometry().PlayerHandWidth, 0) << "no row laid out";
    EXPECT_TRUE(Events().isEmpty());
}

}  // namespace
}  // namespace rvz
