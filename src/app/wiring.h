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

// Closes the main window with the reason the desktop gives: the end of the desktop session
// (SessionEnd) or a signal asking the program to end (Forced: SIGTERM, SIGINT, SIGHUP). A second
// signal while that end runs ends the process at once.
void WatchEndRequests(std::function<void(CloseReason)> close);

}  // namespace rvz
