// What the preference store reads and asks of the subsystems built on top of it when it applies
// the preferences: the play state, the card images and table layout, the main window and its
// menus, the preferences window, sound and music, and the online settings.
//
// Those subsystems use the preferences, so the store cannot call them by name. Each hands the
// store an object of the matching class below at start-up (`PrefsNeighbours()`); the store calls
// through it. Until one is handed over the base class answers neutrally: every flag false, every
// number 0, every call does nothing. The tests' doubles (tests/support/) derive from these classes
// and record what they were asked (see docs/ARCHITECTURE.md).
#pragma once

#include <QString>

namespace rvz {

// The game flow's play state.
class PlayStateNeighbour {
public:
    virtual ~PlayStateNeighbour() = default;
    virtual void SetPlayStatus(int) {}
    virtual void SetAwaitingStartClick(bool) {}
    // The opponent's moves run without pauses (from QuickDisplay).
    virtual void SetQuickDisplayActive(bool) {}
};

// The card images and the hand display (display subsystem).
class CardDisplayNeighbour {
public:
    virtual ~CardDisplayNeighbour() = default;
    // Loads the card images at a cell size (58, 72, 90, 112); on success the loaded size becomes
    // the current one, the fitting sizes are worked out again and, outside start-up, the size is
    // stored. False when the images could not be loaded (the player has been told).
    virtual bool LoadCards(int) { return false; }
    // The card design in use has the layout file of a size class (1..4); a size without one is
    // not offered.
    virtual bool CardLayoutExists(int) const { return true; }
    virtual void SetPlayerStagger(int) {}
    virtual void LoadCustomCard() {}
    virtual void SetCardTint(int) {}
    // The display states taken from the preferences.
    virtual void SetOpponentFaceUp(bool) {}
    virtual void SetPlayerSortActive(bool) {}
    virtual void SetHandStates(bool /*meldsColored*/, bool /*staggered*/, bool /*sortBySuit*/, bool /*unsorted*/) {}
};

// The table layout, the window-size presets, colours and fonts (display subsystem).
class TableLayoutNeighbour {
public:
    virtual ~TableLayoutNeighbour() = default;
    // The number of colours the display shows.
    virtual double GetSysColors() const { return 0; }
    virtual void SetMasterFont() {}
    virtual void ShowColors() {}
    virtual void ShowButtons(int) {}
    virtual void ClearDisplay(int) {}
    virtual void RedrawDisplay() {}
    virtual bool DisplayFrozen() const { return false; }
    virtual void SetDisplayFrozen(bool) {}
    virtual bool ResizeInProgress() const { return false; }
    virtual void SetResizeInProgress(bool) {}
    // The window-size preset in effect as a height in pixels, -1 while maximised.
    virtual int PresetHeight() const { return 0; }
    virtual void SetPresetHeight(int) {}
    // The usable screen in pixels (width) and twips (height).
    virtual int UsableScreenWidth() const { return 0; }
    virtual double RealScreenHeight() const { return 0; }
    // The height of the window's sizing frame in pixels.
    virtual int SizingFrameHeight() const { return 0; }
    // The chosen window size: 1 640 x 480, 2 800 x 600, 3 1024 x 768, 4 1280 x 1024, 5 custom.
    virtual bool WindowSizeCheck(int) const { return false; }
    virtual void ClearCustomSizeCheck() {}
    // A custom window size is defined: its caption is built from CustomWidth and CustomHeight.
    virtual void SetmenuresCustomCaption() {}
    // No custom window size: the choice reads "Custom Size" and is not offered.
    virtual void ClearCustomSize() {}
    virtual void SwitchToRes640() {}
    virtual void SwitchToRes800() {}
    virtual void SwitchToRes1024() {}
    virtual void SwitchToRes1280() {}
    virtual void SwitchToResCustom() {}
    virtual void SwitchToResMax() {}
    // The main window's left edge in twips when last placed.
    virtual void SetMainLeft(int) {}
    // The card design has layout files for every card size.
    virtual bool CardLayoutsPresent() const { return false; }
    // Makes a card size the current one (and, for 2..4, a fitting one).
    virtual void CheckmenuCards(int) {}
};

// The main window, its menus and the start screen (ui subsystem).
class MainWindowPrefsNeighbour {
public:
    virtual ~MainWindowPrefsNeighbour() = default;
    // The main window: 0 normal, 1 minimised, 2 maximised; its left edge and outer height in twips.
    virtual int WindowState() const { return 0; }
    virtual double Left() const { return 0; }
    virtual double OuterHeight() const { return 0; }
    // Shows or hides a menu entry: "menusaferestore", "menuTerminate", "menuReturnTurn",
    // "menuenabletoolbar".
    virtual void SetMenuVisible(const QString&, bool) {}
    virtual void CheckGameMenu() {}
    // The room the toolbar takes at the top of the window, in pixels.
    virtual double ToolBarTopOffset() const { return 0; }
    // The toolbar hidden, or placed on its side and shown, as the preferences just read have it.
    virtual void PlaceToolbar() {}
    virtual bool IntroShowing() const { return false; }
    // The start screen's loading line.
    virtual void SetLoadingText(const QString&) {}
    // Makes the start screen visible again.
    virtual void ShowIntro() {}
    virtual void UnloadIntro() {}
    virtual bool StartAsleep() const { return false; }
};

// The preferences window (ui subsystem).
class PrefsWindowNeighbour {
public:
    virtual ~PrefsWindowNeighbour() = default;
    virtual bool ConfigVisible() const { return false; }
    // The check box optnum(box) takes the value 1 or 0.
    virtual void SetOptnum(int, int) {}
    // Which of optCardResize is chosen: 1 no resizing, 2 per window size, 3 largest possible.
    virtual int CardResizeOption() const { return 1; }
    virtual int DialogCardSize() const { return 0; }
    virtual void SetDialogCardSize(int) {}
    virtual bool ScreenSizeComboLoading() const { return false; }
    // StaggerChanged, SortBySuitChanged, PlayerSortChanged, ColorMeldsChanged := 0.
    virtual void ClearChangedFlags() {}
    virtual void SetConfigSelector() {}
    // Saves all preferences when automatic saving is on and not suspended.
    virtual void CheckAutoSaveConfig() {}
};

// Speech, voice commands and music (audio subsystem).
class SoundPrefsNeighbour {
public:
    virtual ~SoundPrefsNeighbour() = default;
    virtual void CheckWSEngineClosed() {}
    // Reads (writes) the speech values of the player's section.
    virtual void ReadSpeechRegistry() {}
    virtual void WriteSpeechRegistry() {}
    virtual void InitListen(int) {}
    virtual void SetVoiceConfirm(bool /*actions*/, bool /*game*/, bool /*dialog*/) {}
    // The music file to offer when the player has chosen none; "" when none is found.
    virtual QString FindAMidi() { return {}; }
    virtual bool MusicOn() const { return false; }
    virtual void SetMusicOn(bool) {}
    virtual int MusicPlayMethod() const { return 0; }
    virtual void SetMusicPlayMethod(int) {}
    virtual void SetMultipleMusicFiles(bool) {}
    virtual void StartMusic(const QString&) {}
    virtual void StopMusic() {}
    virtual void SwitchMusic(int) {}
};

// The online settings and rule masks (online subsystem).
class OnlinePrefsNeighbour {
public:
    virtual ~OnlinePrefsNeighbour() = default;
    // Read (write) the online values of the player's section.
    virtual void OnlineOptionsRead() {}
    virtual void OnlineOptionsSave() {}
    // The rule masks received from the peer and the player's own as offered.
    virtual int PeerRuleMaskA() const { return 0; }
    virtual int PeerRuleMaskB() const { return 0; }
    virtual int DefaultRuleMaskA() const { return 0; }
    virtual int DefaultRuleMaskB() const { return 0; }
};

struct PrefsNeighbourSet {
    PlayStateNeighbour* playState;
    CardDisplayNeighbour* cardDisplay;
    TableLayoutNeighbour* tableLayout;
    MainWindowPrefsNeighbour* mainWindow;
    PrefsWindowNeighbour* prefsWindow;
    SoundPrefsNeighbour* sound;
    OnlinePrefsNeighbour* online;
};

// Never null: the neutral neighbours until others are handed over.
PrefsNeighbourSet& PrefsNeighbours();
// Back to the neutral neighbours (tests).
void ResetPrefsNeighbours();

}  // namespace rvz
