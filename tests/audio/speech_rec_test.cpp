// Spoken phrase parsing: the vocabulary, the command checked word by word against the game's
// state, the split into one entry per card, and the check that the named cards are in the hand.
#include "voice_fixture.h"

#include "audio/speech_rec.h"
#include "model/cards.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace rvz::testing {
namespace {

// The routines share their data through Audio(): Hear fills the heard words, ValidSoFar checks
// them against the game and the hand, ConstructCommands turns them into entries, and CardExistOK
// looks for the entries' cards in the hand. The tests set up what a routine reads and then call it
// directly.
class SpeechRecTest : public VoiceTest {
protected:
    static std::vector<SpokenCommandEntry> Entries() {
        std::vector<SpokenCommandEntry> out;
        // The table counts from 1, so the last entry stands at index SpokenCommandCount and slot 0
        // is left out.
        for (int i = 1; i <= Audio().SpokenCommandCount; ++i) out.push_back(Audio().SpokenCommands[i]);
        return out;
    }
};

TEST_F(SpeechRecTest, EveryWordHasItsKindValueAndSuitComparedExactly) {
    struct Case {
        const char* word;
        int kind;
        int rank;
        int suit;
    };
    // Kind and value are separate answers. "2", "6" and "Joker" are ranks by kind but have value
    // 0, and so do "Stock", "Red" and "Black" among the suits. The kind alone therefore does not
    // prove that a word names a card.
    const Case cases[] = {
        {"Meld", kWordCardAction, 0, 0},  {"Play", kWordCardAction, 0, 0},
        {"7", kWordRank, kSeven, 0},      {"8", kWordRank, kEight, 0},
        {"9", kWordRank, kNine, 0},       {"Jack", kWordRank, kJack, 0},
        {"Queen", kWordRank, kQueen, 0},  {"King", kWordRank, kKing, 0},
        {"10", kWordRank, kTen, 0},       {"Ace", kWordRank, kAce, 0},
        {"2", kWordRank, 0, 0},           {"6", kWordRank, 0, 0},
        {"Joker", kWordRank, 0, 0},       {"Clubs", kWordSuit, 0, kClubs},
        {"Diamonds", kWordSuit, 0, kDiamonds}, {"Spades", kWordSuit, 0, kSpades},
        {"Hearts", kWordSuit, 0, kHearts}, {"Stock", kWordSuit, 0, 0},
        {"Red", kWordSuit, 0, 0},         {"Black", kWordSuit, 0, 0},
        {"Done", kWordDone, 0, 0},        {"Take", kWordGameCommand, 0, 0},
        {"Hint", kWordGameCommand, 0, 0}, {"Assist", kWordGameCommand, 0, 0},
        {"Exit", kWordGameCommand, 0, 0}, {"Undo", kWordGameCommand, 0, 0},
        {"Cut", kWordGameCommand, 0, 0},  {"Preferences", kWordGameCommand, 0, 0},
        {"Junk", kWordFiller, 0, 0},      {"OK", kWordConfirm, 0, 0},
        {"No", kWordDropLast, 0, 0},      {"Forget", kWordDropAll, 0, 0},
        // Case counts, and nothing is trimmed.
        {"ok", kWordUnknown, 0, 0},       {"king", kWordUnknown, 0, 0},
        {"HEARTS", kWordUnknown, 0, 0},   {"King ", kWordUnknown, 0, 0},
        {"", kWordUnknown, 0, 0},         {"Yes", kWordUnknown, 0, 0},
    };
    for (const Case& c : cases) {
        const QString word = QString::fromUtf8(c.word);
        EXPECT_EQ(WhatTypeIsIt(word), c.kind) << c.word;
        EXPECT_EQ(WhatRankSpoken(word), c.rank) << c.word;
        EXPECT_EQ(WhatSuitSpoken(word), c.suit) << c.word;
    }
}

TEST_F(SpeechRecTest, ASpokenCardNamesTheFirstCopyOfThatCard) {
    const char* ranks[] = {"7", "8", "9", "Jack", "Queen", "King", "10", "Ace"};
    const char* suits[] = {"Clubs", "Diamonds", "Spades", "Hearts"};
    for (const char* suit : suits)
        for (const char* rank : ranks) {
            // The result is a card's number without its copy. Ten times that number is the code of
            // the first copy, which is why the helpers that take card codes are given 10 * n.
            const int n = ConvertSpokenCard(QString::fromUtf8(rank), QString::fromUtf8(suit));
            EXPECT_EQ(SuitOf(10 * n), WhatSuitSpoken(QString::fromUtf8(suit))) << rank << suit;
            EXPECT_EQ(ValueOf(10 * n), WhatRankSpoken(QString::fromUtf8(rank))) << rank << suit;
            EXPECT_EQ(10 * n, CardCodeOf(SuitOf(10 * n), ValueOf(10 * n), 1));
        }
    // The loop compares routines with each other and would still pass if they all shifted
    // together. This line pins one number: the king of hearts is 59, code 590.
    EXPECT_EQ(ConvertSpokenCard(QStringLiteral("King"), QStringLiteral("Hearts")), 59);
}

TEST_F(SpeechRecTest, OnlyKnownKindsAreExpectedAndForgetEmptiesTheWords) {
    Hear({QStringLiteral("Play"), QStringLiteral("King")});
    // kWordDropAll is left out of this list because asking about it has an effect: it empties the
    // heard words. The count of 2 after the loop shows that the other kinds leave them alone.
    for (const int kind : {kWordFiller, kWordCardAction, kWordDone, kWordGameCommand, kWordConfirm,
                           kWordDropLast, kWordRank, kWordSuit})
        EXPECT_TRUE(IsExpected(kind)) << kind;
    EXPECT_FALSE(IsExpected(kWordUnknown));
    EXPECT_FALSE(IsExpected(5));
    EXPECT_EQ(Audio().HeardWordCount, 2);
    EXPECT_TRUE(IsExpected(kWordDropAll));
    EXPECT_EQ(Audio().HeardWordCount, 0);
}

TEST_F(SpeechRecTest, TheWordsAreCheckedAgainstTheGameAndTheHand) {
    struct Case {
        QStringList words;
        int playStatus;
        // Of the values tried, only 1 lets "Cut" through; 0 and 2 refuse it.
        int cutting;
        bool valid;
        int state;  // when valid
    };
    const QString play = QStringLiteral("Play"), meld = QStringLiteral("Meld"), take = QStringLiteral("Take");
    const QString king = QStringLiteral("King"), queen = QStringLiteral("Queen"), hearts = QStringLiteral("Hearts");
    const QString spades = QStringLiteral("Spades"), stock = QStringLiteral("Stock");
    const QString hint = QStringLiteral("Hint"), done = QStringLiteral("Done"), cut = QStringLiteral("Cut");
    // "Play" takes one card: "Play King" is valid but incomplete, "Play King Hearts" is complete,
    // and a second rank or suit is refused. "Meld" may name several cards, so said first it leaves
    // the phrase open for more, and said last it completes it. The action word stands at either
    // end, so "King Meld Hearts" fails.
    const Case cases[] = {
        {{play, king, hearts}, kStatusPlayerPlays, 0, true, kListenComplete},
        {{king, hearts, play}, kStatusPlayerPlays, 0, true, kListenComplete},
        {{play, king}, kStatusPlayerPlays, 0, true, kListenIncomplete},
        {{play, king, hearts, spades}, kStatusPlayerPlays, 0, false, 0},
        {{play, king, queen}, kStatusPlayerPlays, 0, false, 0},
        {{play, king, hearts}, kStatusPlayerTakes, 0, false, 0},
        // The jack of hearts is not held.
        {{play, QStringLiteral("Jack"), hearts}, kStatusPlayerPlays, 0, false, 0},
        {{hint}, kStatusPlayerPlays, 0, true, kListenIncomplete},
        {{hint, king}, kStatusPlayerPlays, 0, true, kListenIncomplete},
        {{hint, king, hearts}, kStatusPlayerPlays, 0, true, kListenIncomplete},
        {{king, hint}, kStatusPlayerPlays, 0, false, 0},
        {{play, hint}, kStatusPlayerPlays, 0, false, 0},
        {{take}, kStatusPlayerTakes, 0, true, kListenComplete},
        {{take, stock}, kStatusPlayerTakes, 0, true, kListenComplete},
        {{take, hearts}, kStatusPlayerTakes, 0, false, 0},
        {{take, king}, kStatusPlayerTakes, 0, false, 0},
        {{take, stock}, kStatusPlayerPlays, 0, false, 0},
        {{stock}, kStatusPlayerPlays, 0, false, 0},
        {{stock}, kStatusPlayerTakes, 0, true, kListenIncomplete},
        {{cut}, kStatusPlayerTakes, 0, false, 0},
        {{cut}, kStatusPlayerTakes, 2, false, 0},
        {{cut}, kStatusPlayerTakes, 1, true, kListenIncomplete},
        {{meld, king, queen, hearts}, kStatusPlayerTakes, 0, true, kListenOpen},
        {{king, queen, hearts, meld}, kStatusPlayerTakes, 0, true, kListenComplete},
        {{meld, king}, kStatusPlayerTakes, 0, true, kListenIncomplete},
        {{meld, king, queen, hearts}, kStatusPlayerPlays, 0, false, 0},
        {{king, meld, hearts}, kStatusPlayerTakes, 0, false, 0},
        // A queen of spades held once cannot be melded twice.
        {{meld, queen, spades, queen, spades}, kStatusPlayerTakes, 0, false, 0},
        {{done}, kStatusPlayerPlays, 0, true, kListenComplete},
        {{done, king}, kStatusPlayerPlays, 0, false, 0},
        {{king, done}, kStatusPlayerPlays, 0, false, 0},
        {{king, hearts}, kStatusPlayerPlays, 0, true, kListenIncomplete},
        {{QStringLiteral("Junk")}, kStatusPlayerPlays, 0, true, kListenComplete},
    };
    for (const Case& c : cases) {
        // The hand, the game's state and the listening state are set again for each case, so no
        // case depends on what the one before it left.
        Hold({kAceClubs, kKingHearts, kQueenHearts, kQueenSpades});
        Game().PlayStatus = c.playStatus;
        Game().CuttingForDeal = c.cutting;
        Hear(c.words);
        Audio().ListenState = kListenOpen;
        const bool valid = ValidSoFar();
        EXPECT_EQ(valid, c.valid) << c.words.join(' ').toStdString();
        if (c.valid) {
            EXPECT_EQ(Audio().ListenState, c.state) << c.words.join(' ').toStdString();
        }
    }
}

TEST_F(SpeechRecTest, TheTwinMakesACardNamedTwiceValidAndDoneNeedsTheTable) {
    Game().PlayStatus = kStatusPlayerTakes;
    // Two queens of spades named need two held, so the second copy makes the phrase valid. The
    // same words fail in the table above, where the hand has only one.
    Hold({kQueenSpades, kJackSpades, kQueenSpades2});
    Hear({QStringLiteral("Meld"), QStringLiteral("Queen"), QStringLiteral("Spades"), QStringLiteral("Queen"),
          QStringLiteral("Spades")});
    EXPECT_TRUE(ValidSoFar());
    EXPECT_EQ(Audio().ListenState, kListenOpen);

    display.tableEnabled = false;
    Hear({QStringLiteral("Done")});
    EXPECT_FALSE(ValidSoFar());
}

TEST_F(SpeechRecTest, TheWordsAreSplitIntoOneEntryPerCard) {
    struct Case {
        QStringList words;
        // An entry holds the action word, the rank, the suit and the kind of the action word, in
        // that order.
        std::vector<SpokenCommandEntry> entries;
        // True when an entry for a card lacks its rank or its suit. A game command such as "Hint"
        // lacks both and still does not count as incomplete.
        bool incomplete;
    };
    const QString play = QStringLiteral("Play"), meld = QStringLiteral("Meld");
    const QString king = QStringLiteral("King"), queen = QStringLiteral("Queen"), jack = QStringLiteral("Jack");
    const QString hearts = QStringLiteral("Hearts"), spades = QStringLiteral("Spades");
    const QString stock = QStringLiteral("Stock"), take = QStringLiteral("Take");
    // A suit said first covers the ranks after it until the next suit: in "Meld Hearts King Queen
    // Spades Jack" hearts goes to the king and queen, spades to the jack. A suit said afterwards
    // covers the ranks still without one, so "King Queen Hearts" gives two hearts. The action word
    // is copied into each entry, also when it comes last.
    const Case cases[] = {
        {{play, king, hearts}, {{play, king, hearts, kWordCardAction}}, false},
        {{meld, hearts, king, queen, spades, jack},
         {{meld, king, hearts, 1}, {meld, queen, hearts, 1}, {meld, jack, spades, 1}},
         false},
        {{meld, king, queen, hearts}, {{meld, king, hearts, 1}, {meld, queen, hearts, 1}}, false},
        {{king, hearts, queen, hearts, meld}, {{meld, king, hearts, 1}, {meld, queen, hearts, 1}}, false},
        {{king, queen, hearts, meld}, {{meld, king, hearts, 1}, {meld, queen, hearts, 1}}, false},
        {{take, stock}, {{take, "", stock, kWordGameCommand}}, false},
        {{play, king}, {{play, king, "", 1}}, true},
        {{meld, hearts}, {{meld, "", hearts, 1}}, true},
        {{QStringLiteral("Hint")}, {{QStringLiteral("Hint"), "", "", kWordGameCommand}}, false},
        {{}, {}, false},
    };
    for (const Case& c : cases) {
        // The empty phrase follows one that made an entry, so it also shows that the count does
        // not carry over.
        Hear(c.words);
        ConstructCommands();
        EXPECT_EQ(Entries(), c.entries) << c.words.join(' ').toStdString();
        EXPECT_EQ(Audio().SpokenCardIncomplete, c.incomplete) << c.words.join(' ').toStdString();
    }
}

TEST_F(SpeechRecTest, FiftyWordsMakeAtMostFiftyEntries) {
    QStringList words;
    // A rank after a rank starts a new card, so a row of kings gives one entry per word. As the
    // table counts from 1, it needs room for index kMaxHeardWords.
    for (int i = 0; i < kMaxHeardWords; ++i) words << QStringLiteral("King");
    Hear(words);
    ConstructCommands();
    EXPECT_EQ(Audio().SpokenCommandCount, kMaxHeardWords);
    // None of the kings has a suit.
    EXPECT_TRUE(Audio().SpokenCardIncomplete);
}

TEST_F(SpeechRecTest, EachEntryTakesADifferentCardOfTheHand) {
    struct Case {
        std::vector<SpokenCommandEntry> entries;
        bool ok;
    };
    const QString play = QStringLiteral("Play"), meld = QStringLiteral("Meld");
    const QString king = QStringLiteral("King"), hearts = QStringLiteral("Hearts");
    // The hand below has three cards: both kings of hearts and the queen of spades. Two entries
    // for the king of hearts find a card each and a third finds none. Of the blank entries three
    // fit and a fourth fails. The ace of clubs is a real card that is not held, so it matches
    // nothing.
    const Case cases[] = {
        {{}, true},
        {{{play, king, hearts, 1}}, true},
        {{{meld, king, hearts, 1}, {meld, king, hearts, 1}}, true},
        {{{meld, king, hearts, 1}, {meld, king, hearts, 1}, {meld, king, hearts, 1}}, false},
        // Words that name no card match any card, one card each.
        {{{play, QStringLiteral("Joker"), hearts, 1}}, true},
        {{{QStringLiteral("Take"), "", QStringLiteral("Stock"), 100}}, true},
        {{{play, "", "", 1}, {play, "", "", 1}, {play, "", "", 1}}, true},
        {{{play, "", "", 1}, {play, "", "", 1}, {play, "", "", 1}, {play, "", "", 1}}, false},
        {{{play, QStringLiteral("Ace"), QStringLiteral("Clubs"), 1}}, false},
    };
    for (const Case& c : cases) {
        // The empty slot between hand and melds is no card.
        Hold({kKingHearts, kEmptySlot, kKingHearts2, kQueenSpades});
        Audio().SpokenCommandCount = static_cast<int>(c.entries.size());
        for (int i = 0; i < Audio().SpokenCommandCount; ++i) Audio().SpokenCommands[i + 1] = c.entries[i];
        EXPECT_EQ(CardExistOK(), c.ok) << c.entries.size();
    }
}

TEST_F(SpeechRecTest, TheWordsAreShownWithWhatTheyAwait) {
    struct Case {
        QStringList words;
        bool confirmActions;
        bool confirmGame;
        int state;
        QString shown;
        bool underlined;
    };
    const QStringList playKing{QStringLiteral("Play"), QStringLiteral("King"), QStringLiteral("Hearts")};
    const QStringList hint{QStringLiteral("Hint")};
    // The underline follows the option for the phrase's kind, actions for cards and game for
    // commands. The mark depends on the state as well: with the option on, a complete phrase ends
    // in "?" and an incomplete one in "..."; with it off, an open phrase ends in "?" and a
    // complete one in "...".
    const Case cases[] = {
        {playKing, true, false, kListenComplete, QStringLiteral("Play King Hearts ?"), true},
        {playKing, true, false, kListenIncomplete, QStringLiteral("Play King Hearts ..."), true},
        {playKing, false, true, kListenComplete, QStringLiteral("Play King Hearts ..."), false},
        {playKing, false, true, kListenOpen, QStringLiteral("Play King Hearts ?"), false},
        // A game command follows the game option.
        {hint, true, false, kListenComplete, QStringLiteral("Hint ..."), false},
        {hint, false, true, kListenComplete, QStringLiteral("Hint ?"), true},
    };
    for (const Case& c : cases) {
        Hear(c.words);
        Audio().VoiceConfirmActions = c.confirmActions;
        Audio().VoiceConfirmGame = c.confirmGame;
        Audio().ListenState = c.state;
        display.calls.clear();
        ShowSoFar(kShowAccepted);
        // The 1 after "kind" goes with an accepted phrase; further down, a running one is drawn as
        // 2 and a rejected one as 3. The first placeholder adds the underline or nothing.
        const QString drawn = QStringLiteral("DrawButtonDown(111) kind 1%1 [%2]")
                                  .arg(c.underlined ? QStringLiteral(" underlined") : QString(), c.shown);
        EXPECT_EQ(display.calls, QStringList{drawn}) << c.shown.toStdString();
        EXPECT_EQ(Audio().SpokenCommandText, c.shown);
        EXPECT_EQ(Audio().SpokenCommandKind, 0) << "only while the bar draws it";
        EXPECT_FALSE(display.underline);
        // An accepted phrase is kept whole, while a rejected one is kept without its last word.
        EXPECT_EQ(Audio().HeardWordsKept, c.words.size());
    }
    EXPECT_EQ(SaidAgain(), 0);

    // Carried out: neither mark nor underline.
    Audio().VoiceConfirmActions = true;
    Hear(playKing);
    display.calls.clear();
    ShowSoFar(kShowRunning);
    // Each word is drawn with a blank after it, so the text still ends in one when no mark
    // follows.
    EXPECT_EQ(display.calls, QStringList{QStringLiteral("DrawButtonDown(111) kind 2 [Play King Hearts ]")});

    // Nothing held: the field is cleared.
    Hear({});
    display.calls.clear();
    ShowSoFar(kShowAccepted);
    EXPECT_EQ(display.calls, QStringList{QStringLiteral("DrawButtonDown(10) kind 0 []")});
}

TEST_F(SpeechRecTest, ARejectedWordIsMarkedRestoresTheStateAndAsksAgain) {
    Game().TakenCardHilite = true;
    Game().TakenCardSlot = 7;
    Hear({QStringLiteral("Play"), QStringLiteral("King"), QStringLiteral("Hearts"), QStringLiteral("Spades")});
    // The two states differ so that the step back can be seen: the rejection drops the current
    // state and restores the one saved before the word.
    Audio().ListenStateBefore = kListenComplete;
    Audio().ListenState = kListenIncomplete;
    ShowSoFar(kShowRejected);
    EXPECT_EQ(display.calls, (QStringList{QStringLiteral("ShowPlayer"),
                                          QStringLiteral("DrawButtonDown(111) kind 3 [Play King Hearts Spades ]")}));
    // "Play King Hearts " before the rejected word, and half a blank.
    EXPECT_DOUBLE_EQ(Audio().SpokenCommandMark, 170 + 5);
    EXPECT_EQ(Audio().ListenState, kListenComplete);
    EXPECT_EQ(Audio().HeardWordsKept, 3);
    EXPECT_FALSE(Game().TakenCardHilite);
    EXPECT_EQ(Game().TakenCardSlot, 0);
    EXPECT_EQ(SaidAgain(), 1);

    // A lone rejected word has no mark.
    Hear({QStringLiteral("OK")});
    ShowSoFar(kShowRejected);
    // No accepted word stands before this one, so there is no boundary to mark, and 0 means no
    // mark.
    EXPECT_EQ(Audio().SpokenCommandMark, 0);
    EXPECT_EQ(Audio().HeardWordsKept, 0);
}

TEST_F(SpeechRecTest, ResetForgetsTheCommandAndTheSpokenButtons) {
    Hear({QStringLiteral("Meld"), QStringLiteral("King")});
    AudioState& a = Audio();
    a.HeardWordsKept = 1;
    // The fields first get values other than those the reset leaves, or the checks would pass
    // without it. For the listening states that means kListenOpen, since the reset goes back to
    // kListenIncomplete.
    a.ListenState = a.ListenStateBefore = kListenOpen;
    a.SpokenCommandText = QStringLiteral("Meld King ");
    a.SpokenCommandKind = 3;
    a.SpokenCommandMark = 50;
    a.VoiceActionRunning = a.VoiceButtonsActive = a.VoiceButtonsKeep = true;
    ResetSpeechActions();
    EXPECT_EQ(a.HeardWordCount, 0);
    EXPECT_EQ(a.HeardWordsKept, 0);
    EXPECT_EQ(a.ListenState, kListenIncomplete);
    EXPECT_EQ(a.ListenStateBefore, kListenIncomplete);
    EXPECT_TRUE(a.SpokenCommandText.isEmpty());
    EXPECT_EQ(a.SpokenCommandKind, 0);
    EXPECT_EQ(a.SpokenCommandMark, 0);
    EXPECT_FALSE(a.VoiceActionRunning);
    EXPECT_FALSE(a.VoiceButtonsActive);
    EXPECT_FALSE(a.VoiceButtonsKeep);
    // The list of calls is not cleared in this test, so this also shows that nothing was drawn
    // before the reset. The call is the same one ShowSoFar makes when no words are held.
    EXPECT_EQ(display.calls, QStringList{QStringLiteral("DrawButtonDown(10) kind 0 []")});
}

}  // namespace
}  // namespace rvz::testing
