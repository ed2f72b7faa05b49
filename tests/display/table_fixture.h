// The table layout's tests: the card display's fixture with a main window of a given size (whose
// outer size the layout reads), a toolbar the test shows where it wants it, a screen of its own
// and the layout's state fresh. Pictures whose every pixel tells where it came from serve as the
// backgrounds: pixel (x, y) of a tile is RGB(x, y, kTileBlue).
#pragma once

#include "card_fixture.h"

#include "core/neighbours.h"
#include "display/neighbours.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "platform/forms.h"
#include "platform/screen.h"
#include "prefs/state.h"
#include "support/message_recorder.h"

#include <QDir>
#include <QImage>

#include <memory>

namespace rvz::testing {

class TableToolbar final : public DisplayMainWindowNeighbour {
public:
    bool visible = false;
    int width = 0;
    int height = 0;
    bool ToolbarVisible() const override { return visible; }
    int ToolbarWidth() const override { return width; }
    int ToolbarHeight() const override { return height; }
};

class TableTest : public CardDisplayTest {
protected:
    void SetUp() override {
        CardDisplayTest::SetUp();
        screen::UseScreen(QSize(1280, 1024), QRect(0, 0, 1280, 984));
        main = std::make_unique<Form>();
        SizeWindow(800, 600);
        mainWindow.mainForm = main.get();
        DisplayNeighbours().mainWindow = &toolbar;
        Prefs().TableEffect = false;
        Prefs().MatEffect = false;
        Prefs().TrueCorners = false;
        TableLayout().picBackground = gdi::Surface();
        TableLayout().picTableCloth = gdi::Surface();
        TableLayout().MainEffectLoaded = false;
        TableLayout().TableEffectLoaded = false;
    }
    void TearDown() override {
        mainWindow.mainForm = nullptr;
        main.reset();
        screen::UseRealScreen();
        CardDisplayTest::TearDown();
    }

    // The main window's outer size in pixels.
    void SizeWindow(int width, int height) {
        main->Move(0, 0, width * TwipsPerPixelX(), height * TwipsPerPixelY());
    }
    static constexpr int kTileBlue = 7;
    // A tile whose pixel (x, y) is RGB(x, y, kTileBlue).
    static gdi::Surface Tile(int width, int height) {
        gdi::Surface tile(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) tile.SetPixel(x, y, RGB(x, y, kTileBlue));
        return tile;
    }
    // The tile saved as a picture in the program's Effects folder; the name as the preferences
    // give it, ending in ".wmf".
    QString SaveTile(const QString& stem, int width, int height) {
        QDir().mkpath(Root().File(QStringLiteral("program/Effects")));
        Tile(width, height).Image().save(Root().File(QStringLiteral("program/Effects/") + stem + QStringLiteral(".png")));
        return Root().File(QStringLiteral("program/Effects/") + stem + QStringLiteral(".wmf"));
    }
    // The tile's pixel that a surface's pixel shows, as (x, y); (-1, -1) for any other colour.
    static QPoint TileSpot(const gdi::Surface& surface, int x, int y) {
        const Color c = surface.Pixel(x, y);
        if (BlueOf(c) != kTileBlue) return {-1, -1};
        return {RedOf(c), GreenOf(c)};
    }

    std::unique_ptr<Form> main;
    TableToolbar toolbar;
};

}  // namespace rvz::testing
