// Voice commands carried out: a confirmed command drives the mouse procedures and the menu
// commands (through AudioNeighbours().voice), so that every rule check, animation and message
// happens as for the mouse.
#pragma once

namespace rvz {

// Carries out the command held; false when it is no longer valid or a part of it failed.
bool ExecuteSpeechAction();
// The hand slot (1-based, in the hand copy of the command being carried out) of card number n or
// its twin n + 1, 0 when neither is held; asks which copy is meant when both lie among the melds.
int GetSpokenCardSeq(int n);
// Acts on Audio().RecognisedWord: one word of a command, "OK", "No", "Forget" or filler.
void ProcessWord();

}  // namespace rvz
