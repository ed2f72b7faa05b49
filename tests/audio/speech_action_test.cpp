// Voice commands carried out: words arriving one at a time as the listen trigger hands them over,
// confirmed or not, rejected and dropped, and the mouse procedures and menu commands they drive.
#include "voice_fixture.h"

#include "audio/speech_action.h"
#include "model/hand_geometry.h"
#include "platform/forms.h"
#include "prefs/state.h"
#include "support/call_record.h"
#include "support/message_recorder.h"
#include "support/spoken_words.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// Both confirm settings are on by default here, so a complete command waits for "OK" unless a test
// turns them off. The hand starts at 100 with a step of 17, which makes each expected click
// position a plain sum.
class SpeechActionTest : public VoiceTest {
protected:
    void SetUp() override {
        VoiceTest::SetUp();
        ResetHandGeometry();
        HandGeometry().PlayerHandLeft = 100;
        HandGeometry().PlayerCardStep = 17;
        Game().PlayStatus = kStatusPlayerPlays;
        Game().PlayerMeldStart[1] = kNoGroup;
        Audio().VoiceConfirmActions = true;
        Audio().VoiceConfirmGame = true;
    }

    static void Say(const QString& word) { SayWord(word); }
    static void Say(const QStringList& words) {
        for (const QString& word : words) Say(word);
    }
    // Drawing the button and ShowPlayer are left out, so the lists hold just the mouse procedures
    // and menu commands that a spoken command drove.
    QStringList Pressed() const {
        QStringList out;
        for (const QString& call : display.calls)
            if (!call.startsWith(QLatin1String("DrawButtonDown")) && call != QLatin1String("ShowPlayer")) out << call;
        return out;
    }
    // This is the card's left edge plus 1, with slots counted from 1: slot 1 gives 101, slot 2
    // gives 118 and slot 3 gives 135.
    static int X(int slot) { return 100 + (slot - 1) * 17 + 1; }
};

const QStringList kPlayKingHearts{QStringLiteral("Play"), QStringLiteral("King"), QStringLiteral("Hearts")};

TEST_F(SpeechActionTest, AConfirmedPlayWaitsForOKAndRightClicksTheFirstCopy) {
    Hold({kAceClubs, kKingHearts2, kKingHearts});
    Say(kPlayKingHearts);
    // The question mark shows that the words form a complete command that now waits for "OK"; an
    // unfinished one ends in dots instead.
    EXPECT_EQ(Audio().SpokenCommandText, QStringLiteral("Play King Hearts ?"));
    EXPECT_TRUE(display.calls.contains(QStringLiteral("DrawButtonDown(111) kind 1 underlined [Play King Hearts ?]")));
    EXPECT_TRUE(Pressed().isEmpty()) << "nothing played before OK";
    EXPECT_EQ(Audio().ListenState, kListenComplete);

    display.calls.clear();
    Say(QStringLiteral("OK"));
    // The king of hearts 590 lies in slot 3; its twin 600 in slot 2 is taken only without it.
    EXPECT_EQ(Pressed(), (QStringList{CallText("PlayerMouseDown", 2, 0, X(3) + 10, 1, true),
                                      CallText("PlayerMouseUp", 2, 0, X(3), 1)}));
    EXPECT_TRUE(display.calls.contains(QStringLiteral("DrawButtonDown(111) kind 2 [Play King Hearts ]")));
    // A finished command leaves no words behind and takes its running mark down, so the next word
    // starts a new command.
    EXPECT_EQ(Audio().HeardWordCount, 0);
    EXPECT_FALSE(Audio().VoiceActionRunning);
    EXPECT_EQ(SaidAgain(), 0);

    Hold({kAceClubs, kKingHearts2});
    display.calls.clear();
    Audio().VoiceConfirmActions = false;
    Say(kPlayKingHearts);
    // X(2) is 118, so the button goes down at 128 and comes up at 118. Button 2 is the right one,
    // which plays a card; the melds below use button 1.
    EXPECT_EQ(Pressed(), (QStringList{CallText("PlayerMouseDown", 2, 0, X(2) + 10, 1, true),
                                      CallText("PlayerMouseUp", 2, 0, X(2), 1)}))
        << "without confirmation the trigger's OK plays the twin";
}

TEST_F(SpeechActionTest, RejectedWordsAreMarkedAndDroppedByTheNextWord) {
    Hold({kKingHearts, kQueenSpades});
    Say(kPlayKingHearts);
    // The command was already complete, so a second suit fits nowhere. The word is still held and
    // shown, but the question mark goes and the listening state stays as it was.
    Say(QStringLiteral("Spades"));
    EXPECT_EQ(Held(), (QStringList{QStringLiteral("Play"), QStringLiteral("King"), QStringLiteral("Hearts"),
                                   QStringLiteral("Spades")}));
    EXPECT_EQ(Audio().SpokenCommandText, QStringLiteral("Play King Hearts Spades "));
    EXPECT_EQ(Audio().ListenState, kListenComplete) << "the state before the rejected word";
    EXPECT_EQ(SaidAgain(), 1);

    // "No" drops the rejected word and the one before it.
    Say(QStringLiteral("No"));
    EXPECT_EQ(Held(), (QStringList{QStringLiteral("Play"), QStringLiteral("King")}));
    EXPECT_EQ(Audio().SpokenCommandText, QStringLiteral("Play King ..."));

    // An unknown word changes nothing but is asked again; "OK" too early is held as rejected.
    Say(QStringLiteral("king"));
    EXPECT_EQ(Held(), (QStringList{QStringLiteral("Play"), QStringLiteral("King")}));
    // The count runs on from the start of the test: "Spades" made it 1, the lower-case "king"
    // makes it 2 and the early "OK" 3.
    EXPECT_EQ(SaidAgain(), 2);
    Say(QStringLiteral("OK"));
    EXPECT_EQ(Held(), (QStringList{QStringLiteral("Play"), QStringLiteral("King"), QStringLiteral("OK")}));
    EXPECT_EQ(SaidAgain(), 3);
    // The suit fits after "Play King", so the rejected "OK" is removed first and the command is
    // complete again.
    Say(QStringLiteral("Hearts"));
    EXPECT_EQ(Held(), kPlayKingHearts) << "the early OK went";
    Say(QStringLiteral("Forget"));
    EXPECT_TRUE(Held().isEmpty());
    EXPECT_EQ(Audio().ListenState, kListenIncomplete);

    Say(QStringLiteral("OK"));
    EXPECT_EQ(Held(), QStringList{QStringLiteral("OK")}) << "OK with nothing held";
    EXPECT_EQ(Audio().SpokenCommandText, QStringLiteral("OK "));
    EXPECT_TRUE(Pressed().isEmpty());
}

TEST_F(SpeechActionTest, SevensAndEightsNeedTheLongPackAndTheFiftyFirstWordIsIgnored) {
    Say(QStringLiteral("7"));
    EXPECT_TRUE(Held().isEmpty());
    EXPECT_EQ(SaidAgain(), 0) << "ignored without a sound";
    // The pack setting is looked at when the word arrives, so the same "7" is taken as soon as the
    // setting is on.
    Prefs().Stock64 = true;
    Say(QStringLiteral("7"));
    EXPECT_EQ(Held(), QStringList{QStringLiteral("7")});

    QStringList fifty;
    for (int i = 0; i < kMaxHeardWords; ++i) fifty << QStringLiteral("Junk");
    Hear(fifty);
    // All the held words count as kept, so the list is truly full when "Queen" arrives.
    Audio().HeardWordsKept = kMaxHeardWords;
    Audio().RecognisedWord = QStringLiteral("Queen");
    ProcessWord();
    EXPECT_EQ(Audio().HeardWordCount, kMaxHeardWords);
    // The words are counted from 1, so this index is the last place in the list. "Queen" neither
    // overwrote it nor raised the count.
    EXPECT_EQ(Audio().HeardWords[kMaxHeardWords], QStringLiteral("Junk"));
}

TEST_F(SpeechActionTest, AGameCommandAloneIsCompleteAndDrivesItsMenuCommand) {
    struct Case {
        const char* word;
        QStringList pressed;
    };
    // Each row names the exact calls that "OK" must cause. "Take" needs a press and a release on
    // the deck, while "Done" is a single release on the table.
    const Case cases[] = {
        {"Hint", {CallText("DoHint", 1)}},
        {"Assist", {QStringLiteral("ClickmenuAssist")}},
        {"Exit", {QStringLiteral("clickmenuQuit")}},
        {"Preferences", {CallText("ClickmenuConfigure", 19)}},
        {"Take", {CallText("DeckMouseDown", 1, 0, 1, 1, true), CallText("DeckMouseUp", 1, 0, 1, 1)}},
        {"Done", {CallText("TableMouseUp", 640.0, 300.0)}},
    };
    Hold({kKingHearts});
    Game().PlayStatus = kStatusPlayerTakes;
    for (const Case& c : cases) {
        display.calls.clear();
        Say(QString::fromUtf8(c.word));
        EXPECT_EQ(Audio().ListenState, kListenComplete) << c.word;
        EXPECT_TRUE(Pressed().isEmpty()) << c.word << " waits for OK";
        Say(QStringLiteral("OK"));
        EXPECT_EQ(Pressed(), c.pressed) << c.word;
        // Each command clears its own words, which lets the next row start without a "Forget".
        EXPECT_EQ(Audio().HeardWordCount, 0) << c.word;
    }
    EXPECT_EQ(SaidAgain(), 0);

    // "Cut" only while the cut for deal waits for the player.
    Say(QStringLiteral("Cut"));
    EXPECT_EQ(SaidAgain(), 1);
    Say(QStringLiteral("Forget"));
    // The effect is read from the game state and not from the recorded calls: 1 lets the word in,
    // and "OK" moves it on to 2.
    Game().CuttingForDeal = 1;
    Say({QStringLiteral("Cut"), QStringLiteral("OK")});
    EXPECT_EQ(Game().CuttingForDeal, 2);
}

TEST_F(SpeechActionTest, UndoDeselectsFirstThenUndoesAndIsRejectedWithNothingToUndo) {
    Hold({kKingHearts});
    // While a card is selected, "Undo" only clears the selection. No undo command appears in the
    // list, so the same word has to be said again to take back a move.
    Game().HiliteCount = 1;
    Say({QStringLiteral("Undo"), QStringLiteral("OK")});
    EXPECT_EQ(Pressed(), (QStringList{QStringLiteral("ClearPlayerHilites"), CallText("ButtonHilite", -99, 3)}));

    Game().HiliteCount = 0;
    display.canUndo = true;
    display.undoActionEnabled = true;
    // The depth is handed on only while the undo action is enabled: the first call gets 4, and the
    // next, with the action disabled, gets 0.
    AutoState().UndoDepth = 4;
    display.calls.clear();
    Say({QStringLiteral("Undo"), QStringLiteral("OK")});
    EXPECT_EQ(Pressed(), QStringList{CallText("ClickmenuPlayerUndo", 4)});

    display.undoActionEnabled = false;
    display.calls.clear();
    Say({QStringLiteral("Undo"), QStringLiteral("OK")});
    EXPECT_EQ(Pressed(), QStringList{CallText("ClickmenuPlayerUndo", 0)});
    EXPECT_EQ(SaidAgain(), 0);

    display.canUndo = false;
    display.calls.clear();
    // The "OK" is not kept beside the failed "Undo", and the two words together ask the player to
    // repeat just once.
    Say({QStringLiteral("Undo"), QStringLiteral("OK")});
    EXPECT_TRUE(Pressed().isEmpty());
    EXPECT_EQ(Held(), (QStringList{QStringLiteral("Undo")})) << "kept, shown rejected";
    EXPECT_EQ(SaidAgain(), 1);
}

TEST_F(SpeechActionTest, AMeldLeftClicksEachCardThenLaysTheMeld) {
    Game().PlayStatus = kStatusPlayerTakes;
    Hold({kQueenHearts, kAceClubs, kKingHearts});
    // One suit after two ranks serves both cards. They are clicked in the order spoken and not in
    // the order held: the king in slot 3 at 135, then the queen in slot 1 at 101.
    Say({QStringLiteral("Meld"), QStringLiteral("King"), QStringLiteral("Queen"), QStringLiteral("Hearts")});
    // A meld may still take more cards, so the state is open and not complete, yet the question
    // mark shows that "OK" is already accepted.
    EXPECT_EQ(Audio().ListenState, kListenOpen);
    EXPECT_EQ(Audio().SpokenCommandText, QStringLiteral("Meld King Queen Hearts ?"));
    Say(QStringLiteral("OK"));
    EXPECT_EQ(Pressed(), (QStringList{CallText("PlayerMouseDown", 1, 0, X(3), 1, true),
                                      CallText("PlayerMouseUp", 1, 0, X(3), 1),
                                      CallText("PlayerMouseDown", 1, 0, X(1), 1, true),
                                      CallText("PlayerMouseUp", 1, 0, X(1), 1), QStringLiteral("AutoMeld"),
                                      QStringLiteral("MouseInhibit(0)"), QStringLiteral("ClearMouseDownRejected")}));
    EXPECT_EQ(Audio().HeardWordCount, 0);

    // The second selection refused: no meld, the words gone, the mark left standing.
    display.calls.clear();
    // The click counter goes back to 0 so that refusal number 2 falls on the second card of this
    // command.
    display.clicks = 0;
    display.refuseClick[2] = QStringLiteral("Not a meld");
    // "Meld" may also follow its cards. Both cards are still pressed and released, and the refusal
    // of the second only keeps AutoMeld from being called.
    Say({QStringLiteral("King"), QStringLiteral("Queen"), QStringLiteral("Hearts"), QStringLiteral("Meld"),
         QStringLiteral("OK")});
    EXPECT_FALSE(Pressed().contains(QStringLiteral("AutoMeld")));
    EXPECT_EQ(Pressed().filter(QStringLiteral("PlayerMouseUp")).size(), 2);
    EXPECT_EQ(Audio().HeardWordCount, 0);
    EXPECT_EQ(display.statusErrorText, QStringLiteral("Not a meld"));
}

TEST_F(SpeechActionTest, ACardNamedTwiceInAMeldSelectsBothCopies) {
    Game().PlayStatus = kStatusPlayerTakes;
    // The queens lie in slots 1 and 3 with the jack between them. Naming the card a second time
    // must take the other copy and not click slot 1 again, which could undo the selection.
    Hold({kQueenSpades, kJackSpades, kQueenSpades2});
    Say({QStringLiteral("Meld"), QStringLiteral("Queen"), QStringLiteral("Spades"), QStringLiteral("Queen"),
         QStringLiteral("Spades"), QStringLiteral("OK")});
    EXPECT_EQ(Pressed().filter(QStringLiteral("PlayerMouseUp")),
              (QStringList{CallText("PlayerMouseUp", 1, 0, X(1), 1), CallText("PlayerMouseUp", 1, 0, X(3), 1)}));
    EXPECT_TRUE(Pressed().contains(QStringLiteral("AutoMeld")));
}

TEST_F(SpeechActionTest, BothCopiesAmongTheMeldsAskWhichIsMeant) {
    Game().PlayStatus = kStatusPlayerTakes;
    Hold({kAceClubs, kEmptySlot, kQueenSpades, kQueenSpades2});
    // The melds start at slot 3, after the empty slot 2, so both queens count as lying among them.
    // That is the case in which the program asks instead of choosing.
    Game().PlayerMeldStart[1] = 3;
    RecordMessageBoxes();
    struct Case {
        int answer;
        int slot;
    };
    // Answer 2 is the right button and means slot 4, clicked at 152; answer 1 is the left one and
    // means slot 3, clicked at 135.
    for (const Case c : {Case{2, 4}, Case{1, 3}}) {
        ShownMessages().clear();
        QueuedMessageAnswers() = {c.answer};
        display.calls.clear();
        display.clicks = 0;
        Say({QStringLiteral("Meld"), QStringLiteral("Queen"), QStringLiteral("Spades"), QStringLiteral("OK")});
        // The test must stop here if no box was shown, since the next line reads the first entry.
        ASSERT_EQ(ShownMessages().size(), 1u);
        const ShownMessage& box = ShownMessages()[0];
        EXPECT_EQ(box.message, QStringLiteral("Which Queen of Spades?"));
        EXPECT_EQ(box.title, QStringLiteral("Ambiguous Card Choice"));
        EXPECT_EQ(box.buttons.mid(0, 2), (QStringList{QStringLiteral("Left"), QStringLiteral("Right")}));
        EXPECT_EQ(box.kind, 2);
        EXPECT_EQ(box.defaultAnswer, 0);
        EXPECT_EQ(Pressed().filter(QStringLiteral("PlayerMouseUp")),
                  QStringList{CallText("PlayerMouseUp", 1, 0, X(c.slot), 1)});
        EXPECT_EQ(Audio().AmbiguousCardPair[1], 0) << "the marks go with the question";
    }
    // The queued answers are shared, so they are cleared to keep a later test from being answered
    // by them.
    ClearModalAnswers();
}

TEST_F(SpeechActionTest, AWordNamingNoCardPlaysNothingAndFails) {
    Hold({kKingHearts, kAceClubs});
    // Whether the card is really in the hand is settled only when "OK" carries the command out, so
    // it can look complete and still fail then.
    Say({QStringLiteral("Play"), QStringLiteral("Joker"), QStringLiteral("Hearts")});
    EXPECT_EQ(Audio().ListenState, kListenComplete) << "the hand check lets it pass";
    Say(QStringLiteral("OK"));
    EXPECT_TRUE(Pressed().isEmpty());
    EXPECT_GE(SaidAgain(), 1);

    Game().PlayStatus = kStatusPlayerTakes;
    Say(QStringLiteral("Forget"));
    display.calls.clear();
    // "Red" is not a suit, so no king can be matched. The failed command must also skip AutoMeld,
    // which would otherwise act without its cards selected.
    Say({QStringLiteral("Meld"), QStringLiteral("King"), QStringLiteral("Red"), QStringLiteral("OK")});
    EXPECT_TRUE(Pressed().isEmpty()) << "no card clicked, no meld laid";
    EXPECT_FALSE(Held().isEmpty()) << "the command failed and is shown rejected";
}

TEST_F(SpeechActionTest, WordsHeardWhileACommandRunsAreDropped) {
    Hold({kKingHearts, kQueenSpades});
    // The word arrives from inside the mouse press, while the command is still running. One press
    // in the record and an empty word list show that it neither started a second command nor
    // stayed behind for the next.
    display.duringPress = [] {
        Audio().RecognisedWord = QStringLiteral("Queen");
        ProcessWord();
    };
    Say(kPlayKingHearts);
    Say(QStringLiteral("OK"));
    EXPECT_EQ(Pressed().filter(QStringLiteral("PlayerMouseDown")).size(), 1);
    EXPECT_TRUE(Held().isEmpty());
}

TEST_F(SpeechActionTest, NothingIsHeardWhileTheProgramIsBusy) {
    Hold({kKingHearts});
    // A word heard while the program waits is dropped and not put off: after the wait ends, the
    // list holds one "Play", the one said then.
    Core().MustWait = true;
    Say(QStringLiteral("Play"));
    EXPECT_TRUE(Held().isEmpty());
    Core().MustWait = false;
    Say(QStringLiteral("Play"));
    EXPECT_EQ(Held(), QStringList{QStringLiteral("Play")});
}

}  // namespace
}  // namespace rvz::testing
