// The preferences window's Speech and Microphone panels: the sound subsystem fills the Speech
// panel's real controls when the window opens, each change the player makes there reaches the
// speech settings in use (and enables Apply), Test speaks the box's text through the engine, and
// the Microphone panel's buttons edit or reset the player's own files.

#include "config_fixture.h"

#include "audio/engine_detection.h"
#include "audio/neighbours.h"
#include "audio/speech_output.h"
#include "audio/speech_settings.h"
#include "audio/state.h"
#include "core/error_report.h"
#include "core/programs.h"
#include "platform/registry.h"
#include "platform/speech.h"
#include "prefs/state.h"
#include "support/message_recorder.h"
#include "support/platform_doubles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace rvz::testing {
namespace {

// Works the Speech and Microphone pages against scripted engines, which note what they are asked
// to say. SetUp puts one in for each engine code; a test that needs speech then calls Install
// before Open, since the window fills its lists from what detection and the stored settings left.
// A change in a control reaches Audio().SpeechData at once, ahead of Apply. Speaking goes on after
// the click, so a test waits for quiet before it reads what was heard. The microphone buttons are
// followed through a launcher and queued message answers instead.
const QString kPlayerKey = QStringLiteral("Software\\Farrowdale Games\\Rovavuzi\\Alice");

class ConfigSpeechTest : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        for (const int code : {speech::kWinSpeech, speech::kVersion4Engine, speech::kVersion5Engine}) {
            auto made = std::make_unique<speech::ScriptedEngine>(code);
            // The plain pointer is noted before ownership passes to the speech platform; it is
            // good only until another engine is set for the same code.
            engines[code] = made.get();
            speech::SetEngine(code, std::move(made));
        }
        // Deliberately out of alphabetical order, so that finding Anna first in the panel shows
        // the list is sorted.
        Engine(3).voices = {{QStringLiteral("Mary"), QStringLiteral("eSpeak NG"), QStringLiteral("en")},
                            {QStringLiteral("Anna"), QStringLiteral("eSpeak NG"), QStringLiteral("en")},
                            {QStringLiteral("Zoe"), QStringLiteral("eSpeak NG"), QStringLiteral("en")}};
        Core().WaveDevicePresent = true;
        Prefs().SoundEnabled = true;
        Audio().SpeechRecAvailable = true;
        registry::CreateKey(kPlayerKey);
        ReportedErrors().clear();
    }
    void TearDown() override {
        // The microphone test's launcher holds a reference to a local list, so it must not outlast
        // that test.
        SetDesktopLauncher({});
        ConfigTest::TearDown();
        // Speech may still be running after the window has closed. The engines are replaced only
        // when it is quiet, because replacing one ends the life of the object that speaks.
        WaitForQuiet();
        for (const int code : {speech::kWinSpeech, speech::kVersion4Engine, speech::kVersion5Engine})
            speech::SetEngine(code, std::make_unique<speech::ScriptedEngine>(code));
    }

    // The engines present, detection run and the settings read with `engine` in use, as at start-up.
    void Install(std::initializer_list<int> present, int engine) {
        // Presence has to be settled before CheckEngines looks. Install({1, 3}, 3) leaves engine 2
        // absent, and an empty list leaves none.
        for (const int code : {1, 2, 3}) Engine(code).present = std::find(present.begin(), present.end(), code) != present.end();
        CheckEngines();
        // Written before ReadSpeechRegistry, which takes the engine in use from the player's key;
        // the number is stored as text.
        registry::WriteText(kPlayerKey, QStringLiteral("SpeechEngine"), QString::number(engine));
        ReadSpeechRegistry();
    }

    // Takes codes 1 to 3 only; place 0 is never filled and would be a null pointer.
    speech::ScriptedEngine& Engine(int code) { return *engines[code]; }

    // Four places let the engine code serve as the index. The pointers own nothing.
    speech::ScriptedEngine* engines[4] = {};
};

TEST_F(ConfigSpeechTest, OpeningFillsThePanelFromTheSettingsInUse) {
    Install({1, 3}, 3);
    Audio().SpeechData.SpeechModeType = 1;
    Config& config = Open(8);
    EXPECT_EQ(config.spcheng.ListCount(), 2);
    // The list is ordered by name, not by code: engine 3 comes first as eSpeak NG and engine 1
    // second as WinSpeech. A list index must therefore never be taken for an engine code.
    EXPECT_EQ(config.spcheng.List(0), QStringLiteral("eSpeak NG"));
    EXPECT_EQ(config.spcheng.List(1), QStringLiteral("WinSpeech"));
    EXPECT_EQ(config.spcheng.ListIndex(), 0) << "the engine in use";
    EXPECT_EQ(config.spchmode.ListCount(), 2);
    // Mode 1 is the first entry of the mode list, as the "mode" case further down shows from the
    // other side.
    EXPECT_EQ(config.spchmode.Text(), QStringLiteral("Terse Mode"));
    EXPECT_EQ(config.optnum[101].Value(), 1);
    EXPECT_TRUE(config.optnum[45].isEnabled());
    const SpeechSettings& s = Audio().SpeechData;
    for (const int voice : {0, 1}) {
        ComboBox& voices = config.spchvoice[voice];
        ASSERT_EQ(voices.ListCount(), 3) << voice;
        EXPECT_EQ(voices.List(0), QStringLiteral("Anna"));
        EXPECT_EQ(voices.List(2), QStringLiteral("Zoe"));
        EXPECT_GE(voices.ListIndex(), 0) << voice;
        EXPECT_EQ(config.spchspeed[voice].Min(), s.SpeedMin[voice]);
        EXPECT_EQ(config.spchspeed[voice].Max(), s.SpeedMax[voice]);
        EXPECT_EQ(config.spchspeed[voice].Value(), s.Speed[voice]);
        EXPECT_EQ(config.spchpitch[voice].Value(), s.Pitch[voice]);
        EXPECT_EQ(config.spchvol[voice].Min(), s.VolumeMin[voice]);
        EXPECT_EQ(config.spchvol[voice].Max(), s.VolumeMax[voice]);
        EXPECT_EQ(config.spchvol[voice].Value(), s.Volume[voice]);
        // A large step is a twentieth of the volume range, rounded to a whole number. A range of
        // 100 gives 5; a range of 50 gives 2.5, which nearbyint takes to the even 2 in the default
        // rounding mode.
        EXPECT_EQ(config.spchvol[voice].LargeChange(), static_cast<int>(std::nearbyint((s.VolumeMax[voice] - s.VolumeMin[voice]) / 20.0))) << voice;
    }
    // isVisibleTo asks whether the frame would show if the panel did, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(config.spFrame1.isVisibleTo(&config.Panel[8]));
    EXPECT_FALSE(config.Label8.isVisibleTo(&config.Panel[8]));
    // Filling a control can run the same handler as a player's change, so the live settings are
    // compared as a whole with the copy held from the opening.
    EXPECT_EQ(s, Audio().HeldSpeechData) << "filling the panel changes no setting";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ConfigSpeechTest, WithoutAnEngineThePanelSaysSoAndSpeechIsOff) {
    Install({}, 0);
    Audio().SpeechData.SpeechModeType = 2;
    Config& config = Open(8);
    EXPECT_EQ(config.spcheng.ListCount(), 0);
    EXPECT_EQ(config.spchmode.ListCount(), 0);
    EXPECT_EQ(config.optnum[101].Value(), 0);
    EXPECT_FALSE(config.optnum[45].isEnabled());
    // Opening without an engine turns the mode from 2 to -2: the sign switches speech off and the
    // size keeps the mode.
    EXPECT_EQ(Audio().SpeechData.SpeechModeType, -2);
    EXPECT_TRUE(config.Label8.isVisibleTo(&config.Panel[8]));
    for (Frame* frame : {&config.spFrame1, &config.spFrame2, &config.spFrame3, &config.spFrame4})
        EXPECT_FALSE(frame->isVisibleTo(&config.Panel[8]));
    // Speech cannot be switched on with nothing to speak: the box is off, and ticked all the
    // same (by the keyboard's space, say) it clears itself and leaves speech off.
    EXPECT_FALSE(config.optnum[101].isEnabled());
    // SetValue works on a disabled box too, so the handler itself has to refuse the tick.
    config.optnum[101].SetValue(1);
    EXPECT_EQ(config.optnum[101].Value(), 0);
    EXPECT_EQ(Audio().SpeechData.SpeechModeType, -2);
    config.cmdOK.Click();
    EXPECT_FALSE(FormLoaded<Config>());
    EXPECT_LT(Audio().SpeechData.SpeechModeType, 0) << "OK leaves speech off";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ConfigSpeechTest, ThePlayersChangesReachTheSettingsAndEnableApply) {
    Install({1, 3}, 3);
    Audio().SpeechData.SpeechModeType = 2;
    Config& config = Open(8);
    // A reference to the live settings, not a copy, so each check below sees what the change has
    // just written.
    const SpeechSettings& s = Audio().SpeechData;
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> took;
    };
    // The cases share one window and run in this order. The engine comes last because switching to
    // WinSpeech replaces the voice list with a single Standard Voice, after which Zoe could no
    // longer be chosen.
    const Case cases[] = {
        {"speed", [&] { config.spchspeed[0].SetValue(4); }, [&] { return s.Speed[0] == 4; }},
        {"pitch", [&] { config.spchpitch[1].SetValue(-3); }, [&] { return s.Pitch[1] == -3; }},
        {"volume", [&] { config.spchvol[1].SetValue(40); }, [&] { return s.Volume[1] == 40; }},
        {"voice", [&] { config.spchvoice[1].SetListIndex(2); }, [&] { return s.VoiceName[1] == QStringLiteral("Zoe"); }},
        {"defaults",
         [&] {
             // Moved one step off the default first, so the defaults button has something to undo
             // in both the setting and the control.
             config.spchspeed[0].SetValue(s.SpeedDefault[0] + 1);
             config.spchdef[0].Click();
         },
         [&] { return s.Speed[0] == s.SpeedDefault[0] && config.spchspeed[0].Value() == s.SpeedDefault[0]; }},
        {"mode", [&] { config.spchmode.SetListIndex(0); }, [&] { return s.SpeechModeType == 1; }},
        {"engine", [&] { config.spcheng.SetListIndex(1); },
         [&] {
             return s.SpeechEngine == kWinSpeechEngine && config.spchvoice[0].ListCount() == 1 &&
                    config.spchvoice[0].Text() == QStringLiteral("Standard Voice");
         }},
    };
    for (const Case& c : cases) {
        // Switched off before every case, or the first change would leave Apply enabled for all
        // the others.
        config.cmdApply.SetEnabled(false);
        c.change();
        EXPECT_TRUE(c.took()) << c.what;
        EXPECT_TRUE(config.cmdApply.Enabled()) << c.what;
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ConfigSpeechTest, TestSpeaksTheBoxTextWithTheChosenVoice) {
    Install({1, 3}, 3);
    Config& config = Open(8);
    // Index 2 of the sorted list is Zoe, who is also last in the engine's own order.
    config.spchvoice[1].SetListIndex(2);
    config.spchtext[1].SetText(QStringLiteral("Hello there"));
    config.spchtest[1].Click();
    WaitForQuiet();
    // An ASSERT, because last() on an empty list is not allowed.
    ASSERT_FALSE(Engine(3).heard.isEmpty());
    // The button adds the voice's name to the text in the box: "Hello there" becomes "Hello there
    // for Zoe".
    EXPECT_EQ(Engine(3).heard.last().Text(), QStringLiteral("Hello there for Zoe"));

    config.spcheng.SetListIndex(1);
    config.spchtest[0].Click();
    WaitForQuiet();
    ASSERT_FALSE(Engine(1).heard.isEmpty());
    // The host's box still has its designed text. With WinSpeech the name added is the engine's,
    // not that of its one entry, Standard Voice.
    EXPECT_EQ(Engine(1).heard.last().Text(), QStringLiteral("Testing host voice for WinSpeech"));
    EXPECT_TRUE(ReportedErrors().empty());
}

// The engine's longest English voice names show whole in both voice lists, each list within its
// frame and clear of the controls under it.
TEST_F(ConfigSpeechTest, TheLongestVoiceNamesShowWholeInTheVoiceLists) {
    // Replaced before Install and Open, so that the panel's lists are filled with these long
    // names.
    Engine(3).voices = {{QStringLiteral("English (America)"), QStringLiteral("eSpeak NG"), QStringLiteral("en")},
                        {QStringLiteral("English (America, New York City)"), QStringLiteral("eSpeak NG"), QStringLiteral("en")},
                        {QStringLiteral("English (Received Pronunciation)"), QStringLiteral("eSpeak NG"), QStringLiteral("en")}};
    Install({3}, 3);
    Config& config = Open(8);
    for (const int voice : {0, 1}) {
        ComboBox& voices = config.spchvoice[voice];
        ASSERT_EQ(voices.ListCount(), 3) << voice;
        voices.SetListIndex(1);
        // sizeHint is Qt's own measure of the width the list wants for its entries, so the check
        // follows the font in use instead of a fixed number.
        EXPECT_GE(voices.width(), voices.sizeHint().width()) << "the widest name fits, voice " << voice;
        const QWidget& frame = *voices.parentWidget();
        // Positions are relative to the parent, so the right edge is compared with the frame's
        // width alone. The check against the speed control likewise relies on both standing in the
        // same frame.
        EXPECT_LE(voices.x() + voices.width(), frame.width()) << voice;
        EXPECT_LE(voices.y() + voices.height(), config.spchspeed[voice].y()) << voice;
    }
}

TEST_F(ConfigSpeechTest, TheAudioReachesThePanelOnlyWhileTheWindowIsLoaded) {
    // Noted before the window opens, since loading puts the window's own neighbour in this place
    // and unloading has to give back exactly this one.
    AudioSpeechPanelNeighbour* before = AudioNeighbours().speechPanel;
    Install({3}, 3);
    Config& config = Open(8);
    EXPECT_NE(AudioNeighbours().speechPanel, before);
    EXPECT_EQ(AudioNeighbours().speechPanel->EngineListText(), QStringLiteral("eSpeak NG"));
    config.cmdCancel.Click();
    // Gives the closing window its turn to finish before the test asks whether it is gone.
    DoEvents();
    EXPECT_FALSE(FormLoaded<Config>());
    EXPECT_EQ(AudioNeighbours().speechPanel, before);
}

TEST_F(ConfigSpeechTest, ThePanelsControlsAsDesigned) {
    Config& config = Open(8);
    EXPECT_EQ(config.spchtext[0].Text(), QStringLiteral("Testing host voice"));
    EXPECT_EQ(config.spchtext[1].Text(), QStringLiteral("Testing opponent voice"));
    // Install is not called here, so the lists have no choice to show and their placeholder texts
    // matter.
    EXPECT_EQ(config.spcheng.placeholderText(), QStringLiteral("None Installed"));
    EXPECT_EQ(config.spchmode.placeholderText(), QStringLiteral("Not Enabled"));
    EXPECT_EQ(config.spchvoice[1].placeholderText(), QStringLiteral("None"));
    const char* captions[] = {"Speed%", "Speed%", "Pitch%", "Pitch%", "Volume%", "Volume%"};
    for (int i = 0; i <= 5; ++i) {
        EXPECT_EQ(config.spchlab[i].Caption(), QString::fromLatin1(captions[i]));
        // Labels alternate between the voices: 0, 2 and 4 stand in the first frame, 1, 3 and 5 in
        // the second.
        EXPECT_EQ(config.spchlab[i].parentWidget(), i % 2 == 0 ? &config.spFrame1 : &config.spFrame2) << i;
    }
    // Label13 runs the other way round: index 2 belongs to the first frame and index 1 to the
    // second.
    EXPECT_EQ(config.Label13[2].parentWidget(), &config.spFrame1);
    EXPECT_EQ(config.Label13[1].parentWidget(), &config.spFrame2);
    EXPECT_EQ(config.spchvol[1].parentWidget(), &config.spFrame2);
}

TEST_F(ConfigSpeechTest, TheMicrophoneButtonsEditAndResetThePlayersOwnFiles) {
    // Points the folder into the test's root before the paths are built, so the reset below
    // deletes only files made here. Both file names begin with the player's name, Alice.
    Core().ScoreboardFolder = Root().File(QStringLiteral("scores"));
    QDir().mkpath(Core().ScoreboardFolder);
    const QString grammar = Core().ScoreboardFolder + QStringLiteral("/Alice_pingram.xml");
    const QString training = Core().ScoreboardFolder + QStringLiteral("/Alice_pinspch.txt");
    Root().Write(QStringLiteral("scores/Alice_pingram.xml"), "mine");
    Root().Write(QStringLiteral("scores/Alice_pinspch.txt"), "mine");
    QStringList opened;
    // Stands in for the desktop: it notes the path and reports success, so no editor is started.
    SetDesktopLauncher({.associatedProgram = {}, .open = [&opened](const QString& target) {
                            opened << target;
                            return true;
                        }});
    Config& config = Open(19);
    config.optGramEdit.Click();
    config.optTrainEdit.Click();
    EXPECT_EQ(opened, (QStringList{grammar, training}));

    ShownMessages().clear();
    // Answers are used up in order: 2 is No for the grammar file, which stays, and 1 is Yes for
    // the training file, which is deleted.
    QueuedMessageAnswers() = {2, 1};
    config.optGramReset.Click();
    config.optTrainReset.Click();
    ASSERT_EQ(ShownMessages().size(), 2u);
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Reset Personal Speech Grammar File"));
    EXPECT_EQ(ShownMessages()[1].title, QStringLiteral("Reset Personal Speech Training File"));
    EXPECT_TRUE(QFile::exists(grammar)) << "No keeps the file";
    EXPECT_FALSE(QFile::exists(training)) << "Yes deletes it";

    // These buttons act on the files at once, so there is nothing left for Apply to store.
    EXPECT_FALSE(config.cmdApply.Enabled());
    EXPECT_EQ(config.optGramEdit.parentWidget(), &config.sprecframe3);
    EXPECT_TRUE(ReportedErrors().empty());
}

}  // namespace
}  // namespace rvz::testing
