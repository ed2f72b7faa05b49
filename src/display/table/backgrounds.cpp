#include "display/table/backgrounds.h"

#include "core/drawing.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/system.h"
#include "core/waiting.h"
#include "display/cards/card_areas.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/stock_display.h"
#include "display/cards/trick_display.h"
#include "display/neighbours.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_geometry.h"
#include "display/table/usable_screen.h"
#include "model/state.h"
#include "platform/forms.h"
#include "platform/screen.h"
#include "prefs/state.h"

#include <algorithm>
#include <array>

namespace rvz {

namespace {

std::function<void(const QString&)>& BoxClearWatcher() {
    static std::function<void(const QString&)> watcher;
    return watcher;
}

void NoteClear(const QString& clear) {
    if (BoxClearWatcher()) BoxClearWatcher()(clear);
}

// The main window; error 91 while there is none.
Form& MainForm() {
    Form* main = Neighbours().mainWindow->MainForm();
    if (!main) Raise(err::ObjectNotSet);
    return *main;
}

// The room the toolbar takes: at the top (its height) or, with LeftToolbar, at the left (its
// width); none while it is hidden.
struct ToolbarOffsets {
    int left = 0;
    int top = 0;
};

ToolbarOffsets ToolbarRoom() { return {ToolBarLeftOffset(), ToolBarTopOffset()}; }

// The window's outer size in pixels: its twips over the twips per pixel, the remainder dropped.
int WindowWidthPixels(const Form& main) { return main.Width() / TwipsPerPixelX(); }
int WindowHeightPixels(const Form& main) { return main.Height() / TwipsPerPixelY(); }

// True when every pixel of the rectangle from (0, 0) to (right, bottom), both included, that lies
// on the surface already shows the colour.
bool AlreadyFilled(const gdi::Surface& dc, int right, int bottom, Color colour) {
    // Whole rows of pixel words, read without touching the pixels' identity; the alpha byte is
    // not part of the colour.
    constexpr QRgb kColour = 0x00FFFFFFu;
    const QRgb shown = ToRgb(ResolveColor(colour)) & kColour;
    const int w = std::min(right + 1, dc.Width()), h = std::min(bottom + 1, dc.Height());
    const QImage& image = dc.Image();
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if ((row[x] & kColour) != shown) return false;
    }
    return true;
}

}  // namespace

// The band under the toolbar in the button face colour, as wide or as high as the toolbar (the
// window's frame and background begin right beside it); its far side, the window's size in twips
// taken as pixels, lies well beyond the window's edge. A band that shows the colour already is
// left alone, so that the window's background tiled beside it stays known as tiled: a resize
// clears the window and then lays it out, each beginning with the band, and tiles once.
void FillToolbarBand(Form& main) {
    const DisplayMainWindowNeighbour& window = *DisplayNeighbours().mainWindow;
    if (!window.ToolbarVisible()) return;
    const bool left = Prefs().LeftToolbar;
    const int right = left ? window.ToolbarWidth() - 1 : main.Width() + 100;
    const int bottom = left ? main.Height() + 100 : window.ToolbarHeight() - 1;
    if (!AlreadyFilled(main.Dc(), right, bottom, kButtonFace)) {
        main.FilledBox(0, 0, right, bottom, kButtonFace);
        return;
    }
    // Where the fill would have left the drawing position.
    main.SetCurrentX(right);
    main.SetCurrentY(bottom);
}

namespace {

// The registered box whose device context is `dc`; nullptr for any other surface.
PictureBox* BoxOf(const gdi::Surface& dc) {
    TableBoxSet& boxes = TableBoxes();
    for (PictureBox* box : {boxes.PlayerArea, boxes.OpponentArea, boxes.DeckBox, boxes.Upcard, boxes.DiscardArea,
                            boxes.Table, boxes.picFloatCard, boxes.picStatusBar, boxes.picBanner[0], boxes.picBanner[1],
                            boxes.picScoresheet, boxes.picRules, boxes.picTip}) {
        if (box && &box->Dc() == &dc) return box;
    }
    return nullptr;
}

bool IsBox(const gdi::Surface& dc, PictureBox* box) { return box && &box->Dc() == &dc; }

// The player is told that a background picture is gone, and the effect goes off for the run.
void TellMissingPicture(const QString& text, const QString& file, const QString& title) {
    SoundBell();
    MainWindowNeighbour& window = *Neighbours().mainWindow;
    if (window.IntroShowing()) window.UnloadIntro();
    ShowMessage(text + file + QStringLiteral("\n\nAdjust Screen Preferences."), 1, QStringLiteral("OK"), {}, {}, {}, 1,
                title);
}

// A picture into its store at its natural size; an empty store when it cannot be read.
void LoadStore(gdi::Surface& store, const QString& file) {
    store = gdi::Surface();
    store = gdi::LoadPicture(file);
    // Palettes are a thing of displays of 256 colours, which we never draw on; one yield remains.
    GoDoEvents();
}

// A store read from a file (none is known for a store filled otherwise) other than the one chosen.
bool ReadFromAnother(const QString& read, const QString& chosen) { return !read.isEmpty() && read != chosen; }

// A store's pattern laid out once along a band as wide as the rectangles asked of it so far and a
// few tiles high: its pixel (i, j) is the store's pixel (i mod W, j mod H), so that a background
// is a few block copies of whole rows from a band that stays in the processor's cache. A band is
// known by its picture's identity, which changes whenever the picture is loaded or drawn on; it
// is laid again when the picture changes or a wider rectangle is asked for. The window's and the
// mat's pictures, and a third, are kept.
struct Band {
    qint64 picture = 0;
    gdi::Surface pattern;
};

constexpr int kBandRows = 64;

std::array<Band, 3>& Bands() {
    static std::array<Band, 3> bands;
    return bands;
}

// The band of `store` at least `width` pixels wide.
const gdi::Surface& BandOf(const gdi::Surface& store, int width) {
    std::array<Band, 3>& bands = Bands();
    const qint64 picture = store.Image().cacheKey();
    auto found = std::find_if(bands.begin(), bands.end(), [&](const Band& b) { return b.picture == picture; });
    if (found == bands.end()) {
        // The one used longest ago (the last) makes room.
        found = bands.end() - 1;
        found->picture = 0;
        found->pattern = gdi::Surface();
    }
    // The one in use goes first.
    std::rotate(bands.begin(), found, found + 1);
    Band& band = bands.front();
    if (band.picture == picture && band.pattern.Width() >= width) return band.pattern;
    // Some room to grow, so that a window made wider step by step is not laid again at each step.
    const int tileW = store.Width(), tileH = store.Height();
    const int w = std::max(band.picture == picture ? band.pattern.Width() : 0, width + tileW - width % tileW);
    const int h = tileH * std::max(1, (kBandRows + tileH - 1) / tileH);
    band.picture = picture;
    band.pattern = gdi::Surface();
    band.pattern.ResizeDiscarding(w, h);
    for (int y = 0; y < h; y += tileH)
        for (int x = 0; x < w; x += tileW) gdi::BitBlt(band.pattern, x, y, tileW, tileH, store, 0, 0, gdi::rop::SrcCopy);
    return band.pattern;
}

// A rectangle of a surface tiled last from a store, while nothing else has been drawn on the
// surface since (its pixels' identity is the one they had right after the tiling): tiling any part
// of it again from the same place in the same pattern changes nothing, and is passed over. A
// window cleared several times for one change (a resize) is tiled once.
struct Tiled {
    const gdi::Surface* dc = nullptr;
    qint64 drawing = 0;
    qint64 picture = 0;
    int phaseX = 0, phaseY = 0;
    QRect area;
};

std::array<Tiled, 16>& TiledAreas() {
    static std::array<Tiled, 16> tiled;
    return tiled;
}

}  // namespace

void TileBackground(gdi::Surface& dc, int left, int top, int width, int height, const gdi::Surface& store, int sx,
                    int sy) {
    // The far edges are 16-bit values too.
    CheckInt16(static_cast<long long>(left) + width);
    const int bottom = CheckInt16(static_cast<long long>(top) + height);
    // A store not loaded (yet) has no pattern to lay: the caller paints the plain colour.
    if (store.IsNull()) return;
    // The place in the first tile; it keeps the sign of the offset, so that before a negative one
    // the first tile's missing part stays unpainted.
    const int tx = Mod(sx, store.Width()), ty = Mod(sy, store.Height());
    if (width <= 0 || height <= 0) return;
    // Only what lands on the surface is copied: the rows of tiles from the band, each band as high
    // as the rest of the band or of the rectangle.
    const QRect area = QRect(left, top, width, height).intersected(dc.Rect());
    if (area.isEmpty()) return;
    std::array<Tiled, 16>& tiled = TiledAreas();
    const qint64 picture = store.Image().cacheKey();
    auto last = std::find_if(tiled.begin(), tiled.end(), [&](const Tiled& t) { return t.dc == &dc; });
    if (last != tiled.end() && last->drawing == dc.Image().cacheKey() && last->picture == picture &&
        last->phaseX == tx - left && last->phaseY == ty - top && last->area.contains(area))
        return;
    const gdi::Surface& band = BandOf(store, tx + area.right() + 1 - left);
    const int bandH = band.Height();
    for (int y = top, by = ty; y < bottom && y < dc.Height(); by = 0) {
        const int h = std::min(bottom - y, bandH - by);
        gdi::BitBlt(dc, left, y, width, h, band, tx, by, gdi::rop::SrcCopy);
        y += h;
    }
    if (last == tiled.end()) last = tiled.end() - 1;
    std::rotate(tiled.begin(), last, last + 1);
    tiled.front() = {&dc, dc.Image().cacheKey(), picture, tx - left, ty - top, area};
}

void DrawBackground(gdi::Surface& area, double x, double y, double width, double height, const gdi::Surface& store) {
    try {
        const TableBoxSet& boxes = TableBoxes();
        int dx = 0, dy = 0;
        if (boxes.PlayerSuperSlideArea == &area) {
            dx = PlayerArea().Left();
            dy = PlayerArea().Top();
        } else if (PictureBox* box = IsBox(area, boxes.DiscardArea) ? boxes.DiscardArea
                                     : IsBox(area, boxes.DeckBox) && boxes.DeckBox->Left() >= TableMat().Left()
                                         ? boxes.DeckBox
                                         : nullptr) {
            // Named at once: looking the other boxes over would make each one's drawing.
            dx = box->Left() - TableMat().Left();
            dy = box->Top() - TableMat().Top();
        } else if (PictureBox* own = BoxOf(area)) {
            dx = own->Left();
            dy = own->Top();
        }
        const int left = CInt(x), top = CInt(y), w = CInt(width), h = CInt(height);
        if (store.IsNull()) {
            // The picture of the window or of the mat is not loaded yet (a player switch reads the
            // new player's effects before the table applies them): the colour the box shows
            // without its picture, until the picture is applied.
            const bool onMat = &store == &TableLayout().picTableCloth;
            const Color plain = onMat ? TableMat().BackColor() : static_cast<Color>(Prefs().MainTableColor);
            if (w > 0 && h > 0) area.FillRect(QRect(left, top, w, h), plain);
            return;
        }
        TileBackground(area, left, top, w, h, store, CheckInt16(left + dx), CheckInt16(top + dy));
    } catch (...) {
        ReportCurrentError(Where("Layout:DrawBackground", x, y, width, height));
    }
}

void DrawBackground(PictureBox& area, double x, double y, double width, double height, const gdi::Surface& store) {
    DrawBackground(area.Dc(), x, y, width, height, store);
}

void DrawBackgroundMain(double left, double top, double width, double height) {
    try {
        Form& main = MainForm();
        const int l = CInt(left), t = CInt(top), w = CInt(width), h = CInt(height);
        const gdi::Surface& store = TableLayout().picBackground;
        // Without its picture loaded the window shows the table's colour.
        if (store.IsNull()) {
            if (w > 0 && h > 0) main.FilledBox(l, t, l + w - 1, t + h - 1, static_cast<Color>(Prefs().MainTableColor));
        } else {
            TileBackground(main.Dc(), l, t, w, h, store, l, t);
        }
        main.Refresh();
    } catch (...) {
        ReportCurrentError(Where("Layout:DrawBackgroundMain", left, top, width, height));
    }
}

void DrawBackgroundTable(double left, double top, double width, double height) {
    try {
        PictureBox& table = TableMat();
        const gdi::Surface& store = TableLayout().picTableCloth;
        const int l = CInt(left), t = CInt(top), w = CInt(width), h = CInt(height);
        // The card display repaints the mat with its picture switched off too: the mat's colour.
        if (store.IsNull()) {
            if (w > 0 && h > 0) table.FilledBox(l, t, l + w - 1, t + h - 1, table.BackColor());
            return;
        }
        TileBackground(table.Dc(), l, t, w, h, store, l, t);
    } catch (...) {
        ReportCurrentError(Where("Layout:DrawBackgroundTable", left, top, width, height));
    }
}

void ClearMain() {
    try {
        Form& main = MainForm();
        FillToolbarBand(main);
        if (Prefs().TableEffect) {
            const ToolbarOffsets room = ToolbarRoom();
            DrawBackgroundMain(room.left, room.top, WindowWidthPixels(main), WindowHeightPixels(main));
            main.Refresh();
        } else {
            main.Cls();
        }
    } catch (...) {
        ReportCurrentError(Where("Layout:ClearMain"));
    }
}

void CheckMainEffect(int mode, int width, int height) {
    PrefsState& p = Prefs();
    TableLayoutState& s = TableLayout();
    s.WindowUnsized = false;
    Form* mainForm = nullptr;
    ToolbarOffsets room;
    try {
        Form& main = MainForm();
        mainForm = &main;
        FillToolbarBand(main);
        room = ToolbarRoom();
        if (p.TableEffect) {
            // A picture read from another file than the one now chosen (the player before a
            // switch chose another) is read afresh too.
            if (!s.MainEffectLoaded || ReadFromAnother(s.MainEffectFileLoaded, p.TableEffectFile)) {
                s.MainEffectLoaded = false;
                LoadStore(s.picBackground, p.TableEffectFile);
                s.MainEffectLoaded = true;
                s.MainEffectFileLoaded = p.TableEffectFile;
                // The first application covers as much as the usable screen.
                DrawBackgroundMain(room.left, room.top, IDiv(RealScreenWidth(), TwipsPerPixelX()),
                                   IDiv(RealScreenHeight(), TwipsPerPixelY()));
            } else if (width == -1) {
                DrawBackgroundMain(room.left, room.top, WindowWidthPixels(main), WindowHeightPixels(main));
            } else {
                DrawBackgroundMain(room.left, room.top, width, height);
            }
        } else {
            // Whether or not it was marked loaded (a player switch marks it not loaded), no picture
            // stays behind the effect switched off.
            s.picBackground = gdi::Surface();
            s.MainEffectLoaded = false;
            ClearMain();
            main.Refresh();
        }
    } catch (...) {
        if (!mainForm) {
            ReportCurrentError(Where("Layout:CheckMainEffect", mode, width, height));
            return;
        }
        TellMissingPicture(QStringLiteral("Can no longer find file: "), p.TableEffectFile,
                           QStringLiteral("Missing Main Effect File"));
        p.TableEffect = false;
        return;
    }
    // From here a failure is the caller's to handle.
    Form& main = *mainForm;
    main.Box(0, room.top, WindowWidthPixels(main) - 2 * screen::SizingFrame() - 1, WindowHeightPixels(main), kBlack);
    ClearUpcard();
    const GameState& g = Game();
    if (Upcard().Visible()) ShowTrump(g.Deck[g.DeckSize], true);
    ClearDeckBox();
    if (DeckBox().Visible()) ShowDeck();
    if (mode == 1 && !g.NoRoundInPlay) {
        ClearPlayer(false);
        ClearOpponent();
        ShowPlayer(true, 1);
        ShowOpponent(1);
    }
}

void CheckTableEffect(int mode) {
    PrefsState& p = Prefs();
    TableLayoutState& s = TableLayout();
    try {
        PictureBox& table = TableMat();
        if (p.MatEffect) {
            if (!s.TableEffectLoaded || ReadFromAnother(s.TableEffectFileLoaded, p.MatEffectFile)) {
                s.TableEffectLoaded = false;
                LoadStore(s.picTableCloth, p.MatEffectFile);
                s.TableEffectLoaded = true;
                s.TableEffectFileLoaded = p.MatEffectFile;
            }
            ClearDiscard(true);
            DrawBackgroundTable(0, 0, table.ScaleWidth(), table.ScaleHeight());
            Effect3D(table, false, false);
            if (mode == 1) ShowTricks(kTrickPiles);
        } else {
            s.picTableCloth = gdi::Surface();
            s.TableEffectLoaded = false;
            Effect3D(table, false, true);
            ClearDiscard(true);
            if (mode == 1) ShowTricks(kTrickPiles);
        }
        // Our boxes show what is drawn only when refreshed: the tiled mat too.
        table.Refresh();
    } catch (...) {
        TellMissingPicture(QStringLiteral("Can no longer find  file: "), p.MatEffectFile,
                           QStringLiteral("Missing Table Effect File"));
        p.MatEffect = false;
    }
}

void ClearDeckBox() {
    try {
        if (TableLayout().DisplayFrozen) return;
        NoteClear(QStringLiteral("ClearDeckBox"));
        const PrefsState& p = Prefs();
        PictureBox& deck = DeckBox();
        PictureBox& table = TableMat();
        const int w = deck.ScaleWidth(), h = deck.ScaleHeight();
        if (deck.Left() > table.Left()) {
            // The stock lies on the mat (the cut for deal).
            if (p.MatEffect)
                DrawBackground(deck, 0, 0, w, h, TableLayout().picTableCloth);
            else
                deck.FilledBox(0, 0, w, h, table.BackColor());
            return;
        }
        if (p.TableEffect)
            DrawBackground(deck, 0, 0, w, h, TableLayout().picBackground);
        else
            deck.Cls();
        // The stock's top-left corner lies over the turned-up card's box.
        if (p.TrueCorners && Upcard().Visible()) {
            deck.PSet(0, 0, kWhite);
            deck.PSet(1, 0, kWhite);
            deck.PSet(0, 1, kWhite);
        }
    } catch (...) {
        ReportCurrentError(Where("Layout:ClearDeckBox"));
    }
}

void ClearUpcard() {
    try {
        if (TableLayout().DisplayFrozen) return;
        NoteClear(QStringLiteral("ClearUpcard"));
        PictureBox& upcard = Upcard();
        if (Prefs().TableEffect)
            DrawBackground(upcard, 0, 0, upcard.ScaleWidth(), upcard.ScaleHeight(), TableLayout().picBackground);
        else
            upcard.Cls();
    } catch (...) {
        ReportCurrentError(Where("Layout:ClearUpcard"));
    }
}

void ClearDiscard(bool refresh) {
    try {
        if (TableLayout().DisplayFrozen) return;
        // Written out only for a watcher.
        if (BoxClearWatcher()) NoteClear(QStringLiteral("ClearDiscard(%1)").arg(BoolText(refresh)));
        PictureBox& area = DiscardArea();
        const int w = area.ScaleWidth(), h = area.ScaleHeight();
        if (Prefs().MatEffect)
            DrawBackground(area, 0, 0, w, h, TableLayout().picTableCloth);
        else
            area.FilledBox(0, 0, w, h, TableMat().BackColor());
        if (refresh) area.Refresh();
    } catch (...) {
        ReportCurrentError(Where("Layout:ClearDiscard", refresh));
    }
}

void ClearScoresheet() {
    try {
        if (TableLayout().DisplayFrozen) return;
        NoteClear(QStringLiteral("ClearScoresheet"));
        PictureBox& sheet = Scoresheet();
        Effect3D(sheet, true, true);
        sheet.SetCurrentX(0);
    } catch (...) {
        ReportCurrentError(Where("Layout:ClearScoresheet"));
    }
}

void WatchBoxClears(std::function<void(const QString&)> watcher) { BoxClearWatcher() = std::move(watcher); }

}  // namespace rvz
