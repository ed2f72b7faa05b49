/*
 * Checks how a numeric code given to SetMousePointer turns into a visible pointer. A call can
 * change four things the tests read back: the program-wide pointer, the main form's own pointer,
 * the loaded image and the codes remembered in Core(). Because a repeated code is normally
 * ignored, the order of calls inside a test matters, and a test sets Core().MouseInhibited when it
 * needs a call to go through. Flags on link, prefs, table, autoModes and gameFlow steer which
 * image is picked or whether the change is let through. The last two tests cover the window edge,
 * first as plain geometry and then through the mouse timer.
 */
#include "core/pointer.h"
#include "core_fixture.h"

#include "platform/forms.h"
#include "platform/pointer.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

class PointerTest : public testing::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The pointer state is shared by the whole program, so it is cleared both here and in
        // TearDown to keep one test's image out of the next.
        pointer::Reset();
        main.Show();
        mainWindow.mainForm = &main;
    }
    void TearDown() override {
        pointer::Reset();
        // mainForm points at a member of this fixture, so it is cleared before that member is
        // destroyed.
        mainWindow.mainForm = nullptr;
        CoreTest::TearDown();
    }
    Form main;
};

TEST_F(PointerTest, CardPointersShowTheirImagesProgramWide) {
    SetMousePointer(96);
    EXPECT_EQ(pointer::ProgramPointer(), pointer::Custom);
    EXPECT_EQ(LoadedPointerImage(), QStringLiteral("mousepoint"));
    EXPECT_TRUE(mainWindow.mouseTimerEnabled);
    EXPECT_EQ(Core().SavedPointerCode, 96);
    // The form's own pointer stays 0 because this change went to the program-wide pointer.
    EXPECT_EQ(main.MousePointer(), 0);
    // The same code again changes nothing.
    pointer::SetProgramPointer(0);
    // The program pointer was set to 0 by hand just before, so if this repeated 96 were applied,
    // the check would find Custom instead of 0.
    SetMousePointer(96);
    EXPECT_EQ(pointer::ProgramPointer(), 0);
    // A standard number asked for directly is that standard pointer.
    SetMousePointer(11);
    EXPECT_EQ(pointer::ProgramPointer(), pointer::Hourglass);
    // Any other number keeps the image loaded last.
    SetMousePointer(92);
    // The hourglass gives way to Custom again, still with the image that 96 loaded at the start.
    EXPECT_EQ(pointer::ProgramPointer(), pointer::Custom);
    EXPECT_EQ(LoadedPointerImage(), QStringLiteral("mousepoint"));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(PointerTest, OnlineAndBlackAndWhiteVariants) {
    link.onlineGame = true;
    SetMousePointer(98);
    EXPECT_EQ(LoadedPointerImage(), QStringLiteral("pwonline"));
    prefs.monoMouse = true;
    SetMousePointer(96);
    EXPECT_EQ(LoadedPointerImage(), QStringLiteral("bwpointonline"));
    // A dropped link outranks the online game: onlineGame is still true, yet 98 now gives the wait
    // image without the online ending.
    link.linkDropped = true;
    SetMousePointer(98);
    EXPECT_EQ(LoadedPointerImage(), QStringLiteral("bwpointwait"));
    prefs.monoMouse = false;
    // A greyed table gives the black and white image even though monoMouse has just been switched
    // off.
    table.greyedOut = true;
    SetMousePointer(90);
    EXPECT_EQ(LoadedPointerImage(), QStringLiteral("bwcardnodrop"));
    // Every code of the card pointers has its images.
    table.greyedOut = false;
    for (int code : {89, 90, 91, 93, 94, 95, 96, 97, 98}) {
        for (bool mono : {false, true}) {
            prefs.monoMouse = mono;
            // The second pass of the inner loop repeats the same code, which would be ignored
            // without the force flag, and the mono image would never be loaded.
            Core().MouseInhibited = true;
            SetMousePointer(code);
        }
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(PointerTest, AutomaticModesIgnoreUnforcedChanges) {
    SetMousePointer(96);
    autoModes.autoActive = true;
    SetMousePointer(97);
    EXPECT_EQ(Core().CurrentPointerCode, 96);
    EXPECT_EQ(LoadedPointerImage(), QStringLiteral("mousepoint"));
    // Despite its name, this flag forces the next call through. That call uses it up, so it reads
    // false afterwards.
    Core().MouseInhibited = true;
    SetMousePointer(97);
    EXPECT_EQ(LoadedPointerImage(), QStringLiteral("mousewait"));
    EXPECT_FALSE(Core().MouseInhibited);
    // The pointer with wait passes during an online game.
    link.onlineGame = true;
    SetMousePointer(98);
    EXPECT_EQ(Core().CurrentPointerCode, 98);
}

TEST_F(PointerTest, StandardPointers) {
    prefs.standardPointers = true;
    // Both this flag and the hourglass are set to values the next call could change: the timer
    // must go off while the pointer stays as it is.
    mainWindow.mouseTimerEnabled = true;
    pointer::SetProgramPointer(pointer::Hourglass);
    SetMousePointer(96);  // index 0 equals the last applied: nothing changes unless forced
    EXPECT_EQ(pointer::ProgramPointer(), pointer::Hourglass);
    EXPECT_FALSE(mainWindow.mouseTimerEnabled);
    const struct {
        int code, standard;
    } cases[] = {{89, 0}, {90, 12}, {91, 0}, {93, 9}, {94, 4}, {95, 0}, {96, 0}, {97, 11}, {98, 13}, {99, 0}};
    for (const auto& c : cases) {
        // Force is needed from the first case on: 89 maps to 0, the index last applied, so an
        // unforced call would leave the hourglass from above in place.
        Core().MouseInhibited = true;
        SetMousePointer(c.code);
        EXPECT_EQ(pointer::ProgramPointer(), c.standard) << c.code;
    }
}

TEST_F(PointerTest, BackToThePreviousPointerOnTheMainWindowAlone) {
    SetMousePointer(97);
    SetMousePointer(93);
    // SetMousePointer saves its own code here, so 97 is put back by hand to give 999 something
    // other than the current 93 to return to.
    Core().SavedPointerCode = 97;
    // 999 is a command, not a pointer: it loads the image of the saved code, shows it on the main
    // form and clears the program-wide pointer.
    SetMousePointer(999);
    EXPECT_EQ(pointer::ProgramPointer(), 0);
    EXPECT_EQ(main.MousePointer(), pointer::Custom);
    EXPECT_EQ(LoadedPointerImage(), QStringLiteral("mousewait"));
    EXPECT_TRUE(Core().PointerRestorePending);
    EXPECT_EQ(Core().CurrentPointerCode, 97);
    // An ordinary code ends the restored state, which also takes the pointer off the main form
    // again.
    SetMousePointer(96);
    EXPECT_FALSE(Core().PointerRestorePending);
    EXPECT_EQ(main.MousePointer(), 0);
    // A 999 whose pointer is already applied only clears the program-wide pointer.
    Core().SavedPointerCode = 96;
    SetMousePointer(999);
    EXPECT_EQ(pointer::ProgramPointer(), 0);
    EXPECT_FALSE(Core().PointerRestorePending);
}

TEST_F(PointerTest, TheNormalPointerLoadsNoImageDuringTheAutomaticMeld) {
    SetMousePointer(97);
    gameFlow.autoMeldActive = true;
    SetMousePointer(96);
    EXPECT_EQ(pointer::ProgramPointer(), pointer::Custom);
    EXPECT_EQ(LoadedPointerImage(), QStringLiteral("mousewait"));
    // LastIconCode follows the image actually loaded, so it stays at 97 although 96 was asked for.
    EXPECT_EQ(Core().LastIconCode, 97);
}

TEST_F(PointerTest, ResetMousePointer) {
    link.onlineGame = true;
    Core().MustWait = true;
    ResetMousePointer();
    EXPECT_EQ(Core().CurrentPointerCode, 98);
    // The move in the status bar wins over the waiting online game, so the result changes from 98
    // to 96 with the other flags untouched.
    mainWindow.inStatusBarMove = true;
    ResetMousePointer();
    EXPECT_EQ(Core().CurrentPointerCode, 96);
    autoModes.autoActive = true;
    // Code 0 serves as a marker here and below: if it is still 0 after the call, ResetMousePointer
    // did nothing.
    Core().CurrentPointerCode = 0;
    ResetMousePointer();
    EXPECT_EQ(Core().CurrentPointerCode, 0) << "online automatic play keeps its pointer";
    autoModes.autoActive = false;
    link.onlineGame = false;
    // With the program-wide pointer cleared the reset acts and sets 96, which in turn makes the
    // second reset below a no-op.
    pointer::SetProgramPointer(0);
    ResetMousePointer();
    EXPECT_EQ(Core().CurrentPointerCode, 96);
    Core().CurrentPointerCode = 0;
    ResetMousePointer();  // a program-wide pointer is set now: nothing to do
    EXPECT_EQ(Core().CurrentPointerCode, 0);
}

TEST(MouseFramePosTest, EdgesOfTheWindow) {
    // QRect counts its edges inclusively, so right is 100 + 400 - 1 = 499. With a frame of 4,
    // columns 100 to 103 are zone 0 and 104 is the first in zone 1; outside the window is -1.
    const QRect window(100, 50, 400, 300);  // right edge 499, bottom 349
    const int fx = 4, fy = 4, wide = 1920 * 15;
    const struct {
        QPoint p;
        bool maximised;
        int zone;
    } cases[] = {
        {{100, 200}, false, 0},   // the outermost pixel column
        {{99, 200}, false, -1},   // one pixel left of it
        {{103, 200}, false, 0},
        {{104, 200}, false, 1},
        {{499, 200}, false, 0},   // the right edge
        {{500, 200}, false, -1},
        {{300, 50}, false, 0},    // the top row
        {{300, 49}, false, -1},
        {{300, 53}, false, 0},
        {{300, 54}, false, 1},
        {{300, 349}, false, 0},   // the bottom row
        {{300, 350}, false, -1},
        {{300, 200}, false, 1},
        {{100, 200}, true, 1},    // a maximised window has no frame to size
        {{300, 50}, true, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MouseFramePos(window, c.p, fx, fy, c.maximised, wide), c.zone) << c.p.x() << "," << c.p.y();
}

TEST_F(PointerTest, TheMouseTimerPutsThePointerBackOnceInside) {
    SetMousePointer(95);
    Core().SavedPointerCode = 95;
    // The mouse on the sizing frame: the pointer goes to the main window alone, the next call forced.
    main.Move(1500, 1500, 6000, 4500);
    // Dividing by 15 turns form units into pointer positions: 1500 becomes 100.
    const int left = main.Left() / 15;
    const int top = main.Top() / 15;
    pointer::MoveTo(left, top + 40);
    // A desktop may refuse to move the pointer. The test is then skipped, since the timer would
    // look at some other spot.
    if (pointer::Position() != QPoint(left, top + 40)) GTEST_SKIP() << "the pointer cannot be moved here";
    MouseTimerTick();
    EXPECT_EQ(Core().MouseFrameZone, 0);
    EXPECT_TRUE(Core().PointerRestorePending);
    EXPECT_TRUE(Core().MouseInhibited);
    pointer::MoveTo(left + 100, top + 100);
    // The saved code 95 is also the code set at the start, so the tick can bring it back because
    // the previous tick left the force flag set.
    MouseTimerTick();
    EXPECT_EQ(Core().MouseFrameZone, 1);
    EXPECT_FALSE(Core().PointerRestorePending);
    EXPECT_EQ(pointer::ProgramPointer(), pointer::Custom);
}

}  // namespace
}  // namespace rvz
