// Sound effects: short wave files marking the game's events (a card laid, the shuffle, a knock, a
// round or game won or lost, the start and the end). Every effect passes PlaySoundEffect, which
// decides whether sound is allowed at all and then hands the file to SoundPlay as a sound of kind
// 1, so that an effect never cuts into the speech or the effect before it. The platform's effect
// player plays the file; whether it still plays tells a wait when the effect is over. Module
// "Soundproc".
#pragma once

#include <QString>

namespace rvz {

// file: the wave file's full path; bell: the error bell sounds instead when effects were switched
// off while this one waited its turn; wait: returns only once the effect has ended (input stays
// refused meanwhile).
void PlaySoundEffect(const QString& file, bool bell, bool wait);
// Plays the file now (SoundPlay's kind 1, after the wait for quiet). A missing file or one that
// is no wave plays nothing, and no other sound stands in.
void PlayEffect(const QString& file);
// The sound device is free: the effect started last is over. False without a device.
bool SilenceExists();

}  // namespace rvz
