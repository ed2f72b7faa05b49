#include "core/process.h"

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
