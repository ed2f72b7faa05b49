/*
 * Keeps one shared geometry record, built on first use and reset in place.
 */
#include "model/hand_geometry.h"

namespace rvz {

CardDisplayGeometry& HandGeometry() {
    static CardDisplayGeometry geometry;
    return geometry;
}

void ResetHandGeometry() { HandGeometry() = CardDisplayGeometry{}; }

}  // namespace rvz
