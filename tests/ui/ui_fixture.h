// The fixture of the main window's tests: the game tests' fresh state and seams, a window of its
// own carrying the program's menus (registered and routed as the main window does), the core's
// view of the main window recorded, so that the Exit and Terminate commands only note their call,
// and the preferences window's openings noted.
#pragma once

#include "audio/state.h"
#include "config_recorder.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "input/neighbours.h"
#include "platform/forms.h"
#include "prefs/core_link.h"
#include "support/call_record.h"
#include "support/game_fixture.h"
#include "support/main_window_double.h"
#include "ui/menu_bar.h"
#include "ui/menu_links.h"
#include "ui/menu_routing.h"

#include <memory>

namespace rvz::testing {

// The core's view of the main window: the commands are noted, and so is the help asked for.
class MainWindowRecorder final : public MainWindowNeighbour {
public:
    QStringList calls;
    void ShowHelp(int topic) override { calls << CallText("ShowHelp", topic); }
    void ClickmenuQuit() override { calls << CallText("ClickmenuQuit"); }
    void ClickmenuTerminate() override { calls << CallText("ClickmenuTerminate"); }
    void ClickMenuUpdate() override { calls << CallText("ClickMenuUpdate"); }
};

class UiTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Speech off, as these tests' player has it: the bell rings only while nothing speaks.
        Audio().SpeechData.SpeechModeType = 0;
        window = std::make_unique<Form>();
        menus = std::make_unique<MainMenus>(*window);
        RegisterMenus(menus.get());
        RouteMenus(*menus);
        Neighbours().mainWindow = &recorder;
        // The preference store's answer, so that the Game menu's commands and the core read one
        // exit mode.
        Neighbours().prefs = &ThePrefsForCore();
        // The mouse procedures reach the menus' commands and the right-click menu's items.
        InputNeighbours().menus = &TheMenusForGame();
        FreshConfig();
    }
    void TearDown() override {
        CloseConfig();
        ResetInputNeighbours();
        RegisterMenus(nullptr);
        menus.reset();
        window.reset();
        GameTest::TearDown();
    }

    // The bells rung since the test began (the core's state starts fresh).
    static int Bells() { return Core().BellsRung; }

    MainWindowRecorder recorder;
    std::unique_ptr<Form> window;
    std::unique_ptr<MainMenus> menus;
};

}  // namespace rvz::testing
