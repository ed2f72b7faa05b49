// The table's boxes for a benchmark: the tests' off-screen boxes of an 800 x 600 window registered
// as the program registers its own, with nothing of what they draw noted (the program notes
// nothing either, and the notes would grow with every iteration).
#pragma once

#include "support/offscreen_table.h"

#include <memory>

namespace rvz::bench {

inline std::unique_ptr<testing::OffScreenTable> UnwatchedTable() {
    return std::make_unique<testing::OffScreenTable>(testing::Noting::Off);
}

}  // namespace rvz::bench
