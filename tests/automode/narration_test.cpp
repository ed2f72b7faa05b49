/*
 * Turns the events and plan actions of the tutorial into sentences and rule notes, and checks the
 * exact wording the player sees. A test appends records with AddScenarioTrack or RecordTrick, then
 * DescribeScenarioTrack tells the track, and the text is read back from the recorded message box
 * or from the underbar's labels. The base fixture starts the tutorial in the melding phase, and
 * the underbar fixture builds on it and moves the output to the window's panels. The track, the
 * pending notes and the notes already told live in Autoplay(), so the order of records and
 * narrations inside a test matters.
 */
#include "automode/narration.h"

#include "automode_fixture.h"
#include "core/error_report.h"
#include "display/table/table_link.h"
#include "game/neighbours.h"
#include "model/cards.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"
#include "support/message_recorder.h"

#include <gtest/gtest.h>

#include <utility>

namespace rvz::testing {
namespace {

// The side that played a card travels as a small number added to the card code: 1 for the
// opponent, 2 for the player. The mark must not disturb the card's name: ByPlayer(Card(kHearts,
// kAce)) is still told as "the Ace of Hearts".
constexpr int ByOpponent(int card) { return card + 1; }
constexpr int ByPlayer(int card) { return card + 2; }

// The line break goes between entries only, with none after the last. An empty entry therefore
// makes a blank line, and an empty entry at the end leaves the text ending in a line break.
QString Lines(std::initializer_list<const char*> lines) {
    QStringList joined;
    for (const char* line : lines) joined << QString::fromUtf8(line);
    return joined.join(CrLf);
}

class NarrationTest : public AutomodeTest {
protected:
    // The base set-up has to come first, since the tutorial and the phase are laid over its state.
    // Phase 1 is the melding phase, in which the winner of a trick is told about possible melds;
    // tests of the play-out set phase 2 themselves.
    void SetUp() override {
        AutomodeTest::SetUp();
        RunTutorial();
        Game().PlayPhase = 1;
    }

    // The trick of the two cards (each marked with the side that played it) lies on the table, led
    // by `leader`; it is recorded as the game flow records it.
    static void RecordTrick(int leader, int led, int answer, int winner) {
        GameState& g = Game();
        g.PlayedCards[1] = led;
        g.PlayedCards[2] = answer;
        g.PlayedCount = 2;
        g.TrickLeader = leader;
        // AddTrickToTrack takes the winning card before the losing one, not the led card before
        // the answer. If the opponent leads the Ten of Clubs and the player wins with the Ace, the
        // Ace is passed first. The leader is not among the arguments, which is why TrickLeader and
        // the played cards are set before the call.
        const bool leadWins = winner == leader;
        AddTrickToTrack(winner, leadWins ? led : answer, leadWins ? answer : led);
    }
    // The text of the tutorial's box the last narration showed.
    static QString Told() { return ShownMessages().empty() ? QString() : ShownMessages().back().message; }
    static QString RuleNotesOf(const QString& told) {
        const int at = told.indexOf(QStringLiteral("Rule Notes:"));
        // 11 is the length of "Rule Notes:", and the line break behind it is skipped as well, so
        // the result starts at the first note. A narration without the heading gives an empty
        // string.
        return at < 0 ? QString() : told.mid(at + 11 + CrLf.size());
    }
};

TEST_F(NarrationTest, TheFirstDealIsToldWithItsRuleNotesInTheTutorialsBox) {
    AddScenarioTrack(kPlayerSide, kEventDealt);
    // What the first argument means depends on the event: a side for the deal and the Dix, a card
    // for the trumps, whose suit gives "Clubs are trumps."
    AddScenarioTrack(Card(kClubs, kNine), kEventTrumps);
    AddScenarioTrack(kPlayerSide, kEventDixTurnedUp);
    DescribeScenarioTrack(kNarrateAndPause);

    ASSERT_EQ(ShownMessages().size(), 1U);
    const ShownMessage& box = ShownMessages().front();
    // Three records give four sentences: the line on who leads is worked out from the dealer and
    // comes after the records. A blank line then parts the play from the notes, which stand in the
    // order of the records that brought them.
    EXPECT_EQ(box.message, Lines({"You dealt", "Clubs are trumps.", "You receive ten points for the upturned Dix",
                                  "The opponent leads to the first trick", "", "Rule Notes:",
                                  "The upturned card under the stock denotes the trump suit.",
                                  "Non-dealer always leads to the first trick.",
                                  "If the upcard is a Dix, the dealer receives a bonus."}));
    EXPECT_EQ(box.kind, 0);
    EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("Help"), QStringLiteral("Stop"), QStringLiteral("Next >>"), {}}));
    // Answers count from 1, so 3 is "Next >>" and the empty fourth name is no choice.
    EXPECT_EQ(box.defaultAnswer, 3);
    EXPECT_EQ(box.title, QStringLiteral("Zodazoda & Ruvuduz Tutorial"));
    EXPECT_EQ(Autoplay().ScenarioTrackCount, 0) << "the narration empties the track";
    EXPECT_TRUE(Autoplay().RuleNotesText.isEmpty());
}

TEST_F(NarrationTest, TheOpponentDealingLeavesTheFirstLeadToThePlayer) {
    AddScenarioTrack(kOpponentSide, kEventDealt);
    AddScenarioTrack(Card(kSpades, kKing), kEventTrumps);
    DescribeScenarioTrack(kNarrateAndPause);
    // The closing empty entry makes the expected text end in a line break. The line on the lead
    // must therefore be complete, while the rule notes after it are left open.
    EXPECT_TRUE(Told().startsWith(Lines({"The opponent dealt", "Spades are trumps.", "You lead to the first trick", ""})));
}

TEST_F(NarrationTest, ATrickIsExplainedByHowTheAnswerMetTheLead) {
    // With hearts as trumps the rows cover a lower answer, an equal one, a trumped lead, a discard
    // and two higher answers. The second row shows that the led card wins against its own second
    // copy. The ranks are spelled out in the two rows with a Ten, which beats a King but loses to
    // an Ace; Nine against Queen gets no such addition.
    Game().TrumpSuit = kHearts;
    const struct {
        int leader;
        int led;
        int answer;
        int winner;
        const char* line;
    } tricks[] = {
        {kPlayerSide, ByPlayer(Card(kHearts, kTen)), ByOpponent(Card(kHearts, kKing)), kPlayerSide,
         "You win the trick (the opponent played lower; Ten beats King)"},
        {kPlayerSide, ByPlayer(Card(kSpades, kKing)), ByOpponent(Card(kSpades, kKing, 2)), kPlayerSide,
         "You win the trick (the opponent followed with equal card)"},
        {kPlayerSide, ByPlayer(Card(kSpades, kNine)), ByOpponent(Card(kHearts, kJack)), kOpponentSide,
         "The opponent wins the trick by trumping the lead"},
        {kOpponentSide, ByOpponent(Card(kDiamonds, kAce)), ByPlayer(Card(kClubs, kJack)), kOpponentSide,
         "The opponent wins the trick (you discarded)"},
        {kOpponentSide, ByOpponent(Card(kClubs, kTen)), ByPlayer(Card(kClubs, kAce)), kPlayerSide,
         "You win the trick (you played higher; Ace beats Ten)"},
        {kOpponentSide, ByOpponent(Card(kClubs, kNine)), ByPlayer(Card(kClubs, kQueen)), kPlayerSide,
         "You win the trick (you played higher)"},
    };
    for (const auto& t : tricks) {
        RecordTrick(t.leader, t.led, t.answer, t.winner);
        DescribeScenarioTrack(kNarrateAndPause);
        // Fields 0 and 1 are the first two lines, the explanation and the invitation to meld. The
        // rest is left out because the notes below differ from pass to pass: one told for an
        // earlier trick does not come back.
        EXPECT_EQ(Told().section(CrLf, 0, 1), QString::fromUtf8(t.line) + CrLf + QStringLiteral("... and may now score any possible melds"));
    }
}

TEST_F(NarrationTest, TheNoteOnFollowingSuitComesWithTheFirstTrickThatDidNotFollow) {
    Game().TrumpSuit = kHearts;
    const QString note = QStringLiteral("Players do not have to follow suit in the melding phase.");
    RecordTrick(kPlayerSide, ByPlayer(Card(kSpades, kNine)), ByOpponent(Card(kHearts, kJack)), kOpponentSide);
    DescribeScenarioTrack(kNarrateAndPause);
    EXPECT_EQ(RuleNotesOf(Told()), note);
    // Another spade lead answered by a heart, so the same note would be due again if the first
    // narration had not marked it as told.
    RecordTrick(kPlayerSide, ByPlayer(Card(kSpades, kTen)), ByOpponent(Card(kHearts, kNine)), kOpponentSide);
    DescribeScenarioTrack(kNarrateAndPause);
    EXPECT_FALSE(Told().contains(note)) << "each note is told once per run";
}

TEST_F(NarrationTest, ThePlayOutsTricksBringTheirCardsPointsNotesThreeAtATime) {
    Game().PlayPhase = 2;
    Game().TrumpSuit = kClubs;
    // Both tricks go into one narration. The first brings the notes on the Ace, on when trick
    // points are added, and on the Ten. The second adds only the King's, since its Ace is already
    // covered, and three notes are the most that one narration takes.
    RecordTrick(kPlayerSide, ByPlayer(Card(kSpades, kAce)), ByOpponent(Card(kSpades, kTen)), kPlayerSide);
    RecordTrick(kOpponentSide, ByOpponent(Card(kDiamonds, kKing)), ByPlayer(Card(kDiamonds, kAce)), kPlayerSide);
    DescribeScenarioTrack(kNarrateAndPause);
    EXPECT_EQ(RuleNotesOf(Told()), Lines({"Each Ace in a won trick scores 11 Points.",
                                          "Trick points are added to the score at the end of the round.",
                                          "Each Ten in a won trick scores 10 Points."}))
        << "the king's note is a fourth: it waits";
    EXPECT_FALSE(Told().contains(QStringLiteral("may now score"))) << "no melds in the play-out";

    // This trick holds a King again and no Ace or Ten. The three notes told before stay silent, so
    // the King's note now has room and stands alone.
    RecordTrick(kOpponentSide, ByOpponent(Card(kHearts, kKing)), ByPlayer(Card(kHearts, kNine)), kOpponentSide);
    DescribeScenarioTrack(kNarrateAndPause);
    EXPECT_EQ(RuleNotesOf(Told()), QStringLiteral("Each King in a won trick scores 4 Points."));
}

TEST_F(NarrationTest, ThePlayOutIsAnnouncedWithTheLeaderAndItsRules) {
    // Called before anything is recorded, to show that an empty track opens no box. The box
    // checked next must then come from the play-out record.
    DescribeScenarioTrack(kNarrateAndPause);
    EXPECT_TRUE(ShownMessages().empty()) << "an empty track tells nothing";
    AddScenarioTrack(kPlayerSide, kEventPlayOut);
    DescribeScenarioTrack(kNarrateAndPause);
    EXPECT_EQ(Told(), Lines({"(The completed tricks have been removed.)", "Start of \"Phase 2\"... you lead to the next trick", "",
                             "Rule Notes:", "In phase two there is no further melding",
                             "... and players must follow suit if they are able to."}));
    AddScenarioTrack(kOpponentSide, kEventPlayOut);
    DescribeScenarioTrack(kNarrateAndPause);
    // Section 1 is the second line; the first is the remark on the removed tricks. Only the
    // leader's name differs from the narration before, and the notes are not checked again because
    // they have been told.
    EXPECT_EQ(Told().section(CrLf, 1, 1), QStringLiteral("Start of \"Phase 2\"... the opponent leads to the next trick"));
}

TEST_F(NarrationTest, EachRecordHasItsWords) {
    GameState& g = Game();
    // The deck counts from 1, so with a DeckSize of 48 the last stock card is Deck[48]. The row
    // for the final stock card takes "Jack of Hearts" from there, as its own card field is 0.
    g.DeckSize = 48;
    g.Deck[48] = Card(kHearts, kJack);
    // The words carry no subject, because the narration puts the side in front: "took a card from
    // the stock" becomes "The opponent took a card from the stock". The opponent's draw is listed
    // twice since the phase changes its meaning: in phase 1 the card stays hidden, in phase 2 it
    // is the final stock card and is named. A plan start has no words at all.
    const struct {
        int type;
        int card;
        int phase;
        const char* words;
    } records[] = {
        {kTakeCard, Card(kSpades, kQueen), 1, "took the Queen of Spades from the stock"},
        {kPlayCard, ByPlayer(Card(kHearts, kAce)), 1, "played the Ace of Hearts"},
        {kEventOpponentDraws, 0, 1, "took a card from the stock"},
        {kEventOpponentDraws, 0, 2, "took the final stock card (Jack of Hearts)"},
        {kDix, 0, 1, "melded a Dix for 10 points"},
        {kExchangedDix, 0, 1, "exchanged a Dix for 10 points"},
        {kRovavuzi, 0, 1, "melded a Rovavuzi for 40 points"},
        {kFourAces, 0, 1, "melded four Aces for 100 points"},
        {kRoyalMarriage, 0, 1, "melded a Royal Marriage for 40 points"},
        {kFlush, 0, 1, "melded a Flush for 150 points"},
        {kFourOfAKindClass, 0, 1, "melded a Set"},
        {kDoubleRovavuzi, 0, 1, "melded Double Rovavuzi for 300 points"},
        {kSequence, 0, 1, "melded a Sequence for 100 points"},
        {kEightKings, 0, 1, "melded a Eight Kings for 800 points"},
        {kEventRoundWon, 0, 1, "won the round"},
        {kEventGameWon, 0, 1, "won the game"},
        {kEventLastTrick, 0, 1, "collected ten points for the last trick"},
        {kPlanStart, 0, 1, ""},
    };
    for (const auto& r : records) {
        g.PlayPhase = r.phase;
        EXPECT_EQ(DescribeScenType(r.type, r.card), QString::fromUtf8(r.words)) << r.type;
    }
    Prefs().GameType = 2;
    EXPECT_EQ(DescribeScenType(kSequence, 0), QStringLiteral("melded a Sequence for 100 points")) << "rovavuzi's names in every game";
    // However the description arrives at these names, the player's own game type has to be
    // unchanged afterwards.
    EXPECT_EQ(Prefs().GameType, 2);
}

TEST_F(NarrationTest, ATiedRoundAndThePassedGoalHaveLinesOfTheirOwn) {
    // Neither event belongs to a side, so 0 is passed and the sentence names no winner. Each of
    // the two lines is followed by a blank one, which separates it from what comes next.
    AddScenarioTrack(0, kEventRoundTied);
    AddScenarioTrack(0, kEventGoalPassed);
    DescribeScenarioTrack(kNarrateAndPause);
    EXPECT_TRUE(Told().startsWith(Lines({"The round is tied.", "", "Both players have passed the goal.", "", "Rule Notes:",
                                         "If both players reach the goal, the goal is extended by 250 points."})));
}

TEST_F(NarrationTest, AMeldReusingACardOnTheTableBringsTheHandCardNoteAfterItsOwn) {
    Game().TutorialRemeldNoted = true;
    // Called for its side effect: besides returning the words, DescribeScenType collects the rule
    // notes that belong to the record. The Roundhouse leaves room, so the note on the hand card
    // gets in.
    DescribeScenType(kRoundhouse, 0);
    EXPECT_EQ(Autoplay().RuleNotesText, QStringLiteral("At least one of the meld cards must come from the player's hand."));
    // The text collected so far has to go first. It still holds the note on the hand card, which
    // the last check expects to be absent.
    ResetAutoplay();
    DescribeScenType(kMarriage, 0);
    EXPECT_EQ(Autoplay().RuleNoteCount, 3) << "notes 6, 18 and 15 fill the narration; 19 waits";
    EXPECT_FALSE(Autoplay().RuleNotesText.contains(QStringLiteral("from the player's hand")));
}

TEST_F(NarrationTest, TheRuleNotesOnTheDixAndTheMarriageReadAsWritten) {
    // Notes are joined by a line break in the order in which they are added, with no break after
    // the last.
    AddRuleNote(3);
    AddRuleNote(6);
    EXPECT_EQ(Autoplay().RuleNotesText, QStringLiteral("The first Dix melded may be exchanged with the stock upcard.\r\n"
                                                       "A normal Marriage is a matching King and Queen."));
}

TEST_F(NarrationTest, PlanActionsAreCopiedFromTheSidesPlan) {
    MeldSearchState& s = MeldSearch();
    // A small second argument to AddScenarioTrack is a position in the side's plan, not an event.
    // The opponent's actions are taken from Scenario and the player's from FinalScenario, so the
    // two records are put in different lists at different positions, and a mix-up of side or index
    // would show.
    ActionRecord& meld = s.Scenario[2];
    meld[kRecType] = kMarriage;
    meld[kRecCardCount] = 2;
    meld[2] = 7;
    RecordCard(meld, 1) = Card(kHearts, kKing);
    RecordCard(meld, 2) = Card(kHearts, kQueen);
    ActionRecord& play = s.FinalScenario[1];
    play[kRecType] = kPlayCard;
    play[kRecCardCount] = 1;
    RecordCard(play, 1) = Card(kClubs, kAce);

    AddScenarioTrack(kOpponentSide, 2);
    AddScenarioTrack(kPlayerSide, 1);
    const AutoplayState& t = Autoplay();
    ASSERT_EQ(t.ScenarioTrackCount, 2);
    // The track counts from 1, in the order of the calls, not of the plan positions: position 2 of
    // the opponent's plan was added first and becomes record 1.
    const ActionRecord& first = t.ScenarioTrack[1];
    EXPECT_EQ(first[kRecType], kMarriage);
    EXPECT_EQ(first[2], 7);
    EXPECT_EQ(RecordCard(first, 2), Card(kHearts, kQueen));
    // The plan record was never given a side here; AddScenarioTrack fills it in from its first
    // argument. The narration needs it to choose between "The opponent" and "You".
    EXPECT_EQ(first[kRecSide], kOpponentSide);
    EXPECT_EQ(RecordCard(t.ScenarioTrack[2], 1), Card(kClubs, kAce));
    DescribeScenarioTrack(kNarrateAndPause);
    EXPECT_TRUE(Told().startsWith(Lines({"The opponent melded a Marriage for 20 points", "You played the Ace of Clubs"})));
}

TEST_F(NarrationTest, NothingIsRecordedOutsideTheTutorialAndAFullTrackTakesNoMore) {
    AutoState().TutorialMode = false;
    AddScenarioTrack(kPlayerSide, kEventDealt);
    EXPECT_EQ(Autoplay().ScenarioTrackCount, 0);

    // No automatic play under way: nothing is told, so nothing empties the track.
    AutoState().TutorialMode = true;
    AutoState().AutoSessionOn = false;
    // 40 calls are enough to reach kMaxActionRecords. What does not fit is dropped without an
    // error report, and the count stays at the limit.
    for (int i = 1; i <= 40; ++i) AddScenarioTrack(kOpponentSide, kEventOpponentDraws);
    EXPECT_EQ(Autoplay().ScenarioTrackCount, kMaxActionRecords);
    EXPECT_TRUE(ReportedErrors().empty());
    DescribeScenarioTrack(kNarrateAndPause);
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(NarrationTest, TheBoxsStopStopsTheTutorial) {
    AutoState().AutoStepStates[0] = kStepButtonsRunning;
    // Answer 2 is the second button, "Stop". It is queued beforehand because the box is answered
    // inside DescribeScenarioTrack.
    QueuedMessageAnswers() = {2};
    AddScenarioTrack(kPlayerSide, kEventDealt);
    DescribeScenarioTrack(kNarrateAndPause);
    EXPECT_FALSE(AutoState().AutoSessionOn) << "the stop is asked for";
}

TEST_F(NarrationTest, TheBoxTellsTheNotesOnTheUserInterfaceThreeAtATimeWithoutIntroductionOrTip) {
    QStringList told;
    // An empty string marks the end of the notes, so it must end the loop and not be counted. Ten
    // groups come back, starting directly with the first note and closing with the last group, as
    // the box has neither introduction nor tip.
    for (QString notes = AddOperationNotes(3); !notes.isEmpty(); notes = AddOperationNotes(3)) told << notes;
    ASSERT_EQ(told.size(), 10);
    EXPECT_EQ(told.front(), Lines({"The main window represents the table with a centered mat.",
                                   "The stock and the players' cards are shown on the table.",
                                   "The discard pile and melded cards are shown on the mat."}));
    EXPECT_EQ(told.back(), Lines({"This concludes the operational notes.", "Continue the tutorial to follow more of the action.",
                                  "Stop and restart if you want to walk through these notes again."}));
    // Asking for 0 notes returns nothing but sets the position back to the start. Without it the
    // next call would still be at the end and return an empty string.
    EXPECT_TRUE(AddOperationNotes(0).isEmpty());
    EXPECT_EQ(AddOperationNotes(1), QStringLiteral("The main window represents the table with a centered mat.")) << "0 starts over";
}

// The underbar.

class UnderbarNarrationTest : public NarrationTest {
protected:
    // Builds on the tutorial set up by the base fixture and sends the narration to the underbar.
    // The window must exist before Bar() or Next() is used, since Bar() dereferences the
    // underbar's pointer. "Next >>" starts disabled, so finding it enabled later proves that a
    // narration is waiting.
    void SetUp() override {
        NarrationTest::SetUp();
        UseUnderbarWindow();
        AutoState().TutorialNarration = 1;
        AutoState().TutorialUnderbarState = true;
        Next().SetEnabled(false);
    }
    static TutorialUnderbar& Bar() { return *TheTutorialUnderbar(); }
    static CommandButton& Next() { return Bar().Command1[2]; }
    static QString Narration() { return Bar().Label1[0].Caption(); }
    static QString Notes() { return Bar().Label1[1].Caption(); }
    // Tells in mode 1; the player presses "Next >>" (with Shift when asked) once the narration
    // waits. Answers whether it waited.
    static bool Pause(bool shift = false, QString* notes = nullptr) {
        // The callback runs during the wait inside DescribeScenarioTrack if there is one, and
        // otherwise only in DoEvents, after inside has become false. That tells a real wait from
        // none. DoEvents also makes sure the callback has run before the locals it holds by
        // reference go out of scope.
        bool waited = false;
        bool inside = true;
        Soon([&] {
            waited = inside && AutoState().TutorialUnderbarState && Next().Enabled();
            // Read before the press, because the notes panel is emptied once the wait is over.
            // Shift is likewise set before the press, and set to false as well, so that an earlier
            // Shift does not linger.
            if (notes) *notes = Notes();
            Core().ShiftClick = shift;
            if (waited) PressNext();
        });
        DescribeScenarioTrack(kNarrateAndPause);
        inside = false;
        DoEvents();
        return waited;
    }
};

TEST_F(UnderbarNarrationTest, AShownNarrationKeepsTheTrackUntilAPauseTellsItAllAgain) {
    AddScenarioTrack(kOpponentSide, kEventDealt);
    AddScenarioTrack(Card(kSpades, kKing), kEventTrumps);
    // This mode shows the text and returns at once. The records stay, so the pause further down
    // tells them together with the draw added in between, and the line on the first lead still
    // comes last.
    DescribeScenarioTrack(kNarrateTrack);
    EXPECT_EQ(Narration(), Lines({"The opponent dealt", "Spades are trumps.", "You lead to the first trick"}));
    EXPECT_FALSE(Next().Enabled()) << "showing does not wait";
    EXPECT_EQ(Autoplay().ScenarioTrackCount, 2);

    AddScenarioTrack(kOpponentSide, kEventOpponentDraws);
    QString shown;
    // The text must be read while the narration waits: after the press the label changes to
    // "Tutorial is advancing ...". The callback is queued first because the next call does not
    // return without a press.
    Soon([&] {
        shown = Narration();
        PressNext();
    });
    DescribeScenarioTrack(kNarrateAndPause);
    EXPECT_EQ(shown, Lines({"The opponent dealt", "Spades are trumps.", "The opponent took a card from the stock",
                            "You lead to the first trick"}));
    EXPECT_EQ(Autoplay().ScenarioTrackCount, 0);
    EXPECT_EQ(Narration(), QStringLiteral("Tutorial is advancing ..."));
    EXPECT_TRUE(Notes().isEmpty());
    EXPECT_TRUE(AutoState().TutorialUnderbarState) << "set again after the wait";
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(UnderbarNarrationTest, TheNotesPanelGoesFromTheIntroductionThroughTheNotesToTheTip) {
    QStringList told;
    // 13 pauses are one introduction, ten groups of notes, one tip and a last one with an empty
    // panel. The tied round brings no rule note here, which would otherwise take the panel's
    // place.
    for (int pause = 0; pause < 13; ++pause) {
        AddScenarioTrack(kOpponentSide, kEventRoundTied);
        QString notes;
        if (!Pause(false, &notes)) break;
        told << notes;
    }
    ASSERT_EQ(told.size(), 13) << "every pause waits";
    EXPECT_EQ(told[0], QStringLiteral("NOTE: When there are no pending rule notes for the play on the left, this panel will show "
                                      "notes (in blue) regarding the Rovavuzi user interface."));
    EXPECT_TRUE(told[1].startsWith(QStringLiteral("The main window represents the table with a centered mat.")));
    EXPECT_TRUE(told[10].startsWith(QStringLiteral("This concludes the operational notes.")));
    EXPECT_EQ(told[11], QStringLiteral("As an alternative to pressing \"Next >>\" at each step, you may press Shift and \"Next >>\" to "
                                       "advance more rapidly.  The action will pause at the next unseen Rule Note, or at the end of the round."));
    EXPECT_TRUE(told[12].isEmpty());
    EXPECT_EQ(Bar().Label1[1].ForeColor(), RGB(0, 0, 128)) << "notes on the user interface in dark blue";
}

TEST_F(UnderbarNarrationTest, TheStagesOfTheNotesOnTheUserInterface) {
    EXPECT_TRUE(AddOperationNotes(3).startsWith(QStringLiteral("NOTE: When there are no pending rule notes for the play on the left,")));
    // Two line breaks mean three notes, so the ten groups hold 30. The introduction before them
    // and the tip after them come on their own, although three notes are asked for each time.
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(AddOperationNotes(3).count(CrLf), 2) << i;
    EXPECT_TRUE(AddOperationNotes(3).startsWith(QStringLiteral("As an alternative to pressing \"Next >>\" at each step")));
    EXPECT_TRUE(AddOperationNotes(3).isEmpty());
}

TEST_F(UnderbarNarrationTest, ShiftWithNextSkipsThePausesWithoutRuleNotesUntilOneHasANote) {
    AddScenarioTrack(kOpponentSide, kEventLastTrick);
    ASSERT_TRUE(Pause(true));
    EXPECT_TRUE(AutoState().TutorialSkipping);

    // The same record waited a moment ago; now it passes because skipping is on and it brings no
    // rule note. Skipping stays on until something ends it.
    AddScenarioTrack(kOpponentSide, kEventLastTrick);
    EXPECT_FALSE(Pause()) << "no rule note: no wait";
    EXPECT_TRUE(AutoState().TutorialSkipping);

    // The deal brings a rule note that has not been told, so the narration waits and skipping is
    // over.
    AddScenarioTrack(kPlayerSide, kEventDealt);
    EXPECT_TRUE(Pause()) << "a rule note stops the skipping";
    EXPECT_FALSE(AutoState().TutorialSkipping);
}

// Won by either side or tied, the end of a round stops the skipping, its rule note told before.
TEST_F(UnderbarNarrationTest, TheEndOfTheRoundAlwaysWaits) {
    const std::pair<int, int> ends[] = {{kPlayerSide, kEventRoundWon}, {kOpponentSide, kEventRoundWon}, {0, kEventRoundTied}};
    for (const auto& [side, event] : ends) {
        AddRuleNote(27);
        ResetAutoplay();
        // With the note already marked as told, a fresh rule note cannot be the reason for the
        // wait; the end of the round has to be. The mark is set after the reset so that the reset
        // cannot undo it, and skipping is switched on in each pass because the pause before
        // switched it off.
        Autoplay().RuleNoteShown[27] = true;
        AutoState().TutorialSkipping = true;
        AddScenarioTrack(side, event);
        EXPECT_TRUE(Pause()) << side << " " << event;
        EXPECT_FALSE(AutoState().TutorialSkipping) << side << " " << event;
    }
}

TEST_F(UnderbarNarrationTest, AFifthRecordIsToldBeforeTheSixthIsAdded) {
    for (int i = 1; i <= 5; ++i) AddScenarioTrack(kOpponentSide, kEventOpponentDraws);
    // The press is queued before the sixth record because adding it first tells the five waiting
    // ones and pauses. The track is then empty, and the count of 1 is the sixth record alone.
    Soon([] { PressNext(); });
    AddScenarioTrack(kOpponentSide, kEventOpponentDraws);
    EXPECT_EQ(Autoplay().ScenarioTrackCount, 1);
}

TEST_F(UnderbarNarrationTest, AStoppedTutorialEndsTheWait) {
    AddScenarioTrack(kPlayerSide, kEventDealt);
    // No button is pressed: ending the session is enough to leave the wait, and the track is
    // emptied just as after "Next >>".
    Soon([] { AutoState().AutoSessionOn = false; });
    DescribeScenarioTrack(kNarrateAndPause);
    EXPECT_EQ(Autoplay().ScenarioTrackCount, 0);
}

}  // namespace
}  // namespace rvz::testing
