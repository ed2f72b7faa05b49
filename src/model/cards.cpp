/*
 * Turns card codes into suits, names and trick points, and counts the stock. The naming functions
 * share two helpers that give empty text outside their tables. Each public function catches what
 * is thrown inside it, reports it under its own name and falls back to 0 or empty text.
 */
#include "model/cards.h"

#include "core/error.h"
#include "model/state.h"
#include "prefs/state.h"

#include <array>

namespace rvz {

namespace {

// The suit number of any code (integer division truncating toward zero, as the card arithmetic is
// defined), before the 16-bit check of SuitOf.
int Suit(int card) { return (card / 10 - 1) / 16 + 1; }

// Indexed by ValueOf minus 1, so the ten stands after the king: code 320 is value 8, suit 2, Ace
// of Diamonds.
const std::array<const char*, 8> kValueNames{"Seven", "Eight", "Nine", "Jack", "Queen", "King", "Ten", "Ace"};
const std::array<const char*, 4> kSuitNames{"Clubs", "Diamonds", "Spades", "Hearts"};

QString ValueName(int card) {
    const int v = ValueOf(card);
    return v >= 1 && v <= 8 ? QString::fromLatin1(kValueNames[v - 1]) : QString();
}

// The marker 999 decodes to suit 7 and gets no name here, though its value still reads Eight.
QString SuitName(int card) {
    const int suit = Suit(card);
    return suit >= 1 && suit <= 4 ? QString::fromLatin1(kSuitNames[suit - 1]) : QString();
}

}  // namespace

int SuitOutOfRange(int card) {
    try {
        return CheckInt16(Suit(card));
    } catch (...) {
        ReportCurrentError(Where("Carddisp:SuitOf", card));
    }
    return 0;
}

int ScoreValueOf(int card) {
    try {
        const int v = ValueOf(card);
        const PrefsState& p = Prefs();
        // Tested first, so BrisqueScores wins when SimpleScoring is set too.
        if (p.BrisqueScores) return v == kTen || v == kAce ? 10 : 0;
        if (p.SimpleScoring) {
            if (v == kQueen || v == kKing) return 5;
            return v == kTen || v == kAce ? 10 : 0;
        }
        switch (v) {
            case kJack: return 2;
            case kQueen: return 3;
            case kKing: return 4;
            case kTen: return 10;
            case kAce: return 11;
            default: return 0;
        }
    } catch (...) {
        ReportCurrentError(Where("Carddisp:ScoreValueOf", card));
    }
    return 0;
}

int StockCount() {
    try {
        const GameState& g = Game();
        if (g.StockPointer > g.DeckSize) return 0;
        if (g.StockPointer < 1) return g.DeckSize;
        // The slot at StockPointer is still in the stock, hence the 1: pointer 63 in a pack of 64
        // leaves 2.
        return CheckInt16(g.DeckSize - g.StockPointer + 1);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:StockCount"));
    }
    return 0;
}

QString DescribeValue(int card) {
    try {
        return ValueName(card);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:DescribeValue", card));
    }
    return {};
}

QString DescribeSuit(int card) {
    try {
        return SuitName(card);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:DescribeSuit", card));
    }
    return {};
}

QString DescribeCard(int card) {
    try {
        return ValueName(card) + QStringLiteral(" of ") + SuitName(card);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:DescribeCard", card));
    }
    return {};
}

}  // namespace rvz
