/*
 * Checks that a shuffled pack can be made again from its seed, and that a round in progress can be
 * traced back to the seed that dealt it. BuildPack takes the round number and the pack size from
 * shared state and leaves its result there, so the helpers set that state first and copy the deck
 * out afterwards. The remaining tests cover the dix, the matching of a card named by the peer to
 * one the opponent holds, and the text form in which seeds travel.
 */
#include "model/deck.h"

#include "model/cards.h"
#include "model/game_seed.h"
#include "platform/random.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace rvz {
namespace {

using testing::GameTest;

std::vector<int> Pack() {
    const GameState& g = Game();
    std::vector<int> pack;
    // The deck is counted from 1, so slot 0 is passed over and slot DeckSize is the last card.
    for (int i = 1; i <= g.DeckSize; ++i) pack.push_back(g.Deck[i]);
    return pack;
}

// The preference and the round number must be in place before BuildPack runs, because both shape
// the pack. The game state stays as built, and several tests go on to inspect it after the call.
std::vector<int> PackFrom(double seed, int round, bool stock64) {
    Prefs().Stock64 = stock64;
    Game().RoundNumber = round;
    BuildPack(seed);
    return Pack();
}

using DeckTest = GameTest;

TEST_F(DeckTest, GoldenPackOfSeed44InRoundOne) {
    // x = 1 x 70 + 44 = 114, reversed 411.
    const std::vector<int> pack = PackFrom(44, 1, true);
    const std::vector<int> golden = {440, 280, 40, 480, 310, 240, 120, 540, 140, 430, 530, 500, 360, 560, 90, 70, 110, 170, 260, 80, 50, 300,
                                     380, 290, 150, 20, 190, 30, 580, 570, 270, 100, 620, 630, 130, 250, 590, 350, 160, 610, 220, 600,
                                     460, 410, 60, 210, 230, 470, 510, 10, 330, 340, 520, 370, 640, 200, 420, 450, 390, 400, 180, 320,
                                     490, 550};
    EXPECT_EQ(pack, golden);
    const std::vector<int> pack48 = PackFrom(44, 1, false);
    // This is the list above without its sevens and eights: 40, an eight of clubs, drops out after
    // 280, and the other cards keep their order. Both lists pin the exact shuffle, so any change
    // to the generator or to the way it is used shows up here.
    const std::vector<int> golden48 = {440, 280, 480, 310, 240, 120, 540, 140, 430, 530, 560, 90, 70, 110, 260, 80, 50, 300, 380, 290,
                                       150, 580, 570, 270, 100, 620, 630, 130, 250, 590, 160, 610, 220, 600, 460, 410, 60, 210, 230,
                                       470, 370, 640, 420, 450, 390, 400, 320, 550};
    EXPECT_EQ(pack48, golden48);
}

TEST_F(DeckTest, ThePackIsAFunctionOfSeedRoundAndSizeOnly) {
    const std::vector<int> first = PackFrom(123456789, 3, false);
    GameRandom().Reseed(99);  // whatever the generator did before
    // Drawing a number moves the shared generator on as well, so an equal pack afterwards proves
    // that BuildPack starts from its own seed and not from wherever the generator stood.
    GameRandom().Next();
    EXPECT_EQ(PackFrom(123456789, 3, false), first);
    EXPECT_NE(PackFrom(123456789, 4, false), first) << "the round number enters the seed";
    EXPECT_NE(PackFrom(123456790, 3, false), first);
}

TEST_F(DeckTest, EachPackHoldsEachOfItsCardsOnceAndTurnsUpItsLastCard) {
    for (const bool stock64 : {false, true}) {
        SCOPED_TRACE(stock64);
        const std::vector<int> pack = PackFrom(987654, 2, stock64);
        const int size = stock64 ? 64 : 48;
        ASSERT_EQ(static_cast<int>(pack.size()), size);
        EXPECT_EQ(Game().DeckSize, size);
        // A set drops duplicates, so equal sizes mean that no card occurs twice. Together with the
        // range and the zero units digit checked below, 64 different codes can only be the
        // complete pack.
        EXPECT_EQ(std::set<int>(pack.begin(), pack.end()).size(), pack.size());
        for (const int card : pack) {
            EXPECT_EQ(card % 10, 0);
            EXPECT_TRUE(card >= 10 && card <= 640);
            if (!stock64) {
                EXPECT_GT(ValueOf(card), kEight) << "no seven or eight in the short pack";
            }
        }
        EXPECT_EQ(Game().TurnUpCard, pack.back());
        EXPECT_EQ(Game().ShuffleSeed, 987654);
    }
}

TEST_F(DeckTest, TheShortPackKeepsTheOrderOfTheFullOne) {
    // This has to be a copy, as the second PackFrom below overwrites the deck in the shared game
    // state.
    const std::vector<int> full = PackFrom(5555, 1, true);
    std::vector<int> expected;
    for (const int card : full) {
        if (ValueOf(card) > kEight) expected.push_back(card);
    }
    EXPECT_EQ(PackFrom(5555, 1, false), expected);
}

TEST_F(DeckTest, BuildingAPackLeavesTheGamesSeedAlone) {
    SetGameSeed(4321);
    PackFrom(777, 1, false);
    // BuildPack records its seed in ShuffleSeed, which is separate from the seed of the game, so a
    // pack built merely for comparison does not disturb the game.
    EXPECT_EQ(GameSeed(), 4321) << "the deal gives the game its seed, not every pack built";
}

// A round read back is the seed's when its pack as dealt is the one the seed makes for its round:
// the turned-up card stands for the pack's last slot, where an exchange has put the dix since.
TEST_F(DeckTest, ARoundIsDealtFromTheSeedThatMadeItsPack) {
    struct Case {
        const char* name;
        std::function<void(GameState&)> change;
        double seed;
        bool dealtFromIt;
    };
    // The exchange overwrites the last deck slot but leaves TurnUpCard as dealt, so that slot is
    // judged by TurnUpCard and the round is still recognised. For the same reason a changed
    // TurnUpCard fails even with the deck untouched. Every other slot must match in order, as the
    // swap of slots 5 and 6 shows.
    const Case cases[] = {
        {"as dealt", [](GameState&) {}, 2468, true},
        {"the dix exchanged", [](GameState& g) { g.Deck[g.DeckSize] = g.Deck[1]; }, 2468, true},
        {"another seed", [](GameState&) {}, 2469, false},
        {"another round", [](GameState& g) { g.RoundNumber = 3; }, 2468, false},
        {"two cards apart", [](GameState& g) { std::swap(g.Deck[5], g.Deck[6]); }, 2468, false},
        {"another turned-up card", [](GameState& g) { g.TurnUpCard = g.Deck[1]; }, 2468, false},
        {"no seed", [](GameState&) {}, kNoGameSeed, false},
        {"nothing dealt", [](GameState& g) { g.DeckSize = 0; }, 2468, false},
    };
    for (const bool stock64 : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (stock64 ? ", 64 cards" : ", 48 cards"));
            PackFrom(2468, 2, stock64);
            // The change is made to a copy, so the shared game state keeps the pack as it was
            // dealt.
            GameState round = Game();
            c.change(round);
            EXPECT_EQ(DealtFromSeed(round, c.seed), c.dealtFromIt);
        }
    }
}

TEST_F(DeckTest, TheDixIsTheSevenOrTheNine) {
    // The dix is the lowest rank in play, and the short pack, which is in force until Stock64 is
    // set, begins at the nine.
    EXPECT_EQ(DixValue(), kNine);
    Prefs().Stock64 = true;
    EXPECT_EQ(DixValue(), kSeven);
}

TEST_F(DeckTest, ACardNamedByThePeerIsMatchedToTheOpponentsOwnCopy) {
    GameState& g = Game();
    g.OpponentCards[1] = 170;
    g.OpponentCards[2] = kEmptySlot;
    g.OpponentCards[3] = 422;  // a units digit of its own
    g.OpponentCardCount = 3;
    // Cards are compared without their units digit, 420 and 422 both being card 42, and the answer
    // is the code in the opponent's hand. Later steps can then look for that exact number.
    EXPECT_EQ(NormalizeOppCardNum(420), 422);
    EXPECT_EQ(NormalizeOppCardNum(171), 170);
    EXPECT_EQ(NormalizeOppCardNum(430), std::nullopt) << "a card the opponent does not hold is refused";
    // 995 shares its tens with the empty-slot marker in slot 2, so a comparison by tens alone
    // would find a match there.
    EXPECT_EQ(NormalizeOppCardNum(995), std::nullopt) << "an empty slot is no card";
    g.OpponentCardCount = 2;
    EXPECT_EQ(NormalizeOppCardNum(420), std::nullopt) << "slots past the count are not read";
}

TEST_F(DeckTest, SeedsTravelAsPlainDigits) {
    // This seed is too large for 32 bits, but a double holds it exactly. It has to be written out
    // in full, because the reader below refuses the exponent form.
    EXPECT_EQ(DealSeedText(9999999999.0), QStringLiteral("9999999999"));
    EXPECT_EQ(DealSeedText(1.0), QStringLiteral("1"));
    EXPECT_EQ(DealSeedText(0.0), QStringLiteral("0"));
    EXPECT_EQ(ReadDealSeed(QStringLiteral("9999999999")), 9999999999.0);
    // Zero is a seed like any other, so a refusal has to be an empty optional and cannot be
    // signalled by 0.
    EXPECT_EQ(ReadDealSeed(QStringLiteral("0")), 0.0);
    // Ten digits are the limit, so the entry with eleven is refused although it is a plain number.
    // The last entry is a single character outside ASCII, which is why the texts are read as
    // UTF-8.
    for (const char* bad : {"", "12a", "-5", "1E+09", "1.5", " 12", "12 ", "12345678901", "+3", "\xd9\xa3"}) {
        EXPECT_EQ(ReadDealSeed(QString::fromUtf8(bad)), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace rvz
