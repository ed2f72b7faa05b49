// The stock and the turned-up trump card: the stock box (DeckBox) shows the stock as one card,
// a back, highlighted, face up or empty as the phase of the round asks; the trump box (Upcard)
// shows the turned-up card; at the end of the stock the trump card flies onto the stock as its
// last card. Every card is drawn at (0, 0) of its box, one card in size.
#pragma once

#include <cstdint>

namespace rvz {

// The raster operations the callers pass: the plain copy and the highlighted (inverted or
// tinted) copy; and the two markers of ShowDeckBack: the plain copy, and the plain copy that
// leaves the table alone.
inline constexpr int kSrcCopy = 0xCC0020;
inline constexpr int kNotSrcCopy = 0x330008;
inline constexpr int kPlainBack = 1;
inline constexpr int kBackOnly = 999;

// The stock in its normal mode (the window's redraws).
void ShowDeck();
// The stock as the phase asks: the back (highlighted with NOTSRCCOPY, always then), the trump card
// face up when only it is left, nothing over an exposed penultimate card, the empty pile once the
// stock is gone; the white pixel at (0, 0) while more than the trump card is left in a round. 1 and
// 999 mean SRCCOPY, 999 leaving a hidden table hidden; any other value is the raster operation.
void ShowDeckBack(int rasterOp);
// The top stock card face up: plainly with SRCCOPY, else highlighted.
void ShowDeckFace(int rasterOp);
// Stock and trump card out of view.
void ShowDeckNone();
// The card as the trump card (nothing while the start button is awaited); `show` makes the box
// visible.
void ShowTrump(int card, bool show);
// The drawing step of ShowTrump: the face only in the stock phase; the box refreshed either way.
void PutImageTrump(int card);
// The trump card flies onto the stock, which then shows it face up as its last card.
void UpcardToStock();

}  // namespace rvz
