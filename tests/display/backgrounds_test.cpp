/*
 * Checks how the table's surfaces are covered with a repeated picture or a plain colour. Pictures
 * made by the fixture have pixels that tell their own column and row, so TileSpot can say which
 * part of the pattern a screen pixel shows. CheckMainEffect and CheckTableEffect load a file into
 * one of two stores, the window's or the mat's, and the drawing and clearing functions then lay
 * that store so that neighbouring boxes continue one pattern. The tests follow this path from bare
 * tiling, through single boxes, to player switches, missing files and a frozen display.
 */
#include "display/table/backgrounds.h"

#include "core/error_report.h"
#include "display/cards/card_areas.h"
#include "display/table/boxes.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class BackgroundsTest : public TableTest {
protected:
    // Every pixel of the rectangle shows the tile's pixel ((sx + i) mod W, (sy + j) mod H).
    static ::testing::AssertionResult Tiled(const gdi::Surface& s, QRect r, int sx, int sy, int w, int h) {
        for (int j = 0; j < r.height(); ++j)
            for (int i = 0; i < r.width(); ++i) {
                // The offsets may lie beyond one tile: 137 in a tile 100 wide starts at column 37,
                // and 95 in one 80 high at row 15. They must not be negative, since % keeps the
                // sign and no pixel of the tile would match.
                const QPoint want((sx + i) % w, (sy + j) % h);
                if (TileSpot(s, r.x() + i, r.y() + j) != want)
                    return ::testing::AssertionFailure() << "pixel " << r.x() + i << ", " << r.y() + j;
            }
        return ::testing::AssertionSuccess();
    }
    // The number of pixels of a surface that show the tile.
    static int TilePixels(const gdi::Surface& s) {
        // TileSpot gives a negative x for a pixel that is not of the tile. A count equal to the
        // rectangle's area, together with Tiled, proves that nothing was painted outside it.
        int n = 0;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x) n += TileSpot(s, x, y).x() >= 0;
        return n;
    }
    // The count is only expected, not asserted, because a function returning a value cannot use
    // ASSERT. The reference points into the list of shown messages, so read it before another
    // message can be added.
    static const ShownMessage& OnlyMessage() {
        EXPECT_EQ(ShownMessages().size(), 1u);
        return ShownMessages().back();
    }
};

TEST_F(BackgroundsTest, EveryPixelTakesItsPlaceInThePattern) {
    const gdi::Surface tile = Tile(100, 80);
    // The second row crosses tile edges both ways: it starts at tile pixel 37, 15, so its first
    // piece is 63 by 65 and whole and partial tiles follow. The third stays inside one tile (60 +
    // 20 and 40 + 15 are below 100 and 80), and the last takes the tile's very last pixel.
    const struct {
        const char* name;
        QRect rect;
        int sx, sy;
    } cases[] = {
        {"from the tile's origin", {0, 0, 250, 170}, 0, 0},
        {"starting inside a tile", {3, 5, 230, 200}, 137, 95},
        {"within the rest of one tile", {10, 10, 20, 15}, 60, 40},
        {"a single pixel", {299, 199, 1, 1}, 99, 79},
    };
    for (const auto& c : cases) {
        gdi::Surface dc(300, 220, kBlack);
        TileBackground(dc, c.rect.x(), c.rect.y(), c.rect.width(), c.rect.height(), tile, c.sx, c.sy);
        EXPECT_TRUE(Tiled(dc, c.rect, c.sx, c.sy, 100, 80)) << c.name;
        EXPECT_EQ(TilePixels(dc), c.rect.width() * c.rect.height()) << c.name << ": nothing outside";
    }
    // A rectangle without width or height must paint nothing, even with an offset inside the tile.
    for (const QRect empty : {QRect(5, 5, 0, 40), QRect(5, 5, 40, 0)}) {
        gdi::Surface dc(60, 60, kBlack);
        TileBackground(dc, empty.x(), empty.y(), empty.width(), empty.height(), tile, 3, 3);
        EXPECT_EQ(TilePixels(dc), 0);
    }
}

// The tiling as block copies of the store's own pieces, one per visible piece of a tile: the
// pixels every tiling must give, offsets before the tile's start included (their part of the first
// tile stays unpainted).
void PieceByPiece(gdi::Surface& dc, int left, int top, int width, int height, const gdi::Surface& store, int sx, int sy) {
    // The store must not be empty, since its sizes are divisors below.
    const int tileW = store.Width(), tileH = store.Height(), right = left + width, bottom = top + height;
    // Only the first row of pieces starts inside the tile; ty is 0 from then on. With sy = -7 and
    // a tile 16 high the first piece is 16 + 7 = 23 rows tall, and its first 7 rows have no
    // source, so they keep what was there before.
    for (int y = top, ty = sy % tileH; y < bottom; ty = 0) {
        const int h = std::min(bottom - y, tileH - ty);
        for (int x = left, tx = sx % tileW; x < right; tx = 0) {
            const int w = std::min(right - x, tileW - tx);
            gdi::BitBlt(dc, x, y, w, h, store, tx, ty, gdi::rop::SrcCopy);
            x += w;
        }
        y += h;
    }
}

// Both surfaces go through the same steps and are compared whole after each one. The simple model
// copies every piece each time, so a repaint that the tiling wrongly leaves out shows up as a
// difference.
TEST_F(BackgroundsTest, TilingGivesThePixelsOfACopyPerPieceAndTilesAgainOnlyWhenSomethingChanged) {
    struct Case {
        int left, top, width, height, sx, sy;
    };
    // Besides plain rectangles these are some that reach past the 120 by 90 surface, two that lie
    // wholly outside it (from 200, 5 and from -50, -50), one without width, and some with negative
    // offsets.
    const Case cases[] = {{0, 0, 120, 90, 0, 0},     {7, 3, 100, 70, 5, 11},   {-13, -9, 150, 120, -13, -9},
                          {30, 20, 500, 400, 30, 20}, {-40, 10, 60, 30, 3, -7}, {110, 80, 40, 40, 17, 2},
                          {0, 0, 1, 1, 99, 99},       {5, 5, 0, 9, 0, 0},       {200, 5, 9, 9, 0, 0},
                          {-50, -50, 30, 30, 1, 1}};
    // The sizes include a single pixel, a tile that divides neither side of the surface, and one
    // wider than the surface but only 7 rows high.
    for (const QSize tileSize : {QSize(1, 1), QSize(16, 16), QSize(37, 23), QSize(300, 7)}) {
        const gdi::Surface tile = Tile(tileSize.width(), tileSize.height());
        for (const Case& c : cases) {
            // The surfaces are made once per case and not cleared between the steps, as each step
            // depends on what the one before left behind.
            gdi::Surface dc(120, 90, kBlack), model(120, 90, kBlack);
            TileBackground(dc, c.left, c.top, c.width, c.height, tile, c.sx, c.sy);
            PieceByPiece(model, c.left, c.top, c.width, c.height, tile, c.sx, c.sy);
            ASSERT_EQ(dc.Image(), model.Image()) << tileSize.width() << "x" << tileSize.height() << " at " << c.left;
            // Again over part of it (nothing to do), then after a pixel drawn there.
            TileBackground(dc, c.left + 1, c.top + 1, c.width - 2, c.height - 2, tile, c.sx + 1, c.sy + 1);
            // Place and offset both move by one, so every pixel keeps its spot in the pattern. The
            // 1 by 1 case becomes -1 by -1 here, which has to count as empty.
            PieceByPiece(model, c.left + 1, c.top + 1, c.width - 2, c.height - 2, tile, c.sx + 1, c.sy + 1);
            ASSERT_EQ(dc.Image(), model.Image());
            // In the larger cases this pixel lies inside the inset rectangle, so the next tiling
            // has to paint over it although place, picture and offset are the same as before.
            dc.SetPixel(c.left + 2, c.top + 2, RGB(1, 2, 3));
            model.SetPixel(c.left + 2, c.top + 2, RGB(1, 2, 3));
            TileBackground(dc, c.left + 1, c.top + 1, c.width - 2, c.height - 2, tile, c.sx + 1, c.sy + 1);
            PieceByPiece(model, c.left + 1, c.top + 1, c.width - 2, c.height - 2, tile, c.sx + 1, c.sy + 1);
            ASSERT_EQ(dc.Image(), model.Image()) << "after a pixel drawn, at " << c.left;
            // The same place from another picture, and from another place in the pattern.
            const gdi::Surface other = Tile(tileSize.height(), tileSize.width());
            // Width and height are swapped, so 37 by 23 becomes 23 by 37. For the square sizes
            // only the surface object is another one.
            TileBackground(dc, c.left, c.top, c.width, c.height, other, c.sx, c.sy);
            PieceByPiece(model, c.left, c.top, c.width, c.height, other, c.sx, c.sy);
            ASSERT_EQ(dc.Image(), model.Image()) << "another picture, at " << c.left;
            // Here the offset alone changes while picture and rectangle stay, which must also
            // count as a change.
            TileBackground(dc, c.left, c.top, c.width, c.height, other, c.sx + 5, c.sy);
            PieceByPiece(model, c.left, c.top, c.width, c.height, other, c.sx + 5, c.sy);
            ASSERT_EQ(dc.Image(), model.Image()) << "another place, at " << c.left;
        }
    }
}

TEST_F(BackgroundsTest, TheWindowIsTiledFromItsOriginUnderTheToolbar) {
    TableLayout().picBackground = Tile(100, 80);
    toolbar = {};
    toolbar.visible = true;
    toolbar.height = 28;
    Prefs().TableEffect = true;
    ClearMain();
    const gdi::Surface& window = main->Dc();
    // The pattern starts at the window's origin even though the toolbar hides its first 28 rows.
    // Starting it below the toolbar would give picture row 0 here.
    EXPECT_EQ(TileSpot(window, 0, 28), QPoint(0, 28)) << "window row 28 shows picture row 28";
    EXPECT_EQ(TileSpot(window, 130, 79), QPoint(30, 79));
    EXPECT_EQ(TileSpot(window, 130, 80), QPoint(30, 0)) << "the second row of tiles starts at picture row 0";
    EXPECT_TRUE(Tiled(window, QRect(0, 28, main->ScaleWidth(), main->ScaleHeight() - 28), 0, 28, 100, 80));
    // The band covers rows 0 to 27, so this is its last row.
    EXPECT_EQ(window.Pixel(5, 27), ResolveColor(kButtonFace)) << "the toolbar's band";
    EXPECT_EQ(window.Pixel(main->ScaleWidth() - 1, 0), ResolveColor(kButtonFace));

    // At the left, the tiling starts right of the toolbar and the band runs down the left edge.
    Prefs().LeftToolbar = true;
    toolbar.width = 26;
    ClearMain();
    // With a band 26 wide, column 26 is the first tiled one and 25, checked next, the last of the
    // band.
    EXPECT_EQ(TileSpot(main->Dc(), 26, 0), QPoint(26, 0));
    EXPECT_EQ(main->Dc().Pixel(25, main->ScaleHeight() - 1), ResolveColor(kButtonFace));
}

// A box has its own coordinates, so its place in the window or on the mat must be added to the
// offset. Otherwise each box would start the pattern afresh and its edges would show.
TEST_F(BackgroundsTest, AreasContinueThePatternOfTheWindowOrOfTheMat) {
    TableLayout().picBackground = Tile(100, 80);
    TableLayout().picTableCloth = Tile(90, 70);
    PictureBox& mat = TableMat();
    PictureBox& tricks = DiscardArea();
    PictureBox& hand = PlayerArea();

    DrawBackground(tricks, 0, 0, 40, 30, TableLayout().picTableCloth);
    // The trick area lies on the mat, so its offset is measured from the mat's corner and not from
    // the window's.
    EXPECT_EQ(TileSpot(tricks.Dc(), 0, 0), QPoint((tricks.Left() - mat.Left()) % 90, (tricks.Top() - mat.Top()) % 70));
    DrawBackgroundTable(0, 0, mat.ScaleWidth(), mat.ScaleHeight());
    EXPECT_EQ(TileSpot(mat.Dc(), tricks.Left() - mat.Left() + 7, tricks.Top() - mat.Top() + 9),
              TileSpot(tricks.Dc(), 7, 9))
        << "the trick area shows what the mat shows beneath it";

    DrawBackground(hand, 250, 0, 30, 20, TableLayout().picBackground);
    EXPECT_EQ(TileSpot(hand.Dc(), 250, 0), QPoint((250 + hand.Left()) % 100, hand.Top() % 80));
    gdi::Surface slide(hand.ScaleWidth(), hand.ScaleHeight(), kBlack);
    // The slide store is a bare surface without a place of its own. Once registered here it is
    // drawn as if it lay where the hand lies, which the comparison below proves.
    TableBoxes().PlayerSuperSlideArea = &slide;
    DrawBackground(slide, 250, 0, 30, 20, TableLayout().picBackground);
    // The pointer refers to a local surface, so it must be cleared before the test returns.
    TableBoxes().PlayerSuperSlideArea = nullptr;
    EXPECT_EQ(slide.Image().copy(250, 0, 30, 20), hand.Dc().Image().copy(250, 0, 30, 20)) << "the slide store as the hand";

    // The stock in its place shows the window's pattern; centred on the mat for the cut, the mat's.
    PictureBox& stock = DeckBox();
    DrawBackground(stock, 0, 0, 10, 10, TableLayout().picBackground);
    EXPECT_EQ(TileSpot(stock.Dc(), 0, 0), QPoint(stock.Left() % 100, stock.Top() % 80));
    // The same box now takes its pattern from the mat: 200 % 90 = 20 and 100 % 70 = 30.
    stock.Move(mat.Left() + 200, mat.Top() + 100);
    DrawBackground(stock, 0, 0, 10, 10, TableLayout().picTableCloth);
    EXPECT_EQ(TileSpot(stock.Dc(), 0, 0), QPoint(200 % 90, 100 % 70));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(BackgroundsTest, TheMatWithoutAPictureTakesItsColour) {
    PictureBox& mat = TableMat();
    mat.SetBackColor(RGB(0, 90, 0));
    mat.Dc().Fill(kBlack);
    DrawBackgroundTable(10, 20, 30, 40);
    // The rectangle starts at 10, 20 and is 30 by 40, so 39, 59 is its last pixel and 40, 60 the
    // first one beyond it.
    EXPECT_EQ(mat.Point(10, 20), RGB(0, 90, 0));
    EXPECT_EQ(mat.Point(39, 59), RGB(0, 90, 0));
    EXPECT_EQ(mat.Point(40, 60), kBlack);
    EXPECT_TRUE(ReportedErrors().empty());
}

// A picture not loaded yet (a player switch reads the new player's effects before the table
// applies them) is no pattern to lay: each box takes the colour it has without its picture, and
// nothing divides by the empty picture's size.
TEST_F(BackgroundsTest, AStoreNotLoadedYetGivesTheColourOfTheBoxWithoutItsPicture) {
    // The window's ground and the mat's get different colours, so a box that falls back to the
    // wrong one is noticed.
    Prefs().MainTableColor = RGB(0, 0, 90);
    TableMat().SetBackColor(RGB(0, 90, 0));
    PictureBox& hand = PlayerArea();
    gdi::Surface slide(hand.ScaleWidth(), hand.ScaleHeight(), kBlack);
    TableBoxes().PlayerSuperSlideArea = &slide;
    const struct {
        const char* name;
        gdi::Surface* surface;
        const gdi::Surface* store;
        Color colour;
    } cases[] = {
        {"the hand", &hand.Dc(), &TableLayout().picBackground, RGB(0, 0, 90)},
        {"the slide store", &slide, &TableLayout().picBackground, RGB(0, 0, 90)},
        {"the turned-up card", &Upcard().Dc(), &TableLayout().picBackground, RGB(0, 0, 90)},
        {"the trick area", &DiscardArea().Dc(), &TableLayout().picTableCloth, RGB(0, 90, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.surface->Fill(kBlack);
        // Ten pixels from 2, 3 reach to 11, 12; the checks look at both corners and just outside
        // each.
        DrawBackground(*c.surface, 2, 3, 10, 10, *c.store);
        EXPECT_EQ(c.surface->Pixel(2, 3), c.colour);
        EXPECT_EQ(c.surface->Pixel(11, 12), c.colour);
        EXPECT_EQ(c.surface->Pixel(12, 13), kBlack) << "nothing beyond the rectangle";
        EXPECT_EQ(c.surface->Pixel(1, 2), kBlack);
    }
    TableBoxes().PlayerSuperSlideArea = nullptr;
    main->Dc().Fill(kBlack);
    DrawBackgroundMain(0, 0, 50, 40);
    EXPECT_EQ(main->Dc().Pixel(49, 39), RGB(0, 0, 90)) << "the window";
    EXPECT_EQ(main->Dc().Pixel(50, 40), kBlack);
    // The fallback colour belongs to the functions that know the box. The bare tiling knows only a
    // surface and an empty store, so it has to leave the surface untouched.
    gdi::Surface plain(20, 20, kBlack);
    TileBackground(plain, 0, 0, 20, 20, gdi::Surface(), 3, 3);
    EXPECT_EQ(plain.Pixel(5, 5), kBlack) << "the tiling itself lays nothing";
    EXPECT_TRUE(ReportedErrors().empty());
}

// A player switch between any two players' effects (the window's picture and the mat's, each on or
// off, both ways; the arriving player's pictures of other files): the departing player's effects
// applied, the arriving player's read (the pictures marked not loaded, as the player window's
// switch does, or left as they were, as the Player menu's "Switch To" does), every box of the
// table cleared before the effects are applied and again after: nothing fails, and at the end the
// table shows the arriving player's pictures or colours.
TEST_F(BackgroundsTest, EverySwitchBetweenTwoPlayersEffectsDrawsTheTable) {
    // The first flag is for the window's picture and the second for the mat's.
    struct Effects {
        bool table, mat;
    };
    // Every pair is tried in both directions, including a player to one with the same settings.
    // With the two ways of marking, that makes 2 * 4 * 4 = 32 switches.
    const Effects settings[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    // All four pictures differ in size, so a pattern left over from the departing player does not
    // repeat like the arriving player's.
    const QString departingWindow = SaveTile(QStringLiteral("Oak"), 100, 80), departingMat = SaveTile(QStringLiteral("Felt"), 90, 70);
    const QString arrivingWindow = SaveTile(QStringLiteral("Pine"), 60, 50), arrivingMat = SaveTile(QStringLiteral("Baize"), 40, 30);
    Prefs().MainTableColor = RGB(0, 0, 90);
    PictureBox& mat = TableMat();
    mat.SetBackColor(RGB(0, 90, 0));
    PictureBox& hand = PlayerArea();
    hand.SetBackColor(RGB(0, 0, 90));
    // Goes through the boxes by the various functions that clear or draw them, because each one
    // reads the stores and settings and could fail while these do not agree.
    const auto clearEveryBox = [&] {
        ClearPlayer(true);
        BlankPlayer(0, 20);
        BoxClear(hand.Dc(), 0, 0, 10, 10, 0);
        BoxClear(DiscardArea().Dc(), 0, 0, 10, 10, 0);
        ClearUpcard();
        ClearDeckBox();
        ClearDiscard(true);
        DrawBackgroundTable(0, 0, mat.ScaleWidth(), mat.ScaleHeight());
    };
    for (const bool marked : {true, false}) {
        for (const Effects& from : settings)
            for (const Effects& to : settings) {
                SCOPED_TRACE(::testing::Message() << "from table " << from.table << " mat " << from.mat << " to table " << to.table
                                                  << " mat " << to.mat << (marked ? ", marked not loaded" : ""));
                ReportedErrors().clear();
                // The 32 passes share one table, so each starts with both stores empty and
                // unloaded.
                TableLayout().picBackground = TableLayout().picTableCloth = gdi::Surface();
                // The names cross over: Prefs().TableEffect belongs with MainEffectLoaded and
                // picBackground, the window's picture, while Prefs().MatEffect belongs with
                // TableEffectLoaded and picTableCloth, the mat's.
                TableLayout().MainEffectLoaded = TableLayout().TableEffectLoaded = false;
                Prefs().TableEffect = from.table;
                Prefs().MatEffect = from.mat;
                Prefs().TableEffectFile = departingWindow;
                Prefs().MatEffectFile = departingMat;
                CheckMainEffect(1, -1, -1);
                CheckTableEffect(1);
                clearEveryBox();

                // The switch: the arriving player's effects read.
                if (marked) TableLayout().MainEffectLoaded = TableLayout().TableEffectLoaded = false;
                Prefs().TableEffect = to.table;
                Prefs().MatEffect = to.mat;
                Prefs().TableEffectFile = arrivingWindow;
                Prefs().MatEffectFile = arrivingMat;
                // This is the critical moment: the settings are already the arriving player's but
                // the stores are not. From no picture to a picture, for example, the setting is on
                // while the store is still empty.
                clearEveryBox();
                CheckMainEffect(4, -1, -1);
                CheckTableEffect(4);
                clearEveryBox();
                // The message is put together only when the check fails, so element 0 exists
                // whenever it is read.
                EXPECT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0].location.toStdString();
                EXPECT_TRUE(ShownMessages().empty());

                const QRect handRect(0, 0, 40, hand.ScaleHeight());
                if (to.table)
                    EXPECT_TRUE(Tiled(hand.Dc(), handRect, hand.Left(), hand.Top(), 60, 50)) << "the arriving player's window picture";
                else
                    EXPECT_EQ(hand.Point(30, 5), RGB(0, 0, 90));
                // The middle of the mat is read because its edges carry a frame.
                const int matX = mat.ScaleWidth() / 2, matY = mat.ScaleHeight() / 2;
                if (to.mat)
                    EXPECT_EQ(TileSpot(mat.Dc(), matX, matY), QPoint(matX % 40, matY % 30)) << "the arriving player's mat";
                else
                    EXPECT_EQ(mat.Point(matX, matY), RGB(0, 90, 0));
            }
    }
}

TEST_F(BackgroundsTest, TheWindowsPictureIsLoadedOnceOverTheUsableScreen) {
    Prefs().TableEffectFile = SaveTile(QStringLiteral("Wood"), 100, 80);
    Prefs().TableEffect = true;
    Upcard().SetVisible(true);
    DeckBox().SetVisible(true);
    // The turned-up card is the last one of the deck, so card 250 is put in place 48 and must be
    // the face drawn below.
    Game().DeckSize = 48;
    Game().Deck[48] = 250;
    Game().PlayPhase = 1;
    CheckMainEffect(4, -1, -1);
    const TableLayoutState& s = TableLayout();
    EXPECT_TRUE(s.MainEffectLoaded);
    EXPECT_EQ(s.picBackground.Rect(), QRect(0, 0, 100, 80)) << "the picture at its natural size is the tile";
    // The rectangle leaves out the first and last columns and the top row but includes the bottom
    // row, so the outline has no lower edge.
    EXPECT_TRUE(Tiled(main->Dc(), QRect(1, 1, main->ScaleWidth() - 2, main->ScaleHeight() - 1), 1, 1, 100, 80));
    EXPECT_EQ(main->Dc().Pixel(0, 5), kBlack) << "the window's outline";
    EXPECT_EQ(cardAreas->DrawnInto(QStringLiteral("Upcard")), QStringList{FaceCopy(QStringLiteral("Upcard"), 0, 0, 250)})
        << "the turned-up card";
    EXPECT_EQ(cardAreas->DrawnInto(QStringLiteral("DeckBox")), QStringList{BackCopy(QStringLiteral("DeckBox"), 0, 0)}) << "the stock";
    // A later application tiles from the store; a new file is read only when the flag is cleared.
    QFile::remove(Root().File(QStringLiteral("program/Effects/Wood.png")));
    // With the file gone, a second read would show the missing-file message and switch the setting
    // off. Neither happens, so the tiles came from the store.
    CheckMainEffect(4, 200, 100);
    EXPECT_TRUE(Prefs().TableEffect);
    EXPECT_TRUE(ShownMessages().empty());

    // Switched off: the store emptied, the whole window in its back colour, the outline again.
    Prefs().TableEffect = false;
    main->SetBackColor(RGB(0, 0, 90));
    toolbar.visible = true;
    toolbar.height = 26;
    CheckMainEffect(4, -1, -1);
    EXPECT_FALSE(s.MainEffectLoaded);
    EXPECT_TRUE(s.picBackground.IsNull());
    // Row 5 lies within the toolbar's 26 rows. The plain colour is thus painted over the whole
    // window, unlike the tiling, which leaves the band out.
    EXPECT_EQ(main->Dc().Pixel(200, 5), RGB(0, 0, 90)) << "the toolbar's band too";
    EXPECT_EQ(main->Dc().Pixel(0, 30), kBlack);
    EXPECT_EQ(main->Dc().Pixel(200, 26), kBlack) << "the outline's top below the toolbar";
}

TEST_F(BackgroundsTest, AMissingWindowPictureIsToldAndSwitchedOff) {
    Prefs().TableEffect = true;
    Prefs().TableEffectFile = Root().File(QStringLiteral("program/Effects/Gone.wmf"));
    mainWindow.introShowing = true;
    DeckBox().SetVisible(true);
    // A colour that nothing else uses here, so that a window left undrawn can be told from a
    // painted one.
    main->Dc().Fill(RGB(1, 2, 3));
    CheckMainEffect(1, -1, -1);
    const ShownMessage& m = OnlyMessage();
    EXPECT_EQ(m.message, QStringLiteral("Can no longer find file: ") + Prefs().TableEffectFile +
                             QStringLiteral("\n\nAdjust Screen Preferences."));
    EXPECT_EQ(m.kind, 1);
    EXPECT_EQ(m.buttons, (QStringList{QStringLiteral("OK"), {}, {}, {}}));
    EXPECT_EQ(m.title, QStringLiteral("Missing Main Effect File"));
    EXPECT_FALSE(mainWindow.introShowing) << "the start screen goes first";
    // Switching the setting off is what keeps the message from coming back: the next application
    // paints the plain colour and the count of messages stays at 1.
    EXPECT_FALSE(Prefs().TableEffect);
    EXPECT_FALSE(TableLayout().MainEffectLoaded);
    EXPECT_EQ(main->Dc().Pixel(0, 5), RGB(1, 2, 3)) << "no outline";
    EXPECT_TRUE(cardAreas->DrawnInto(QStringLiteral("DeckBox")).isEmpty()) << "nor the cards";
    EXPECT_TRUE(ReportedErrors().empty());
    // The next application paints the back colour.
    main->SetBackColor(RGB(0, 0, 90));
    CheckMainEffect(4, -1, -1);
    EXPECT_EQ(main->Dc().Pixel(300, 300), RGB(0, 0, 90));
    EXPECT_EQ(ShownMessages().size(), 1u);
}

TEST_F(BackgroundsTest, TheMatIsTiledFramedAndItsTricksRedrawn) {
    Prefs().MatEffectFile = SaveTile(QStringLiteral("Cloth"), 64, 48);
    Prefs().MatEffect = true;
    PictureBox& mat = TableMat();
    // One trick for the opponent gives mode 1 something to redraw, so exactly one card drawing is
    // expected in the trick area.
    Game().OpponentTricks = 1;
    Game().TrickWinners[1] = kOpponentSide;
    CheckTableEffect(1);
    EXPECT_TRUE(TableLayout().TableEffectLoaded);
    // 70 % 64 = 6 and 50 % 48 = 2, with no offset for the mat's place in the window.
    EXPECT_EQ(TileSpot(mat.Dc(), 70, 50), QPoint(6, 2)) << "from the mat's own origin";
    EXPECT_EQ(mat.Point(0, 0), kWhite) << "raised: light above and left";
    EXPECT_EQ(mat.Point(mat.ScaleWidth() - 1, mat.ScaleHeight() - 1), RGB(96, 96, 96)) << "dark below and right";
    EXPECT_EQ(TileSpot(DiscardArea().Dc(), 0, 0), QPoint((DiscardArea().Left() - mat.Left()) % 64, (DiscardArea().Top() - mat.Top()) % 48));
    EXPECT_EQ(cardAreas->DrawnInto(QStringLiteral("DiscardArea")).size(), 1) << "the opponent's pile";

    Prefs().MatEffect = false;
    mat.SetBackColor(RGB(0, 80, 0));
    // Emptied so that the last check sees only what mode 4 draws. The trick is still there, so an
    // empty list means that it was left out and not that there was none.
    cardAreas->cardsDrawn.clear();
    CheckTableEffect(4);
    EXPECT_FALSE(TableLayout().TableEffectLoaded);
    EXPECT_TRUE(TableLayout().picTableCloth.IsNull());
    EXPECT_EQ(mat.Point(70, 50), RGB(0, 80, 0));
    EXPECT_EQ(mat.Point(0, 0), kWhite);
    EXPECT_EQ(DiscardArea().Point(3, 3), RGB(0, 80, 0)) << "the trick area in the mat's colour";
    EXPECT_TRUE(cardAreas->cardsDrawn.isEmpty()) << "mode 4 leaves the tricks";
}

TEST_F(BackgroundsTest, AMissingMatPictureIsToldWithItsOwnWording) {
    Prefs().MatEffect = true;
    Prefs().MatEffectFile = Root().File(QStringLiteral("program/Effects/Lost.wmf"));
    CheckTableEffect(1);
    const ShownMessage& m = OnlyMessage();
    // The text is compared exactly. It has two spaces before "file:", where the window's message
    // has one.
    EXPECT_EQ(m.message, QStringLiteral("Can no longer find  file: ") + Prefs().MatEffectFile +
                             QStringLiteral("\n\nAdjust Screen Preferences."));
    EXPECT_EQ(m.title, QStringLiteral("Missing Table Effect File"));
    EXPECT_FALSE(Prefs().MatEffect);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(BackgroundsTest, TheStockTheTurnedUpCardAndTheTrickAreaAreClearedToTheirGround) {
    TableLayout().picBackground = Tile(100, 80);
    TableLayout().picTableCloth = Tile(90, 70);
    Prefs().TableEffect = true;
    Prefs().TrueCorners = true;
    PictureBox& stock = DeckBox();
    PictureBox& upcard = Upcard();
    upcard.SetVisible(true);
    ClearDeckBox();
    // With TrueCorners on, these three pixels at the corner stay white while 1, 1 already shows
    // the pattern.
    for (const QPoint corner : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1)}) EXPECT_EQ(stock.Point(corner.x(), corner.y()), kWhite);
    EXPECT_EQ(TileSpot(stock.Dc(), 1, 1), QPoint((stock.Left() + 1) % 100, (stock.Top() + 1) % 80));
    ClearUpcard();
    EXPECT_EQ(TileSpot(upcard.Dc(), 0, 0), QPoint(upcard.Left() % 100, upcard.Top() % 80));

    // During the cut the stock lies on the mat: the mat's colour, whatever the window shows.
    PictureBox& mat = TableMat();
    mat.SetBackColor(RGB(0, 80, 0));
    // The move alone changes the stock's ground. No mat picture is switched on yet, so the mat's
    // colour is expected although picTableCloth is filled, and the corner pixel is no longer
    // white.
    stock.Move(mat.Left() + 200, mat.Top() + 100);
    ClearDeckBox();
    EXPECT_EQ(stock.Point(0, 0), RGB(0, 80, 0));
    Prefs().MatEffect = true;
    ClearDeckBox();
    EXPECT_EQ(TileSpot(stock.Dc(), 0, 0), QPoint(200 % 90, 100 % 70));
    // The turned-up card has not moved, and the mat's picture being on makes no difference to it.
    ClearUpcard();
    EXPECT_EQ(TileSpot(upcard.Dc(), 0, 0), QPoint(upcard.Left() % 100, upcard.Top() % 80)) << "the window's, always";

    Prefs().MatEffect = false;
    ClearDiscard(false);
    EXPECT_EQ(DiscardArea().Point(5, 5), RGB(0, 80, 0));
    // The log holds the calls in order, so a new call added above also needs an entry here.
    EXPECT_EQ(cardAreas->boxesCleared,
              (QStringList{QStringLiteral("ClearDeckBox"), QStringLiteral("ClearUpcard"), QStringLiteral("ClearDeckBox"),
                           QStringLiteral("ClearDeckBox"), QStringLiteral("ClearUpcard"), QStringLiteral("ClearDiscard(False)")}));
}

TEST_F(BackgroundsTest, AFrozenDisplayKeepsTheBoxesButTheBackgroundsAreStillDrawn) {
    TableLayout().picBackground = Tile(100, 80);
    // The store was filled by hand. Marking it as loaded lets CheckMainEffect tile from it without
    // a file.
    TableLayout().MainEffectLoaded = true;
    Prefs().TableEffect = true;
    TableLayout().DisplayFrozen = true;
    // A marker colour in all four boxes shows whether a frozen display kept them from being
    // touched.
    for (PictureBox* box : {&DeckBox(), &Upcard(), &DiscardArea(), &Scoresheet()}) box->Dc().Fill(RGB(1, 2, 3));
    ClearDeckBox();
    ClearUpcard();
    ClearDiscard(true);
    ClearScoresheet();
    CheckMainEffect(4, -1, -1);
    for (PictureBox* box : {&DeckBox(), &Upcard(), &DiscardArea(), &Scoresheet()}) EXPECT_EQ(box->Point(3, 3), RGB(1, 2, 3));
    // Read at 1, 1 because the window's outline takes the first row and column.
    EXPECT_EQ(TileSpot(main->Dc(), 1, 1), QPoint(1, 1));
    EXPECT_TRUE(cardAreas->boxesCleared.isEmpty());
}

TEST_F(BackgroundsTest, TheScoreSheetIsFilledAndFramedSunken) {
    PictureBox& sheet = Scoresheet();
    sheet.SetBackColor(RGB(250, 250, 240));
    // Moved away from 0 first, so that the check at the end proves the drawing position is put
    // back.
    sheet.SetCurrentX(40);
    ClearScoresheet();
    // Dark above and left with light below and right looks sunken, the reverse of the mat's raised
    // frame.
    EXPECT_EQ(sheet.Point(0, 0), kBlack);
    EXPECT_EQ(sheet.Point(sheet.ScaleWidth() - 1, sheet.ScaleHeight() - 1), kWhite);
    EXPECT_EQ(sheet.Point(10, 10), RGB(250, 250, 240));
    EXPECT_EQ(sheet.CurrentX(), 0);
    EXPECT_EQ(sheet.CurrentY(), 0);
}

}  // namespace
}  // namespace rvz::testing
