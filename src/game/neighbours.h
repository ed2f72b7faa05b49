// What the game flow asks of the subsystems built on top of it.
//
// The automatic modes drive the game flow (they deal, ask for the hint and carry it out), so they
// lie above it and the flow cannot call them by name. At the points of a round the modes must know
// of (an event of the tutorial's track, a step of AutoStep, the first deal of the tutorial) and to
// start the tutorial from the first run's welcome, the flow calls through the object handed over
// at start-up (`GameNeighbours()`, app/wiring.cpp).
// The mouse procedures likewise lie above the flow, which drives them for the hint and AutoMeld.
// Until one is handed over the base class answers neutrally: every call does nothing.
#pragma once

#include <QString>

namespace rvz {

// DescribeScenarioTrack's modes: narrate and wait for the player, then empty the track; show the
// narration so far and keep the track.
inline constexpr int kNarrateAndPause = 1;
inline constexpr int kNarrateTrack = 4;

// The automatic modes and the tutorial.
class GameAutoModeNeighbour {
public:
    virtual ~GameAutoModeNeighbour() = default;
    // The tutorial's track: one record more, an event (code 100 and above) with the side it
    // concerns (for the trump event the turned-up card), or the action of index `code` of a
    // side's plan (the opponent's for side 5, else the player's).
    virtual void AddScenarioTrack(int /*who*/, int /*code*/) {}
    // A trick won (event 101) with its winning card and the other card.
    virtual void AddTrickToTrack(int /*winner*/, int /*winningCard*/, int /*otherCard*/) {}
    // Tells the track in words (kNarrateAndPause, kNarrateTrack).
    virtual void DescribeScenarioTrack(int /*mode*/) {}
    // The tutorial's overview of the rules, once per run, and the narration's place.
    virtual void ShowBriefOverview() {}
    // AutoStep: the end of one step; the pause before the next.
    virtual void StepEnd() {}
    virtual void WaitForStepStart() {}
    // Starts the mode AutoPlayMode and TutorialMode choose (the first run's welcome starts the
    // tutorial) and returns once it has finished; false asks the running mode to stop.
    virtual void EnactAutoPlay(bool /*start*/) {}
};

// The main window's menu items that the flow and the automatic modes change (the main window lies
// above them): the items of the Explore menu the round opens and closes, whether the Game menu
// offers "Ter&minate", and the AutoPilot item's caption; and the menu commands they give (Exit,
// a fresh game, the round again, the change of name).
class GameMenusNeighbour {
public:
    virtual ~GameMenusNeighbour() = default;
    // "Doctor Player &Hand" and "S&wap Cards" enabled or disabled.
    virtual void EnableDoctorHandMenu(bool /*enable*/) {}
    virtual void EnableSwapMenu(bool /*enable*/) {}
    // "Ter&minate" is on the Game menu (closing only puts the program to sleep).
    virtual bool MenuTerminateVisible() const { return false; }
    // The caption of the Online menu's AutoPilot item ("&AutoPilot" or "&AutoPilot Off").
    virtual QString AutopilotCaption() const { return QStringLiteral("&AutoPilot"); }
    virtual void SetAutopilotCaption(const QString& /*caption*/) {}
    // The tip of the day, shown as play begins and as the next deal begins when the player wants it.
    virtual void DisplayTip() {}
    // Exit, as the end of a round carries out an exit put off until then.
    virtual void ClickmenuQuit() {}
    // A fresh game (the tutorial's first deal), after "Are You Sure?" unless switched off.
    virtual void ClickmenuDeal() {}
    // The round dealt again from the same pack (noConfirm: the player was asked already).
    virtual void ClickmenuRestartRound(bool /*noConfirm*/) {}
    // The player window asks for a new name (the first run's "Rename").
    virtual void clickmenuchangename() {}
    // The preferences window learns which node of its tree shows each page (once, as play begins).
    virtual void SetTreeEquivs() {}
};

// The mouse procedures (they call the flow, so they lie above it): the hint's "Do It" and AutoMeld
// work the hand and the stock through the very procedures the player's mouse reaches, with
// made-up arguments (x and y in the box's pixels).
class GameInputNeighbour {
public:
    virtual ~GameInputNeighbour() = default;
    // Press and release on the player's hand.
    virtual void PlayerMouseDown(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
    virtual void PlayerMouseUp(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
    // A release, click or play on the hand; button 3 plays the pressed card now.
    virtual void MouseOnPlayer(int /*button*/, int /*x*/, int /*y*/) {}
    // Press and release on the stock, and the click on it that takes its next card.
    virtual void DeckMouseDown(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
    virtual void DeckMouseUp(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
    virtual void MouseOnDeck() {}
};

struct GameNeighbourSet {
    GameAutoModeNeighbour* autoModes;
    GameMenusNeighbour* menus;
    GameInputNeighbour* input;
};

// Never null: the neutral neighbours until others are handed over.
GameNeighbourSet& GameNeighbours();
// Back to the neutral neighbours (tests).
void ResetGameNeighbours();

}  // namespace rvz
