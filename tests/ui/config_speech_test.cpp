// The preferences window's Speech and Microphone panels: each control hands its event, with its
// voice slot, to the sound subsystem's routine and adds nothing of its own.

#include "config_fixture.h"

#include "audio/sound_seam.h"
#include "audio/state.h"
#include "core/error_report.h"

#include <gtest/gtest.h>

#include <functional>

namespace rvz::testing {
namespace {

class ConfigSpeechTest : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        Audio().EngineInstalled[0] = true;
        Sound().speechRecAvailable = true;
        ReportedErrors().clear();
    }
};

TEST_F(ConfigSpeechTest, EachSpeechControlReachesItsRoutineWithItsVoice) {
    Config& config = Open(8);
    // The lists as the sound subsystem fills them.
    config.spcheng.AddItem(QStringLiteral("Microsoft TTS v5"));
    config.spcheng.AddItem(QStringLiteral("WinSpeech"));
    config.spchmode.Clear();
    config.spchmode.AddItem(QStringLiteral("Terse Mode"));
    config.spchmode.AddItem(QStringLiteral("Standard Mode"));
    for (const int voice : {0, 1}) {
        config.spchvoice[voice].AddItem(QStringLiteral("Anna"));
        config.spchvoice[voice].AddItem(QStringLiteral("Bert"));
        for (ControlArray<Slider>* sliders : {&config.spchspeed, &config.spchpitch, &config.spchvol}) {
            (*sliders)[voice].SetMin(-10);
            (*sliders)[voice].SetMax(10);
        }
    }
    struct Case {
        std::function<void()> event;
        const char* call;
    };
    const Case cases[] = {
        {[&] { config.spcheng.SetListIndex(1); }, "xspcheng"},
        {[&] { config.spchmode.SetListIndex(0); }, "xspchmode"},
        {[&] { config.spchvoice[1].SetListIndex(1); }, "xspchvoice(1)"},
        {[&] { config.spchvoice[0].SetListIndex(0); }, "xspchvoice(0)"},
        {[&] { config.spchspeed[0].SetValue(4); }, "xspchspeed(0)"},
        {[&] { config.spchpitch[1].SetValue(-3); }, "xspchpitch(1)"},
        {[&] { config.spchvol[1].SetValue(7); }, "xspchvol(1)"},
        {[&] { config.spchdef[1].Click(); }, "xspchdef(1)"},
        {[&] { config.spchtest[0].Click(); }, "xspchtest(0)"},
    };
    for (const Case& c : cases) {
        Sound().calls.clear();
        c.event();
        EXPECT_EQ(Sound().calls, QStringList{QString::fromLatin1(c.call)});
    }
    EXPECT_FALSE(config.cmdApply.Enabled()) << "the routines, not the handlers, enable Apply";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ConfigSpeechTest, ThePanelsControlsAsDesigned) {
    Config& config = Open(8);
    EXPECT_EQ(config.spchtext[0].Text(), QStringLiteral("Testing host voice"));
    EXPECT_EQ(config.spchtext[1].Text(), QStringLiteral("Testing opponent voice"));
    EXPECT_EQ(config.spcheng.placeholderText(), QStringLiteral("None Installed"));
    EXPECT_EQ(config.spchmode.placeholderText(), QStringLiteral("Not Enabled"));
    EXPECT_EQ(config.spchvoice[1].placeholderText(), QStringLiteral("None"));
    const char* captions[] = {"Speed%", "Speed%", "Pitch%", "Pitch%", "Volume%", "Volume%"};
    for (int i = 0; i <= 5; ++i) {
        EXPECT_EQ(config.spchlab[i].Caption(), QString::fromLatin1(captions[i]));
        EXPECT_EQ(config.spchlab[i].parentWidget(), i % 2 == 0 ? &config.spFrame1 : &config.spFrame2) << i;
    }
    EXPECT_EQ(config.Label13[2].parentWidget(), &config.spFrame1);
    EXPECT_EQ(config.Label13[1].parentWidget(), &config.spFrame2);
    EXPECT_EQ(config.spchvol[1].parentWidget(), &config.spFrame2);
}

TEST_F(ConfigSpeechTest, EachMicrophoneButtonReachesItsRoutineOnce) {
    Config& config = Open(19);
    struct Case {
        CommandButton* button;
        const char* call;
    };
    for (const Case& c : {Case{&config.optGramEdit, "SpeechGramEdit"}, Case{&config.optGramReset, "SpeechGramReset"},
                          Case{&config.optTrainEdit, "SpeechTrainEdit"}, Case{&config.optTrainReset, "SpeechTrainReset"}}) {
        Sound().calls.clear();
        c.button->Click();
        EXPECT_EQ(Sound().calls, QStringList{QString::fromLatin1(c.call)});
    }
    EXPECT_FALSE(config.cmdApply.Enabled());
    EXPECT_EQ(config.optGramEdit.parentWidget(), &config.sprecframe3);
}

}  // namespace
}  // namespace rvz::testing
