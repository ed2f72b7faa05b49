// The fixture of the automatic modes' tests: the game fixture with the automatic modes handed to
// the game flow and the status bar as the program's wiring does (UseAutoModes), their own state
// fresh and the pauses no longer skipped (the narration tells nothing while they are). A test
// that needs the underbar places a window with it (UseUnderbarWindow).
#pragma once

#include "automode/game_link.h"
#include "automode/state.h"
#include "automode/tutorial_underbar.h"
#include "display/neighbours.h"
#include "display/table/layout_state.h"
#include "game/neighbours.h"
#include "model/auto_state.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "support/game_fixture.h"
#include "support/main_window_double.h"

#include <QTimer>

#include <functional>

namespace rvz::testing {

// A main window with the tutorial's underbar and a status bar's width of room.
class UnderbarWindow : public Form {
public:
    TutorialUnderbar underbar{*this};
};

class AutomodeTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ResetAutoplay();
        UseAutoModes();
        AutoState().AutoNoPause = false;
        // The status bar's five icon buttons as start-up lays them out: the modes' controls, whose
        // drawing tells AutoStepStates which set shows.
        TableLayoutState& bar = TableLayout();
        bar.ChatButtonIndex = 6;
        bar.StatusButtonCount = 5;
        bar.StatusButtonSize = 16;
        bar.StatusButtonsLeft = 300;
        bar.StatusButtonsRight = bar.StatusButtonsLeft + 5 * (bar.StatusButtonSize + 3) - 3;
    }
    void TearDown() override {
        UnloadAllForms();
        DoEvents();
        ResetGameNeighbours();
        ResetDisplayNeighbours();
        GameTest::TearDown();
    }

    // The tutorial runs its session (its narration tells).
    static void RunTutorial() {
        AutoModeState& a = AutoState();
        a.TutorialMode = true;
        a.AutoActive = true;
        a.AutoSessionOn = true;
    }
    // The program's window with the underbar, `heightPx` pixels high, given to the main window's
    // double and registered as the tutorial's underbar.
    static UnderbarWindow& UseUnderbarWindow(int heightPx = 600) {
        UnderbarWindow& window = FormInstance<UnderbarWindow>();
        window.Move(0, 0, 800 * TwipsPerPixelX(), heightPx * TwipsPerPixelY());
        TheMainWindowDouble().mainForm = &window;
        TheTutorialUnderbar() = &window.underbar;
        return window;
    }
    // Runs `act` once the event loop comes round (inside a wait of the code under test).
    static void Soon(std::function<void()> act, int ms = 0) { QTimer::singleShot(ms, std::move(act)); }
    // The player's "Next >>" on the tutorial's underbar, as the main window answers it: the wait ends
    // (past the pauses without a rule note when a modifier key was held).
    static void PressNext() {
        if (TutorialUnderbar* bar = TheTutorialUnderbar()) {
            bar->Command1[2].SetEnabled(false);
            bar->Label1[0].SetCaption(QStringLiteral("Tutorial is advancing ..."));
            bar->Label1[1].SetCaption({});
        }
        if (Core().ShiftClick) AutoState().TutorialSkipping = true;
        Core().ShiftClick = false;
        AutoState().TutorialUnderbarState = false;
    }
    // Runs `act` once, in the first turn of the event loop in which `ready` holds.
    static void When(std::function<bool()> ready, std::function<void()> act) {
        auto* timer = new QTimer;
        timer->setInterval(1);
        QObject::connect(timer, &QTimer::timeout, [timer, ready = std::move(ready), act = std::move(act)] {
            if (!ready()) return;
            timer->stop();
            timer->deleteLater();
            act();
        });
        timer->start();
    }
};

}  // namespace rvz::testing
