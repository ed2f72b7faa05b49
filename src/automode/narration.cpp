/*
 * Collects the events of the tutorial's play as records and tells them as sentences with a few
 * rule notes. AddScenarioTrack and AddTrickToTrack append to the track in Autoplay();
 * DescribeScenarioTrack has TrackText word it and shows the result in the underbar or in a message
 * box. Wording the track also gathers its rule notes, so the text must be built before the notes
 * are shown. The flags of notes already told outlive a narration, so a note is not repeated until
 * AddRuleNote(0) or AddOperationNotes(0) clears them.
 */
#include "automode/narration.h"

#include "automode/state.h"
#include "automode/tutorial_underbar.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/state.h"
#include "display/table/table_link.h"
#include "game/neighbours.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/meld_names.h"
#include "model/state.h"
#include "platform/color.h"
#include "platform/events.h"
#include "prefs/state.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"

#include <algorithm>

namespace rvz {

namespace {

// In the underbar a track of this many records is told before the next is added.
constexpr int kUnderbarTrackLength = 4;
// Rule notes told at most per narration.
constexpr int kNotesPerNarration = 3;
// The notes panel: rule notes in black, notes on the user interface in dark blue.
constexpr Color kRuleNoteColor = RGB(0, 0, 0);
constexpr Color kOperationNoteColor = RGB(0, 0, 128);

// The rule notes, as the tutorial words them.
const char* const kRuleNoteTexts[kRuleNotes] = {
    "Non-dealer always leads to the first trick.",
    "The lowest trump is called the Dix.  It is melded by itself.",
    "The first Dix melded may be exchanged with the stock upcard.",
    "A Rovavuzi is the Jack of Diamonds and Queen of Spades.",
    "Four Jacks, Queens, Kings, or Aces may be melded as a set.",
    "A normal Marriage is a matching King and Queen.",
    "A Royal Marriage is the King and Queen of trumps.",
    "The top five cards of the trump suit may be melded as a Flush.",
    "The upturned card under the stock denotes the trump suit.",
    "If the upcard is a Dix, the dealer receives a bonus.",
    "Players do not have to follow suit in the melding phase.",
    "In phase two there is no further melding",
    "... and players must follow suit if they are able to.",
    "A card melded in a Rovavuzi may not be used in another Rovavuzi.",
    "A married card may not be used in another marriage.",
    "A card melded in a flush may not be used in a subsequent marriage.",
    "A card melded in a set may not be used in a subsequent set.",
    "Melded cards may be remelded subject to some restrictions.",
    "At least one of the meld cards must come from the player's hand.",
    "Each Ace in a won trick scores 11 Points.",
    "Each Ten in a won trick scores 10 Points.",
    "Each King in a won trick scores 4 Points.",
    "Each Queen in a won trick scores 3 Points.",
    "Each Jack in a won trick scores 2 Points.",
    "Trick points are added to the score at the end of the round.",
    "If both players reach the goal, the goal is extended by 250 points.",
    "The first player to pass 1000 points wins the game.",
};

// The notes on the user interface, three to a pause.
const char* const kOperationNoteTexts[kOperationNotes] = {
    "The main window represents the table with a centered mat.",
    "The stock and the players' cards are shown on the table.",
    "The discard pile and melded cards are shown on the mat.",
    "The status bar at the bottom includes useful counters.",
    "\"Hand:\" is the best meld score of the cards in your hand.",
    "\"Hand:\" becomes \"Meld:\" when the meld can be played.",
    "The panel on the right of the window is the scoresheet.",
    "The top of the scoresheet shows the running meld totals.",
    "The bottom is used to display running trick point totals.",
    "When you play Rovavuzi, you use the mouse to select cards.",
    "To take a card you click on the stock.",
    "To play a card, you click on the card with the right mouse button.",
    "When using the mouse to create a meld, you select the card(s) first.",
    "Selection is made by clicking on each of the cards in turn.",
    "After selection, click on the table to the right of your hand.",
    "Melds can be built card by card, or as a selected group.",
    "To build card by card, select the first and click on the table.",
    "Then select the next and click on the meld card to which it is to be added.",
    "You may prefer drag-and-drop mouse operation to point-and-click.",
    "To drag-and-drop, you click down on the card and move it.",
    "When the card is in position, you release the mouse.",
    "This tutorial is being played with the standard rules.",
    "Rovavuzi has many rule and scoring variations.",
    "These are available via Preferences under the Edit menu.",
    "There are normally buttons in the center status bar.",
    "(These are currently covered by the \"Tutorial Mode\" indicator.)",
    "The buttons include facilities for hints and hand organization.",
    "This concludes the operational notes.",
    "Continue the tutorial to follow more of the action.",
    "Stop and restart if you want to walk through these notes again.",
};

// The note on the user interface after which the tip closes them.
constexpr int kLastOperationNote = 28;

const QString kIntroduction = QStringLiteral("NOTE: When there are no pending rule notes for the play on the left,") +
                              QStringLiteral(" this panel will show notes (in blue) regarding") +
                              QStringLiteral(" the Rovavuzi user interface.");
const QString kTip =
    QStringLiteral("As an alternative to pressing \"Next >>\" at each step, you may press Shift and \"Next >>\" to advance more rapidly.  ") +
    QStringLiteral("The action will pause at the next unseen Rule Note, ") + QStringLiteral("or at the end of the round.");

// The words and the rule notes of one kind of record.
struct RecordWords {
    int type;
    const char* words;
    // Numbers of rule notes counted from 1, in the order they are offered; 0 marks an unused
    // place.
    int notes[3];
    // A meld that, reusing a card on the table, brings the note that a hand card is needed.
    bool meld;
};

// The words have no subject, since TrackText puts "You" or "The opponent" in front. The order of
// the notes matters: a Rovavuzi offers 4, 18 and 14, which alone can fill the three places of a
// narration.
constexpr RecordWords kWords[] = {
    {kDix, "melded a Dix", {2}, false},
    {kExchangedDix, "exchanged a Dix", {2, 3}, false},
    {kRovavuzi, "melded a Rovavuzi", {4, 18, 14}, true},
    {kFourJacks, "melded four Jacks", {5, 18, 17}, true},
    {kFourQueens, "melded four Queens", {5, 18, 17}, true},
    {kFourKings, "melded four Kings", {5, 18, 17}, true},
    {kFourAces, "melded four Aces", {5, 18, 17}, true},
    {kMarriage, "melded a Marriage", {6, 18, 15}, true},
    {kRoyalMarriage, "melded a Royal Marriage", {7, 18, 15}, true},
    {kFlush, "melded a Flush", {8, 18, 16}, true},
    {kRoundhouse, "melded a Roundhouse", {}, true},
    {kFourOfAKindClass, "melded a Set", {5, 18, 17}, false},
    {kDoubleRovavuzi, "melded Double Rovavuzi", {}, true},
    {kEventTrickWon, "the trick", {}, false},
    {kEventRoundWon, "won the round", {27}, false},
    {kEventGameWon, "won the game", {}, false},
    {kEventDealt, "dealt", {9, 1}, false},
    {kEventDixTurnedUp, "ten points for the upturned Dix", {10}, false},
    {kEventLastTrick, "collected ten points for the last trick", {}, false},
};

// The rovavuzi name of a meld, whatever game is played.
QString RovavuziMeldName(int type) {
    // DescribeMeld is called with the preference set to 0 for its duration. The reference changes
    // the real preference, so the old value has to be put back before returning.
    int& game = Prefs().GameType;
    const int played = game;
    game = 0;
    const QString name = DescribeMeld(type);
    game = played;
    return name;
}

// The rule notes of the card values in a trick of the play-out: each value's points, then that
// the points count at the end of the round.
void AddTrickPointNotes(int winningCard, int otherCard) {
    constexpr struct {
        int value;
        int note;
    } kValueNotes[] = {{kAce, 20}, {kTen, 21}, {kKing, 22}, {kQueen, 23}, {kJack, 24}};
    constexpr int kPointsAtTheEnd = 25;
    // An ace taking a king offers notes 20 and 25, then 22 and 25 again; AddRuleNote drops the
    // repeat, so three notes are told. Cards of other values bring none.
    for (const auto& v : kValueNotes) {
        if (ValueOf(winningCard) != v.value && ValueOf(otherCard) != v.value) continue;
        AddRuleNote(v.note);
        AddRuleNote(kPointsAtTheEnd);
    }
}

// The text of the track, one line a record, with the line about the first lead after it.
QString TrackText() {
    const AutoplayState& t = Autoplay();
    const GameState& g = Game();
    // The side of the first record decides who is said to lead. After a deal that side's opponent
    // leads; at the start of the play-out the side itself does.
    const int firstSide = t.ScenarioTrack[1][kRecSide];
    QString text;
    QString leadLine;
    for (int r = 1; r <= t.ScenarioTrackCount; ++r) {
        const ActionRecord& record = t.ScenarioTrack[r];
        const int type = record[kRecType];
        const int side = record[kRecSide];
        if (r > 1) text += CrLf;
        if (type == kEventTrumps) {
            // For this kind of record the side field holds the trump suit and not a player.
            text += DescribeSuit(side) + QStringLiteral(" are trumps.");
            // Kept aside and added after the loop, so that it follows the lines of all the
            // records.
            leadLine = CrLf + (firstSide == kPlayerSide ? QStringLiteral("The opponent leads") : QStringLiteral("You lead")) +
                       QStringLiteral(" to the first trick");
        } else if (type == kEventPlayOut) {
            text += QStringLiteral("(The completed tricks have been removed.)") + CrLf + QStringLiteral("Start of \"Phase 2\"") +
                    (firstSide == kPlayerSide ? QStringLiteral("... you lead") : QStringLiteral("... the opponent leads")) +
                    QStringLiteral(" to the next trick");
            // Note 13 continues the sentence begun in note 12, so the two are added in this order.
            AddRuleNote(12);
            AddRuleNote(13);
        } else if (type == kEventGoalPassed) {
            text += CrLf + QStringLiteral("Both players have passed the goal.");
            AddRuleNote(26);
        } else if (type == kEventRoundTied) {
            text += QStringLiteral("The round is tied.");
            // A tied round ends the round as a won one does: the narration stops there, skipping
            // or not.
            AutoState().TutorialSkipping = false;
        } else {
            const bool you = side == kPlayerSide;
            text += you ? QStringLiteral("You ") : QStringLiteral("The opponent ");
            // The words for a won trick are only "the trick", so the verb is added here to suit
            // the subject: "You win the trick", "The opponent wins the trick".
            if (type == kEventTrickWon) text += you ? QStringLiteral("win ") : QStringLiteral("wins ");
            if (type == kEventDixTurnedUp) text += you ? QStringLiteral("receive ") : QStringLiteral("receives ");
            // Also adds the rule notes of the record and can end the skipping, so it must be
            // called once for each record.
            text += DescribeScenType(type, RecordCard(record, 1));
            if (type == kEventTrickWon) {
                text += ExplainTrick(side, g.TrickLeader, RecordCard(record, 1), RecordCard(record, 2));
                // The notes on card points are offered in phase 2 only.
                if (g.PlayPhase == 2) AddTrickPointNotes(RecordCard(record, 1), RecordCard(record, 2));
            }
        }
    }
    // Only the last record counts: if something else followed the trick, the hint about melding is
    // left out.
    if (t.ScenarioTrack[t.ScenarioTrackCount][kRecType] == kEventTrickWon && g.PlayPhase == 1)
        text += CrLf + QStringLiteral("... and may now score any possible melds");
    return text + leadLine;
}

// The underbar shows the narration; at a pause, with notes to tell or unless skipping, it waits
// for one of its buttons or the tutorial's end.
void ShowInUnderbar(TutorialUnderbar& bar, const QString& text, int mode) {
    AutoModeState& a = AutoState();
    const AutoplayState& t = Autoplay();
    Label& notes = bar.Label1[1];
    ShowInPanel(bar.Label1[0], text);
    // Written even when there are no rule notes, so that the panel does not keep those of the
    // narration before.
    ShowInPanel(notes, t.RuleNotesText);
    if (!t.RuleNotesText.isEmpty()) notes.SetForeColor(kRuleNoteColor);
    // In any other mode the text is shown and the play goes on without waiting.
    if (mode != kNarrateAndPause) return;
    // Notes on the user interface only fill a panel that rule notes left empty, and they are held
    // back while the player is skipping.
    if (notes.Caption().isEmpty() && !a.TutorialSkipping) {
        const QString operation = AddOperationNotes(kNotesPerNarration);
        if (!operation.isEmpty()) {
            ShowInPanel(notes, operation);
            notes.SetForeColor(kOperationNoteColor);
        }
    }
    // Skipping passes over a narration without notes. If there is a note, the next lines end the
    // skipping and wait for the player.
    if (notes.Caption().isEmpty() && a.TutorialSkipping) return;
    a.TutorialSkipping = false;
    // Set before the wait, which lasts until this flag is cleared or the session ends. The lambda
    // holds a reference, so it sees the current values at each poll.
    a.TutorialUnderbarState = true;
    bar.Command1.ForEach([](CommandButton& button) { button.SetEnabled(true); });
    WaitFor([&a] { return !a.TutorialUnderbarState || !a.AutoSessionOn; }, -1, kPlayerWaitPollMs);
    a.TutorialUnderbarState = true;
}

// The tutorial's message box shows the narration with its notes, unless skipping; "Stop" stops
// the tutorial.
void ShowInBox(QString text) {
    // The text is taken by value because the notes are appended to it.
    AutoModeState& a = AutoState();
    const AutoplayState& t = Autoplay();
    QString notes;
    if (!t.RuleNotesText.isEmpty()) {
        notes = CrLf + CrLf + QStringLiteral("Rule Notes:") + CrLf + t.RuleNotesText;
    } else if (!a.TutorialSkipping) {
        notes = AddOperationNotes(kNotesPerNarration);
        if (!notes.isEmpty()) notes = CrLf + CrLf + QStringLiteral("Operational Notes:") + CrLf + notes;
    }
    if (!notes.isEmpty()) {
        text += notes;
        // Notes end the skipping, so the test below lets the box appear; a narration without notes
        // is passed over while skipping lasts.
        a.TutorialSkipping = false;
    }
    if (a.TutorialSkipping) return;
    constexpr int kStop = 2;
    // The answer 2 belongs to "Stop", the second button; any other answer just returns to the
    // play.
    if (ShowMessage(text, 0, QStringLiteral("Help"), QStringLiteral("Stop"), QStringLiteral("Next >>"), {}, 3, kTutorialTitle) ==
        kStop)
        TheTableLayoutLink().ProcessAPButton(3, 1);
}

}  // namespace

// A code from 100 up is an event and is stored as it stands. A smaller one is the index of an
// action in the meld search's plan for that side, whose fields and cards are copied, so the record
// does not depend on a later search.
void AddScenarioTrack(int who, int code) {
    try {
        if (!AutoState().TutorialMode) return;
        AutoplayState& t = Autoplay();
        // The test is "greater than 4", so five records can stand, and the sixth first has them
        // told. That narration empties the track, unless it returns early because no session is on
        // or pauses are off; then the track goes on growing up to its limit.
        if (t.ScenarioTrackCount > kUnderbarTrackLength && AutoState().TutorialNarration > 0)
            DescribeScenarioTrack(kNarrateAndPause);
        // The records of a run that tells nothing (no automatic play, no pauses) are never told:
        // the full track takes no more.
        if (t.ScenarioTrackCount >= kMaxActionRecords) return;
        // The count is raised first, so records are numbered from 1 and the count is also the
        // index of the last one.
        ActionRecord& record = t.ScenarioTrack[++t.ScenarioTrackCount];
        record[kRecSide] = who;
        // An event sets only side and type here; for a won trick, AddTrickToTrack fills in the
        // cards afterwards.
        if (code >= 100) {
            record[kRecType] = code;
            return;
        }
        // The opponent's actions come from Scenario, the player's from FinalScenario.
        const ActionList& plan = who == kOpponentSide ? MeldSearch().Scenario : MeldSearch().FinalScenario;
        const ActionRecord& action = plan[code];
        for (int f = kRecType; f <= 2; ++f) record[f] = action[f];
        // The clamp keeps the copying within the record's card places, whatever count the plan
        // holds.
        const int cards = std::clamp(action[kRecCardCount], 0, kMaxMeldCards);
        for (int i = 1; i <= cards; ++i) RecordCard(record, i) = RecordCard(action, i);
    } catch (...) {
        ReportCurrentError(Where("Autoplay:AddScenarioTrack", who, code));
    }
}

void AddTrickToTrack(int winner, int winningCard, int otherCard) {
    AutoplayState& t = Autoplay();
    // The count tells whether a record was added. If the track was told on the way it goes from 5
    // to 1, which still differs from the count before.
    const int before = t.ScenarioTrackCount;
    AddScenarioTrack(winner, kEventTrickWon);
    // Nothing was added outside the tutorial or to a full track.
    if (t.ScenarioTrackCount == before) return;
    // Looked up by the new count, since the record may now be the first of an emptied track.
    ActionRecord& record = t.ScenarioTrack[t.ScenarioTrackCount];
    RecordCard(record, 1) = winningCard;
    RecordCard(record, 2) = otherCard;
}

void DescribeScenarioTrack(int mode) {
    try {
        const AutoModeState& a = AutoState();
        AutoplayState& t = Autoplay();
        // Returning here leaves the records in place, so they can still be told by a later call.
        if (!a.AutoSessionOn || a.AutoNoPause || t.ScenarioTrackCount == 0) return;
        // Built before the display is chosen, because it fills RuleNotesText, which both ways of
        // showing read.
        const QString text = TrackText();
        // With narration above 0 but no underbar there, nothing is shown; the emptying below still
        // follows its own test.
        if (a.TutorialNarration <= 0)
            ShowInBox(text);
        else if (TutorialUnderbar* bar = TheTutorialUnderbar())
            ShowInUnderbar(*bar, text, mode);
        // A narration in the underbar without a pause keeps its records and notes, so the next one
        // tells them again together with what has been added. The flags of the notes told are not
        // touched here.
        if (mode == kNarrateAndPause || a.TutorialNarration == 0) {
            t.ScenarioTrackCount = 0;
            t.RuleNoteCount = 0;
            t.RuleNotesText.clear();
        }
    } catch (...) {
        ReportCurrentError(Where("Autoplay:DescribeScenarioTrack", mode));
    }
}

// Gives the words after the subject and, as a side effect, offers the matching rule notes. An
// unknown type gives no words of its own, though points would still be added if the type has a
// score.
QString DescribeScenType(int type, int card) {
    QString words;
    try {
        const GameState& g = Game();
        bool meld = false;
        // In phase 1 the opponent's card is not named. After that the draw is told as the last
        // card of the pack, which is named.
        if (type == kEventOpponentDraws) {
            words = g.PlayPhase == 1 ? QStringLiteral("took a card from the stock")
                                     : QStringLiteral("took the final stock card (") + DescribeCard(g.Deck[g.DeckSize]) + QLatin1Char(')');
            AddRuleNote(1);
        } else if (type == kTakeCard) {
            words = QStringLiteral("took the ") + DescribeCard(card) + QStringLiteral(" from the stock");
            AddRuleNote(1);
        } else if (type == kPlayCard) {
            words = QStringLiteral("played the ") + DescribeCard(card);
        } else if (type >= kSequence && type <= kGrandBinokel) {
            // Melds of the rule options the standard game leaves out.
            const QString name = RovavuziMeldName(type);
            // Without a name the record is not treated as a meld either, so no note on remelding
            // follows.
            if (!name.isEmpty()) {
                words = QStringLiteral("melded a ") + name;
                meld = true;
            }
        } else {
            for (const RecordWords& w : kWords) {
                if (w.type != type) continue;
                words = QString::fromLatin1(w.words);
                // The end of a round stops the skipping, so its narration pauses even if no note
                // is left to tell.
                if (type == kEventRoundWon) AutoState().TutorialSkipping = false;
                for (const int note : w.notes)
                    if (note != 0) AddRuleNote(note);
                meld = w.meld;
                break;
            }
        }
        // Added for each kind of record with a score: if a Marriage scored 20, the text would be
        // "melded a Marriage for 20 points".
        if (const int points = MeldPointScore(type); points != 0) words += QStringLiteral(" for ") + QString::number(points) + QStringLiteral(" points");
        // Offered after the meld's own notes. If those took all three places it is dropped for
        // now, but not marked as told, so a later remeld can still bring it.
        if (g.TutorialRemeldNoted && meld) AddRuleNote(19);
    } catch (...) {
        ReportCurrentError(Where("Autoplay:DescribeScenType", type, card));
    }
    return words;
}

// Explains why the trick was won, as words to follow "the trick". The winner and the leader decide
// who is meant by "you", and a discard or a trump also offers rule note 11.
QString ExplainTrick(int winner, int leader, int winningCard, int otherCard) {
    QString text;
    try {
        const GameState& g = Game();
        const QString winnerPhrase = winner == kPlayerSide ? QStringLiteral(" (you") : QStringLiteral(" (the opponent");
        const QString loserPhrase = winner == kPlayerSide ? QStringLiteral(" (the opponent") : QStringLiteral(" (you");
        const QString winningValue = DescribeValue(winningCard);
        const QString otherValue = DescribeValue(otherCard);
        // The lead and the answer are read as the last two played cards, so the call must come
        // before another card is played, and at least two must have been.
        const int lead = g.PlayedCards[g.PlayedCount - 1];
        const int answer = g.PlayedCards[g.PlayedCount];
        const bool followed = SuitOf(answer) == SuitOf(lead);
        // Names both values when a ten is involved, as in "; Ten beats King", since the ten's high
        // rank is easily missed.
        const QString ten = winningValue == QLatin1String("Ten") || otherValue == QLatin1String("Ten")
                                ? QStringLiteral("; ") + winningValue + QStringLiteral(" beats ") + otherValue
                                : QString();
        // The leader wins in three ways: against an equal card, where the first one played takes
        // the trick, against a lower card of the suit, or against a discard.
        if (winner == leader) {
            if (followed && ValueOf(answer) == ValueOf(lead)) {
                text = loserPhrase + QStringLiteral(" followed with equal card)");
            } else if (followed) {
                text = loserPhrase + QStringLiteral(" played lower") + ten + QLatin1Char(')');
            } else {
                AddRuleNote(11);
                text = loserPhrase + QStringLiteral(" discarded)");
            }
        } else if (followed) {
            text = winnerPhrase + QStringLiteral(" played higher") + ten + QLatin1Char(')');
        } else {
            // The second player won without following suit, which leaves only a trump as the
            // reason.
            AddRuleNote(11);
            text = QStringLiteral(" by trumping the lead");
        }
    } catch (...) {
        ReportCurrentError(Where("Autoplay:ExplainTrick", winner, leader, winningCard, otherCard));
    }
    return text;
}

// Adds a note to the text of the current narration; 0 instead makes all the notes new again,
// without touching the text or the count gathered so far.
void AddRuleNote(int n) {
    try {
        AutoplayState& t = Autoplay();
        if (n == 0) {
            t.RuleNoteShown.Fill(false);
            return;
        }
        // A note turned away because three are already there is not marked as told, so it can
        // still appear in a later narration.
        if (t.RuleNoteCount >= kNotesPerNarration || t.RuleNoteShown[n]) return;
        if (!t.RuleNotesText.isEmpty()) t.RuleNotesText += CrLf;
        // Notes are numbered from 1, the table from 0.
        t.RuleNotesText += QString::fromLatin1(kRuleNoteTexts[n - 1]);
        t.RuleNoteShown[n] = true;
        ++t.RuleNoteCount;
    } catch (...) {
        ReportCurrentError(Where("Autoplay:AddRuleNote", n));
    }
}

// Returns up to n notes that have not been told yet, or "" when none is left. The stage goes from
// 0 to 1 with the introduction and from 1 to 2 with the closing tip, so each of those comes once;
// n = 0 starts everything anew.
QString AddOperationNotes(int n) {
    QString notes;
    try {
        AutoplayState& t = Autoplay();
        if (n == 0) {
            t.OperationNoteShown.Fill(false);
            t.OperationStage = 0;
            return notes;
        }
        // The introduction speaks of the panel, so it is given only when the underbar narrates.
        // With the message box the stage stays 0, and the tip never comes either.
        if (t.OperationStage == 0 && AutoState().TutorialNarration > 0) {
            t.OperationStage = 1;
            return kIntroduction;
        }
        // At three notes a call the tenth brings notes 28 to 30, and the call after it gives the
        // tip.
        if (t.OperationStage == 1 && t.OperationNoteShown[kLastOperationNote] && !AutoState().TutorialSkipping) {
            t.OperationStage = 2;
            return kTip;
        }
        int added = 0;
        // Notes already told do not count towards n, so the search goes on to the next new ones
        // and the table's order is kept.
        for (int i = 1; i <= kOperationNotes && added < n; ++i) {
            if (t.OperationNoteShown[i]) continue;
            if (added > 0) notes += CrLf;
            notes += QString::fromLatin1(kOperationNoteTexts[i - 1]);
            t.OperationNoteShown[i] = true;
            ++added;
        }
    } catch (...) {
        ReportCurrentError(Where("Autoplay:AddOperationNotes", n));
    }
    return notes;
}

}  // namespace rvz
