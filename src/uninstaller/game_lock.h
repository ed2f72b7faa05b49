// Whether a copy of the game is running, told by the game's own single-instance lock: the game
// holds an exclusive lock (flock) on its lock file from its start to its end, and the system frees
// it when the game ends, however it ends. Removing files under a running game would be undone: it
// writes its saved game, turn files and settings back.
//
// A game that cannot take its lock (its lock file cannot be opened for writing, something other
// than a file or a folder of its own stands in the place of either) tells the player so and runs
// all the same, holding nothing. So only positive evidence counts as "no copy runs": the lock
// taken here, on a file a game would have been given it on. Anything else cannot be told.
//
// Taken, it is held (shared, where the game takes it exclusively) until the removal has ended: a
// copy of the game started meanwhile finds it held, tells the player that the game is being
// removed, and does not run.
#pragma once

namespace vandrel {

// What a try to take the game's lock found.
enum class GameLockTry {
    Taken,    // held by this program now: no copy runs, and none can start while it is held
    Held,     // a copy of the game holds it
    Unknown,  // whether a copy runs cannot be told (GameLock::Doubt says why)
};

// Why whether a copy of the game runs cannot be told.
enum class LockDoubt {
    None,
    NoRuntimeFolder,  // the system names no runtime folder: the game has no place for its lock
    FolderNotOwn,     // the runtime folder's place holds no folder of its own (a file, a pipe, a
                      // link, even to a folder): the game makes no lock there
    NotAFile,         // the lock file's place holds no ordinary file (a folder, a pipe, a socket,
                      // a link): no copy can lock it
    CannotOpen,       // the lock file cannot be opened for writing: no copy could lock it
    CannotMake,       // there is no lock file, and none could be made where it belongs (nor by the
                      // game: it holds no lock)
    CannotLock,       // the system refused the lock itself
};

// Takes the game's lock for as long as it lives, so that a copy of the game started meanwhile
// finds it held and does not run into the removal.
class GameLock {
public:
    GameLock() = default;
    ~GameLock();
    GameLock(const GameLock&) = delete;
    GameLock& operator=(const GameLock&) = delete;

    // Takes the lock without waiting, opening the lock file as the game opens it (for writing),
    // making it and the runtime folder where they are missing, as the game makes them, and
    // following no link in the place of the runtime folder or of the lock file and waiting on no
    // pipe. The lock file stays when the lock goes: a game that opened it meanwhile must find the
    // same file held.
    GameLockTry Take();
    // After an Unknown: why, and the system's error number where one said it (else 0).
    LockDoubt Doubt() const { return doubt_; }
    int Error() const { return error_; }

private:
    GameLockTry CannotTell(LockDoubt doubt, int error);
    int fd_ = -1;
    LockDoubt doubt_ = LockDoubt::None;
    int error_ = 0;
};

}  // namespace vandrel
