/*
 * Checks how Shuffle picks a seed and turns it into a pack. Offline the seed comes from the auto
 * play game, the tournament setting, the kept game seed or, when that is -1, the clock; online the
 * dealing side sends its seed as a DN message and the other side waits for it. The pack depends on
 * seed and round number together, so the tests compare Pack() with PackOfSeed or with another
 * shuffle. A TestPeer plays the other copy, and a timer can move the test clock for waits that end
 * only as time passes.
 */
#include "game/shuffle.h"

#include "audio/speech_output.h"
#include "model/deck.h"
#include "model/game_seed.h"
#include "model/link_state.h"
#include "online/state.h"
#include "support/fresh_link.h"
#include "support/game_fixture.h"
#include "support/test_peer.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace rvz {
namespace {

class ShuffleTest : public testing::GameTest {
protected:
    void TearDown() override {
        // The timer's callback advances the base fixture's clock, so the timer is stopped before
        // the base class tears down.
        ticker.stop();
        GameTest::TearDown();
    }
    // The peer connected, both speaking the level, in an online game.
    void GoOnline(int level) {
        ASSERT_TRUE(peer.Connect());
        peer.SetLevel(level);
        LinkState().OnlineGame = true;
    }
    // An online game at level 4 in which this side deals round 1 (the opponent leads it).
    void OnlineDealer(int role) {
        GoOnline(4);
        LinkState().OnlineRole = role;
        Game().GameLeader = kOpponentSide;
    }
    // The test clock moves 100 ms at each turn of the event loop's timer, so timed waits end.
    void RunClock() {
        // Each call adds a connection, so a second call in one test would move the clock 200 ms a
        // turn.
        QObject::connect(&ticker, &QTimer::timeout, [this] { clock.Advance(100); });
        ticker.start(1);
    }

    testing::TestPeer peer;
    QTimer ticker;
};

TEST_F(ShuffleTest, ItShufflesToTheSoundAfterSpeechHasEnded) {
    Prefs().SoundShuffle = QStringLiteral("\\shuffle.wav");
    sounds.engine->speakMs = 100;
    SpeakOut(0, QStringLiteral("Shuffling"));
    // Starts as true and is sampled when a sound call arrives, so the test also fails if the
    // shuffle sound is never played.
    bool speaking = true;
    const auto record = sounds.player->onCall;
    sounds.player->onCall = [&](const QString& call) {
        speaking = sounds.engine->IsSpeaking();
        // The callback that was installed before is still called, so the wrapper adds its sample
        // without dropping what that callback did.
        record(call);
    };
    ASSERT_TRUE(Shuffle());
    EXPECT_FALSE(speaking);
    EXPECT_EQ(testing::SoundCalls(), (QStringList{QStringLiteral("SpeakOut(0, Shuffling)"), QStringLiteral("PlaySoundEffect(\\shuffle.wav, False, True)")}));
}

// The seeds checked are 1 * 44 for game 1 and 3 * 44 = 132 for game 3. At the last shuffle the
// kept seed is still 44, so 132 also shows that auto play goes before a kept seed.
TEST_F(ShuffleTest, AutoPlayGameOneIsTheGameOfSeed44) {
    AutoState().AutoActive = true;
    AutoState().AutoPlayMode = true;
    ASSERT_TRUE(Shuffle());
    EXPECT_EQ(Game().ShuffleSeed, 44);
    EXPECT_EQ(GameSeed(), 44);
    const std::vector<int> autoPlay = Pack();

    // With auto play off the same number comes in as the kept seed, and the pack must not depend
    // on which way it came.
    AutoState().AutoActive = false;
    SetGameSeed(44);
    ASSERT_TRUE(Shuffle());
    EXPECT_EQ(Pack(), autoPlay) << "a kept seed deals the same game";

    Game().GameNumber = 3;
    AutoState().AutoActive = true;
    ASSERT_TRUE(Shuffle());
    EXPECT_EQ(Game().ShuffleSeed, 132);
}

// ShuffleSeed is 8932 in both rounds although 12345 is kept. Only the round number differs, and
// that is enough to change the pack.
TEST_F(ShuffleTest, TournamentDealingIgnoresTheGameSeed) {
    Prefs().TournamentSequenceCode = 3;
    Game().GameNumber = 2;
    SetGameSeed(12345);
    ASSERT_TRUE(Shuffle());
    EXPECT_EQ(Game().ShuffleSeed, 8932);
    const std::vector<int> round1 = Pack();
    Game().RoundNumber = 2;
    ASSERT_TRUE(Shuffle());
    EXPECT_EQ(Game().ShuffleSeed, 8932);
    EXPECT_NE(Pack(), round1) << "x moves on by 70 from round to round";
    EXPECT_EQ(Pack(), PackOfSeed(8932, 2));
}

TEST_F(ShuffleTest, LaterRoundsReuseTheGameSeedAndOnlyRoundOneRecordsIt) {
    SetGameSeed(777);
    Game().RoundNumber = 2;
    ASSERT_TRUE(Shuffle());
    EXPECT_EQ(Game().ShuffleSeed, 777);
    EXPECT_EQ(Pack(), PackOfSeed(777, 2));

    // -1 stands for no kept seed. Round 2 then draws a fresh one for its own pack but leaves -1 in
    // place.
    SetGameSeed(-1.0);
    ASSERT_TRUE(Shuffle());
    EXPECT_EQ(GameSeed(), -1.0) << "a fresh seed of a later round is not kept";
    EXPECT_GE(Game().ShuffleSeed, 0);
    EXPECT_LT(Game().ShuffleSeed, 1e8);
}

TEST_F(ShuffleTest, AFreshSeedComesFromTheTimeOfDay) {
    SetGameSeed(-1.0);
    ASSERT_TRUE(Shuffle());
    const double first = Game().ShuffleSeed;
    EXPECT_EQ(GameSeed(), first);
    // Round 1 stores the seed it drew, so -1 has to be set again before each shuffle, or the
    // stored seed would be reused and the clock not consulted.
    SetGameSeed(-1.0);
    ASSERT_TRUE(Shuffle());
    EXPECT_EQ(Game().ShuffleSeed, first) << "the clock stood still";
    clock.Advance(1000);
    SetGameSeed(-1.0);
    ASSERT_TRUE(Shuffle());
    EXPECT_NE(Game().ShuffleSeed, first);
}

TEST_F(ShuffleTest, TheDealingSideSendsItsSeedAsDigitsAndWaitsForTheReceipt) {
    OnlineDealer(1);
    bool awaitingWhenRead = false;
    // Sampled when the peer reads the message, while Shuffle is still running; once it has
    // returned, the flag is down again.
    peer.onMessage = [&](const testing::TestPeer::Message&) { awaitingWhenRead = Online().AwaitingReceipt; };
    ASSERT_TRUE(Shuffle());
    const GameState& g = Game();
    ASSERT_EQ(peer.Got(), QStringList{QStringLiteral("DN=") + DealSeedText(g.DealSeed)});
    // The seed travels as text, so it must read back as exactly the same number, or the two sides
    // would build different packs.
    EXPECT_EQ(ReadDealSeed(DealSeedText(g.DealSeed)), g.DealSeed) << peer.Got()[0].toStdString();
    EXPECT_GE(g.DealSeed, 1);
    EXPECT_LT(g.DealSeed, 1e10);
    EXPECT_EQ(g.ShuffleSeed, g.DealSeed);
    EXPECT_TRUE(awaitingWhenRead);
    EXPECT_FALSE(Online().AwaitingReceipt) << "it waited for the receipt";
    EXPECT_EQ(Pack(), PackOfSeed(g.DealSeed, 1));
}

TEST_F(ShuffleTest, BothCopiesBuildThePackFromTheSeedOnTheWire) {
    OnlineDealer(1);
    ASSERT_TRUE(Shuffle());
    // Text and pack are copied out before the game and link are started afresh for the other side.
    // If nothing was sent, value(0) gives an empty string.
    const QString sent = peer.GotOf(QStringLiteral("DN")).value(0);
    const std::vector<int> dealer = Pack();

    // The other copy: the player leads, so it waits for the seed, asking again every 700 ms below
    // level 3; the peer deals it at the second asking.
    ResetGame();
    testing::FreshLink();
    GoOnline(2);
    LinkState().OnlineRole = 2;
    int asked = 0;
    std::int64_t firstAsked = 0;
    std::int64_t secondAsked = 0;
    peer.onMessage = [&](const testing::TestPeer::Message& m) {
        if (m.code != QLatin1String("Rs")) return;
        ++asked;
        if (asked == 1) firstAsked = clock.Ticks();
        if (asked == 2) {
            secondAsked = clock.Ticks();
            peer.Send(QStringLiteral("DN"), sent);
        }
    };
    // The waits between askings are measured on the test clock, which stands still unless it is
    // advanced.
    RunClock();
    const std::int64_t start = clock.Ticks();
    ASSERT_TRUE(Shuffle());
    EXPECT_EQ(Pack(), dealer);
    EXPECT_EQ(peer.GotOf(QStringLiteral("Rs")).value(0), QStringLiteral("0"));
    EXPECT_GE(asked, 2);
    // With steps of 100 ms from the ticker, the smallest difference that passes is 800.
    EXPECT_GT(firstAsked - start, 700) << "asked after a wait";
    EXPECT_GT(secondAsked - firstAsked, 700);
}

TEST_F(ShuffleTest, FromProtocolLevelThreeTheWaitingSideOnlyListens) {
    GoOnline(3);
    // The timer fires while Shuffle waits in an event loop, so the seed arrives in the middle of
    // the wait.
    QTimer::singleShot(20, [this] { peer.Send(QStringLiteral("DN"), QStringLiteral("4242")); });
    ASSERT_TRUE(Shuffle());
    // Messages still under way must reach the peer first, or an empty list would prove nothing.
    // Got(true) also lists receipts, which Got() leaves out.
    ASSERT_TRUE(peer.Drain());
    EXPECT_TRUE(peer.Got().isEmpty()) << "nothing asked, only the seed receipted";
    EXPECT_EQ(peer.Got(true), QStringList{QStringLiteral("xR=1")});
    EXPECT_EQ(Game().ShuffleSeed, 4242);
}

TEST_F(ShuffleTest, ALinkLostWhileWaitingLeavesTheOldPack) {
    testing::SetOrderedDeck(48);
    Game().TurnUpCard = 480;
    // Status 1 or 2 would take the seed without an exchange, so it has to be 0 for Shuffle to wait
    // at all.
    Game().DealSeedStatus = 0;
    GoOnline(4);
    QTimer::singleShot(20, [] { Online().LinkDropped = true; });
    EXPECT_FALSE(Shuffle());
    const GameState& g = Game();
    EXPECT_EQ(g.DeckSize, 64);
    EXPECT_EQ(g.Deck[1], 10);
    EXPECT_EQ(g.TurnUpCard, 480);

    // The dealing side loses it while its seed waits for the receipt: the send stops waiting.
    testing::FreshLink();
    OnlineDealer(1);
    QStringList unanswered;
    peer.leaveUnanswered = [&](const testing::TestPeer::Message& m) {
        unanswered << m.Text();
        Online().LinkDropped = true;
        // Returning true holds the receipt back, so the sender is still waiting when the link
        // drops.
        return true;
    };
    Shuffle();
    EXPECT_EQ(unanswered, QStringList{QStringLiteral("DN=") + DealSeedText(g.DealSeed)}) << "sent once, never again";
    EXPECT_EQ(Online().ReceiptWaitCount, 0);
    EXPECT_TRUE(testing::ShownMessages().empty()) << "no give-up";
}

// Status 1 makes Shuffle draw the seed itself, status 2 makes it use the DealSeed already in the
// game. Both fall back to 0, so the special treatment covers one deal.
TEST_F(ShuffleTest, TheFirstOnlineDealTakesItsSeedWithoutAnExchange) {
    GoOnline(4);
    GameState& g = Game();
    g.DealSeedStatus = 1;  // the host's first deal
    ASSERT_TRUE(Shuffle());
    EXPECT_EQ(g.ShuffleSeed, g.DealSeed);
    EXPECT_EQ(GameSeed(), g.DealSeed);
    EXPECT_EQ(g.DealSeedStatus, 0);
    EXPECT_TRUE(Online().LastSentCode.isEmpty()) << "its seed goes out in the first deal's own message";
    const std::vector<int> host = Pack();

    // Copied because ResetGame starts the game state over; writing it back below stands in for the
    // seed the host would send.
    const double seed = g.DealSeed;
    ResetGame();
    g.DealSeedStatus = 2;  // the guest's first deal, the seed from the host
    g.DealSeed = seed;
    ASSERT_TRUE(Shuffle());
    EXPECT_EQ(Pack(), host);
    EXPECT_EQ(g.DealSeedStatus, 0);
}

}  // namespace
}  // namespace rvz
