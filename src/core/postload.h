// The step after loading: the one tick of the main window's Timer2, armed at the end of the load
// handler. It lays out the table, shows the window when a game starts at once, hands over to the
// game flow (FinishLoading), records that this copy runs ("RunState" 2, so that a second copy
// wakes it), reports a speech-recogniser probe that stalled at the previous start, and then
// sleeps (a "/S" start) or, at most once a year, suggests looking for an update.
#pragma once

#include <QString>

#include <cstdint>

namespace rvz {

void Timer2_Timer();

// The player's toolbar as his preferences have it, shown with his arrangement of its buttons (put
// back by the layout) or hidden, and the table laid out around it with the card sizes that fit
// worked out again: the start's first showing and the arrival of another player, alike.
void LayOutPlayersToolbar();

// Shows the main window for play: the table cleared, the window shown (the display frozen meanwhile
// unless the window is maximised, then redrawn), the toolbar's arrangement put back and the start
// screen closed.
void ShowMainWindowForPlay();

// The date code (days from 1 January 1994) of a build number YYMMDD (YMMDD with five digits;
// years 0 to 29 are 2000 to 2029); of this build without an argument.
std::int32_t DateCodeOfBuild(const QString& buildNumber);
std::int32_t DateCodeOfBuild();
// Asks the outdated-version question when more than 365 days have passed since it was last
// asked (or since the build date); true when the user wants to check for an update.
bool CheckUpdateAdvisory();

}  // namespace rvz
