// Seam: the lock of the planned melds' cards for the card choice (LockScenarioMelds), until the
// computer player's part that reads the marks is built. Every load of a test hand clears the
// marks and no search built so far reads them, so the seam only notes the last call for tests.
#pragma once

namespace rvz {

struct ScenarioLockSeam {
    int calls = 0;
    bool locked = false;
};

inline ScenarioLockSeam& ScenarioLocks() {
    static ScenarioLockSeam seam;
    return seam;
}

// Marks (yes) or unmarks the test-hand cards of the planned melds for the card choice.
inline void LockScenarioMelds(bool lock) {
    ++ScenarioLocks().calls;
    ScenarioLocks().locked = lock;
}

}  // namespace rvz
