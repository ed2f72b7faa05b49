#include "display/table/table_geometry.h"

#include "core/drawing.h"
#include "core/error.h"
#include "core/neighbours.h"
#include "core/system.h"
#include "core/values.h"
#include "display/cards/hand_layout.h"
#include "display/neighbours.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_geometry.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/state.h"
#include "platform/basic.h"
#include "platform/forms.h"
#include "platform/screen.h"

#include <QMargins>

#include <algorithm>

namespace rvz {

namespace {

// A 16-bit sum of whole numbers; error 6 past the range.
int Sum16(long long v) { return CheckInt16(v); }

// A whole number halved with the remainder dropped (the whole number taken first, halves to even).
int HalfWhole(double v) { return CInt(v) / 2; }

// Moves a box to a place: each real value rounded half to even, a size left out kept.
void Place(PictureBox& box, const BoxPlace& p) {
    const int width = p.width ? CInt(*p.width) : box.Width();
    const int height = p.height ? CInt(*p.height) : box.Height();
    box.Move(CInt(p.left), CInt(p.top), std::max(0, width), std::max(0, height));
}

// The window system's answer for the outer size: twips over twips per pixel, in real numbers.
double OuterWidth(const Form* main) { return main ? static_cast<double>(main->Width()) / TwipsPerPixelX() : 800; }
double OuterHeight(const Form* main) { return main ? static_cast<double>(main->Height()) / TwipsPerPixelY() : 600; }

}  // namespace

ScoresheetPlaces ScoresheetPlacesFor(double tableLeft, double tableTop, double tableWidth, double tableHeight, double FW,
                                     int CX, int H, int L) {
    ScoresheetPlaces out;
    BoxPlace& sheet = out.scoresheet;
    sheet.top = tableTop + 1;
    sheet.height = tableHeight - 1;
    sheet.left = tableLeft + tableWidth + 2;
    sheet.width = FW - sheet.left - 2 - 2.0 * CX;
    BoxPlace& rules = out.rules;
    rules.top = H + tableTop + 4;
    // A mat too low for the panel leaves it the height it has.
    const int room = CInt(tableTop + tableHeight - rules.top);
    if (room > 0) rules.height = room;
    rules.left = L + 2;
    rules.width = tableLeft - rules.left - 1;
    return out;
}

TablePlaces TablePlacesFor(const TableLayoutInputs& in) {
    TablePlaces out;
    const int W = in.W, H = in.H, L = in.L, T = in.T;
    out.statusBarTop = in.FH - in.CAP - in.SBH - 2.0 * in.CY - in.M + 2;

    // The mat: the left column never narrower than 77 pixels, the right column as wide, one card
    // height of room above it and below it the player's band (one card, and the staggered hand's
    // drop).
    BoxPlace& table = out.table;
    const int tableLeft = Sum16(static_cast<long long>(LargerOf(71, W)) + 6 + L);
    const int tableTop = Sum16(static_cast<long long>(H) + T + 1);
    const double tableWidth = in.FW - 2.0 * tableLeft + L - 2.0 * in.CX;
    const double firstHeight = in.FH - in.CAP - 2.0 * tableTop - in.SBH - 2.0 * in.CY + 2 + T;
    // The staggered hand's drop comes out of the mat, as far as the mat keeps the trick area with
    // 8 pixels of mat above and below it; in whole units of three, as the stagger is drawn.
    constexpr int kMatAroundTricks = 2 * 8;
    const int fullHeight = CInt(firstHeight - in.M) + 1;
    const int spare = std::max(0, fullHeight - (2 * H + 2) - kMatAroundTricks);
    out.handRoom = in.handRoom <= spare ? in.handRoom : spare / 3 * 3;
    const double tableHeight = fullHeight - out.handRoom;
    table = {static_cast<double>(tableLeft), static_cast<double>(tableTop), tableWidth, tableHeight};

    // The stock: in the middle of the mat during the cut (and while the tutorial's overview is
    // due), else centred in the left column.
    BoxPlace& deck = out.deck;
    if (in.cutting || in.stockCentred) {
        deck.left = tableLeft + HalfWhole(tableWidth - W);
        deck.top = tableTop + HalfWhole(tableHeight - H);
    } else {
        deck = {static_cast<double>(HalfWhole(static_cast<double>(tableLeft) - W + L + 1)),
                static_cast<double>(tableTop + 2), static_cast<double>(W), static_cast<double>(H)};
    }
    out.upcard = {HalfWhole(static_cast<double>(L) + tableLeft - W + 1) - 2.0, tableTop + 2 - H / 3.0,
                  static_cast<double>(W), static_cast<double>(H)};

    // The opponent's band above the mat, or its cut card right of the stock and higher.
    if (in.cutting) {
        out.opponent = {static_cast<double>(W) + deck.left + 5, deck.top - 30, static_cast<double>(in.deckWidth),
                        static_cast<double>(in.deckHeight)};
    } else {
        out.opponent.top = Sum16(static_cast<long long>(T) + 1);
        out.opponent.left = tableLeft + 6;
        out.opponent.width = tableWidth - 12;
    }

    // The trick area from the mat's left edge to half a card right of its centre, centred on it.
    BoxPlace& discard = out.discard;
    discard.left = tableLeft + 2;
    discard.width = (W + tableWidth) / 2 - 2;
    discard.height = Sum16(2LL * H + 2);
    discard.top = (tableHeight - *discard.height) / 2 + tableTop;
    const int fiveH = Sum16(5LL * H);
    out.trickOffsetLarge = CInt(fiveH / 6.0);
    out.trickOffsetSmall = CInt(H / 6.0);

    // The player's band below the mat, or its cut card left of the stock and lower.
    if (in.cutting) {
        out.player = {deck.left - W - 5, deck.top + 30, static_cast<double>(in.deckWidth), static_cast<double>(in.deckHeight)};
    } else {
        out.player.left = Sum16(static_cast<long long>(L) + 1);
        out.player.top = tableTop + tableHeight;
        out.player.width = in.FW - 2.0 * in.CX - 2;
        out.player.height = H + out.handRoom;
    }

    out.statusBarWidth = in.FW - 2.0 * in.CX + 2;
    const int banner0 = Sum16(static_cast<long long>(L) + 1);
    out.banner0Left = banner0;
    out.banner1Left = in.FW + L - banner0 - in.bannerWidth - 2.0 * in.CX;
    out.bannerTop = Sum16(static_cast<long long>(T) + 12);

    out.sheet = ScoresheetPlacesFor(tableLeft, tableTop, tableWidth, tableHeight, in.FW, in.CX, H, L);
    return out;
}

int PlayerBandHeight() { return Sum16(static_cast<long long>(TheTableLayoutLink().cardHeight) + StaggerDrop()); }

int ToolBarTopOffset() { return DisplayNeighbours().mainWindow->ToolBarTopOffset(); }

int ToolBarLeftOffset() { return DisplayNeighbours().mainWindow->ToolBarLeftOffset(); }

TableLayoutInputs CurrentTableLayoutInputs() {
    TableLayoutInputs in;
    const Form* main = Neighbours().mainWindow->MainForm();
    in.FW = OuterWidth(main);
    in.FH = OuterHeight(main);
    in.CX = screen::SizingFrame();
    in.CY = screen::SizingFrame();
    // The caption and one menu row while the form shows its menu bar (the rows a wrapped bar adds
    // are M); a form without a menu bar yet gives its inside that row, and so does the layout.
    int menuRow = screen::MenuBarHeight();
    if (main) {
        const QMargins around = main->NonClient();
        if (around.top() - around.bottom() - screen::CaptionHeight() <= 0) menuRow = 0;
    }
    in.CAP = Sum16(static_cast<long long>(screen::CaptionHeight()) + menuRow);
    in.T = ToolBarTopOffset();
    in.L = ToolBarLeftOffset();
    in.M = MenuBarOffset();
    in.W = TheTableLayoutLink().cardWidth;
    in.H = TheTableLayoutLink().cardHeight;
    in.SBH = StatusBar().Height();
    in.handRoom = HandGeometry().HandStaggered ? 3 * FullStaggerUnit() : 0;
    in.bannerWidth = Banner(1).Width();
    in.cutting = Game().CuttingForDeal != 0;
    in.stockCentred = AutoState().TutorialMode && !AutoState().BriefOverviewShown;
    in.deckWidth = DeckBox().Width();
    in.deckHeight = DeckBox().Height();
    return in;
}

void AdjustTableLayout() {
    try {
        TableLayoutState& s = TableLayout();
        if (s.ToolbarRecheck) {
            DisplayNeighbours().mainWindow->CheckToolBarDisplay();
            s.ToolbarRecheck = false;
        }
        const TableLayoutInputs in = CurrentTableLayoutInputs();
        const TablePlaces p = TablePlacesFor(in);
        PictureBox& bar = StatusBar();
        bar.Move(bar.Left(), CInt(p.statusBarTop), bar.Width(), bar.Height());
        // The bar's width is set below: this sees the width of the last layout.
        SetButtonPositions();
        // A window the start has yet to size gets its mat drawn once it has its size.
        const bool draw = !s.WindowUnsized;
        PictureBox& table = TableMat();
        Place(table, p.table);
        if (draw) Effect3D(table, false, false);
        Place(DeckBox(), p.deck);
        Place(Upcard(), p.upcard);
        Place(OpponentArea(), p.opponent);
        Place(DiscardArea(), p.discard);
        if (draw) ClearDiscard(true);
        s.TrickOffsetLarge = p.trickOffsetLarge;
        s.TrickOffsetSmall = p.trickOffsetSmall;
        // The stagger keeps within the room the band was given, drawn at once at its new depth.
        const int limit = p.handRoom < in.handRoom ? p.handRoom / 3 : -1;
        if (limit != s.StaggerUnitLimit) {
            s.StaggerUnitLimit = limit;
            if (HandGeometry().PlayerSuitStagger[0] != 0) SetPlayerStagger(100);
        }
        Place(PlayerArea(), p.player);
        bar.Move(bar.Left(), bar.Top(), std::max(0, CInt(p.statusBarWidth)), bar.Height());
        PictureBox& left = Banner(0);
        PictureBox& right = Banner(1);
        left.Move(CInt(p.banner0Left), CInt(p.bannerTop), left.Width(), left.Height());
        right.Move(CInt(p.banner1Left), CInt(p.bannerTop), right.Width(), right.Height());
        PositionScoresheet();
    } catch (...) {
        ReportCurrentError(Where("Layout:AdjustTableLayout"));
    }
}

void PositionScoresheet() {
    try {
        const PictureBox& table = TableMat();
        const Form* main = Neighbours().mainWindow->MainForm();
        const ScoresheetPlaces p =
            ScoresheetPlacesFor(table.Left(), table.Top(), table.Width(), table.Height(), OuterWidth(main),
                                screen::SizingFrame(), TheTableLayoutLink().cardHeight, ToolBarLeftOffset());
        Place(Scoresheet(), p.scoresheet);
        ClearScoresheet();
        Place(RulesPanel(), p.rules);
    } catch (...) {
        ReportCurrentError(Where("Layout:PositionScoresheet"));
    }
}

void PositionOpponentArea() {
    try {
        // Over the mat whatever the games won are shown in, as a fresh layout has it: a band as
        // wide as the window lies over the turned-up card above the stock, and stayed so until
        // the next full layout.
        PictureBox& band = OpponentArea();
        const PictureBox& table = TableMat();
        band.Move(table.Left() + 6, band.Top(), std::max(0, table.Width() - 12), band.Height());
    } catch (...) {
        ReportCurrentError(Where("Layout:PositionOpponentArea"));
    }
}

}  // namespace rvz
