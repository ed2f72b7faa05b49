// What start-up hands over: the subsystems above the core and the preference store reach one
// another through the neighbour interfaces (core/neighbours.h, prefs/neighbours.h). The program
// installs the preference store's answer to the core and each subsystem's own answer, the same
// instances the game flow uses, so that every subsystem talks to the same objects.
#pragma once

#include "platform/forms.h"

#include <functional>

namespace rvz {

class MainWindowForm;

// Installs every neighbour, the given window as the main window, and starts readying the speech
// engine's library in the background.
void InstallNeighbours(MainWindowForm& window);

// Closes the main window with the reason the desktop gives. The end of the desktop session
// (commitDataRequest), SIGTERM and SIGHUP (how a desktop ends its programs at logout and shut-down)
// and SIGINT (Ctrl+C at the terminal, the player's own request) are the system's close
// (SessionEnd): the game is kept as at an exit. SIGQUIT ("quit and dump") is a forced end
// (Forced). The signal handler only writes the signal's number into a pipe that the event loop
// reads. The first end signal's close runs; further end signals change nothing, and a close that
// has not ended the process 2.5 s after the first signal is cut short.
void WatchEndRequests(std::function<void(CloseReason)> close);

}  // namespace rvz
