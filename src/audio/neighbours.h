// What the sound subsystem asks of the subsystems above it.
//
// The audio lies low (right above the model), so the game flow, the display, the automatic modes,
// the mouse procedures and the windows all call it by name; where the audio must ask something of
// one of them, it calls through an interface of this set, which the program installs at start-up
// (app/wiring.cpp) and which answers neutrally until then. The interfaces are added with the work
// that first makes such a call; the hidden form and the speaker mixer's watch make none: what they
// read of the game and the core is below them, and the online link is asked through the core's
// OnlineNeighbour.
#pragma once

namespace rvz {

struct AudioNeighbourSet {};

// Never null: the neutral neighbours until others are handed over.
AudioNeighbourSet& AudioNeighbours();
// Back to the neutral neighbours (tests).
void ResetAudioNeighbours();

}  // namespace rvz
