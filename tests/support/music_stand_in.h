// The background music of a test: a fresh music state on the recording device for the test's
// lifetime, and a fresh state again afterwards, the chosen music file as it was.
#pragma once

#include "audio/music.h"
#include "platform/music.h"
#include "prefs/state.h"
#include "support/platform_doubles.h"

#include <memory>

namespace rvz::testing {

class MusicStandIn {
public:
    MusicStandIn() : music_(Prefs().Music) {
        ResetMusic();
        auto made = std::make_unique<music::RecordingMusicPlayer>();
        device = made.get();
        music::SetPlayer(std::move(made));
    }
    ~MusicStandIn() {
        ResetMusic();
        music::SetPlayer(std::make_unique<music::RecordingMusicPlayer>());
        Prefs().Music = music_;
    }
    MusicStandIn(const MusicStandIn&) = delete;
    MusicStandIn& operator=(const MusicStandIn&) = delete;

    music::RecordingMusicPlayer* device = nullptr;

private:
    QString music_;
};

}  // namespace rvz::testing
