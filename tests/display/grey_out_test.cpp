/*
 * Checks greying out the main window and bringing its colours back, and the search for a linked
 * game's window. GoGray works on the window, its picture boxes and its buttons, and also switches
 * menus, toolbar, pointer and mouse input, so the fixture supplies one of each kind and a recorder
 * for the calls. SetMono is tested on a single box, and LinkedWindowsProc is fed titles by hand in
 * place of a real enumeration.
 */
#include "display/table/grey_out.h"

#include "core/error_report.h"
#include "core/pointer.h"
#include "core/state.h"
#include "display/animation/animation_state.h"
#include "display/table/layout_state.h"
#include "platform/controls.h"
#include "platform/picturebox.h"
#include "table_fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// Starts enabled and keeps the last value it was given, so a test can see both the switch off and
// the switch on again.
class ToolbarSwitch final : public DisplayMainWindowNeighbour {
public:
    bool enabled = true;
    void SetToolbarEnabled(bool on) override { enabled = on; }
};

class GreyOutTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        box = std::make_unique<PictureBox>(*main);
        box->Move(10, 10, 40, 30);
        // Neither this red nor the window's blue has equal channels, so Grey is false for both
        // until something converts them. Cls fills the surface with the new back colour.
        box->SetBackColor(RGB(200, 40, 40));
        box->Cls();
        main->SetBackColor(RGB(20, 60, 200));
        main->Cls();
        button = std::make_unique<CommandButton>(*main);
        disabledButton = std::make_unique<CommandButton>(*main);
        disabledButton->SetEnabled(false);
        DisplayNeighbours().mainWindow = &toolbar;
        ResetAnimState();
        // The wait pointer the grey-out shows.
        QDir().mkpath(Root().File(QStringLiteral("program/cursors")));
        // The folder is made first because QFile::copy does not create missing directories.
        QFile::copy(QStringLiteral(RVZ_ASSETS "/cursors/mousewait.png"), Root().File(QStringLiteral("program/cursors/mousewait.png")));
    }
    void TearDown() override {
        // The controls were built on the main window, so they go before the base class tears down,
        // in reverse order of creation.
        disabledButton.reset();
        button.reset();
        box.reset();
        ResetAnimState();
        TableTest::TearDown();
    }
    static bool Grey(Color c) { return RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c); }

    std::unique_ptr<PictureBox> box;
    std::unique_ptr<CommandButton> button;
    std::unique_ptr<CommandButton> disabledButton;
    ToolbarSwitch toolbar;
};

TEST_F(GreyOutTest, GreyOnTheScreenOnlyAndTheColoursComeBack) {
    GoGray(true);
    EXPECT_TRUE(TableLayout().GreyedOut);
    EXPECT_TRUE(TheTableLayoutLink().GreyedOut()) << "the core's view";
    EXPECT_FALSE(main->AutoRedraw());
    EXPECT_FALSE(box->AutoRedraw());
    EXPECT_TRUE(Grey(box->Dc().Pixel(5, 5))) << "the box on the screen";
    // This point lies outside the box, so it tests the window's own surface.
    EXPECT_TRUE(Grey(main->Dc().Pixel(100, 100))) << "the window on the screen";
    EXPECT_TRUE(Core().MustWait);
    EXPECT_TRUE(AnimState().MouseDownRejected);
    EXPECT_EQ(Core().CurrentPointerCode, pointercode::Wait) << "the wait pointer, shown even during an automatic mode";
    EXPECT_FALSE(toolbar.enabled);
    EXPECT_TRUE(mainWindow.calls.contains(QStringLiteral("DisableMenus")));
    EXPECT_FALSE(button->Enabled());
    // The tag keeps what Enabled was before the grey-out. Both buttons are disabled now, and the
    // tag is what lets GoGray(false) enable the one and leave the other alone.
    EXPECT_EQ(button->Tag(), QStringLiteral("True"));
    EXPECT_EQ(disabledButton->Tag(), QStringLiteral("False"));

    // A second grey-out changes nothing.
    mainWindow.calls.clear();
    // Had the second call stored the state again, the tag would become False, because the button
    // is disabled by now, and restoring would leave it disabled.
    button->SetTag(QStringLiteral("kept"));
    GoGray(true);
    EXPECT_TRUE(mainWindow.calls.isEmpty());
    EXPECT_EQ(button->Tag(), QStringLiteral("kept"));
    // The marker is replaced by the saved state, which the restore below reads.
    button->SetTag(QStringLiteral("True"));

    GoGray(false);
    EXPECT_FALSE(TableLayout().GreyedOut);
    EXPECT_TRUE(main->AutoRedraw());
    EXPECT_TRUE(box->AutoRedraw());
    EXPECT_EQ(box->Dc().Pixel(5, 5), RGB(200, 40, 40)) << "the persistent drawing kept its colours";
    EXPECT_EQ(main->Dc().Pixel(100, 100), RGB(20, 60, 200));
    EXPECT_FALSE(Core().MustWait);
    EXPECT_FALSE(AnimState().MouseDownRejected);
    EXPECT_EQ(Core().CurrentPointerCode, pointercode::Wait) << "left for the mouse timer";
    EXPECT_TRUE(toolbar.enabled);
    EXPECT_TRUE(mainWindow.calls.contains(QStringLiteral("EnableMenus")));
    EXPECT_TRUE(button->Enabled());
    EXPECT_FALSE(disabledButton->Enabled()) << "disabled before the grey-out";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(GreyOutTest, RestoringAWindowNotGreyedOutDoesNothing) {
    GoGray(false);
    EXPECT_TRUE(mainWindow.calls.isEmpty());
    EXPECT_TRUE(button->Enabled());
    // Nothing was saved, so there is no state to restore from.
    EXPECT_TRUE(button->Tag().isEmpty());
}

TEST_F(GreyOutTest, OneBoxGreysAndComesBack) {
    SetMono(*box, true);
    EXPECT_FALSE(box->AutoRedraw());
    // The sum is 59.8 + 23.48 + 4.56 = 87.84, which rounds to 88 in all three channels.
    EXPECT_EQ(box->Dc().Pixel(0, 0), RGB(88, 88, 88)) << "0.299 x 200 + 0.587 x 40 + 0.114 x 40";
    SetMono(*box, false);
    EXPECT_TRUE(box->AutoRedraw());
    EXPECT_EQ(box->Dc().Pixel(0, 0), RGB(200, 40, 40));
}

TEST_F(GreyOutTest, ALinkedGameIsFoundByBothTextsInItsTitle) {
    EXPECT_EQ(LinkedProgActive(), 0) << "no linked game runs here";
    const struct {
        const char* title;
        bool found;
    } cases[] = {
        {"Kestral Rummy by Farrowdale Games", true},
        {"Kestral Rummy", false},
        {"kestral rummy by Farrowdale Games", false},  // letter case counts
        {"Kestral Rummy by farrowdale", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // A match empties SearchCaption and fills FoundWindow, so both are set anew for each
        // title. The callback returns true even for the matching title.
        TableLayout().SearchCaption = QStringLiteral("Kestral Rummy");
        TableLayout().FoundWindow = 0;
        EXPECT_TRUE(LinkedWindowsProc(42, QString::fromUtf8(c.title))) << c.title;
        EXPECT_EQ(TableLayout().FoundWindow, c.found ? 42 : 0) << c.title;
        EXPECT_EQ(TableLayout().SearchCaption.isEmpty(), c.found) << c.title;
    }
    // After a match the next window ends the enumeration; the first match stays.
    TableLayout().SearchCaption = QStringLiteral("Kestral Rummy");
    EXPECT_TRUE(LinkedWindowsProc(42, QStringLiteral("Kestral Rummy by Farrowdale Games")));
    // The caption emptied by the first match is the sign to stop, so this title is not compared
    // and handle 43 is not stored.
    EXPECT_FALSE(LinkedWindowsProc(43, QStringLiteral("Kestral Rummy by Farrowdale Games")));
    EXPECT_EQ(TableLayout().FoundWindow, 42);
}

}  // namespace
}  // namespace rvz::testing
