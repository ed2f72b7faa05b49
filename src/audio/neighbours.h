// What the sound subsystem asks of the subsystems above it.
//
// The audio lies low (right above the model), so the game flow, the display, the automatic modes,
// the mouse procedures and the windows all call it by name; where the audio must ask something of
// one of them, it calls through an interface of this set, which the program installs at start-up
// (app/wiring.cpp) and which answers neutrally until then. The hidden form and the speaker mixer's
// watch ask nothing: what they read of the game and the core is below them, and the online link
// is asked through the core's OnlineNeighbour.
#pragma once

namespace rvz {

// The tutorial: while it runs with its narration, every text about to be spoken first has the
// track told (mode 4, kNarrateTrack).
class AudioAutoModeNeighbour {
public:
    virtual ~AudioAutoModeNeighbour() = default;
    virtual void DescribeScenarioTrack(int /*mode*/) {}
};

// The main window, as the background music drives it: the toolbar's mute and music buttons
// refreshed, the two Music Status items (the View menu's and the right-click menu's) offered or
// withdrawn, and whether a card is flying (the next track waits until it has landed).
class AudioWindowNeighbour {
public:
    virtual ~AudioWindowNeighbour() = default;
    virtual void CheckMuteButtons() {}
    virtual void SetMusicStatusAvailable(bool /*on*/) {}
    virtual bool FloatCardVisible() const { return false; }
};

struct AudioNeighbourSet {
    AudioAutoModeNeighbour* autoModes;
    AudioWindowNeighbour* window;
};

// Never null: the neutral neighbours until others are handed over.
AudioNeighbourSet& AudioNeighbours();
// Back to the neutral neighbours (tests).
void ResetAudioNeighbours();

}  // namespace rvz
