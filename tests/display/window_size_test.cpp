#include "display/table/window_size.h"

#include "core/error_report.h"
#include "core/state.h"
#include "display/cards/card_state.h"
#include "display/table/card_grid.h"
#include "display/table/layout_state.h"
#include "display/table/window_frame.h"
#include "model/auto_state.h"
#include "platform/basic.h"
#include "platform/events.h"
#include "platform/screen.h"
#include "prefs/neighbours.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "table_fixture.h"

#include <QResizeEvent>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace rvz::testing {
namespace {

// The main window as the preference store sees it: the test's form, and a toolbar's room.
class PrefsWindow final : public MainWindowPrefsNeighbour {
public:
    Form* form = nullptr;
    double toolbar = 0;
    int WindowState() const override { return static_cast<int>(form->GetWindowState()); }
    double Left() const override { return form->Left(); }
    double OuterHeight() const override { return form->Height(); }
    double ToolBarTopOffset() const override { return toolbar; }
};

// The sizes a window is given, as its resize events tell them.
class ResizeRecorder final : public QObject {
public:
    std::vector<QSize> seen;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) seen.push_back(static_cast<QResizeEvent*>(event)->size());
        return false;
    }
};

// The window whose MainForm fails while the resize's redraw runs (the display thawed, the status
// bar's refresh still deferred).
class FailingInRedraw final : public MainWindowNeighbour {
public:
    Form* form = nullptr;
    Form* MainForm() override {
        if (TableLayout().StatusRefreshDeferred && !TableLayout().DisplayFrozen) Raise(err::Overflow);
        return form;
    }
};

class WindowSizeTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        prefsWindow.form = main.get();
        PrefsNeighbours().mainWindow = &prefsWindow;
        // A design in every size, whose images take each size loaded at once; every build is noted.
        MakeDesign(QStringLiteral("Standard"), {1, 2, 3, 4});
        TheTableLayoutLink().CheckPlusCards(QStringLiteral("Standard"));
        TheTableLayoutLink().cardImagesBuilt = true;
        WatchCardImageBuilds([this](int size, const QString&) { loads.push_back(size); });
        TheTableLayoutLink().cardSize = 72;
        Core().FullyStarted = true;
        TableLayout().UsableScreenWidth = 0;
    }
    void TearDown() override {
        WatchCardImageBuilds({});
        ResetPrefsNeighbours();
        TableTest::TearDown();
    }
    static int Px(int twips, int perPixel) { return twips / perPixel; }
    QRect WindowPx() const {
        return {Px(main->Left(), TwipsPerPixelX()), Px(main->Top(), TwipsPerPixelY()), Px(main->Width(), TwipsPerPixelX()),
                Px(main->Height(), TwipsPerPixelY())};
    }
    // The card images are built again by any load from now on, so that each one is noted.
    void ForgetLoads() {
        loads.clear();
        CardDisplay().CurrentLayoutFile.clear();
    }
    // A design of the standard size only, or one without it (every load fails), in use.
    void UseDesignOf(const QString& name, std::initializer_list<int> classes) {
        MakeDesign(name, classes);
        Prefs().CardDeckDesign = Prefs().CardBackDesign = name;
        TheTableLayoutLink().CheckPlusCards(name);
    }
    static QString Stored(const QString& name) { return IniReadString(QStringLiteral("Fred"), name, QStringLiteral("absent")); }
    // What a tall menu bar adds to a preset's height, in pixels.
    static int MenuAllowance() { return screen::MenuBarHeight() > 18 ? screen::MenuBarHeight() - 17 : 0; }

    PrefsWindow prefsWindow;
    // The card sizes the images were built in. A std::vector: Qt 6.4 compares two empty lists of
    // int, one of them never allocated, by a memcmp of a null pointer (undefined, and the
    // sanitized build stops at it).
    std::vector<int> loads;
};

TEST_F(WindowSizeTest, APresetIsCentredInTheUsableScreen) {
    // A 1280 x 1024 screen with a task bar of 40 pixels at the bottom.
    SwitchToRes800();
    EXPECT_EQ(WindowPx(), QRect(240, (984 - 600) / 2, 800, 600)) << "the menu allowance is cut by the 600 limit";
    EXPECT_TRUE(TableLayout().WindowSizeChecks[2]);
    EXPECT_EQ(TableLayout().PresetHeight, 600);
    EXPECT_FALSE(TableLayout().PresetSwitching);
    EXPECT_EQ(TableLayout().SavedWindowRect, (std::array<std::int32_t, 4>{main->Left(), main->Width(), main->Top(), main->Height()}));

    SwitchToRes1280();
    const int high = std::min(960 + MenuAllowance(), 984);
    EXPECT_EQ(WindowPx(), QRect(0, (984 - high) / 2, 1280, high)) << "three quarters of the width";

    // A preset wider than the usable screen: cut to it, at the left edge.
    screen::UseScreen(QSize(1024, 768), QRect(0, 0, 1024, 728));
    TableLayout().UsableScreenWidth = 0;
    SwitchToRes1280();
    EXPECT_EQ(WindowPx(), QRect(0, 0, 1024, 728));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(WindowSizeTest, ASmallPresetLoadsSmallerCardsFirst) {
    const struct {
        void (*preset)();
        int inUse;
        int load;  // 0 none
    } cases[] = {
        {SwitchToRes640, 90, 72}, {SwitchToRes640, 112, 72}, {SwitchToRes640, 58, 0},    {SwitchToRes640, 72, 0},
        {SwitchToRes800, 112, 90}, {SwitchToRes800, 90, 0},  {SwitchToRes1024, 112, 0},
    };
    for (const auto& c : cases) {
        ForgetLoads();
        TheTableLayoutLink().cardSize = c.inUse;
        c.preset();
        EXPECT_EQ(loads, c.load ? std::vector<int>{c.load} : std::vector<int>{}) << c.inUse;
        EXPECT_EQ(TheTableLayoutLink().cardSize, c.load ? c.load : c.inUse) << c.inUse;
    }
    // A failed load (the design lacks the size's layout) ends the preset: the window keeps its size.
    SizeWindow(1000, 700);
    UseDesignOf(QStringLiteral("Broken"), {1, 3, 4});
    TheTableLayoutLink().cardSize = 112;
    ForgetLoads();
    SwitchToRes640();
    EXPECT_TRUE(loads.empty());
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_TRUE(ShownMessages()[0].message.startsWith(QStringLiteral("Cannot find file: "))) << ShownMessages()[0].message.toStdString();
    EXPECT_EQ(WindowPx().size(), QSize(1000, 700));
    EXPECT_TRUE(TableLayout().PresetSwitching) << "until the next placement";
}

TEST_F(WindowSizeTest, ACustomSizeIsRecordedAndAPresetOnlyMarked) {
    SizeWindow(801, 600);
    CheckWindowSizeSetting();
    EXPECT_TRUE(TableLayout().WindowSizeChecks[5]);
    EXPECT_EQ(TableLayout().CustomSizeCaption, QStringLiteral("Custom (801 x 600)"));
    EXPECT_EQ(Stored(QStringLiteral("CustomWidth")), QStringLiteral("801"));
    EXPECT_EQ(Stored(QStringLiteral("CustomHeight")), QStringLiteral("600"));

    SizeWindow(800, 600);
    CheckWindowSizeSetting();
    EXPECT_TRUE(TableLayout().WindowSizeChecks[2]);
    EXPECT_FALSE(TableLayout().WindowSizeChecks[5]);
    EXPECT_EQ(Prefs().CustomWidth, 801);

    // A stored custom size larger than the screen is brought inside it.
    Prefs().CustomWidth = 3000;
    Prefs().CustomHeight = 2500;
    SwitchToResCustom();
    EXPECT_EQ(WindowPx(), QRect(0, 0, 1280, 984));
    EXPECT_TRUE(ReportedErrors().empty());
}

// A custom size higher than three quarters of its width is cut down to that, and the window is given
// the cut size at once: it passes through no other size on the way. On a real screen the window
// system answers each size later, when the guards are down, and the answer to a size passed
// through would be taken for the player's own resize (and stored as his custom size).
TEST_F(WindowSizeTest, ACustomSizeIsGivenTheWindowAsBoundedAtOnce) {
    SizeWindow(800, 600);
    main->Show();
    ResizeRecorder resizes;
    main->installEventFilter(&resizes);
    Prefs().CustomWidth = 1000;
    Prefs().CustomHeight = 900;
    SwitchToResCustom();
    FullEventTurn();
    main->removeEventFilter(&resizes);
    EXPECT_EQ(WindowPx().size(), QSize(1000, 750 + MenuAllowance()));
    ASSERT_FALSE(resizes.seen.empty());
    for (const QSize& size : resizes.seen) EXPECT_EQ(size, resizes.seen.back()) << size.width() << "x" << size.height();
    EXPECT_EQ(Prefs().CustomHeight, 900) << "what the player stored stays";
}

TEST_F(WindowSizeTest, TheCardSizeFollowsTheHeightUnderEachPolicy) {
    enum Policy { kFixed, kPerWindow, kLargest };
    const struct {
        Policy policy;
        int height;
        int inUse;
        int loaded;  // 0 none
    } cases[] = {
        {kPerWindow, 690, 58, 90},  {kPerWindow, 1004, 58, 112}, {kPerWindow, 689, 112, 72}, {kPerWindow, 554, 72, 58},
        {kLargest, 690, 58, 112},   {kLargest, 689, 58, 90},     {kLargest, 453, 112, 72},
        {kFixed, 600, 112, 90},     {kFixed, 1000, 90, 0},       {kFixed, 400, 58, 0},      {kFixed, 452, 72, 58},
    };
    for (const auto& c : cases) {
        Prefs().AutoSizePerWindow = c.policy == kPerWindow;
        Prefs().AutoSizeLargest = c.policy == kLargest;
        TheTableLayoutLink().cardSize = c.inUse;
        ForgetLoads();
        SizeWindow(800, c.height);
        AutoSizeCards();
        EXPECT_EQ(loads, c.loaded ? std::vector<int>{c.loaded} : std::vector<int>{}) << c.policy << " " << c.height << " " << c.inUse;
    }
    Core().FullyStarted = false;
    TheTableLayoutLink().cardSize = 58;
    ForgetLoads();
    SizeWindow(800, 1004);
    AutoSizeCards();
    EXPECT_TRUE(loads.empty()) << "before the start is complete";
}

// The window system answers a maximise in its own time. The one the start or a reading of the
// player's preferences asks gives him the window he stored: its answer, after the start has
// completed, keeps the cards they loaded (his stored large ones, though extra large fit), and only
// the player's own resizes from then on size them "largest that fits". A maximise the player asks
// is his resize.
TEST_F(WindowSizeTest, TheAnswerToTheMaximiseOfThePlayersStoredWindowKeepsHisCards) {
    const struct {
        const char* asked;
        bool started;
        bool reading;
        std::vector<int> loaded;
    } cases[] = {
        {"by the start", false, true, {}},
        {"by the start, after its reading", false, false, {}},
        {"by a player change's reading", true, true, {}},
        {"by the player", true, false, {112}},
    };
    Prefs().AutoSizeLargest = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        main->SetWindowState(WindowState::Normal);
        SizeWindow(800, 600);
        ResizeWindow(0);
        TheTableLayoutLink().cardSize = 90;
        ForgetLoads();
        Core().FullyStarted = c.started;
        Prefs().OptionsBeingRead = c.reading;
        SwitchToResMax();
        Prefs().OptionsBeingRead = false;
        Core().FullyStarted = true;
        // The answer: the state first, then the size.
        ResizeWindow(2);
        SizeWindow(1200, 1000);
        ResizeWindow(2);
        EXPECT_EQ(loads, c.loaded);
        // Made normal and maximised again by the player: the cards follow.
        main->SetWindowState(WindowState::Normal);
        SizeWindow(800, 600);
        ResizeWindow(0);
        main->SetWindowState(WindowState::Maximized);
        SizeWindow(1200, 1000);
        ForgetLoads();
        TheTableLayoutLink().cardSize = 90;
        ResizeWindow(2);
        EXPECT_EQ(loads, std::vector<int>{112});
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(WindowSizeTest, TheWindowKeepsItsMinimumSize) {
    const struct {
        int toolbar;
        bool standardOnly;
        QSize size;
    } cases[] = {{0, false, {590, 400}}, {28, false, {590, 428}}, {0, true, {590, 453}}};
    for (const auto& c : cases) {
        prefsWindow.toolbar = c.toolbar;
        TheTableLayoutLink().cardSize = 72;
        ForgetLoads();
        if (c.standardOnly) UseDesignOf(QStringLiteral("Plain"), {2});
        SizeWindow(500, 300);
        CheckResizeOK();
        EXPECT_EQ(WindowPx().size(), c.size) << c.toolbar;
        EXPECT_EQ(TheTableLayoutLink().cardSize, c.standardOnly ? 72 : 58);
        EXPECT_TRUE(TableLayout().WindowSizeChecks[5]);
    }
}

TEST_F(WindowSizeTest, MaximisingRemembersThePresetAndRestoringAppliesIt) {
    SwitchToRes800();
    ResizeWindow(0);
    main->SetWindowState(WindowState::Maximized);
    ResizeWindow(2);
    EXPECT_EQ(Stored(QStringLiteral("LastNonMaxRes")), QStringLiteral("600"));
    main->SetWindowState(WindowState::Normal);
    SizeWindow(1000, 900);
    ResizeWindow(0);
    EXPECT_EQ(WindowPx().size(), QSize(800, 600));
    EXPECT_TRUE(TableLayout().WindowSizeChecks[2]);

    // Maximising through the preset writes nothing; an unknown value re-applies nothing.
    IniWrite(QStringLiteral("Fred"), QStringLiteral("LastNonMaxRes"), 123, -999);
    SwitchToResMax();
    ResizeWindow(2);
    EXPECT_EQ(Stored(QStringLiteral("LastNonMaxRes")), QStringLiteral("123"));
    main->SetWindowState(WindowState::Normal);
    SizeWindow(1000, 900);
    ResizeWindow(0);
    EXPECT_EQ(WindowPx().size(), QSize(1000, 900));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(WindowSizeTest, AutoPlayPutsADraggedWindowBack) {
    SwitchToRes800();
    ResizeWindow(0);
    const QRect before = WindowPx();
    AutoState().AutoActive = true;
    SizeWindow(700, 500);
    ResizeWindow(0);
    EXPECT_EQ(WindowPx(), before);
    AutoState().AutoActive = false;
}

TEST_F(WindowSizeTest, TheGuardsComeBackAfterAnError) {
    ReportedErrors().clear();
    FailingInRedraw window;
    window.form = main.get();
    Neighbours().mainWindow = &window;
    SizeWindow(900, 700);
    ResizeWindow(0);
    EXPECT_EQ(ReportedErrors().size(), 1u);
    EXPECT_FALSE(TableLayout().ResizeInProgress);
    EXPECT_FALSE(TableLayout().DisplayFrozen);
    EXPECT_FALSE(TableLayout().StatusRefreshDeferred);
}

TEST_F(WindowSizeTest, TheWindowSystemsLateAnswerIsNotLaidOutAgain) {
    SizeWindow(900, 700);
    ResizeWindow(0);
    cardAreas->statusItems.clear();
    ResizeWindow(0);
    EXPECT_TRUE(cardAreas->statusItems.isEmpty());
    SizeWindow(901, 700);
    ResizeWindow(0);
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("RedrawDisplay")));
}

// A resize that comes while a guard of the layout is up (the window system answering a maximise
// while the program waits inside a stretch that holds one) is laid out once the last guard is down,
// at the event loop's next turn, for the window's size as it is then; however the guard came down.
// Where the window is back at the size the table is laid out for by then, nothing is laid out.
TEST_F(WindowSizeTest, AResizeHeldByAGuardIsLaidOutOnceTheGuardsAreDown) {
    const auto laidOut = [this] { return TableLayout().LaidOutSize == WindowSizes(*main); };
    const auto redrawn = [this] { return cardAreas->statusItems.contains(QStringLiteral("RedrawDisplay")); };
    const struct {
        const char* guard;
        std::function<void(const std::function<void()>&)> hold;
    } cases[] = {
        {"frozen", [](const std::function<void()>& inside) {
             TableLayout().DisplayFrozen = true;
             inside();
             TableLayout().DisplayFrozen = false;
         }},
        {"the program placing the window", [](const std::function<void()>& inside) {
             HeldFlag resizing(TableLayout().ResizeInProgress, true);
             inside();
         }},
        {"both, the inner one down first", [&](const std::function<void()>& inside) {
             TableLayout().DisplayFrozen = true;
             {
                 HeldFlag resizing(TableLayout().ResizeInProgress, true);
                 inside();
             }
             DoEvents();
             EXPECT_FALSE(redrawn()) << "still frozen";
             TableLayout().DisplayFrozen = false;
         }},
    };
    for (const auto& c : cases) {
        SizeWindow(900, 700);
        ResizeWindow(0);
        ASSERT_TRUE(laidOut()) << c.guard;
        cardAreas->statusItems.clear();
        c.hold([&] {
            SizeWindow(1000, 750);
            ResizeWindow(0);
            EXPECT_FALSE(redrawn()) << c.guard << ": held";
        });
        EXPECT_FALSE(laidOut()) << c.guard << ": not inside the code that put the guard down";
        DoEvents();
        EXPECT_TRUE(redrawn()) << c.guard;
        EXPECT_TRUE(laidOut()) << c.guard;
        EXPECT_NEAR(StatusBar().Width(), main->ScaleWidth(), 2) << c.guard << ": the status bar across the window";

        // Sized and put back while held: the table is laid out for that size already.
        cardAreas->statusItems.clear();
        c.hold([&] {
            SizeWindow(1100, 800);
            ResizeWindow(0);
            SizeWindow(1000, 750);
        });
        DoEvents();
        EXPECT_FALSE(redrawn()) << c.guard << ": nothing to lay out";
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

// The window system's resize that comes while a resize is being laid out (the redraw yields) is
// laid out after it: the table is known laid out for the size it was laid out for, not for the
// one the window had by the end.
TEST_F(WindowSizeTest, AResizeThatComesDuringTheLayoutIsLaidOutAfterIt) {
    struct ResizedInRedraw final : MainWindowNeighbour {
        Form* form = nullptr;
        bool resized = false;
        Form* MainForm() override {
            if (!resized && TableLayout().StatusRefreshDeferred && !TableLayout().DisplayFrozen) {
                resized = true;
                form->Move(0, 0, 1000 * TwipsPerPixelX(), 750 * TwipsPerPixelY());
                ResizeWindow(0);  // as the window's resize handler calls it
            }
            return form;
        }
    } window;
    window.form = main.get();
    Neighbours().mainWindow = &window;
    SizeWindow(900, 700);
    ResizeWindow(0);
    ASSERT_TRUE(window.resized);
    EXPECT_NE(TableLayout().LaidOutSize, WindowSizes(*main)) << "laid out for 900 x 700";
    DoEvents();
    EXPECT_EQ(TableLayout().LaidOutSize, WindowSizes(*main));
    EXPECT_NEAR(StatusBar().Width(), main->ScaleWidth(), 2) << "the status bar across the window";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(WindowSizeTest, TheWindowTheStartSizesIsDrawnWholeAtItsNewSize) {
    // The hidden window as the start made it, smaller than the preset; its picture not yet loaded.
    Prefs().TableEffectFile = SaveTile(QStringLiteral("Wood"), 100, 80);
    Prefs().TableEffect = true;
    SizeWindow(640, 480);
    TableLayout().WindowUnsized = true;
    SwitchToRes1024();
    ASSERT_EQ(WindowPx().size(), QSize(1024, 768));
    EXPECT_FALSE(TableLayout().WindowUnsized) << "drawn whole: the table draws as it is laid out from now on";
    EXPECT_TRUE(TableLayout().MainEffectLoaded);
    // The picture covers the window as sized, beyond the size the window had before too.
    const gdi::Surface& dc = main->Dc();
    for (const QPoint at : {QPoint(5, 5), QPoint(700, 300), QPoint(dc.Width() - 20, dc.Height() - 2)})
        EXPECT_EQ(TileSpot(dc, at.x(), at.y()), QPoint(at.x() % 100, at.y() % 80)) << at.x() << ", " << at.y();
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(ReportedErrors().empty());

    // A picture that is gone is told once, as the window is sized, and switched off.
    TableLayout().MainEffectLoaded = false;
    TableLayout().picBackground = gdi::Surface();
    Prefs().TableEffectFile = Root().File(QStringLiteral("program/Effects/Gone.wmf"));
    SizeWindow(640, 480);
    TableLayout().WindowUnsized = true;
    SwitchToRes800();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Missing Main Effect File"));
    EXPECT_FALSE(Prefs().TableEffect);
    EXPECT_EQ(WindowPx().size(), QSize(800, 600));
}

}  // namespace
}  // namespace rvz::testing
