// The menu commands that start the automatic modes and show the card distribution, as the main
// window's menus call them: each but the AutoPilot's only rings the bell while menu commands are
// blocked (a menu was opened while the program was busy).
#pragma once

#include <functional>

namespace rvz {

// "&AutoPlay": AutoPlay under a skill level chosen in the player window.
void ClickmenuAutoPlay();
// "AutoSte&p": the game in progress put aside (the AutoStep copy), then AutoStep.
void ClickmenuAutoStep();
// "Rovavuzi &Tutorial".
void ClickmenuTutorial();
// "&AutoPilot": its caption toggles between "&AutoPilot" and "&AutoPilot Off"; the AutoPilot
// starts (the call returns when it has ended) or, while one runs, is asked to stop.
void ClickmenuAutopilot();
// "&Distribution": the window CardDist, modal.
void ClickmenuShowDistribution();
// Runs a command of the player's that only shows something (the View menu's "&Points Details"):
// while the tutorial plays, where every box but its own answers unseen, the boxes this command
// shows are the player's to read and close.
void ShowToThePlayer(const std::function<void()>& show);

}  // namespace rvz
