// The playing time of an MP3, counted from its frames. The media framework learns the length of an
// MP3 of plain frames (no Xing, Info or VBRI header) only as it plays, and on a busy machine the
// first length it gives is a guess from the first few frames (a fifth of a tone's length has been
// seen), which would end the music early; the frames themselves say exactly how long it plays.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

namespace rvz::music {

// The milliseconds the MPEG audio frames of `bytes` play, each frame by its own rate: an ID3v2 tag
// at the start is passed over, a header frame of the encoder's (Xing, Info, VBRI) is no sound, and
// bytes that are no whole frame (an ID3v1 or APE tag at the end, a cut-off last frame, damage) are
// passed over as a decoder passes over them, to the next frame followed by another. Nothing when
// the bytes do not start with such frames: no MP3, or one whose frames we do not count (free bit
// rate).
std::optional<qint64> Mp3PlayingMs(QByteArrayView bytes);

}  // namespace rvz::music
