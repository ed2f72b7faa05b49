// The test double of the game flow's play state as the preference store sets it
// (PlayStateNeighbour; the program hands the store ThePlayStateForPrefs()): values are plain
// fields, calls are recorded. The preference and command tests install it.
#pragma once

#include "support/call_record.h"
#include "prefs/neighbours.h"

#include <QStringList>

namespace rvz::testing {

class PlayStateDouble final : public PlayStateNeighbour {
public:
    bool awaitingStartClick = true;
    bool quickDisplayActive = false;
    CallRecord calls;

    void SetPlayStatus(int status) override { calls << QStringLiteral("SetPlayStatus(%1)").arg(status); }
    void SetAwaitingStartClick(bool on) override { awaitingStartClick = on; }
    void SetQuickDisplayActive(bool on) override { quickDisplayActive = on; }
};

}  // namespace rvz::testing
