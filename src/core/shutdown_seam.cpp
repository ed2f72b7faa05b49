/*
 * Counts EndProgram calls in a static that callers reset by reference.
 */
#include "core/shutdown_seam.h"

namespace rvz {

int& EndProgramCalls() {
    static int calls = 0;
    return calls;
}

void EndProgram() { ++EndProgramCalls(); }

}  // namespace rvz
