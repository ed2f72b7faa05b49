// The fixture of the audio tests: a fresh sound state, core state and game state, the tests'
// mixer installed fresh, a stand-in of the online link as the core's online neighbour and the
// audio's own answer as its sound neighbour, and the end of the process recorded instead of done.
//
// SpeechTest adds fresh stand-ins of the three engines and of the effect player, a wave device,
// effects enabled, fresh preferences and automatic-mode flags, the player Fred, errors recorded.
#pragma once

#include "audio/core_link.h"
#include "audio/icons.h"
#include "audio/mute_checker.h"
#include "audio/neighbours.h"
#include "audio/state.h"
#include "audio/tts4.h"
#include "core/error_report.h"
#include "core/neighbours.h"
#include "core/process.h"
#include "core/state.h"
#include "model/auto_state.h"
#include "model/state.h"
#include "platform/mixer.h"
#include "platform/registry.h"
#include "platform/sound.h"
#include "platform/speech.h"
#include "prefs/state.h"
#include "support/link_stand_in.h"
#include "support/platform_doubles.h"
#include "support/temp_root.h"

#include <vector>

namespace rvz::testing {

class AudioTest : public TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        ResetAudio();
        ResetCore();
        ResetGame();
        auto made = std::make_unique<mixer::ScriptedMixer>();
        mixer = made.get();
        mixer::SetMixer(std::move(made));
        NeighbourSet& n = Neighbours();
        n.online = &link;
        n.sound = &TheAudioForCore();
        SetProcessEnder([this](int code) { ended.push_back(code); });
    }
    void TearDown() override {
        // The hidden form goes (it refuses only during the shut-down).
        Core().ShuttingDown = false;
        if (FormLoaded<IconsForm>()) Icons().Unload();
        CloseMuteCheck();
        SetProcessEnder(nullptr);
        ResetNeighbours();
        ResetAudio();
        ResetCore();
        ResetGame();
        TempRootTest::TearDown();
    }

    mixer::ScriptedMixer* mixer = nullptr;
    LinkStandIn link;
    std::vector<int> ended;
};

class SpeechTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        ResetPrefs();
        ResetAutoState();
        ResetAudioNeighbours();
        Core().PlayerName = QStringLiteral("Fred");
        // The player's section exists, as the store has made it before the speech values are read.
        registry::CreateKey(QStringLiteral("Software\\Farrowdale Games\\Rovavuzi\\Fred"));
        Core().WaveDevicePresent = true;
        Prefs().SoundEnabled = true;
        for (const int code : {speech::kWinSpeech, speech::kVersion4Engine, speech::kVersion5Engine}) {
            auto made = std::make_unique<speech::ScriptedEngine>(code);
            engines[code] = made.get();
            speech::SetEngine(code, std::move(made));
        }
        auto player = std::make_unique<sound::ScriptedEffectPlayer>();
        effects = player.get();
        sound::SetEffectPlayer(std::move(player));
        ReportedErrors().clear();
    }
    void TearDown() override {
        if (FormLoaded<TTS4Form>()) TTS4().Unload();
        for (const int code : {speech::kWinSpeech, speech::kVersion4Engine, speech::kVersion5Engine})
            speech::SetEngine(code, std::make_unique<speech::ScriptedEngine>(code));
        sound::SetEffectPlayer(std::make_unique<sound::ScriptedEffectPlayer>());
        ResetAudioNeighbours();
        ResetAutoState();
        ResetPrefs();
        AudioTest::TearDown();
    }

    speech::ScriptedEngine& Engine(int code) { return *engines[code]; }

    speech::ScriptedEngine* engines[4] = {};
    sound::ScriptedEffectPlayer* effects = nullptr;
};

}  // namespace rvz::testing
