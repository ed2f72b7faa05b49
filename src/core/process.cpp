#include "core/process.h"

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
