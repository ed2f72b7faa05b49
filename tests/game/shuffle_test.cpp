#include "game/shuffle.h"

#include "model/deck.h"
#include "model/link_state.h"
#include "online/link_seam.h"
#include "online/state.h"
#include "support/fresh_link.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace rvz {
namespace {

class ShuffleTest : public testing::GameTest {
protected:
    // An online game in which this side deals round 1 (the opponent leads it).
    static void OnlineDealer(int role) {
        LinkState().OnlineGame = true;
        LinkState().OnlineRole = role;
        Online().ProtocolLevel = 4;
        Game().GameLeader = kOpponentSide;
    }
};

TEST_F(ShuffleTest, ItShufflesToTheSoundAfterSpeechHasEnded) {
    Prefs().SoundShuffle = QStringLiteral("\\shuffle.wav");
    ASSERT_TRUE(Shuffle());
    EXPECT_EQ(Sound().calls, (QStringList{QStringLiteral("WaitForQuiet"), QStringLiteral("PlaySoundEffect(\\shuffle.wav, False, True)"),
                                          QStringLiteral("WaitForQuiet")}));
}

TEST_F(ShuffleTest, AutoPlayGameOneIsTheGameOfSeed44) {
    AutoState().AutoActive = true;
    AutoState().AutoPlayMode = true;
    ASSERT_TRUE(Shuffle());
    EXPECT_EQ(Game().ShuffleSeed, 44);
    EXPECT_EQ(Game().GameSeed, 44);
    const std::vector<int> autoPlay = Pack();

    AutoState().AutoActive = false;
    Game().GameSeed = 44;
    ASSERT_TRUE(Shuffle());
    EXPECT_EQ(Pack(), autoPlay) << "a kept seed deals the same game";

    Game().GameNumber = 3;
    AutoState().AutoActive = true;
    ASSERT_TRUE(Shuffle());
    EXPECT_EQ(Game().ShuffleSeed, 132);
}

TEST_F(ShuffleTest, TournamentDealingIgnoresTheGameSeed) {
    Prefs().TournamentSequenceCode = 3;
    Game().GameNumber = 2;
    Game().GameSeed = 12345;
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
    Game().GameSeed = 777;
    Game().RoundNumber = 2;
    ASSERT_TRUE(Shuffle());
    EXPECT_EQ(Game().ShuffleSeed, 777);
    EXPECT_EQ(Pack(), PackOfSeed(777, 2));

    Game().GameSeed = -1.0;
    ASSERT_TRUE(Shuffle());
    EXPECT_EQ(Game().GameSeed, -1.0) << "a fresh seed of a later round is not kept";
    EXPECT_GE(Game().ShuffleSeed, 0);
    EXPECT_LT(Game().ShuffleSeed, 1e8);
}

TEST_F(ShuffleTest, AFreshSeedComesFromTheTimeOfDay) {
    Game().GameSeed = -1.0;
    ASSERT_TRUE(Shuffle());
    const double first = Game().ShuffleSeed;
    EXPECT_EQ(Game().GameSeed, first);
    Game().GameSeed = -1.0;
    ASSERT_TRUE(Shuffle());
    EXPECT_EQ(Game().ShuffleSeed, first) << "the clock stood still";
    clock.Advance(1000);
    Game().GameSeed = -1.0;
    ASSERT_TRUE(Shuffle());
    EXPECT_NE(Game().ShuffleSeed, first);
}

TEST_F(ShuffleTest, TheDealingSideSendsItsSeedAsDigitsAndWaitsForTheReceipt) {
    OnlineDealer(1);
    LinkSeam& link = GameLink();
    int services = 0;
    link.onSend = [&](const QString&, const QString&) { Online().AwaitingAck = true; };
    link.onService = [&] {
        if (++services == 3) Online().AwaitingAck = false;
    };
    ASSERT_TRUE(Shuffle());
    const GameState& g = Game();
    ASSERT_EQ(link.calls.size(), 1);
    EXPECT_EQ(link.calls[0], QStringLiteral("IPSend(DN, %1)").arg(DealSeedText(g.DealSeed)));
    EXPECT_EQ(ReadDealSeed(DealSeedText(g.DealSeed)), g.DealSeed) << link.calls[0].toStdString();
    EXPECT_GE(g.DealSeed, 1);
    EXPECT_LT(g.DealSeed, 1e10);
    EXPECT_EQ(g.ShuffleSeed, g.DealSeed);
    EXPECT_EQ(services, 3) << "it waited for the receipt";
    EXPECT_EQ(Pack(), PackOfSeed(g.DealSeed, 1));
}

TEST_F(ShuffleTest, BothCopiesBuildThePackFromTheSeedOnTheWire) {
    OnlineDealer(1);
    QString sent;
    GameLink().onSend = [&](const QString& code, const QString& data) {
        if (code == QLatin1String("DN")) sent = data;
    };
    ASSERT_TRUE(Shuffle());
    const std::vector<int> dealer = Pack();

    // The other copy: the player leads, so it waits for the seed, asking again below level 3.
    ResetGame();
    testing::FreshLink();
    LinkSeam& link = GameLink();
    LinkState().OnlineGame = true;
    LinkState().OnlineRole = 2;
    Online().ProtocolLevel = 2;
    int services = 0;
    link.onService = [&] {
        if (++services == 4) Game().DealSeed = *ReadDealSeed(sent);
    };
    ASSERT_TRUE(Shuffle());
    EXPECT_EQ(Pack(), dealer);
    EXPECT_EQ(CallsOf(link.calls, QStringLiteral("IPSend")).first(), QStringLiteral("IPSend(Rs, 0)"));
    EXPECT_TRUE(link.calls.contains(QStringLiteral("IPWaitAMoment(0, 700)")));
}

TEST_F(ShuffleTest, FromProtocolLevelThreeTheWaitingSideOnlyListens) {
    LinkSeam& link = GameLink();
    LinkState().OnlineGame = true;
    Online().ProtocolLevel = 3;
    int services = 0;
    link.onService = [&] {
        if (++services == 5) Game().DealSeed = 4242;
    };
    ASSERT_TRUE(Shuffle());
    EXPECT_TRUE(link.calls.isEmpty());
    EXPECT_EQ(Game().ShuffleSeed, 4242);
}

TEST_F(ShuffleTest, ALinkLostWhileWaitingLeavesTheOldPack) {
    testing::SetOrderedDeck(48);
    Game().TurnUpCard = 480;
    Game().DealSeedStatus = 0;
    LinkSeam& link = GameLink();
    LinkState().OnlineGame = true;
    Online().ProtocolLevel = 4;
    link.onService = [&] { Online().LinkDropped = true; };
    EXPECT_FALSE(Shuffle());
    const GameState& g = Game();
    EXPECT_EQ(g.DeckSize, 64);
    EXPECT_EQ(g.Deck[1], 10);
    EXPECT_EQ(g.TurnUpCard, 480);

    // The dealing side loses it while waiting for the receipt.
    OnlineDealer(1);
    Online().LinkDropped = false;
    link.onSend = [&](const QString&, const QString&) { Online().AwaitingAck = true; };
    EXPECT_FALSE(Shuffle());
    EXPECT_EQ(g.Deck[1], 10);
}

TEST_F(ShuffleTest, TheFirstOnlineDealTakesItsSeedWithoutAnExchange) {
    LinkState().OnlineGame = true;
    GameState& g = Game();
    g.DealSeedStatus = 1;  // the host's first deal
    ASSERT_TRUE(Shuffle());
    EXPECT_EQ(g.ShuffleSeed, g.DealSeed);
    EXPECT_EQ(g.GameSeed, g.DealSeed);
    EXPECT_EQ(g.DealSeedStatus, 0);
    EXPECT_TRUE(GameLink().calls.isEmpty()) << "its seed goes out in the first deal's own message";
    const std::vector<int> host = Pack();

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
