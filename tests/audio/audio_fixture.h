// The fixture of the audio tests: a fresh sound state, core state and game state, the tests'
// mixer installed fresh, a stand-in of the online link as the core's online neighbour and the
// audio's own answer as its sound neighbour, and the end of the process recorded instead of done.
#pragma once

#include "audio/core_link.h"
#include "audio/icons.h"
#include "audio/mute_checker.h"
#include "audio/sound_seam.h"
#include "audio/state.h"
#include "core/neighbours.h"
#include "core/process.h"
#include "core/state.h"
#include "model/state.h"
#include "platform/mixer.h"
#include "support/link_stand_in.h"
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
        Sound() = SoundSeam{};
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

}  // namespace rvz::testing
