// Whether a copy of the game is running, told by the game's own single-instance lock: the game
// holds an exclusive lock (flock) on its lock file from its start to its end, and the system frees
// it when the game ends, however it ends. Removing files under a running game would be undone: it
// writes its saved game, turn files and settings back.
#pragma once

namespace vandrel {

// What a try to take the game's lock found.
enum class GameLockTry {
    Taken,    // held by this program now; also with no lock file (no copy has run in this
              // session) or one that cannot be opened: nothing holds it then
    Held,     // a copy of the game holds it
    Unknown,  // what stands at the lock file's place is no ordinary file (a folder, a pipe, a
              // link): no copy of the game can hold it, so whether one runs cannot be told
};

// Takes the game's lock for as long as it lives, so that a copy of the game started meanwhile
// finds it held and does not run into the removal.
class GameLock {
public:
    GameLock() = default;
    ~GameLock();
    GameLock(const GameLock&) = delete;
    GameLock& operator=(const GameLock&) = delete;

    // Takes the lock without waiting. The lock file is opened as it stands, never made (the game
    // makes it), without following a link or waiting on a pipe.
    GameLockTry Take();

private:
    int fd_ = -1;
};

}  // namespace vandrel
