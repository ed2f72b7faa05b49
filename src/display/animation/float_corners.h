// The rounded corners of the float card. Cards on the table get their rounded corners from the
// card blitter; the float card is an opaque box above the table, so the three outer pixels of each
// corner would show its own colours. GetFloatCorners reads what the table shows under those twelve
// pixels for a float card of a given place and size (from the boxes' own images, the front-most
// box at each point), and SetFloatCorners paints them, and the four black pixels inside the
// corners, into the float card.
#pragma once

namespace rvz {

// Reads the colours under the corners of a float card of width x height at (x, y) of the main
// window. Nothing without TrueCorners, nor for a suppressed float card away from the stock.
void GetFloatCorners(double x, double y, int width, int height);
// Paints the colours read last into the float card at its present size, and refreshes it. Force
// paints a suppressed float card too. A point read outside the window keeps the card's own pixel.
void SetFloatCorners(bool force);

}  // namespace rvz
