// One running copy of the game per user. The first copy takes a lock, which it holds until it
// releases it as its process ends and which the system frees when the process dies, however it
// dies.
// The copy holding the lock listens on a channel private to the user; a second copy uses it to
// learn the running copy's identity and to ask it to show itself and come to the front.
//
// The lock and the channel live in folders::RuntimeFolder(), readable by the user only; a link in
// that folder's place is not followed, and no lock is taken then. The game's uninstaller holds the
// same lock shared while it removes the game (instance_name.h): no copy runs meanwhile.
#pragma once

#include "platform/instance_name.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace rvz::instance {

enum class LockResult {
    Acquired,       // this copy holds the lock now (or held it already)
    HeldElsewhere,  // another running copy holds it
    HeldForRemoval, // the uninstaller holds it while it removes the game's files (a copy that
                    // let it go between the looks is no uninstaller: the lock is tried again)
    Failed,         // the lock could not be made at all (no folder, no file), or what stands in
                    // its place is no ordinary file (a folder, a pipe, a link), or in the runtime
                    // folder's place no folder of its own (a file, a link): whether another copy
                    // runs cannot be told
};

LockResult Acquire(const QString& name);
// Frees the lock and closes the channel; a second call does nothing.
void Release();
bool Held();

// This copy's identity (its process number), the value recorded where another copy looks for
// the running one.
std::int64_t OwnIdentity();
// The identity of the copy holding the lock, as it answers on its channel; 0 when no copy answers
// within timeoutMs (none runs, or it is still starting).
std::int64_t RunningIdentity(const QString& name, int timeoutMs = 2000);
// Asks the copy holding the lock to show itself. True when it confirmed the request.
bool AskToShow(const QString& name, int timeoutMs = 2000);
// In the copy holding the lock: runs, as an event on the GUI thread, each time another copy asks
// it to show itself.
void SetShowHandler(std::function<void()> handler);

}  // namespace rvz::instance
