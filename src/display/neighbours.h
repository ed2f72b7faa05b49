// What the display reads and asks of the subsystems built on top of it.
//
// The display lies below the windows that use it, so it cannot call them by name. Each of them
// hands the display an object of the matching class below at start-up (`DisplayNeighbours()`);
// the display calls through it. Until one is handed over the base class answers neutrally: every
// flag false, every list empty, every call does nothing (see docs/ARCHITECTURE.md).
#pragma once

#include <QString>

namespace rvz {

// The preferences window's lists the card designs fill: the face designs (cboCardDesign) and the
// back designs (cboCardBack), both kept sorted, and the names of the chosen back design's backs
// (Combo1), kept in the order added.
enum class CardList { Design, Back, BackNames };

// The preferences window (ui subsystem).
class PrefsDialogNeighbour {
public:
    virtual ~PrefsDialogNeighbour() = default;
    // While set, the window's controls ignore their clicks: code is filling them.
    virtual void SetConfigLoading(bool) {}
    virtual void ClearList(CardList) {}
    virtual void AddListItem(CardList, const QString&) {}
    // Selects the first entry of exactly that text and answers its position; -1 (the selection
    // unchanged) when there is none.
    virtual int SelectListText(CardList, const QString&) { return -1; }
    virtual void SelectListIndex(CardList, int) {}
    // The selected entry's text, "" when none is selected.
    virtual QString SelectedListText(CardList) const { return {}; }
};

// The automatic modes: the status bar's stop control asks the running mode to end.
class DisplayAutoModeNeighbour {
public:
    virtual ~DisplayAutoModeNeighbour() = default;
    // False asks the running automatic mode to stop (it ends at its next test).
    virtual void EnactAutoPlay(bool /*start*/) {}
};

// What the game's drop made of the player's highlighted cards.
struct MeldDrop {
    // They went onto the table, or the dix was exchanged; no: refused (the refusal is shown).
    bool laid = false;
    // The meld's type; 0 for cards laid toward a meld that is still growing.
    int meldType = 0;
    // An exchanged dix that is not melded: the turned-up card came into the hand, nothing was laid.
    bool intoHand = false;
    // A new meld group was opened for them.
    bool openedGroup = false;
};

// The game flow: what the player's own card moves hand over to it, the play status shown again as
// a new deal is prepared, and the pause of the review of the tricks.
class DisplayGameNeighbour {
public:
    virtual ~DisplayGameNeighbour() = default;
    // Checks the highlighted cards with the incomplete meld (the lead card's slot decides whether
    // a new meld takes a card from the hand), scores a whole meld and lays the cards into their
    // group, the hand laid out at rest again; a refusal is shown there. Nothing is laid (no
    // game).
    virtual MeldDrop DropHighlightedCards(int /*leadSlot*/) { return {}; }
    // The round ends; byKnock: the player knocked.
    virtual void EndRound(bool /*byKnock*/) {}
    // The player's queued actions go to the online peer.
    virtual void TransmitPlayerActions() {}
    // Stores the play status and shows what it asks of the player (the flow's SetPlayStatus).
    virtual void SetPlayStatus(int /*status*/) {}
    // The end-of-round window in its trick-review form, shown modally; returns once it is closed.
    virtual void ShowTrickReview() {}
};

// The meld rules and the computer player's meld search: the best meld the player could make now
// (SeekPlayerMelds of any meld; 0 none). The status bar's meld field runs that search itself at
// the top skill, for the field only and as an analysis, and reads what it left: the points of the
// plan's last record, the dix points still to be had; the hint's meld totals follow the plan.
class DisplayRulesNeighbour {
public:
    virtual ~DisplayRulesNeighbour() = default;
    virtual int SeekPlayerMelds() { return 0; }
    virtual int SkillInEffect() const { return 0; }
    virtual void SetSkillInEffect(int) {}
    virtual void SetStatusMeldSearch(bool) {}
    virtual void SetAnalysisOnly(bool) {}
    virtual void SetDixExchangeApplied(bool) {}
    // The points (element 15) of record ScenarioCount of the plan.
    virtual int LastScenarioPoints() const { return 0; }
    virtual int ExtraDixPoints() { return 0; }
    // HintMeldString for its side effect: the hint's meld totals brought up to date.
    virtual void HintMeldString(int /*mode*/) {}
};

// The saved games: the undo snapshot of the player's own move (BackupGameStatus pushing the
// player's state; the full stack refuses it); whether turn files are written.
class DisplaySavedNeighbour {
public:
    virtual ~DisplaySavedNeighbour() = default;
    virtual void PushPlayerSnapshot() {}
    // Turn files are being written now (the undo button shows that a trick can be taken back).
    virtual bool SavingTurns() const { return false; }
    // Saves the player's whole round state as the base that undoing the turn returns to (the undo
    // stack emptied first).
    virtual void SaveUndoBase() {}
    // Two cards of the pack changed places ("Doctor Player Hand", card numbers): the undo's
    // snapshots take the swap too.
    virtual void SwapCardsInUndo(int /*number*/, int /*other*/) {}
};

// The main window's toolbar, on which the table's backgrounds and places depend.
class DisplayMainWindowNeighbour {
public:
    virtual ~DisplayMainWindowNeighbour() = default;
    // The toolbar is shown; its width and height in pixels (it stands at the top, or at the left
    // with the preference LeftToolbar).
    virtual bool ToolbarVisible() const { return false; }
    virtual int ToolbarWidth() const { return 0; }
    virtual int ToolbarHeight() const { return 0; }
    // The room it takes at the top and at the left (0 while it is hidden); by default its height
    // at the top or its width at the left while it is shown. The main window counts an enabled
    // toolbar at the top before the window first shows.
    virtual int ToolBarTopOffset() const;
    virtual int ToolBarLeftOffset() const;
    // Restores the player's arrangement of the toolbar's buttons when it is shown (nothing while
    // there is no toolbar).
    virtual void CheckToolBarDisplay() {}
    // The toolbar's buttons answer clicks (false while the window is greyed out).
    virtual void SetToolbarEnabled(bool) {}
};

// Online play: the status bar's chat button, drawn while this side waits as host, starts the host
// timer whose ticks make it blink. Until online play answers, the start only sets the timer's
// flags (running, its tag at 1).
class DisplayOnlineNeighbour {
public:
    virtual ~DisplayOnlineNeighbour() = default;
    virtual void StartHostWaitingTimer();
};

struct DisplayNeighbourSet {
    PrefsDialogNeighbour* prefsDialog;
    DisplayAutoModeNeighbour* autoModes;
    DisplayGameNeighbour* game;
    DisplayRulesNeighbour* rules;
    DisplaySavedNeighbour* saved;
    DisplayMainWindowNeighbour* mainWindow;
    DisplayOnlineNeighbour* online;
};

// Never null: the neutral neighbours until others are handed over.
DisplayNeighbourSet& DisplayNeighbours();
// Back to the neutral neighbours (tests).
void ResetDisplayNeighbours();

}  // namespace rvz
