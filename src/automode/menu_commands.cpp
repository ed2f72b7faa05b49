/*
 * Carries out the menu commands for the automatic modes. The three modes started through StartMode
 * differ only in two flags in AutoState(), set just before EnactAutoPlay. Errors are reported
 * within each command and do not reach the menu.
 */
#include "automode/menu_commands.h"

#include "automode/autopilot.h"
#include "automode/autoplay.h"
#include "automode/card_dist.h"
#include "automode/state.h"
#include "core/error.h"
#include "core/state.h"
#include "game/neighbours.h"
#include "core/system.h"
#include "model/auto_state.h"
#include "platform/forms.h"
#include "saved/backups.h"

namespace rvz {

namespace {

// Menu commands are refused with the bell while they are blocked.
bool Blocked() {
    if (!Core().MenuCommandsBlocked) return false;
    SoundBell();
    return true;
}

// EnactAutoPlay is told only to start, so the flags must be set first. Both false means AutoStep.
void StartMode(bool autoPlay, bool tutorial) {
    AutoModeState& a = AutoState();
    a.AutoPlayMode = autoPlay;
    a.TutorialMode = tutorial;
    EnactAutoPlay(true);
}

}  // namespace

void ClickmenuAutoPlay() {
    try {
        if (!Blocked()) StartMode(true, false);
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:ClickmenuAutoPlay"));
    }
}

void ClickmenuAutoStep() {
    try {
        if (Blocked()) return;
        // The copy is written before the start, while the game in progress is still untouched.
        WriteBackup(kAutoStepCopy);
        StartMode(false, false);
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:ClickmenuAutoStep"));
    }
}

void ClickmenuTutorial() {
    try {
        if (!Blocked()) StartMode(false, true);
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:ClickmenuTutorial"));
    }
}

void ClickmenuAutopilot() {
    try {
        // Not refused while menu commands are blocked: the click that stops a running AutoPilot
        // comes while it plays (and so blocks them).
        GameMenusNeighbour& menus = *GameNeighbours().menus;
        // The caption is switched before the loop is called, because that call returns only when
        // the AutoPilot has ended.
        menus.SetAutopilotCaption(menus.AutopilotCaption() == QLatin1String("&AutoPilot") ? QStringLiteral("&AutoPilot Off")
                                                                                         : QStringLiteral("&AutoPilot"));
        OnlineAutoLoop(!AutoState().AutoPlayMode);
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:menuAutopilot_Click"));
    }
}

void ClickmenuShowDistribution() {
    try {
        if (!Blocked()) FormInstance<CardDist>().Show(true);
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:ClickmenuShowDistribution"));
    }
}

void ShowToThePlayer(const std::function<void()>& show) {
    // A reference, so the restoring below reaches the shared flag. The earlier value is put back,
    // not false, so a nested call leaves the outer one's setting in force.
    bool& looks = Autoplay().PlayerLooks;
    const bool before = looks;
    looks = true;
    try {
        show();
    } catch (...) {
        // Restored on an error too; otherwise TutorialMode() would go on answering false to the
        // core.
        looks = before;
        throw;
    }
    looks = before;
}

}  // namespace rvz
