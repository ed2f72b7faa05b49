// Whether a copy of the game is running, told by the game's own single-instance lock: the game
// holds an exclusive lock (flock) on its lock file from its start to its end, and the system frees
// it when the game ends, however it ends. Removing files under a running game would be undone: it
// writes its saved game, turn files and settings back.
#pragma once

namespace vandrel {

// Takes the game's lock for as long as it lives, so that a copy of the game started meanwhile
// finds it held and does not run into the removal.
class GameLock {
public:
    GameLock() = default;
    ~GameLock();
    GameLock(const GameLock&) = delete;
    GameLock& operator=(const GameLock&) = delete;

    // Takes the lock; false while a copy of the game holds it. True as well when there is no lock
    // file (no copy has run in this session) or the lock cannot be tried: nothing holds it then.
    bool Take();

private:
    int fd_ = -1;
};

}  // namespace vandrel
