#include "core/process.h"

#include "core/entry.h"
#include "platform/registry.h"

#include <cstdio>
#include <cstdlib>

namespace rvz {

namespace {
std::function<void(int)>& Ender() {
    static std::function<void(int)> ender;
    return ender;
}
}  // namespace

void EndProcess(int code) {
    // Settings held back to be written together are written now: no destructor runs after this.
    registry::WriteHeldChanges();
    // The single-instance lock is let go only now, after the last write: until then the
    // uninstaller finds the game running and removes nothing, and a second copy finds this one.
    // (The system frees it as the process ends in any case.)
    CloseMutex();
    if (Ender()) {
        Ender()(code);
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

void SetProcessEnder(std::function<void(int)> ender) { Ender() = std::move(ender); }

}  // namespace rvz
