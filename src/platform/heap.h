// How the program's heap is kept, set once at the start before anything large is allocated.
//
// A game allocates many large blocks and frees many of them soon: the table's surfaces at each
// size the window takes, the decoded pictures, the cards drawn at a card size. Returned to the
// system on every free, each next block is fresh memory whose every 4 KB page costs a fault on
// first touch, and on some systems (virtual machines above all) a fault costs more than filling
// the page. So large blocks come from the heap and stay there once freed, and the start of the
// heap, where the start-up's blocks land, is offered huge pages: one fault for 2 MB.
#pragma once

#include <cstddef>

namespace rvz::heap {

// The heap prepared as above; later calls do nothing. Where the C library or the system lacks
// a means, that part is left as the system has it: nothing else depends on it.
void PrepareForPictures();

// What the preparation left: the blocks up to this size come from the heap (0 when the system's
// own choice stands).
std::size_t HeapBlockLimit();

}  // namespace rvz::heap
