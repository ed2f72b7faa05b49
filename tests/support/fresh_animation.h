// The animation afresh for a test: its state (the float card, its corners, the hand slide, the
// gesture and the window's part of it) reset, and a watcher installed that keeps the animation's
// own note of each operation in one record (every flight, slide, drag step and pointer move in
// order) for the test to read.
#pragma once

#include "display/animation/animation_state.h"
#include "display/animation/float_card.h"
#include "support/call_record.h"

#include <QStringList>

namespace rvz::testing {

// The record FreshAnimation's watcher fills.
inline QStringList& AnimationCalls() {
    static QStringList calls;
    return calls;
}

inline void FreshAnimation() {
    AnimationCalls().clear();
    ResetAnimState();
    WatchAnimation(NotedAs([](const QString& call) { AnimationCalls() << call; }));
}

}  // namespace rvz::testing
