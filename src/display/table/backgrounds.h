// The backgrounds of the window and of the mat, and the clears of the boxes that lie on them.
//
// Each background is a plain colour or a picture laid like wallpaper: the window's picture
// (TableEffect, TableEffectFile) under the two hands, the stock and the turned-up card; the mat's
// (MatEffect, MatEffectFile) under the trick area and, during the cut, under the stock lying on the
// mat. A picture is read once into its store (TableLayout().picBackground, picTableCloth) and every
// repaint copies from there; any rectangle of any box is repainted from the matching place of the
// pattern, so the pattern runs on without a seam across the boxes' borders.
#pragma once

#include "platform/gdi.h"
#include "platform/picturebox.h"

#include <functional>

namespace rvz {

class Form;

// Tiles a store over the rectangle (left, top, width, height) of a surface: pixel (left + i,
// top + j) takes the store's pixel ((sx + i) mod W, (sy + j) mod H), one block copy per visible
// piece of a tile. The values are 16-bit: an overflow is error 6. A store without pixels (a
// picture not loaded) paints nothing.
void TileBackground(gdi::Surface& dc, int left, int top, int width, int height, const gdi::Surface& store, int sx,
                    int sy);

// Repaints a rectangle of a box from a store, at the box's place in the pattern: the slide store
// continues PlayerArea's, the trick area (and the stock while it lies on the mat) the mat's, any
// other box the window's. The box is told by its device context. A store not loaded yet gives the
// colour the box has without its picture: the mat's for the mat's picture, else the table's.
void DrawBackground(gdi::Surface& area, double x, double y, double width, double height, const gdi::Surface& store);
void DrawBackground(PictureBox& area, double x, double y, double width, double height, const gdi::Surface& store);
// Tiles the window's picture over a rectangle of the main window (from the window's origin), then
// shows the window; the table's colour while the picture is not loaded.
void DrawBackgroundMain(double left, double top, double width, double height);
// Tiles the mat's picture over a rectangle of the mat (from the mat's origin); without a picture
// in the store, fills it with the mat's back colour.
void DrawBackgroundTable(double left, double top, double width, double height);

// The whole window's background: the toolbar's band, then the picture or the back colour.
void ClearMain();
// The window's band under the shown toolbar in the button face colour.
void FillToolbarBand(Form& main);
// Applies the window's background (loading its picture at the first application, tiling the
// usable screen then; else the window, or width x height pixels unless width is -1), then draws the
// window's outline and redraws the turned-up card, the stock and, for mode 1 during a round, both
// hands. A picture that cannot be loaded is told to the player and switches the effect off.
void CheckMainEffect(int mode, int width, int height);
// Applies the mat (load, tile and frame, or its colour), then for mode 1 redraws the trick area.
void CheckTableEffect(int mode);

// The stock box to its background: the mat's while it lies on the mat, else the window's (with
// rounded corners its top-left corner white where it lies over the turned-up card).
void ClearDeckBox();
// The turned-up card's box to the window's background.
void ClearUpcard();
// The trick area to the mat's background, shown at once when asked.
void ClearDiscard(bool refresh);
// The score sheet filled with its back colour and framed sunken.
void ClearScoresheet();
// None of the four clears does anything while the display is frozen.

// Tests see every clear of a box: the watcher gets "ClearDeckBox", "ClearUpcard",
// "ClearDiscard(True)" or "ClearScoresheet" as the clear runs. An empty function stops watching.
void WatchBoxClears(std::function<void(const QString&)> watcher);

}  // namespace rvz
