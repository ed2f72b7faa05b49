#include "rules/meld_check.h"

#include "core/error.h"
#include "display/animation/flights_play.h"
#include "display/animation/flights_stock.h"
#include "display/animation/float_card.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/cards/stock_display.h"
#include "display/table/boxes.h"
#include "display/table/table_link.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_planning.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"
#include "rules/test_hand.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace rvz {

namespace {

constexpr int kMaxSelected = 11;


// The card has served a meld of one of these classes this round.
bool MeldedIn(int card, int classes) { return (Game().PlayerMeldUse[card / 10] & classes) != 0; }

// ------------------------------------------------------------------ the selection

// The place of a card in the order of a selection, 1..64: rising value (seven to ace), within a
// value clubs, diamonds, spades, hearts, the copy with the odd sort value first. The two copies
// of a card have places of their own; one card collected twice keeps one place.
int SelectionPlace(int card) {
    const int copy = GetCardSortValue(card) % 2 == 1 ? 0 : 1;
    return 8 * (ValueOf(card) - 1) + 2 * (SuitOf(card) - 1) + copy + 1;
}

// Cards put in selection order; one card number given twice keeps one place. More than 11 cards
// can be no meld: the first 11 are kept, which no rule accepts either.
class SelectionOrder {
public:
    void Place(int card) {
        if (card != kEmptySlot) placed_[SelectionPlace(card)] = card;
    }
    template <typename Cards>
    void Take(Cards& out, int& count) const {
        count = 0;
        for (int i = 1; i <= 64 && count < kMaxSelected; ++i) {
            if (placed_[i] != 0) out[++count] = placed_[i];
        }
    }

private:
    VbArray<int, 0, 70> placed_{};
};

// Collects the highlighted cards and the cards of the incomplete meld into SelectedMeldCards in
// selection order.
void CollectSelection() {
    GameState& g = Game();
    SelectionOrder order;
    for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
        if (g.PlayerHilites[slot]) order.Place(g.PlayerCards[slot]);
    }
    const int pending = g.PlayerMeldGroupCount;
    if (pending > 0 && g.PlayerMeldStart[pending] != kNoGroup) {
        for (int slot = g.PlayerMeldStart[pending]; slot <= g.PlayerCardCount; ++slot) order.Place(g.PlayerCards[slot]);
    }
    order.Take(g.SelectedMeldCards, g.SelectedMeldCount);
}

int FirstHighlightedSlot() {
    const GameState& g = Game();
    for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
        if (g.PlayerHilites[slot]) return slot;
    }
    return 0;
}

// ------------------------------------------------------------------ classification

// Cards in selection order (1-based), with the shape tests every meld rule asks.
struct MeldCards {
    VbArray<int, 0, kMaxSelected> cards{};
    int n = 0;

    int C(int i) const { return cards[i]; }
    int SuitAt(int i) const { return SuitOf(C(i)); }
    int ValueAt(int i) const { return ValueOf(C(i)); }
    bool IsCard(int i, int suit, int value) const { return SuitAt(i) == suit && ValueAt(i) == value; }
    bool AllOneSuit(int count) const {
        for (int i = 2; i <= count; ++i) {
            if (SuitAt(i) != SuitAt(1)) return false;
        }
        return true;
    }
    bool AllOneValue(int count) const {
        for (int i = 2; i <= count; ++i) {
            if (ValueAt(i) != ValueAt(1)) return false;
        }
        return true;
    }
    // Jack, queen, king, ten and ace of one suit in selection order, from card `first` on.
    bool RunOfFive(int first) const {
        static constexpr std::array<int, 5> kRun{kJack, kQueen, kKing, kTen, kAce};
        for (int k = 0; k < 5; ++k) {
            if (ValueAt(first + k) != kRun[static_cast<std::size_t>(k)] || SuitAt(first + k) != SuitAt(first)) return false;
        }
        return true;
    }
};

// The player's selection as the meld check left it.
MeldCards PlayerSelection() {
    const GameState& g = Game();
    MeldCards s;
    s.n = g.SelectedMeldCount;
    for (int i = 1; i <= s.n; ++i) s.cards[i] = g.SelectedMeldCards[i];
    return s;
}

int FourOfAKindType(int value) {
    switch (value) {
        case kAce: return kFourAces;
        case kKing: return kFourKings;
        case kQueen: return kFourQueens;
        case kJack: return kFourJacks;
        default: return 0;
    }
}

int EightOfAKindType(int value) {
    switch (value) {
        case kAce: return kEightAces;
        case kKing: return kEightKings;
        case kQueen: return kEightQueens;
        case kJack: return kEightJacks;
        default: return 0;
    }
}

// The meld the sorted selection makes, before the remeld rules; 0 none.
int Classify(const MeldCards& s) {
    const GameState& g = Game();
    const PrefsState& p = Prefs();
    const int n = s.n;
    const int trumps = g.TrumpSuit;
    const int jackSuit = PinJackSuit();
    const int queenSuit = PinQueenSuit();
    switch (n) {
        case 1:
            if (!IsTrumpDix(s.C(1))) return 0;
            return ValueOf(g.Deck[g.DeckSize]) == DixValue() ? kDix : kExchangedDix;
        case 2:
            if (s.IsCard(1, jackSuit, kJack) && s.IsCard(2, queenSuit, kQueen)) return kRovavuzi;
            if (s.ValueAt(1) == kQueen && s.ValueAt(2) == kKing && s.SuitAt(1) == s.SuitAt(2)) {
                return s.SuitAt(1) == trumps ? kRoyalMarriage : kMarriage;
            }
            return 0;
        case 3:
            if (p.GrandBinokel && s.IsCard(1, jackSuit, kJack) && s.IsCard(2, queenSuit, kQueen) && s.IsCard(3, queenSuit, kKing)) {
                return kGrandBinokel;
            }
            return 0;
        case 4: {
            if (p.DoubleRovavuzi && s.IsCard(1, jackSuit, kJack) && s.IsCard(2, jackSuit, kJack) && s.IsCard(3, queenSuit, kQueen) &&
                s.IsCard(4, queenSuit, kQueen)) {
                return kDoubleRovavuzi;
            }
            if (s.AllOneValue(4)) {
                const bool eachSuit = s.SuitAt(1) == kClubs && s.SuitAt(2) == kDiamonds && s.SuitAt(3) == kSpades && s.SuitAt(4) == kHearts;
                return eachSuit || p.GameType == 1 ? FourOfAKindType(s.ValueAt(1)) : 0;
            }
            if (p.DoubleMarriage && s.AllOneSuit(4) && s.ValueAt(1) == kQueen && s.ValueAt(2) == kQueen && s.ValueAt(3) == kKing &&
                s.ValueAt(4) == kKing) {
                return s.SuitAt(1) == trumps ? kDoubleRoyalMarriage : kDoubleMarriage;
            }
            return 0;
        }
        case 5:
            if (!s.RunOfFive(1)) return 0;
            if (s.SuitAt(1) == trumps) return kFlush;
            return p.CommonSequence ? kSequence : 0;
        case 8: {
            if (p.Roundhouse) {
                bool roundhouse = true;
                for (int suit = kClubs; suit <= kHearts; ++suit) {
                    roundhouse = roundhouse && s.IsCard(suit, suit, kQueen) && s.IsCard(4 + suit, suit, kKing);
                }
                if (roundhouse) return kRoundhouse;
            }
            return p.DoubleSet && s.AllOneValue(8) ? EightOfAKindType(s.ValueAt(1)) : 0;
        }
        case 10: {
            if (!p.DoubleSequence || !s.AllOneSuit(10)) return 0;
            // In selection order both copies of each value stand together: J J Q Q K K 10 10 A A.
            static constexpr std::array<int, 10> kDoubleRun{kJack, kJack, kQueen, kQueen, kKing, kKing, kTen, kTen, kAce, kAce};
            for (int i = 1; i <= 10; ++i) {
                if (s.ValueAt(i) != kDoubleRun[static_cast<std::size_t>(i - 1)]) return 0;
            }
            if (s.SuitAt(1) == trumps) return kDoubleFlush;
            return p.CommonSequence ? kDoubleSequence : 0;
        }
        default: return 0;
    }
}

// ------------------------------------------------------------------ the remeld rules

constexpr std::uint32_t MeldTypes(std::initializer_list<int> types) {
    std::uint32_t bits = 0;
    for (int type : types) bits |= std::uint32_t{1} << type;
    return bits;
}

// A new meld of one of `meldTypes` refuses a card already melded in one of `classes` with the
// refusal, unless LiberalReMelding is on and the rule is one it waives.
struct RemeldRule {
    std::uint32_t meldTypes;
    int classes;
    bool waived;
    int refusal;
};

constexpr std::uint32_t kMarriages = MeldTypes({kMarriage, kRoyalMarriage});
constexpr std::uint32_t kDoubleMarriages = MeldTypes({kDoubleMarriage, kDoubleRoyalMarriage});
constexpr std::uint32_t kFours = MeldTypes({kFourJacks, kFourQueens, kFourKings, kFourAces});
constexpr std::uint32_t kEights = MeldTypes({kEightJacks, kEightQueens, kEightKings, kEightAces});
constexpr int kSequences = kClassFlush | kClassDoubleFlush;
constexpr int kSets = kClassFourOfAKind | kClassEightOfAKind;
constexpr int kMarried = kClassMarriage | kClassDoubleMarriage;

// Per meld, in the order they are tried.
constexpr std::array kRemeldRules{
    RemeldRule{MeldTypes({kRovavuzi}), kClassRovavuzi | kClassDoubleRovavuzi | kClassGrandBinokel, false,
               kCardAlreadyRovavuzid},
    RemeldRule{MeldTypes({kDoubleRovavuzi}), kClassDoubleRovavuzi, false, kCardAlreadyRovavuzid},
    RemeldRule{MeldTypes({kGrandBinokel}), kClassGrandBinokel, false, kCardAlreadyRovavuzid},
    RemeldRule{MeldTypes({kGrandBinokel}), kClassRovavuzi | kClassDoubleRovavuzi, true, kCardAlreadyRovavuzid},
    RemeldRule{kMarriages, kMarried, false, kCardAlreadyMarried},
    RemeldRule{kMarriages, kSequences, true, kMarriageCardInSequence},
    RemeldRule{kMarriages, kClassRoundhouse, false, kMarriageCardInRoundhouse},
    RemeldRule{kDoubleMarriages, kClassDoubleMarriage, false, kCardAlreadyMarried},
    RemeldRule{kDoubleMarriages, kClassMarriage, true, kCardAlreadyMarried},
    RemeldRule{kDoubleMarriages, kSequences, true, kMarriageCardInSequence},
    RemeldRule{kDoubleMarriages, kClassRoundhouse, true, kMarriageCardInRoundhouse},
    RemeldRule{kFours, kSets, false, kCardAlreadyInSet},
    RemeldRule{kFours, kClassRoundhouse, false, kSetCardInRoundhouse},
    RemeldRule{kEights, kClassFourOfAKind, true, kCardAlreadyInSet},
    RemeldRule{kEights, kClassEightOfAKind, false, kCardAlreadyInSet},
    RemeldRule{kEights, kClassRoundhouse, true, kSetCardInRoundhouse},
    RemeldRule{MeldTypes({kFlush, kSequence}), kSequences, false, kCardAlreadyInSequence},
    RemeldRule{MeldTypes({kDoubleFlush, kDoubleSequence}), kClassFlush, true, kCardAlreadyInSequence},
    RemeldRule{MeldTypes({kDoubleFlush, kDoubleSequence}), kClassDoubleFlush, false, kCardAlreadyInSequence},
    RemeldRule{MeldTypes({kRoundhouse}), kMarried, true, kCardAlreadyMarried},
    RemeldRule{MeldTypes({kRoundhouse}), kSets, true, kCardAlreadyInSet},
    RemeldRule{MeldTypes({kRoundhouse}), kClassRoundhouse, false, kRoundhouseCardReused},
    // A dix scores once: without this a dix on the table could be melded again and again when a
    // meld need take no card from the hand.
    RemeldRule{MeldTypes({kDix, kExchangedDix}), kClassDix, false, kCannotMeld},
};

// The refusal of the remeld rules for a meld laying these cards, by the classes each card number
// has served (meldUse); 0 when none applies.
int RemeldRefusal(int meldType, const MeldCards& cards, const CardSlots& meldUse) {
    const bool liberal = Prefs().LiberalReMelding;
    const std::uint32_t bit = std::uint32_t{1} << meldType;
    for (int i = 1; i <= cards.n; ++i) {
        const int use = meldUse[cards.C(i) / 10];
        for (const RemeldRule& rule : kRemeldRules) {
            if ((rule.meldTypes & bit) == 0 || (rule.waived && liberal)) continue;
            if ((use & rule.classes) != 0) return rule.refusal;
        }
    }
    return 0;
}

// The player's highlighted cards in slot order. The cards of the incomplete meld are left out:
// they were tested when they were laid.
MeldCards HighlightedCards() {
    const GameState& g = Game();
    MeldCards s;
    for (int slot = 1; slot <= g.PlayerCardCount && s.n < kMaxSelected; ++slot) {
        if (g.PlayerHilites[slot] && g.PlayerCards[slot] != kEmptySlot) s.cards[++s.n] = g.PlayerCards[slot];
    }
    return s;
}

// The dix flies to the stock and the turned-up card takes its place in the hand.
void ExchangeDix(int dix) {
    GameState& g = Game();
    g.MeldBuild[1] = dix;
    g.MeldBuildCount = 1;
    if (!FloatCard().Visible()) {
        // The dix was clicked, not dragged: the flight starts from its place in the hand.
        const int x = GetPlayerX(dix);
        FloatCardToPlayer(dix, x, false);
        PositionFloatCard(PlayerArea().Left() + x, PlayerArea().Top());
        ShowPlayer(true, 4);
    }
    MoveFloatCard(kFlightPlay, false, TableMat().Left(), DeckBox().Top());
    SwitchDix(dix);
    ExchangeWithTurnUp(g.FirstSelectedSlot);
    if (Prefs().NoAnimation) ShowTrump(dix, true);
}

// ------------------------------------------------------------------ partial melds

bool IsSequenceCard(int value) { return value >= kJack; }

// The refusal of the first of the selected cards i1, i2 ... already in a class; 0 none.
int FirstMeldedAmong(const MeldCards& s, std::initializer_list<int> positions, int classes, int refusal) {
    for (int i : positions) {
        if (MeldedIn(s.C(i), classes)) return refusal;
    }
    return 0;
}

int FirstFreeGroup() {
    const GameState& g = Game();
    for (int group = 1; group <= MeldGroupTable::UBound; ++group) {
        if (g.PlayerMeldStart[group] == kNoGroup) return group;
    }
    return 0;
}

// The analysis of DiscardMeldable at the top skill, melded cards counted as hand cards; both are
// put back on every way out.
class TopSkillAnalysis {
public:
    TopSkillAnalysis() : saved_(MeldSearch().SkillInEffect) {
        MeldSearch().SkillInEffect = 5;
        MeldSearch().AnalysisOnly = true;
    }
    ~TopSkillAnalysis() {
        MeldSearch().AnalysisOnly = false;
        MeldSearch().SkillInEffect = saved_;
    }
    TopSkillAnalysis(const TopSkillAnalysis&) = delete;
    TopSkillAnalysis& operator=(const TopSkillAnalysis&) = delete;

private:
    int saved_;
};

}  // namespace

void ExchangeWithTurnUp(int slot) {
    GameState& g = Game();
    const int turnedUp = g.Deck[g.DeckSize];
    g.Deck[g.DeckSize] = g.PlayerCards[slot] / 10 * 10;
    g.PlayerCards[slot] = turnedUp;
    ShowDeckBack(kPlainBack);
}

int JudgeMeld(std::span<const int> cards, const CardSlots& meldUse) {
    if (cards.empty() || cards.size() > static_cast<std::size_t>(kMaxSelected)) return 0;
    SelectionOrder order;
    for (const int card : cards) order.Place(card);
    MeldCards s;
    order.Take(s.cards, s.n);
    // A card given twice is no meld.
    if (static_cast<std::size_t>(s.n) != cards.size()) return 0;
    const int type = Classify(s);
    if (type <= 0) return type;
    const int refusal = RemeldRefusal(type, s, meldUse);
    return refusal != 0 ? refusal : type;
}

int CheckPlayerMeld() {
    int result = 0;
    try {
        GameState& g = Game();
        if (g.PlayerMayMeld == 0) {
            // No meld now: nothing is selected, so the cards cannot start one either.
            g.SelectedMeldCount = 0;
            return 0;
        }
        ResetTestMeldCheck();
        g.FirstSelectedSlot = FirstHighlightedSlot();
        CollectSelection();
        // After this turn's meld only a dix may follow.
        if (g.PlayerMayMeld == 1 && g.HiliteCount == 1 && !IsTrumpDix(g.PlayerCards[g.FirstSelectedSlot])) return 0;
        result = Classify(PlayerSelection());
        if (result <= 0) return result;
        if (const int refusal = RemeldRefusal(result, HighlightedCards(), g.PlayerMeldUse); refusal != 0) return result = refusal;
        if (result == kExchangedDix) {
            // The dix must lie in a slot of its own to take the turned-up card's place.
            if (g.FirstSelectedSlot == 0) return result = 0;
            ExchangeDix(g.SelectedMeldCards[1]);
        }
        g.PlayerMeldGroupCount = 0;
    } catch (...) {
        ReportCurrentError(Where("Melding:CheckPlayerMeld"));
    }
    return result;
}

int CheckPlayerPartial(int pendingGroup) {
    int code = kCannotMeld;
    try {
        const GameState& g = Game();
        const PrefsState& p = Prefs();
        const MeldCards s = PlayerSelection();
        const int n = s.n;
        const int trumps = g.TrumpSuit;
        const int jackSuit = PinJackSuit();
        const int queenSuit = PinQueenSuit();
        const auto sequenceSuit = [&](int suit) { return suit == trumps || p.CommonSequence; };
        bool sequence = false;
        bool doubleMarriage = false;

        if (n == 1) {
            const int value = s.ValueAt(1);
            if (IsSequenceCard(value) && (value != kTen || sequenceSuit(s.SuitAt(1)))) code = 0;
        }
        if (n == 2) {
            if (s.ValueAt(1) == s.ValueAt(2)) {
                const int value = s.ValueAt(1);
                if (value == kTen || value < kJack) {
                    // Tens and the low cards make no meld of two of a value.
                } else if (s.SuitAt(1) != s.SuitAt(2)) {
                    // A four of a kind in the making.
                    code = 0;
                    for (int i : {1, 2}) {
                        if (MeldedIn(s.C(i), kClassFourOfAKind)) {
                            code = kCardAlreadyInSet;
                            break;
                        }
                        if (MeldedIn(s.C(i), kClassRoundhouse)) {
                            code = kSetCardInRoundhouse;
                            break;
                        }
                    }
                } else {
                    // Both copies of one card.
                    const bool rovavuziPair = s.IsCard(1, jackSuit, kJack) || s.IsCard(1, queenSuit, kQueen);
                    const bool marriagePair = value == kQueen || value == kKing;
                    if ((p.DoubleRovavuzi && rovavuziPair) || (p.DoubleMarriage && marriagePair)) code = 0;
                }
            } else if (s.SuitAt(1) == s.SuitAt(2) && sequenceSuit(s.SuitAt(1)) && IsSequenceCard(s.ValueAt(1)) &&
                       IsSequenceCard(s.ValueAt(2))) {
                sequence = true;
            }
            if (p.GrandBinokel) {
                const auto binokelCard = [&](int i) {
                    return s.IsCard(i, jackSuit, kJack) || s.IsCard(i, queenSuit, kQueen) || s.IsCard(i, queenSuit, kKing);
                };
                if (binokelCard(1) && binokelCard(2)) code = 0;
                if (code == 0) sequence = false;
            }
        }
        if (n >= 3) {
            if (n == 3 && s.AllOneSuit(3) && p.DoubleMarriage) {
                doubleMarriage = true;
                sequence = sequenceSuit(s.SuitAt(1));
            } else if (n == 3 && s.AllOneSuit(3) && sequenceSuit(s.SuitAt(1))) {
                sequence = true;
            } else if (n == 3 && s.AllOneValue(3)) {
                if (s.SuitAt(1) != s.SuitAt(2) && s.SuitAt(2) != s.SuitAt(3) && s.SuitAt(1) != s.SuitAt(3)) code = 0;
                int refusal = FirstMeldedAmong(s, {1, 2, 3}, kClassFourOfAKind, kCardAlreadyInSet);
                if (refusal == 0) refusal = FirstMeldedAmong(s, {1, 2, 3}, kClassRoundhouse, kSetCardInRoundhouse);
                if (refusal != 0) code = refusal;
            } else if (n == 3 && p.DoubleRovavuzi) {
                bool rovavuziCards = true;
                for (int i = 1; i <= 3; ++i) rovavuziCards = rovavuziCards && (s.IsCard(i, jackSuit, kJack) || s.IsCard(i, queenSuit, kQueen));
                if (rovavuziCards) code = 0;
            } else if (sequenceSuit(s.SuitAt(1)) && IsSequenceCard(s.ValueAt(1)) && n < 5) {
                sequence = true;
                for (int i = 2; i <= n && sequence; ++i) {
                    if (s.SuitAt(i) != s.SuitAt(1) || !sequenceSuit(s.SuitAt(i)) || !IsSequenceCard(s.ValueAt(i))) sequence = false;
                }
            }
        }

        // Melds of many cards that these cards may still grow into.
        if (n > 1 && code < 0 && p.DoubleSet && IsSequenceCard(s.ValueAt(1)) && s.ValueAt(1) != kTen && s.AllOneValue(n)) {
            code = 0;
        }
        if (n > 1 && code < 0 && p.DoubleSequence && s.AllOneSuit(n)) {
            bool runCards = true;
            for (int i = 1; i <= n; ++i) runCards = runCards && IsSequenceCard(s.ValueAt(i));
            if (runCards) code = 0;
        }
        if (sequence) {
            // No two of the cards share a value: they can still become one flush or sequence.
            VbArray<bool, 0, kAce> seen{};
            int distinct = 0;
            for (int i = 1; i <= n; ++i) {
                const int value = s.ValueAt(i);
                if (IsSequenceCard(value) && !seen[value]) {
                    seen[value] = true;
                    ++distinct;
                }
            }
            if (distinct == n) code = 0;
            if (code == 0) {
                for (int i = 1; i <= n; ++i) {
                    if (MeldedIn(s.C(i), kClassFlush)) {
                        code = kCardAlreadyInSequence;
                        break;
                    }
                }
            }
        }
        const auto queensAndKings = [&s, n] {
            for (int i = 1; i <= n; ++i) {
                if (s.ValueAt(i) != kQueen && s.ValueAt(i) != kKing) return false;
            }
            return true;
        };
        if (doubleMarriage && queensAndKings()) code = 0;
        if (code < 0 && p.Roundhouse && queensAndKings()) {
            // A roundhouse holds one copy of each of its cards.
            bool bothCopies = false;
            // In selection order the two copies of a card stand side by side.
            for (int i = 2; i <= n; ++i) {
                if (s.SuitAt(i) == s.SuitAt(i - 1) && s.ValueAt(i) == s.ValueAt(i - 1)) bothCopies = true;
            }
            if (!bothCopies) code = 0;
        }

        if (code == 0) {
            // Into the incomplete meld; else a new group, unless every group is taken.
            code = pendingGroup != 0 ? pendingGroup : FirstFreeGroup();
            if (code == 0) code = kCannotMeld;
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:CheckPlayerPartial", pendingGroup));
    }
    return code;
}

bool DiscardMeldable(int slot) {
    bool meldable = false;
    try {
        const GameState& g = Game();
        const int card = g.PlayerCards[slot];
        const int handEnd = g.PlayerMeldStart[1] == kNoGroup ? g.PlayerCardCount : g.PlayerMeldStart[1] - 1;
        if (slot <= handEnd && g.PlayerMeldUse[card / 10] == 0 && IsTrumpDix(card)) {
            // The dix of the hand can still be exchanged, or melded when dixes must be melded.
            return meldable = ValueOf(g.Deck[g.DeckSize]) != DixValue() || Prefs().DixMeld;
        }
        MeldSearchState& s = MeldSearch();
        SetTestPlayer();
        int testSlot = slot;
        for (int i = 1; i <= s.TestHandCount; ++i) {
            if (s.TestHand[i] / 10 == card / 10) testSlot = i;
        }
        s.DixExchangeApplied = false;
        ResetTestMeldCheck();
        ResetTestNoRecheck();
        const TopSkillAnalysis analysis;
        meldable = SeekScenarioMelds(1000 + testSlot) >= 1;
    } catch (...) {
        ReportCurrentError(Where("Melding:DiscardMeldable", slot));
    }
    return meldable;
}

}  // namespace rvz
