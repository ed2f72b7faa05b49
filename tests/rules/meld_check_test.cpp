/*
 * Checks how the human's highlighted cards are judged as a meld. CheckPlayerMeld gathers the
 * highlighted cards, together with those of a pending incomplete meld, into the selection and
 * returns a meld code, 0 for no meld, or a refusal code; for a dix it may also swap the turned-up
 * card. CheckPlayerPartial then works on that same selection, so it has to be called second, and
 * returns the group the cards go to or a refusal. The tables of cases run through parameterized
 * tests, while single tests cover state such as slots, the deck, drawing and the right to meld.
 * DiscardMeldable, which asks about one card in the hand, closes the set.
 */
#include "human_meld_fixture.h"

#include "core/error_report.h"
#include "prefs/state.h"
#include "rules/meld_check.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

namespace rvz::testing {
namespace {

// Trumps are hearts in these tests unless a case says otherwise.
constexpr int kJackOfDiamonds = Card(kDiamonds, kJack);
// Makes a rovavuzi with the jack of diamonds under the default options; with RedRovavuzi on, the
// queen of hearts takes its place and this one is refused.
constexpr int kQueenOfSpades = Card(kSpades, kQueen);
// The dix while hearts are trumps and the small pack is in play. With Stock64 on it is an ordinary
// card and the seven takes over.
constexpr int kNineOfHearts = Card(kHearts, kNine);

// Gives one card per suit, in the copy that Card picks by default. Eight of a kind is built by
// joining the second copies to it, because selections are matched by exact card code.
std::vector<int> OfEachSuit(int value) {
    return {Card(kClubs, value), Card(kDiamonds, value), Card(kSpades, value), Card(kHearts, value)};
}

// The five cards of a flush or sequence in one suit. The copy applies to the whole run, so a
// double flush is RunOf(kHearts) joined with RunOf(kHearts, 2), ten different codes.
std::vector<int> RunOf(int suit, int copy = 1) {
    return {Card(suit, kJack, copy), Card(suit, kQueen, copy), Card(suit, kKing, copy), Card(suit, kTen, copy),
            Card(suit, kAce, copy)};
}

// Takes the first list by value, so the caller's list stays as it was while the copy grows and is
// returned.
std::vector<int> Joined(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Holds the same king codes as OfEachSuit(kKing), so a case can have four kings on the table and
// still select the whole roundhouse, with the queens coming from the hand.
std::vector<int> Roundhouse() { return Joined(OfEachSuit(kQueen), OfEachSuit(kKing)); }

// A case's name as a test name: its words joined by "_".
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    // GoogleTest accepts only letters, digits and underscores in a parameterized test's name, and
    // the names within one suite must differ. Names that differ only in punctuation would
    // therefore collide here.
    std::string name;
    // The cast is needed because std::isalnum is undefined for negative char values. A comma
    // followed by a space becomes two underscores: "roundhouse, liberally" turns into
    // "roundhouse__liberally".
    for (char ch : param.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

struct MeldCase {
    std::string name;
    std::vector<int> cards;
    // May be empty; the test then leaves the preferences as the fixture set them up.
    std::function<void(PrefsState&)> options;
    // A meld code, or 0 when the cards are no whole meld.
    int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MeldCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const MeldCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the common fixture through WithParamInterface, since TestWithParam would
// bring in a second Test base. The leading :: matters: inside rvz::testing, a plain testing::
// would name the project's own namespace.
class CheckPlayerMeldTest : public HumanMeldTest, public ::testing::WithParamInterface<MeldCase> {};

TEST_P(CheckPlayerMeldTest, ClassifiesTheSelection) {
    const MeldCase& c = GetParam();
    // The options come first, so that the round and the cards are laid out under the rules of the
    // case.
    if (c.options) c.options(Prefs());
    // The turned-up card has the dix value, so a single dix is melded, not exchanged.
    SetRound(kHearts, Card(kHearts, kNine, 2), 20);
    // The one-argument form puts the cards in the hand and highlights them all, so no earlier meld
    // can interfere and only the classification is tested.
    Select(c.cards);
    EXPECT_EQ(CheckPlayerMeld(), c.expected);
}

// An empty function, not one that does nothing: the tests check it before the call, and calling it
// would throw std::bad_function_call.
const auto kNone = std::function<void(PrefsState&)>{};
// Builds an options function from pointers to bool members of PrefsState, so that a case can name
// the rules it switches on.
template <class... Flags>
std::function<void(PrefsState&)> On(Flags... flags) {
    // The pointers are captured by value because the function runs long after On has returned. The
    // fold sets the flags one after another: On(&PrefsState::DoubleSequence,
    // &PrefsState::CommonSequence) turns on both.
    return [=](PrefsState& p) { ((p.*flags = true), ...); };
}

// Several optional melds appear twice, once with their option and once without it, where the same
// cards must give 0. A double sequence in a plain suit needs both DoubleSequence and
// CommonSequence. Two pairs of jacks in two suits count as four jacks only with GameType 1, and
// tens make no set even there. The last case shows that the whole selection must fit: a flush with
// one extra ace gives 0, not a flush.
INSTANTIATE_TEST_SUITE_P(
    EveryMeld, CheckPlayerMeldTest,
    ::testing::Values(
        MeldCase{"rovavuzi", {kJackOfDiamonds, kQueenOfSpades}, kNone, kRovavuzi},
        MeldCase{"rovavuzi of the queen of hearts", {kJackOfDiamonds, Card(kHearts, kQueen)}, On(&PrefsState::RedRovavuzi),
                 kRovavuzi},
        MeldCase{"the queen of spades without red", {kJackOfDiamonds, Card(kHearts, kQueen)}, kNone, 0},
        MeldCase{"red rovavuzi refuses the queen of spades", {kJackOfDiamonds, kQueenOfSpades},
                 On(&PrefsState::RedRovavuzi), 0},
        MeldCase{"royal marriage", {Card(kHearts, kKing), Card(kHearts, kQueen)}, kNone, kRoyalMarriage},
        MeldCase{"marriage", {Card(kClubs, kKing), Card(kClubs, kQueen, 2)}, kNone, kMarriage},
        MeldCase{"queen and king of two suits", {Card(kClubs, kQueen), Card(kDiamonds, kKing)}, kNone, 0},
        MeldCase{"four jacks", OfEachSuit(kJack), kNone, kFourJacks},
        MeldCase{"four queens", OfEachSuit(kQueen), kNone, kFourQueens},
        MeldCase{"four kings", OfEachSuit(kKing), kNone, kFourKings},
        MeldCase{"four aces", OfEachSuit(kAce), kNone, kFourAces},
        MeldCase{"four tens", OfEachSuit(kTen), kNone, 0},
        MeldCase{"four nines", OfEachSuit(kNine), kNone, 0},
        MeldCase{"jacks of two suits in rovavuzi",
                 {Card(kClubs, kJack), Card(kClubs, kJack, 2), Card(kHearts, kJack), Card(kHearts, kJack, 2)}, kNone, 0},
        MeldCase{"jacks of two suits in bezique",
                 {Card(kClubs, kJack), Card(kClubs, kJack, 2), Card(kHearts, kJack), Card(kHearts, kJack, 2)},
                 [](PrefsState& p) { p.GameType = 1; }, kFourJacks},
        MeldCase{"jacks of two suits in binokel",
                 {Card(kClubs, kJack), Card(kClubs, kJack, 2), Card(kHearts, kJack), Card(kHearts, kJack, 2)},
                 [](PrefsState& p) { p.GameType = 2; }, 0},
        MeldCase{"tens of two suits in bezique",
                 {Card(kClubs, kTen), Card(kClubs, kTen, 2), Card(kHearts, kTen), Card(kHearts, kTen, 2)},
                 [](PrefsState& p) { p.GameType = 1; }, 0},
        MeldCase{"double rovavuzi",
                 {kJackOfDiamonds, Card(kDiamonds, kJack, 2), kQueenOfSpades, Card(kSpades, kQueen, 2)},
                 On(&PrefsState::DoubleRovavuzi), kDoubleRovavuzi},
        MeldCase{"double rovavuzi not played",
                 {kJackOfDiamonds, Card(kDiamonds, kJack, 2), kQueenOfSpades, Card(kSpades, kQueen, 2)}, kNone, 0},
        MeldCase{"double marriage",
                 {Card(kClubs, kQueen), Card(kClubs, kQueen, 2), Card(kClubs, kKing), Card(kClubs, kKing, 2)},
                 On(&PrefsState::DoubleMarriage), kDoubleMarriage},
        MeldCase{"double royal marriage",
                 {Card(kHearts, kQueen), Card(kHearts, kQueen, 2), Card(kHearts, kKing), Card(kHearts, kKing, 2)},
                 On(&PrefsState::DoubleMarriage), kDoubleRoyalMarriage},
        MeldCase{"double marriage not played",
                 {Card(kClubs, kQueen), Card(kClubs, kQueen, 2), Card(kClubs, kKing), Card(kClubs, kKing, 2)}, kNone, 0},
        MeldCase{"flush", RunOf(kHearts), kNone, kFlush},
        MeldCase{"sequence", RunOf(kClubs), On(&PrefsState::CommonSequence), kSequence},
        MeldCase{"plain run without the sequence", RunOf(kClubs), kNone, 0},
        MeldCase{"grand binokel", {kJackOfDiamonds, kQueenOfSpades, Card(kSpades, kKing)}, On(&PrefsState::GrandBinokel),
                 kGrandBinokel},
        MeldCase{"grand binokel not played", {kJackOfDiamonds, kQueenOfSpades, Card(kSpades, kKing)}, kNone, 0},
        MeldCase{"roundhouse", Roundhouse(), On(&PrefsState::Roundhouse), kRoundhouse},
        MeldCase{"roundhouse not played, eight of a kind on", Roundhouse(), On(&PrefsState::DoubleSet), 0},
        MeldCase{"eight aces", Joined(OfEachSuit(kAce), {Card(kClubs, kAce, 2), Card(kDiamonds, kAce, 2),
                                                         Card(kSpades, kAce, 2), Card(kHearts, kAce, 2)}),
                 On(&PrefsState::DoubleSet), kEightAces},
        MeldCase{"eight jacks", Joined(OfEachSuit(kJack), {Card(kClubs, kJack, 2), Card(kDiamonds, kJack, 2),
                                                           Card(kSpades, kJack, 2), Card(kHearts, kJack, 2)}),
                 On(&PrefsState::DoubleSet), kEightJacks},
        MeldCase{"eight tens", Joined(OfEachSuit(kTen), {Card(kClubs, kTen, 2), Card(kDiamonds, kTen, 2),
                                                         Card(kSpades, kTen, 2), Card(kHearts, kTen, 2)}),
                 On(&PrefsState::DoubleSet), 0},
        MeldCase{"double flush", Joined(RunOf(kHearts), RunOf(kHearts, 2)), On(&PrefsState::DoubleSequence), kDoubleFlush},
        MeldCase{"double flush not played", Joined(RunOf(kHearts), RunOf(kHearts, 2)), kNone, 0},
        MeldCase{"double sequence", Joined(RunOf(kClubs), RunOf(kClubs, 2)),
                 On(&PrefsState::DoubleSequence, &PrefsState::CommonSequence), kDoubleSequence},
        MeldCase{"double plain run without the sequence", Joined(RunOf(kClubs), RunOf(kClubs, 2)),
                 On(&PrefsState::DoubleSequence), 0},
        MeldCase{"dix", {kNineOfHearts}, kNone, kDix},
        MeldCase{"nine of a plain suit", {Card(kClubs, kNine)}, kNone, 0},
        MeldCase{"six cards", Joined(RunOf(kHearts), {Card(kClubs, kAce)}), kNone, 0}),
    CaseName<MeldCase>);

// Covers a card that reaches the selection by two ways at once, as part of the pending group and
// as a highlighted card.
TEST_F(HumanMeldTest, SortsTheSelectionByValueThenSuitAndCountsACardOnce) {
    // The incomplete meld on the table holds the queen; it is also highlighted.
    Select({Card(kHearts, kKing)}, {{{Card(kHearts, kQueen)}, 0, 0}}, {Card(kHearts, kKing), Card(kHearts, kQueen)});
    // Makes group 1, the lone queen on the table, the pending incomplete meld. Its cards then join
    // the selection even when they are not highlighted.
    Game().PlayerMeldGroupCount = 1;
    EXPECT_EQ(CheckPlayerMeld(), kRoyalMarriage);
    // The queen comes first although the king has the lower slot. Two entries, not three, show
    // that the queen was counted once.
    EXPECT_EQ(SelectedCards(), (std::vector<int>{Card(kHearts, kQueen), Card(kHearts, kKing)}));
    // Slot 1 is the king in the hand, so this follows the slots and not the sorted order.
    EXPECT_EQ(Game().FirstSelectedSlot, 1);
    EXPECT_EQ(Game().PlayerMeldGroupCount, 0) << "the meld is whole";
}

// The same four kings are judged twice. What differs is whether the king on the table is
// highlighted.
TEST_F(HumanMeldTest, TheIncompleteMeldCountsForTheMeldButIsNotCheckedAgain) {
    // The king of hearts served four kings before; it lies alone as the start of new four kings.
    Select({Card(kClubs, kKing, 2), Card(kDiamonds, kKing, 2), Card(kSpades, kKing, 2)},
           {{{Card(kHearts, kKing)}, 0, kClassFourOfAKind}},
           {Card(kClubs, kKing, 2), Card(kDiamonds, kKing, 2), Card(kSpades, kKing, 2)});
    // The king of hearts enters only through the pending group here, so the class of its group,
    // kClassFourOfAKind, is not held against it and the three highlighted kings complete the set.
    Game().PlayerMeldGroupCount = 1;
    EXPECT_EQ(CheckPlayerMeld(), kFourKings);

    // Now the king of hearts is highlighted too, which subjects it to the rule against using a
    // card in a second set.
    Select({Card(kClubs, kKing, 2), Card(kDiamonds, kKing, 2), Card(kSpades, kKing, 2)},
           {{{Card(kHearts, kKing)}, 0, kClassFourOfAKind}},
           {Card(kClubs, kKing, 2), Card(kDiamonds, kKing, 2), Card(kSpades, kKing, 2), Card(kHearts, kKing)});
    EXPECT_EQ(CheckPlayerMeld(), kCardAlreadyInSet) << "highlighted, the same card is checked";
}

// One earlier meld lies on the table as group 1, and the selection may mix its cards with cards
// from the hand.
struct RemeldCase {
    std::string name;
    std::vector<int> hand;
    // The cards, the meld they scored and the class of that meld. The refusal expected depends on
    // which class the reused card comes from.
    TableMeld earlier;
    // A code that is neither in the hand nor in the earlier meld would highlight nothing, so each
    // card listed here has to be in one of the two.
    std::vector<int> selected;
    std::function<void(PrefsState&)> options;
    int expected;
};

void PrintTo(const RemeldCase& c, std::ostream* os) { *os << c.name; }

class RemeldTest : public HumanMeldTest, public ::testing::WithParamInterface<RemeldCase> {};

TEST_P(RemeldTest, RefusesCardsOfEarlierMelds) {
    const RemeldCase& c = GetParam();
    if (c.options) c.options(Prefs());
    // Hand and table are laid out together, and the highlights are then found by exact code. In
    // the double rovavuzi case one jack and one queen come from the table and their second copies
    // from the hand.
    Select(c.hand, {c.earlier}, c.selected);
    EXPECT_EQ(CheckPlayerMeld(), c.expected);
}

// The queens only. The kings come from the table in the first two cases below, and in the third
// from the hand except for the king of hearts.
const std::vector<int> kRestOfRoundhouse{Card(kClubs, kQueen), Card(kDiamonds, kQueen), Card(kSpades, kQueen),
                                         Card(kHearts, kQueen)};

// One used card is enough to refuse the meld. LiberalReMelding lets four kings go into a
// roundhouse and a marriage come out of a flush, but it does not let a flush card serve a second
// flush or a roundhouse king serve a marriage. A rovavuzi may grow into a double one without that
// option, while its queen may not join a new single one.
INSTANTIATE_TEST_SUITE_P(
    RemeldRules, RemeldTest,
    ::testing::Values(
        RemeldCase{"four kings into a roundhouse", kRestOfRoundhouse, {OfEachSuit(kKing), kFourKings, kClassFourOfAKind},
                   Roundhouse(), On(&PrefsState::Roundhouse), kCardAlreadyInSet},
        RemeldCase{"four kings into a roundhouse, liberally", kRestOfRoundhouse,
                   {OfEachSuit(kKing), kFourKings, kClassFourOfAKind}, Roundhouse(),
                   On(&PrefsState::Roundhouse, &PrefsState::LiberalReMelding), kRoundhouse},
        RemeldCase{"a married king in a roundhouse",
                   Joined(kRestOfRoundhouse, {Card(kClubs, kKing), Card(kDiamonds, kKing), Card(kSpades, kKing)}),
                   {{Card(kHearts, kKing)}, kRoyalMarriage, kClassMarriage}, Roundhouse(), On(&PrefsState::Roundhouse),
                   kCardAlreadyMarried},
        RemeldCase{"a rovavuzi into a double rovavuzi", {Card(kDiamonds, kJack, 2), Card(kSpades, kQueen, 2)},
                   {{kJackOfDiamonds, kQueenOfSpades}, kRovavuzi, kClassRovavuzi},
                   {kJackOfDiamonds, Card(kDiamonds, kJack, 2), kQueenOfSpades, Card(kSpades, kQueen, 2)},
                   On(&PrefsState::DoubleRovavuzi), kDoubleRovavuzi},
        RemeldCase{"a rovavuzi card in a second rovavuzi", {Card(kDiamonds, kJack, 2)},
                   {{kJackOfDiamonds, kQueenOfSpades}, kRovavuzi, kClassRovavuzi},
                   {Card(kDiamonds, kJack, 2), kQueenOfSpades}, kNone, kCardAlreadyRovavuzid},
        RemeldCase{"a married king married again", {Card(kHearts, kQueen, 2)},
                   {{Card(kHearts, kQueen), Card(kHearts, kKing)}, kRoyalMarriage, kClassMarriage},
                   {Card(kHearts, kKing), Card(kHearts, kQueen, 2)}, kNone, kCardAlreadyMarried},
        RemeldCase{"a marriage out of a flush", {}, {RunOf(kHearts), kFlush, kClassFlush},
                   {Card(kHearts, kKing), Card(kHearts, kQueen)}, kNone, kMarriageCardInSequence},
        RemeldCase{"a marriage out of a flush, liberally", {}, {RunOf(kHearts), kFlush, kClassFlush},
                   {Card(kHearts, kKing), Card(kHearts, kQueen)},
                   On(&PrefsState::LiberalReMelding), kRoyalMarriage},
        RemeldCase{"a flush card in a second flush", {Card(kHearts, kJack, 2), Card(kHearts, kTen, 2), Card(kHearts, kAce, 2)},
                   {RunOf(kHearts), kFlush, kClassFlush},
                   {Card(kHearts, kJack, 2), Card(kHearts, kQueen), Card(kHearts, kKing), Card(kHearts, kTen, 2),
                    Card(kHearts, kAce, 2)},
                   On(&PrefsState::LiberalReMelding), kCardAlreadyInSequence},
        RemeldCase{"a roundhouse queen in four queens", {Card(kClubs, kQueen, 2), Card(kDiamonds, kQueen, 2),
                                                         Card(kSpades, kQueen, 2)},
                   {Roundhouse(), kRoundhouse, kClassRoundhouse},
                   {Card(kClubs, kQueen, 2), Card(kDiamonds, kQueen, 2), Card(kSpades, kQueen, 2), Card(kHearts, kQueen)},
                   kNone, kSetCardInRoundhouse},
        RemeldCase{"a roundhouse king in a marriage", {}, {Roundhouse(), kRoundhouse, kClassRoundhouse},
                   {Card(kClubs, kKing), Card(kClubs, kQueen)}, On(&PrefsState::LiberalReMelding),
                   kMarriageCardInRoundhouse},
        RemeldCase{"a dix scored a second time", {}, {{kNineOfHearts}, kDix, kClassDix}, {kNineOfHearts},
                   On(&PrefsState::NoHandReq), kCannotMeld}),
    CaseName<RemeldCase>);

TEST_F(HumanMeldTest, AfterTheTurnsMeldOnlyADixMayFollowAlone) {
    // With a nine turned up the dix is melded where it lies, so kDix is expected below and not
    // kExchangedDix.
    SetRound(kHearts, Card(kHearts, kNine, 2), 20);
    // The value 1 stands for a turn whose meld has been made, against the -1 set by the fixture.
    // It restricts single cards only: the dix passes, and so does the pair at the end.
    Game().PlayerMayMeld = 1;
    Select({Card(kHearts, kKing)});
    EXPECT_EQ(CheckPlayerMeld(), 0);
    Select({kNineOfHearts});
    EXPECT_EQ(CheckPlayerMeld(), kDix);
    Select({Card(kHearts, kKing), Card(kHearts, kQueen)});
    EXPECT_EQ(CheckPlayerMeld(), kRoyalMarriage) << "two cards are classified as usual";
}

// The cards are a royal marriage, so the 0 can come only from the missing right to meld.
TEST_F(HumanMeldTest, NoMeldNowLeavesNothingSelected) {
    Select({Card(kHearts, kKing), Card(kHearts, kQueen)});
    Game().PlayerMayMeld = 0;
    EXPECT_EQ(CheckPlayerMeld(), 0);
    // The empty selection matters to the next call: CheckPlayerPartial reads what CheckPlayerMeld
    // left, and with no cards it has nothing to start a meld from.
    EXPECT_EQ(Game().SelectedMeldCount, 0);
    EXPECT_EQ(CheckPlayerPartial(0), kCannotMeld) << "so the cards cannot start a meld either";
}

TEST_F(HumanMeldTest, TheDixIsExchangedWithTheTurnedUpCard) {
    const int turnedUp = Card(kHearts, kAce, 2);
    // An ace is turned up and stock remains, so the dix is worth exchanging.
    SetRound(kHearts, turnedUp, 20);
    // The king in front puts the dix into slot 2, which tells its slot apart from its place in the
    // selection.
    Select({Card(kClubs, kKing), kNineOfHearts}, {}, {kNineOfHearts});
    EXPECT_EQ(CheckPlayerMeld(), kExchangedDix);
    const GameState& g = Game();
    // The turned-up card is the last card of the deck, at index DeckSize, and the dix takes over
    // that place.
    EXPECT_EQ(g.Deck[g.DeckSize], kNineOfHearts);
    EXPECT_EQ(g.PlayerCards[2], turnedUp) << "the dix's slot receives the turned-up card";
    EXPECT_EQ(g.FirstSelectedSlot, 2);
    // The meld being built records the dix itself, although its slot in the hand now holds the
    // ace.
    EXPECT_EQ(g.MeldBuild[1], kNineOfHearts);
    EXPECT_EQ(g.MeldBuildCount, 1);
    // The recorded call carries the dix, which shows that the exchange was animated.
    EXPECT_TRUE(AnimationCalls().contains(QStringLiteral("SwitchDix(%1)").arg(kNineOfHearts)));
    EXPECT_EQ(cardAreas.DrawnInto(QStringLiteral("DeckBox")), QStringList{BackCopy(QStringLiteral("DeckBox"), 0, 0)}) << "the stock";
    EXPECT_EQ(cardAreas.DrawnInto(QStringLiteral("Upcard")),
              (QStringList{FaceCopy(QStringLiteral("Upcard"), 0, 0, turnedUp), FaceCopy(QStringLiteral("Upcard"), 0, 0, kNineOfHearts)}))
        << "the old trump card at its parking place, then the dix as the trump card";
}

TEST_F(HumanMeldTest, WithoutAnimationTheNewTurnedUpCardIsDrawnAtOnce) {
    Prefs().NoAnimation = true;
    SetRound(kHearts, Card(kHearts, kAce, 2), 20);
    Select({kNineOfHearts});
    EXPECT_EQ(CheckPlayerMeld(), kExchangedDix);
    // One copy instead of the two in the animated exchange: the ace is not drawn at its parking
    // place first.
    EXPECT_EQ(cardAreas.DrawnInto(QStringLiteral("Upcard")), QStringList{FaceCopy(QStringLiteral("Upcard"), 0, 0, kNineOfHearts)});
}

TEST_F(HumanMeldTest, TheDixOfTheLargePackIsTheSeven) {
    // Set before the round is laid out, as the pack decides which value is the dix.
    Prefs().Stock64 = true;
    // The other seven is turned up, so the dix is melded and not exchanged.
    SetRound(kHearts, Card(kHearts, kSeven, 2), 20);
    Select({Card(kHearts, kSeven)});
    EXPECT_EQ(CheckPlayerMeld(), kDix);
    // The nine of trumps has lost its role in this pack and is no meld by itself.
    Select({kNineOfHearts});
    EXPECT_EQ(CheckPlayerMeld(), 0);
}

TEST_F(HumanMeldTest, ARefusedMeldExchangesNothing) {
    const int turnedUp = Card(kHearts, kAce, 2);
    // The ace would make an exchange possible, so an unchanged deck below shows that the refusal
    // comes before the swap.
    SetRound(kHearts, turnedUp, 20);
    Prefs().NoHandReq = true;
    // The dix already lies on the table as a scored meld and the hand is empty.
    Select({}, {{{kNineOfHearts}, kDix, kClassDix}}, {kNineOfHearts});
    EXPECT_EQ(CheckPlayerMeld(), kCannotMeld);
    EXPECT_EQ(Game().Deck[Game().DeckSize], turnedUp);
}

// ------------------------------------------------------------------ partial melds

struct PartialCase {
    std::string name;
    std::vector<int> cards;
    std::function<void(PrefsState&)> options;
    int expected;  // kGrows: the first free group
};
// CheckPlayerPartial returns a group number on success. Nothing is on the table in these cases, so
// the first free group is 1.
constexpr int kGrows = 1;

void PrintTo(const PartialCase& c, std::ostream* os) { *os << c.name; }

class PartialTest : public HumanMeldTest, public ::testing::WithParamInterface<PartialCase> {};

// Runs the two calls in the order they depend on: the first collects the selection and finds no
// whole meld, the second judges whether it can still become one.
TEST_P(PartialTest, JudgesWhetherTheCardsCanGrowIntoAMeld) {
    const PartialCase& c = GetParam();
    if (c.options) c.options(Prefs());
    Select(c.cards);
    // An ASSERT, because the second result says nothing about a start if the cards already form a
    // whole meld.
    ASSERT_EQ(CheckPlayerMeld(), 0);
    // The argument 0 says that no group is pending, so a free one is looked for.
    EXPECT_EQ(CheckPlayerPartial(0), c.expected);
}

// Cards may start a meld only if some meld in play contains them all. A plain ten needs
// CommonSequence, since tens form no set, and five aces need DoubleSet. Two kings of clubs fit
// only a double marriage here, as a set of four wants different suits. The last case has
// Roundhouse on but holds the queen of clubs twice, and a roundhouse takes each queen once.
INSTANTIATE_TEST_SUITE_P(
    EveryStart, PartialTest,
    ::testing::Values(
        PartialCase{"a king", {Card(kClubs, kKing)}, kNone, kGrows},
        PartialCase{"a jack", {Card(kClubs, kJack)}, kNone, kGrows},
        PartialCase{"a ten of trumps", {Card(kHearts, kTen)}, kNone, kGrows},
        PartialCase{"a plain ten", {Card(kClubs, kTen)}, kNone, kCannotMeld},
        PartialCase{"a plain ten with the sequence", {Card(kClubs, kTen)}, On(&PrefsState::CommonSequence), kGrows},
        PartialCase{"a nine", {Card(kClubs, kNine)}, kNone, kCannotMeld},
        PartialCase{"kings of two suits", {Card(kClubs, kKing), Card(kDiamonds, kKing)}, kNone, kGrows},
        PartialCase{"tens of two suits", {Card(kClubs, kTen), Card(kDiamonds, kTen)}, kNone, kCannotMeld},
        PartialCase{"both kings of clubs", {Card(kClubs, kKing), Card(kClubs, kKing, 2)}, kNone, kCannotMeld},
        PartialCase{"both kings of clubs, double marriage", {Card(kClubs, kKing), Card(kClubs, kKing, 2)},
                    On(&PrefsState::DoubleMarriage), kGrows},
        PartialCase{"both rovavuzi jacks", {kJackOfDiamonds, Card(kDiamonds, kJack, 2)}, On(&PrefsState::DoubleRovavuzi),
                    kGrows},
        PartialCase{"queen and king of two suits", {Card(kClubs, kQueen), Card(kDiamonds, kKing)}, kNone, kCannotMeld},
        PartialCase{"queen and king of two suits, roundhouse", {Card(kClubs, kQueen), Card(kDiamonds, kKing)},
                    On(&PrefsState::Roundhouse), kGrows},
        PartialCase{"jack and king of spades, grand binokel", {kJackOfDiamonds, Card(kSpades, kKing)},
                    On(&PrefsState::GrandBinokel), kGrows},
        PartialCase{"jack and ace of trumps", {Card(kHearts, kJack), Card(kHearts, kAce)}, kNone, kGrows},
        PartialCase{"jack and ace of clubs", {Card(kClubs, kJack), Card(kClubs, kAce)}, kNone, kCannotMeld},
        PartialCase{"jack and ace of clubs, sequence", {Card(kClubs, kJack), Card(kClubs, kAce)},
                    On(&PrefsState::CommonSequence), kGrows},
        PartialCase{"three kings of three suits", {Card(kClubs, kKing), Card(kDiamonds, kKing), Card(kSpades, kKing)},
                    kNone, kGrows},
        PartialCase{"three kings of two suits", {Card(kClubs, kKing), Card(kClubs, kKing, 2), Card(kSpades, kKing)},
                    kNone, kCannotMeld},
        PartialCase{"three trumps of a run", {Card(kHearts, kJack), Card(kHearts, kKing), Card(kHearts, kAce)}, kNone,
                    kGrows},
        PartialCase{"three trumps with a pair", {Card(kHearts, kJack), Card(kHearts, kJack, 2), Card(kHearts, kAce)},
                    kNone, kCannotMeld},
        PartialCase{"queen queen king, double marriage",
                    {Card(kClubs, kQueen), Card(kClubs, kQueen, 2), Card(kClubs, kKing)}, On(&PrefsState::DoubleMarriage),
                    kGrows},
        PartialCase{"three rovavuzi cards", {kJackOfDiamonds, Card(kDiamonds, kJack, 2), kQueenOfSpades},
                    On(&PrefsState::DoubleRovavuzi), kGrows},
        PartialCase{"four trumps of a run",
                    {Card(kHearts, kJack), Card(kHearts, kQueen), Card(kHearts, kTen), Card(kHearts, kAce)}, kNone, kGrows},
        PartialCase{"four plain cards of a run",
                    {Card(kClubs, kJack), Card(kClubs, kQueen), Card(kClubs, kTen), Card(kClubs, kAce)}, kNone,
                    kCannotMeld},
        PartialCase{"five aces, eight of a kind", Joined(OfEachSuit(kAce), {Card(kClubs, kAce, 2)}),
                    On(&PrefsState::DoubleSet), kGrows},
        PartialCase{"five aces", Joined(OfEachSuit(kAce), {Card(kClubs, kAce, 2)}), kNone, kCannotMeld},
        PartialCase{"six trumps, double flush", Joined(RunOf(kHearts), {Card(kHearts, kAce, 2)}),
                    On(&PrefsState::DoubleSequence), kGrows},
        PartialCase{"six queens and kings, roundhouse",
                    {Card(kClubs, kQueen), Card(kDiamonds, kQueen), Card(kSpades, kQueen), Card(kClubs, kKing),
                     Card(kDiamonds, kKing), Card(kSpades, kKing)},
                    On(&PrefsState::Roundhouse), kGrows},
        PartialCase{"a queen twice, roundhouse",
                    {Card(kClubs, kQueen), Card(kClubs, kQueen, 2), Card(kSpades, kQueen), Card(kClubs, kKing)},
                    On(&PrefsState::Roundhouse), kCannotMeld}),
    CaseName<PartialCase>);

TEST_F(HumanMeldTest, APartialMeldGoesToThePendingGroupOrTheFirstFreeOne) {
    Select({Card(kClubs, kKing)}, {{{Card(kHearts, kKing), Card(kHearts, kQueen)}, kRoyalMarriage, kClassMarriage}},
           {Card(kClubs, kKing)});
    ASSERT_EQ(CheckPlayerMeld(), 0);
    // Group 1 holds the royal marriage, so the first free group is 2.
    EXPECT_EQ(CheckPlayerPartial(0), 2);
    // A pending group given by number is returned as it is, even though it already has cards.
    EXPECT_EQ(CheckPlayerPartial(1), 1);
}

TEST_F(HumanMeldTest, APartialMeldWithEveryGroupTakenIsRefused) {
    Select({Card(kClubs, kKing)});
    // A group with a start counts as taken. Filling 1 to 20 leaves the search without a result,
    // and the king, which could otherwise start a meld, is refused.
    for (int group = 1; group <= 20; ++group) Game().PlayerMeldStart[group] = 40;
    ASSERT_EQ(CheckPlayerMeld(), 0);
    EXPECT_EQ(CheckPlayerPartial(0), kCannotMeld);
}

// The refusals known from whole melds must also hold for two or three cards that are only a start.
TEST_F(HumanMeldTest, APartialMeldRefusesCardsOfEarlierMelds) {
    struct Case {
        std::vector<int> hand;
        TableMeld earlier;
        std::vector<int> selected;
        int expected;
    };
    // The second and third cases differ in the number of cards, two kings against three, and both
    // must notice that the king of clubs comes from a roundhouse.
    const std::vector<Case> cases{
        {{Card(kDiamonds, kKing, 2)}, {OfEachSuit(kKing), kFourKings, kClassFourOfAKind},
         {Card(kClubs, kKing), Card(kDiamonds, kKing, 2)}, kCardAlreadyInSet},
        {{Card(kDiamonds, kKing, 2)}, {Roundhouse(), kRoundhouse, kClassRoundhouse},
         {Card(kClubs, kKing), Card(kDiamonds, kKing, 2)}, kSetCardInRoundhouse},
        {{Card(kDiamonds, kKing, 2), Card(kSpades, kKing, 2)}, {Roundhouse(), kRoundhouse, kClassRoundhouse},
         {Card(kClubs, kKing), Card(kDiamonds, kKing, 2), Card(kSpades, kKing, 2)}, kSetCardInRoundhouse},
        {{Card(kHearts, kJack, 2)}, {RunOf(kHearts), kFlush, kClassFlush}, {Card(kHearts, kJack, 2), Card(kHearts, kAce)},
         kCardAlreadyInSequence},
    };
    for (const Case& c : cases) {
        Select(c.hand, {c.earlier}, c.selected);
        // The whole-meld check has to pass these cards with 0, so the refusal below is the work of
        // CheckPlayerPartial.
        ASSERT_EQ(CheckPlayerMeld(), 0);
        // PrintToString is used because a vector has no stream operator of its own.
        EXPECT_EQ(CheckPlayerPartial(0), c.expected) << ::testing::PrintToString(c.selected);
    }
}

// ------------------------------------------------------------------ a card about to be played

TEST_F(HumanMeldTest, TheHandsDixIsMeldableWhileItCanBeExchangedOrMustBeMelded) {
    // Nothing is highlighted: DiscardMeldable takes a slot of the hand, and the dix is in slot 2.
    Select({Card(kClubs, kKing), kNineOfHearts}, {}, {});
    SetRound(kHearts, Card(kHearts, kNine, 2), 20);
    EXPECT_FALSE(DiscardMeldable(2)) << "the other dix is turned up";
    Prefs().DixMeld = true;
    EXPECT_TRUE(DiscardMeldable(2));
    Prefs().DixMeld = false;
    // DixMeld is off again, so the ace now turned up is the only reason left for a true result.
    SetRound(kHearts, Card(kHearts, kAce), 20);
    EXPECT_TRUE(DiscardMeldable(2)) << "it can still be exchanged";
}

TEST_F(HumanMeldTest, ACardIsMeldableWhenASearchWithItFindsAMeld) {
    // The queen and king of trumps in slots 2 and 3 are the only meld in this hand; the nine and
    // the ace of spades belong to none.
    Select({Card(kClubs, kNine), Card(kHearts, kQueen), Card(kHearts, kKing), Card(kSpades, kAce)}, {}, {});
    // The search works through the shared MeldSearchState. The value 2 set here has to be found
    // again after the three calls, and AnalysisOnly must be off, or later searches would run under
    // the wrong settings.
    MeldSearch().SkillInEffect = 2;
    EXPECT_TRUE(DiscardMeldable(3)) << "the king of trumps with its queen";
    EXPECT_FALSE(DiscardMeldable(4));
    EXPECT_FALSE(DiscardMeldable(1));
    EXPECT_EQ(MeldSearch().SkillInEffect, 2);
    EXPECT_FALSE(MeldSearch().AnalysisOnly);
}

}  // namespace
}  // namespace rvz::testing
