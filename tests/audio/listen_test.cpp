// Listening for voice commands on the scripted recogniser: the probe, starting and stopping, the
// player's own grammar and a damaged one, each phrase taken in and acted on from the hidden
// form's one-shot triggers, and the "OK" given in the player's place.
#include "voice_fixture.h"

#include "audio/listen.h"
#include "audio/speech_files.h"
#include "model/hand_geometry.h"
#include "platform/events.h"
#include "platform/folders.h"
#include "platform/recognizer.h"
#include "prefs/state.h"
#include "support/platform_doubles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// The Admin menu's training item as the recogniser shows and hides it.
class TrainingItems final : public AudioWindowNeighbour {
public:
    bool visible = false;
    // Counts calls, not changes of value: a repeated call with the same value still adds one,
    // which is how a second stop can be shown to have told the window nothing.
    int changes = 0;
    void SetSpeechTrainingItemsVisible(bool on) override {
        visible = on;
        ++changes;
    }
};

// Puts the scripted recogniser, the recorded training item and the player's speech option in place
// around every test. It starts no listening itself, so a test decides when the probe or InitListen
// runs and sees the calls from the first one on.
class ListenTest : public VoiceTest {
protected:
    void SetUp() override {
        VoiceTest::SetUp();
        rec = UseSpeechFolders(Root());
        // The neighbours keep a plain pointer to this fixture's member, so listening has to be
        // stopped while the fixture still stands.
        AudioNeighbours().window = &items;
        Prefs().SpeechRecBeta = true;
    }
    void TearDown() override {
        // Stopping comes first because it hides the training items through the window neighbour
        // and closes the scripted recogniser; the speech folders and the base fixture's set-up
        // must still be there for that.
        ResetSpeechRec();
        LeaveSpeechFolders();
        VoiceTest::TearDown();
    }

    QString ProgramGrammar() const { return folders::ProgramFolder() + QStringLiteral("/pingram.xml"); }
    // This is the file that the tests write as scores/Fred_pingram.xml under the temporary root.
    QString PlayersGrammar() const { return Core().ScoreboardFolder + QStringLiteral("/Fred_pingram.xml"); }
    // Reads a setting back from the player's stored preferences. An absent value comes back as an
    // empty string, so it cannot pass for a stored "0".
    QString Stored(const char* name) const {
        return registry::ReadText(QStringLiteral("Software\\Farrowdale Games\\Rovavuzi\\Fred"), QString::fromLatin1(name)).value_or(QString());
    }
    // Lets the recognitions' events and the triggers' ticks run.
    static void Settle() { Wait(8 * recognizer::kPhraseGapMs); }

    // Set by SetUp and not deleted here. Its calls list records what was asked of it, in order,
    // and its switches (installed, device, failStart) script how it answers.
    recognizer::ScriptedRecognizer* rec = nullptr;
    TrainingItems items;
};

TEST_F(ListenTest, WithoutTheEngineOrADeviceNothingIsAvailableAndNothingStarts) {
    struct Case {
        const char* name;
        bool installed;
        bool device;
    };
    for (const Case& c : {Case{"no engine or model", false, true}, Case{"no capture device", true, false}}) {
        rec->installed = c.installed;
        rec->device = c.device;
        rec->calls.clear();
        // Set to true beforehand, so that the false expected below must come from the probe and
        // not from an earlier value.
        Audio().SpeechRecAvailable = true;
        CheckSpeechRec();
        EXPECT_FALSE(Audio().SpeechRecAvailable) << c.name;
        InitListen(2);
        EXPECT_FALSE(Audio().RecognizerReady) << c.name;
        // Neither the probe nor the start got as far as loading a grammar.
        EXPECT_TRUE(rec->calls.isEmpty()) << c.name;
        EXPECT_FALSE(items.visible) << c.name;
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ListenTest, TheProbeFindsTheRecogniserAndLeavesNoneBehind) {
    // Both switches are set against what the probe needs: recognition off and the player's grammar
    // chosen. The probe has to run all the same and leave both as it found them.
    Prefs().SpeechRecBeta = false;
    Prefs().SRCustGram = true;
    // A sound copy of the grammar stands in the player's place, so loading the program's file
    // cannot be put down to the player's file being absent.
    QFile::copy(ProgramGrammar(), PlayersGrammar());
    CheckSpeechRec();
    EXPECT_TRUE(Audio().SpeechRecAvailable);
    EXPECT_FALSE(Audio().RecognizerReady);
    // The whole list is compared, so order counts: the grammar is released before the device is
    // stopped, and nothing follows the stop.
    EXPECT_EQ(rec->calls, (QStringList{QStringLiteral("LoadGrammar(%1)").arg(ProgramGrammar()), QStringLiteral("Start"),
                                       QStringLiteral("Release"), QStringLiteral("Stop")}))
        << "the program's grammar, whatever the player chose";
    EXPECT_FALSE(rec->Listening());
    EXPECT_FALSE(rec->GrammarLoaded());
    EXPECT_FALSE(items.visible);
    EXPECT_FALSE(Prefs().SpeechRecBeta) << "both switches come back";
    EXPECT_TRUE(Prefs().SRCustGram);
}

TEST_F(ListenTest, ListeningStartsOnceAndStopsOnce) {
    Audio().SpeechRecAvailable = true;
    InitListen(2);
    EXPECT_TRUE(Audio().RecognizerReady);
    EXPECT_TRUE(rec->Listening());
    EXPECT_TRUE(items.visible);
    // A copy of the calls so far; comparing whole lists shows that the second start neither loaded
    // the grammar nor opened the device again.
    const QStringList calls = rec->calls;
    InitListen(2);
    EXPECT_EQ(rec->calls, calls) << "a second start changes nothing";
    ResetSpeechRec();
    EXPECT_FALSE(Audio().RecognizerReady);
    EXPECT_FALSE(rec->Listening());
    EXPECT_FALSE(items.visible);
    const int changes = items.changes;
    ResetSpeechRec();
    EXPECT_EQ(items.changes, changes) << "a second stop changes nothing";

    // Listening was stopped above, so this is a fresh start that the option alone turns away, not
    // a repeat of one already running.
    Prefs().SpeechRecBeta = false;
    InitListen(2);
    EXPECT_FALSE(Audio().RecognizerReady) << "switched off by the player";
}

// The toolbar's microphone switch: off, the device is closed (nothing is recorded) while the
// recogniser stays ready; a start meanwhile (the Microphone page's) loads the grammar and leaves the
// device closed; on again, it records. A device that will not open then stops listening.
TEST_F(ListenTest, TheMicrophoneSwitchClosesTheDeviceAndOpensItAgain) {
    Audio().SpeechRecAvailable = true;
    InitListen(2);
    ASSERT_TRUE(rec->Listening());
    SetMicrophoneOff(true);
    EXPECT_TRUE(Audio().MicrophoneOff);
    EXPECT_FALSE(rec->Listening()) << "nothing is recorded";
    EXPECT_TRUE(Audio().RecognizerReady);
    EXPECT_TRUE(items.visible);

    // The switch outlasts a stop and a new start: the grammar is loaded and the recogniser is
    // ready, but the device stays closed until the switch is turned on.
    ResetSpeechRec();
    InitListen(2);
    EXPECT_TRUE(Audio().RecognizerReady);
    EXPECT_TRUE(rec->GrammarLoaded());
    EXPECT_FALSE(rec->Listening()) << "started while off";

    SetMicrophoneOff(false);
    EXPECT_FALSE(Audio().MicrophoneOff);
    EXPECT_TRUE(rec->Listening());

    SetMicrophoneOff(true);
    // The next attempt to open the device fails. The switch then gives up listening altogether, so
    // the recogniser is no longer ready and the training items go, without an error being
    // reported.
    rec->failStart = true;
    SetMicrophoneOff(false);
    EXPECT_FALSE(Audio().RecognizerReady) << "the device will not open";
    EXPECT_FALSE(items.visible);
    rec->failStart = false;

    // Not listening (nothing was started): the switch starts nothing either.
    SetMicrophoneOff(true);
    // The device could be opened again by now, so staying closed shows that the switch resumes a
    // recogniser that is ready and does not start one.
    SetMicrophoneOff(false);
    EXPECT_FALSE(rec->Listening());
    EXPECT_TRUE(ReportedErrors().empty());
}

// Three starts in turn: no player's file (the program's grammar, the choice kept), a sound file
// (loaded), and one cut off in mid-tag (tried first, then the program's grammar, the choice
// dropped). The calls are cleared between them so that the first entry belongs to the start in
// hand.
TEST_F(ListenTest, ThePlayersGrammarIsUsedWhenThereAndADamagedOneIsSwitchedOffForGood) {
    Audio().SpeechRecAvailable = true;
    Prefs().SRCustGram = true;
    InitListen(2);
    EXPECT_EQ(rec->calls.first(), QStringLiteral("LoadGrammar(%1)").arg(ProgramGrammar())) << "no player's file";
    EXPECT_TRUE(Prefs().SRCustGram);
    ResetSpeechRec();

    Root().Write(QStringLiteral("scores/Fred_pingram.xml"), "<grammar><phrase say=\"pick\" value=\"Play\"/></grammar>");
    rec->calls.clear();
    InitListen(2);
    EXPECT_EQ(rec->calls.first(), QStringLiteral("LoadGrammar(%1)").arg(PlayersGrammar()));
    // The player's file holds a single phrase, so the count shows that its content was taken in
    // and not just its path.
    EXPECT_EQ(rec->grammar.phrases.size(), 1);
    ResetSpeechRec();

    Root().Write(QStringLiteral("scores/Fred_pingram.xml"), "<grammar><phrase say=\"pick\"");
    rec->calls.clear();
    InitListen(2);
    EXPECT_EQ(rec->calls.mid(0, 2), (QStringList{QStringLiteral("LoadGrammar(%1)").arg(PlayersGrammar()),
                                                 QStringLiteral("LoadGrammar(%1)").arg(ProgramGrammar())}));
    EXPECT_TRUE(Audio().RecognizerReady) << "listening with the program's grammar";
    EXPECT_TRUE(items.visible);
    EXPECT_FALSE(Prefs().SRCustGram);
    // The choice is cleared in the stored preferences as well as in memory, so the damaged file is
    // not chosen again from there.
    EXPECT_EQ(Stored("SRCustGram"), QStringLiteral("0"));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ListenTest, APlayersGrammarLinkedFromElsewhereIsNeverLoaded) {
    Audio().SpeechRecAvailable = true;
    Prefs().SRCustGram = true;
    // The content is a sound grammar, so being a link is the one thing that can rule it out.
    Root().Write(QStringLiteral("elsewhere/words.xml"), "<grammar><phrase say=\"pick\" value=\"Play\"/></grammar>");
    // Asserted, because without the link there would be no player's file at all, and the program's
    // grammar would be loaded for that reason instead.
    ASSERT_TRUE(QFile::link(Root().File(QStringLiteral("elsewhere/words.xml")), PlayersGrammar()));
    InitListen(2);
    EXPECT_EQ(rec->calls.first(), QStringLiteral("LoadGrammar(%1)").arg(ProgramGrammar()));
    EXPECT_TRUE(Audio().RecognizerReady);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ListenTest, ADamagedPlayersGrammarWithoutTheProgramsIsReported) {
    Audio().SpeechRecAvailable = true;
    Prefs().SRCustGram = true;
    Root().Write(QStringLiteral("scores/Fred_pingram.xml"), "damaged");
    // With the program's grammar gone too, the fallback has nothing to load. That is the
    // difference from the damaged file above, which was replaced in silence.
    QFile::remove(ProgramGrammar());
    InitListen(2);
    ASSERT_EQ(ReportedErrors().size(), 1u);
    // The number in the location is the argument given to InitListen.
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Icons:InitListen (2)"));
    EXPECT_FALSE(Audio().RecognizerReady);
    EXPECT_FALSE(Prefs().SRCustGram);
}

TEST_F(ListenTest, ADamagedOrMissingProgramGrammarMeansNotListeningWithoutAWord) {
    Audio().SpeechRecAvailable = true;
    // The first pass writes an unclosed grammar; the empty array of the second stands for no file,
    // since the removal at the top of the pass is then not followed by a write.
    for (const QByteArray& grammar : {QByteArray("<grammar>"), QByteArray()}) {
        QFile::remove(ProgramGrammar());
        if (!grammar.isEmpty()) Root().Write(QStringLiteral("program/pingram.xml"), grammar);
        InitListen(2);
        EXPECT_FALSE(Audio().RecognizerReady);
        EXPECT_FALSE(rec->Listening());
        EXPECT_FALSE(items.visible);
        InitListen(2);
        EXPECT_FALSE(Audio().RecognizerReady) << "the objects were emptied: a later start tries again";
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ListenTest, APhraseOtherThanOKStartsANewStateAndOKLeavesIt) {
    AudioState& a = Audio();
    // Two different states are set, so that an "OK" which moved or copied either of them would
    // show.
    a.ListenState = kListenComplete;
    a.ListenStateBefore = kListenOpen;
    // The recognition is handed over directly: first the phrase as heard, then the grammar's value
    // for it, which end up in RecognisedText and RecognisedWord.
    RecoContext_Recognition(QStringLiteral("OK"), QStringLiteral("OK"));
    EXPECT_EQ(a.ListenState, kListenComplete);
    EXPECT_EQ(a.ListenStateBefore, kListenOpen);
    EXPECT_EQ(a.RecognisedWord, QStringLiteral("OK"));
    EXPECT_TRUE(Icons().MainListenTrigger.Enabled());
    Icons().MainListenTrigger.SetEnabled(false);

    RecoContext_Recognition(QStringLiteral("king"), QStringLiteral("King"));
    EXPECT_EQ(a.ListenState, kListenIncomplete);
    // The new phrase moves the old state back before starting its own: Complete goes to
    // ListenStateBefore and ListenState becomes Incomplete.
    EXPECT_EQ(a.ListenStateBefore, kListenComplete);
    EXPECT_EQ(a.RecognisedText, QStringLiteral("king"));
    EXPECT_EQ(a.RecognisedWord, QStringLiteral("King"));
    Icons().MainListenTrigger.SetEnabled(false);
}

TEST_F(ListenTest, EachPhraseArmsTheTriggerOfTheWindowOnTopOrIsDropped) {
    struct Case {
        const char* name;
        bool mustWait, microphoneOff, buttons, messageBox;
        // A pointer to a member of the hidden form, so that a case can name the trigger it expects
        // and the loop below can compare it with all three.
        Timer IconsForm::* armed;  // nullptr: dropped
    };
    // The rows also settle which condition wins: voice buttons let a phrase through although the
    // program is busy, the message box goes before the buttons, and the microphone switch drops
    // the phrase even with both present.
    const Case cases[] = {
        {"the table", false, false, false, false, &IconsForm::MainListenTrigger},
        {"busy", true, false, false, false, nullptr},
        {"busy, a window with voice buttons", true, false, true, false, &IconsForm::DialogListenTrigger},
        {"the message box", false, false, true, true, &IconsForm::DialogListen2Trigger},
        {"microphone off", false, true, true, true, nullptr},
    };
    for (const Case& c : cases) {
        IconsForm& icons = Icons();
        AudioState& a = Audio();
        // Emptied first, so that a word found afterwards must be this case's; a dropped phrase
        // leaves it empty.
        a.RecognisedWord.clear();
        Core().MustWait = c.mustWait;
        a.MicrophoneOff = c.microphoneOff;
        a.VoiceButtonsActive = c.buttons;
        Core().MessageBoxOpen = c.messageBox;
        RecoContext_Recognition(QStringLiteral("yes"), QStringLiteral("Yes"));
        // All three are looked at, not just the expected one: exactly one may be armed, and none
        // where the case names nullptr.
        for (Timer IconsForm::* trigger : {&IconsForm::MainListenTrigger, &IconsForm::DialogListenTrigger, &IconsForm::DialogListen2Trigger}) {
            EXPECT_EQ((icons.*trigger).Enabled(), trigger == c.armed) << c.name;
            (icons.*trigger).SetEnabled(false);
        }
        EXPECT_EQ(a.RecognisedWord.isEmpty(), c.armed == nullptr) << c.name;
    }
    Core().MustWait = Core().MessageBoxOpen = false;
}

// Adds a game in which a spoken play can be carried out: the player is to play, holds the ace of
// clubs and the king of hearts, and listening has already started.
class ListenPlayTest : public ListenTest {
protected:
    void SetUp() override {
        ListenTest::SetUp();
        ResetHandGeometry();
        HandGeometry().PlayerHandLeft = 100;
        HandGeometry().PlayerCardStep = 17;
        Game().PlayStatus = kStatusPlayerPlays;
        Game().PlayerMeldStart[1] = kNoGroup;
        Hold({kAceClubs, kKingHearts});
        Audio().SpeechRecAvailable = true;
        InitListen(2);
    }
    // Counts the plays that reached the table, taking a recorded PlayerMouseUp for one; a phrase
    // that leaves the play unfinished adds nothing.
    int Plays() const { return static_cast<int>(display.calls.filter(QStringLiteral("PlayerMouseUp")).size()); }
};

TEST_F(ListenPlayTest, WithoutConfirmationACompletePlayRunsFromTheSameTick) {
    Audio().VoiceConfirmActions = false;
    for (const char* word : {"Play", "King"}) rec->Say(QString::fromLatin1(word).toLower(), QString::fromLatin1(word));
    Settle();
    // "Play" and "King" have been taken in but the suit is missing, so nothing runs. "Hearts"
    // completes the play, and the count goes from 0 to 1 without an "OK".
    EXPECT_EQ(Plays(), 0);
    rec->Say(QStringLiteral("hearts"), QStringLiteral("Hearts"));
    Settle();
    EXPECT_EQ(Plays(), 1);
    EXPECT_FALSE(Icons().MainListenTrigger.Enabled()) << "each trigger fires once";
}

TEST_F(ListenPlayTest, AnUtteranceIsActedOnPhraseByPhrase) {
    Audio().VoiceConfirmActions = false;
    // The whole utterance is given at once and the recogniser delivers it in phrases, unlike Say,
    // which hands over a single phrase with its value.
    rec->Hear(QStringLiteral("play the king of hearts"));
    Settle();
    EXPECT_EQ(Plays(), 1);
    EXPECT_EQ(SaidAgain(), 0);
}

TEST_F(ListenPlayTest, WithConfirmationThePlayWaitsForOK) {
    Audio().VoiceConfirmActions = true;
    for (const char* word : {"Play", "King", "Hearts"}) rec->Say(QString::fromLatin1(word).toLower(), QString::fromLatin1(word));
    Settle();
    EXPECT_EQ(Plays(), 0);
    // The play is complete but held. The "OK" that follows does not start a new state, so the held
    // play is still there to be run.
    EXPECT_EQ(Audio().ListenState, kListenComplete);
    rec->Say(QStringLiteral("OK"), QStringLiteral("OK"));
    Settle();
    EXPECT_EQ(Plays(), 1);
}

TEST_F(ListenPlayTest, AGameCommandConfirmsByItsOwnOption) {
    Audio().VoiceConfirmActions = false;
    // The two options are set against each other: plays need no confirmation but game commands do,
    // so a held hint can only be due to the game's own option.
    Audio().VoiceConfirmGame = true;
    rec->Say(QStringLiteral("hint"), QStringLiteral("Hint"));
    Settle();
    EXPECT_FALSE(display.calls.contains(QStringLiteral("DoHint(1)")));
    EXPECT_EQ(Audio().ListenState, kListenComplete);
    Audio().VoiceConfirmGame = false;
    rec->Say(QStringLiteral("hint"), QStringLiteral("Hint"));
    Settle();
    // One hint, not two: the second "Hint" runs at once with the option off, and the one held
    // before it is not run as well.
    EXPECT_EQ(display.calls.filter(QStringLiteral("DoHint")).size(), 1);
}

TEST_F(ListenPlayTest, TheEndOfRoundWindowsButtonsArePressedByTheirCaptions) {
    AudioState& a = Audio();
    // The captions are numbered from 0 here while the window's commands count from 1, so "Replay"
    // in place 1 gives RoundScoreCommand(2) and "Details" in place 3 gives RoundScoreCommand(4).
    a.VoiceButtons[0] = QStringLiteral("OK");
    a.VoiceButtons[1] = QStringLiteral("Replay");
    a.VoiceButtons[2] = QStringLiteral("Undo");
    a.VoiceButtons[3] = QStringLiteral("Details");
    a.VoiceButtonsActive = a.VoiceButtonsKeep = true;
    a.VoiceConfirmDialog = true;
    rec->Say(QStringLiteral("replay"), QStringLiteral("Replay"));
    Settle();
    EXPECT_TRUE(display.calls.filter(QStringLiteral("RoundScoreCommand")).isEmpty()) << "held for OK";
    rec->Say(QStringLiteral("OK"), QStringLiteral("OK"));
    Settle();
    EXPECT_TRUE(display.calls.contains(QStringLiteral("RoundScoreCommand(2)")));
    display.calls.clear();
    // Without confirmation the press follows from the phrase itself; the captions set above serve
    // for this second press too.
    a.VoiceConfirmDialog = false;
    rec->Say(QStringLiteral("details"), QStringLiteral("Details"));
    Settle();
    EXPECT_TRUE(display.calls.contains(QStringLiteral("RoundScoreCommand(4)")));
}

}  // namespace
}  // namespace rvz::testing
