// The menu commands that start the automatic modes and show the card distribution, as the main
// window's menus call them: each only rings the bell while menu commands are blocked (a menu was
// opened while the program was busy).
#pragma once

namespace rvz {

// "&AutoPlay": AutoPlay under a skill level chosen in the player window.
void ClickmenuAutoPlay();
// "AutoSte&p": the game in progress put aside (the AutoStep copy), then AutoStep.
void ClickmenuAutoStep();
// "Rovavuzi &Tutorial".
void ClickmenuTutorial();
// "&AutoPilot": its caption toggles between "&AutoPilot" and "&AutoPilot Off" and the AutoPilot
// starts or is asked to stop.
void ClickmenuAutopilot();
// "&Distribution": the window CardDist, modal.
void ClickmenuShowDistribution();

}  // namespace rvz
