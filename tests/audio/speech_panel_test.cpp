// The Speech panel's routines: the engine list, the voice and mode lists, the sliders' bounds and
// values, a change of engine or voice, the mode, and the Test button, on a panel that raises its
// controls' events as the window's does.
#include "audio_fixture.h"

#include "audio/engine_detection.h"
#include "audio/speech_output.h"
#include "audio/speech_panel.h"
#include "audio/speech_settings.h"
#include "support/speech_panel_double.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

using Slider = AudioSpeechPanelNeighbour::Slider;

// Install has to come before Open: it decides which engines exist and which settings are in use,
// and Open fills the panel from them. After that a test acts through the panel's setters, whose
// events run the panel's routines, and reads the results from the panel's fields and from
// Audio().SpeechData.
class SpeechPanelTest : public SpeechTest {
protected:
    void SetUp() override {
        SpeechTest::SetUp();
        // The order is the engine's own numbering: Mary 0, Anna 1, Zoe 2. The panel lists Anna,
        // Mary, Zoe, so a list index and a voice number can differ.
        Engine(3).voices = {{QStringLiteral("Mary"), QStringLiteral("eSpeak NG"), QStringLiteral("en")},
                            {QStringLiteral("Anna"), QStringLiteral("eSpeak NG"), QStringLiteral("en")},
                            {QStringLiteral("Zoe"), QStringLiteral("eSpeak NG"), QStringLiteral("en")}};
        AudioNeighbours().speechPanel = &panel;
    }

    // The engines present, detection run and the settings read with `engine` in use.
    void Install(std::initializer_list<int> present, int engine) {
        // All three codes are written, so an engine missing from the list is marked absent
        // whatever it was before.
        for (const int code : {1, 2, 3}) Engine(code).present = std::find(present.begin(), present.end(), code) != present.end();
        CheckEngines();
        registry::WriteText(QStringLiteral("Software\\Farrowdale Games\\Rovavuzi\\Fred"), QStringLiteral("SpeechEngine"),
                           QString::number(engine));
        ReadSpeechRegistry();
        // The held copy is what a return to the held engine restores, so it is taken only after
        // the registry has been read.
        HoldSpeechData();
    }

    // The window's opening: engine list, panel, sliders.
    void Open() {
        InitConfigEngineList();
        InitSpeechConfig();
        SetSpeechSliders();
    }

    SpeechPanelDouble panel;
};

TEST_F(SpeechPanelTest, TheEngineListHoldsTheInstalledEnginesWithTheOneInUseSelected) {
    Install({1, 3}, 1);
    Open();
    // Engine 3 comes first and engine 1 second, so the engine in use, code 1, stands at index 1 of
    // the list.
    EXPECT_EQ(panel.engines, (QStringList{QStringLiteral("eSpeak NG"), QStringLiteral("WinSpeech")}));
    EXPECT_EQ(panel.engineIndex, 1);
    EXPECT_EQ(Audio().SpeechData.SpeechEngine, 1) << "the engine in use stays";
    EXPECT_EQ(panel.voices[0], QStringList{QStringLiteral("Standard Voice")});
    EXPECT_EQ(panel.voiceIndex[1], 0);
    EXPECT_EQ(panel.modes, (QStringList{QStringLiteral("Terse Mode"), QStringLiteral("Standard Mode")}));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(SpeechPanelTest, WithoutAnEngineTheFramesHideAndTheModeBecomesMinusTwo) {
    Install({}, 0);
    panel.engines = {QStringLiteral("None Installed")};
    // The sign of the mode says whether speech is on, and its size says which mode it is: 1 terse,
    // 2 standard. Switched off, 2 becomes -2.
    Audio().SpeechData.SpeechModeType = 2;
    Open();
    EXPECT_EQ(panel.engines, QStringList{QStringLiteral("None Installed")}) << "the list is not touched";
    EXPECT_FALSE(panel.framesVisible);
    EXPECT_TRUE(panel.modes.isEmpty());
    EXPECT_EQ(panel.enabledBox, 0);
    EXPECT_FALSE(panel.stopWhenInterruptedEnabled);
    EXPECT_EQ(Audio().SpeechData.SpeechModeType, -2);
}

// Without an engine speech stays off as the settings in use hold it: a mode is switched off and
// kept, "no mode" stays no mode, so that the next save writes back what was read.
TEST_F(SpeechPanelTest, WithoutAnEngineTheModeInUseIsOnlySwitchedOff) {
    Install({}, 0);
    // A mode that is not 0 ends up negative whatever came in: 2 gives -2, and -2 stays. A plain
    // change of sign would turn -2 into 2 and switch speech on.
    for (const auto& [mode, shown] : {std::pair{0, 0}, {1, -1}, {2, -2}, {-1, -1}, {-2, -2}}) {
        Audio().SpeechData.SpeechModeType = mode;
        Open();
        EXPECT_EQ(Audio().SpeechData.SpeechModeType, shown) << mode;
        EXPECT_EQ(panel.enabledBox, 0) << mode;
        EXPECT_FALSE(panel.stopWhenInterruptedEnabled) << mode;
    }
}

TEST_F(SpeechPanelTest, SliderBoundsAndLargeChangesFollowTheEngine) {
    Install({1, 3}, 1);
    Open();
    for (const Slider slider : {Slider::Speed, Slider::Pitch, Slider::Volume}) {
        EXPECT_EQ(panel.At(slider, 0).largeChange, 13);
        EXPECT_EQ(panel.At(slider, 1).max, 255);
    }
    // The setter raises the list's change event, so bounds and values are filled again without a
    // second Open. The bounds belong to the engine, not to the slider.
    panel.SetEngineListIndex(0);  // the player picks the newest engine
    EXPECT_EQ(Audio().SpeechData.SpeechEngine, 3);
    EXPECT_EQ(panel.At(Slider::Speed, 0).largeChange, 1);
    EXPECT_EQ(panel.At(Slider::Pitch, 0).largeChange, 1);
    EXPECT_EQ(panel.At(Slider::Volume, 1).largeChange, 5);
    EXPECT_EQ(panel.At(Slider::Speed, 1).min, -10);
    EXPECT_EQ(panel.At(Slider::Speed, 0).value, Audio().SpeechData.Speed[0]);
}

TEST_F(SpeechPanelTest, AValueOutsideTheBoundsIsClampedWhenTheWindowOpens) {
    Install({3}, 3);
    registry::WriteText(QStringLiteral("Software\\Farrowdale Games\\Rovavuzi\\Fred"), QStringLiteral("SpeechHostSpeed"), QStringLiteral("15"));
    ReadSpeechRegistry();
    EXPECT_EQ(Audio().SpeechData.Speed[0], 2) << "a stored value outside the bounds reads as the default";
    Audio().SpeechData.Speed[0] = 15;  // one the settings in use hold all the same
    Open();
    // Reading and opening treat 15 differently: the read falls back to the default 2, while the
    // opening takes the nearest bound, 10, and writes it to the setting as well as to the slider.
    EXPECT_EQ(Audio().SpeechData.Speed[0], 10);
    EXPECT_EQ(panel.At(Slider::Speed, 0).value, 10);
}

TEST_F(SpeechPanelTest, SlidersMovedByCodeWhileFillingLeaveTheSettingsAndByHandStoreAndEnableApply) {
    Install({3}, 3);
    Open();
    const SpeechSettings before = Audio().SpeechData;
    // While the flag is set, a slider's change event stores nothing. It has to be cleared again,
    // or the move by hand below would be dropped too.
    Audio().SpeechPanelLoading = true;
    panel.Move(Slider::Pitch, 1, 7);
    Audio().SpeechPanelLoading = false;
    EXPECT_EQ(Audio().SpeechData, before);
    const int applied = panel.applyEnabled;
    panel.Move(Slider::Volume, 1, 40);
    EXPECT_EQ(Audio().SpeechData.Volume[1], 40);
    EXPECT_EQ(panel.applyEnabled, applied + 1);
}

TEST_F(SpeechPanelTest, TheModeFollowsTheListAndTheEnabledBox) {
    Install({3}, 3);
    Audio().SpeechData.SpeechModeType = -1;
    Open();
    EXPECT_EQ(panel.enabledBox, 0);
    EXPECT_EQ(panel.modeIndex, 0) << "Terse Mode";
    EXPECT_FALSE(panel.stopWhenInterruptedEnabled);
    panel.SetModeListIndex(1);
    EXPECT_EQ(Audio().SpeechData.SpeechModeType, -2) << "Standard Mode with Enabled clear";
    // Writing the field raises no event, so the handler is called by hand. The list still stands
    // at index 1, which is mode 2.
    panel.enabledBox = 1;
    xspchmode();
    EXPECT_EQ(Audio().SpeechData.SpeechModeType, 2);
}

TEST_F(SpeechPanelTest, AnotherEngineTakesItsDefaultsAndTheOneHeldComesBackWhole) {
    Install({1, 3}, 3);
    Open();
    // The value -4 differs from the default 2, so the return to this engine can be told from a
    // fresh set of defaults.
    panel.Move(Slider::Speed, 0, -4);
    HoldSpeechData();  // as Apply holds the settings
    const SpeechSettings held = Audio().SpeechData;
    panel.SetEngineListIndex(1);
    EXPECT_EQ(Audio().SpeechData.SpeechEngine, 1);
    EXPECT_EQ(Audio().SpeechData.Speed[0], Audio().SpeechData.SpeedDefault[0]) << "WinSpeech's defaults";
    EXPECT_EQ(panel.voices[0], QStringList{QStringLiteral("Standard Voice")});
    panel.SetEngineListIndex(0);
    EXPECT_EQ(Audio().SpeechData, held);
    EXPECT_EQ(panel.At(Slider::Speed, 0).value, -4);
}

TEST_F(SpeechPanelTest, AChangeOfEngineKeepsTheModeJustChosen) {
    Install({1, 3}, 3);
    // This is set after Install has held the settings, so the held copy still has the mode read
    // from the registry.
    Audio().SpeechData.SpeechModeType = 2;
    Open();
    panel.SetModeListIndex(0);
    panel.enabledBox = 1;
    xspchmode();
    ASSERT_EQ(Audio().SpeechData.SpeechModeType, 1);
    panel.SetEngineListIndex(1);
    EXPECT_EQ(Audio().SpeechData.SpeechEngine, 1);
    EXPECT_EQ(Audio().SpeechData.SpeechModeType, 1) << "not the work copy's older mode";
}

TEST_F(SpeechPanelTest, AStoredVoiceNoLongerInstalledShowsTheFirstUntilOneIsChosen) {
    Install({3}, 3);
    Audio().SpeechData.VoiceName[1] = QStringLiteral("Gone");
    Open();
    EXPECT_EQ(panel.voices[1], (QStringList{QStringLiteral("Anna"), QStringLiteral("Mary"), QStringLiteral("Zoe")}));
    EXPECT_EQ(panel.voiceIndex[1], 0);
    EXPECT_EQ(Audio().SpeechData.VoiceNumber[1], 1) << "Anna is the engine's voice 1";
    EXPECT_EQ(Audio().SpeechData.VoiceName[1], QStringLiteral("Gone"));
    // The first voice's speed is moved off its default 2, so the check below shows that choosing
    // the second voice resets that voice alone.
    panel.Move(Slider::Speed, 0, 5);
    // Index 2 is Zoe in the list and in the engine's order alike, unlike Anna, who is index 0 but
    // number 1.
    panel.SetVoiceListIndex(1, 2);
    EXPECT_EQ(Audio().SpeechData.VoiceName[1], QStringLiteral("Zoe"));
    EXPECT_EQ(Audio().SpeechData.VoiceNumber[1], 2);
    EXPECT_EQ(Audio().SpeechData.Speed[1], 2) << "the chosen voice starts at its defaults";
    EXPECT_EQ(Audio().SpeechData.Speed[0], 5) << "the other voice keeps its values";
}

TEST_F(SpeechPanelTest, AVersion4NameNoLongerListedLeavesNoSelectionAndNumberZero) {
    Engine(2).voices = {{QStringLiteral("Sam"), QStringLiteral("Microsoft Speech Synthesis Engine"), QStringLiteral("en")},
                        {QStringLiteral("Mike"), QStringLiteral("Microsoft Speech Synthesis Engine"), QStringLiteral("en")}};
    Install({2}, 2);
    Audio().SpeechData.VoiceName[0] = QStringLiteral("Gone");
    // The name decides, not the number: with the name missing, the stored 3 drops to 0 and nothing
    // is selected, where engine 3 shows its first voice instead.
    Audio().SpeechData.VoiceNumber[0] = 3;
    Open();
    EXPECT_EQ(panel.voiceIndex[0], -1);
    EXPECT_EQ(Audio().SpeechData.VoiceNumber[0], 0);
}

TEST_F(SpeechPanelTest, TestSpeaksTheBoxTextForTheEngineAlsoWithSpeechOff) {
    Install({1, 3}, 1);
    Audio().SpeechData.SpeechModeType = -2;
    Open();
    xspchtest(0);
    WaitForQuiet();
    ASSERT_FALSE(Engine(1).heard.isEmpty());
    EXPECT_EQ(Engine(1).heard.last().Text(), QStringLiteral("Testing host voice for WinSpeech"));

    panel.SetEngineListIndex(0);
    panel.SetVoiceListIndex(1, 2);
    xspchtest(1);
    WaitForQuiet();
    ASSERT_FALSE(Engine(3).heard.isEmpty());
    // For WinSpeech the sentence names the engine, for engine 3 the chosen voice. The argument of
    // xspchtest picks the speaker: 0 the host, 1 the opponent.
    EXPECT_EQ(Engine(3).heard.last().Text(), QStringLiteral("Testing opponent voice for Zoe"));
    EXPECT_TRUE(ReportedErrors().empty());
}

}  // namespace
}  // namespace rvz::testing
