// The animation's own note of each operation for the watcher tests install (float_card.h,
// WatchAnimation). Nothing is written while nobody watches.
#pragma once

#include "core/seam_record.h"

namespace rvz {

namespace animation_detail {
bool Watching();
void Note(const QString& call);
}  // namespace animation_detail

template <class... Args>
void NoteAnimation(const char* name, const Args&... args) {
    if (animation_detail::Watching()) animation_detail::Note(SeamCall(name, args...));
}

}  // namespace rvz
