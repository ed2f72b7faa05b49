// The version-4 engine's form: its start and stop events set and clear MS4Speaking.
#include "audio/state.h"
#include "audio/tts4.h"
#include "platform/events.h"
#include "platform/speech.h"
#include "support/platform_doubles.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

// Drives the form both by calling its event handlers directly and by letting a scripted engine
// raise the events, which arrive only when DoEvents runs. SetUp installs a fresh engine and keeps
// a plain pointer to it, valid until TearDown replaces the engine.
class TTS4Test : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAudio();
        auto made = std::make_unique<speech::ScriptedEngine>(speech::kVersion4Engine);
        engine = made.get();
        speech::SetEngine(speech::kVersion4Engine, std::move(made));
    }
    void TearDown() override {
        // The form is unloaded first, while the engine it is connected to still exists.
        if (FormLoaded<TTS4Form>()) TTS4().Unload();
        speech::SetEngine(speech::kVersion4Engine, std::make_unique<speech::ScriptedEngine>(speech::kVersion4Engine));
        ResetAudio();
    }
    speech::ScriptedEngine* engine = nullptr;
};

TEST_F(TTS4Test, AStopWithoutAStartLeavesTheFlagClearAndOneStopClearsTwoStarts) {
    TTS4().TTS4_AudioStop(0, 1);
    EXPECT_FALSE(Audio().MS4Speaking);
    TTS4().TTS4_AudioStart(0, 1);
    TTS4().TTS4_AudioStart(0, 2);
    EXPECT_TRUE(Audio().MS4Speaking);
    // The flag is no counter: after two starts a single stop clears it.
    TTS4().TTS4_AudioStop(0, 2);
    EXPECT_FALSE(Audio().MS4Speaking);
}

TEST_F(TTS4Test, TheEnginesEventsReachTheForm) {
    // With -1 the utterance doesn't end by itself during DoEvents, so the test decides when the
    // stop comes.
    engine->speakMs = -1;
    EXPECT_EQ(&TTS4().Control(), engine);
    ASSERT_GT(engine->Speak(QStringLiteral("\\vol=500\\\\pit=100\\\\spd=150\\Hi")), 0);
    EXPECT_FALSE(Audio().MS4Speaking) << "the start arrives through the event loop";
    DoEvents();
    EXPECT_TRUE(Audio().MS4Speaking);
    engine->FinishUtterance();
    DoEvents();
    EXPECT_FALSE(Audio().MS4Speaking);
}

}  // namespace
}  // namespace rvz
