// What the application core reads and asks of the subsystems built on top of it.
//
// The core is the lowest subsystem: the game flow, the display, the main window, sound and the
// online link all use it, so it cannot call them by name. Instead each of them hands the core an
// object of the matching class below at start-up (`Neighbours()`); the core calls through it.
// Until one is handed over, the base class answers: every flag false, every number 0, every call
// does nothing. The seams of subsystems not built yet derive from these classes and record what
// they were asked (see docs/ARCHITECTURE.md).
#pragma once

#include "platform/basic.h"
#include "platform/color.h"

#include <QString>

namespace rvz {

class Form;
class PictureBox;

// The automatic modes, the tutorial and the stored game state (game subsystem).
class AutoModeNeighbour {
public:
    virtual ~AutoModeNeighbour() = default;
    virtual bool AutoActive() const { return false; }
    virtual bool AutoFullSpeed() const { return false; }
    virtual bool AutoNoPause() const { return false; }
    virtual bool AutoPlayMode() const { return false; }
    virtual bool AutoSessionOn() const { return false; }
    virtual bool TutorialMode() const { return false; }
    virtual int TutorialNarration() const { return 0; }
    virtual bool TutorialSkipping() const { return false; }
    virtual void SetTutorialSkipping(bool) {}
    // Appends stored game state of a kind to the diagnostic file (2: the game-state dump).
    virtual void WriteBackup(int) {}
    // Appends the current round's turn files to the diagnostic file.
    virtual void AddTurnFilesToDiag() {}
};

// The game flow and the scoreboard (game subsystem).
class GameFlowNeighbour {
public:
    virtual ~GameFlowNeighbour() = default;
    virtual bool AutoMeldActive() const { return false; }
    virtual bool AwaitingStartClick() const { return false; }
    virtual int DeckSize() const { return 0; }
    virtual int PlayedCount() const { return 0; }
    virtual int PlayerTricks() const { return 0; }
    virtual int OpponentTricks() const { return 0; }
    virtual int PlayPhase() const { return 0; }
    virtual int PlayStatus() const { return 0; }
    virtual int HiliteCount() const { return 0; }
    virtual bool PlayerMayMeld() const { return false; }
    virtual bool PlayerMeldedThisTurn() const { return false; }
    virtual int StatusCode() const { return 0; }
    virtual void ShowStatusDisplay(int) {}
    virtual int GameNumber() const { return 1; }
    // Shows the scoreboard window modally listing games (1) or rounds (2).
    virtual void ShowScoreboard(int) {}
    // 2: appends the scoreboard to the diagnostic file.
    virtual void SaveScoreboard(int) {}
};

// The table layout, the status bar and the mouse input on the table (display subsystem).
class TableNeighbour {
public:
    virtual ~TableNeighbour() = default;
    virtual bool GreyedOut() const { return false; }
    virtual QString StatusErrorText() const { return {}; }
    virtual void SetStatusErrorText(const QString&) {}
    virtual void DrawButtonDown(int) {}
    virtual void ClearButtonHilite() {}
    virtual void RaiseMain() {}
    // The point size of the status bar's font (the message box follows it with DialogResize).
    virtual double StatusBarFontSize() const { return 0; }
    virtual void CheckMousePosition() {}
    virtual bool ModalFormOpen() const { return false; }
    virtual void SetModalFormOpen(bool) {}
};

// The main window, its menus, the start screen, the help and the preferences window (ui subsystem).
class MainWindowNeighbour {
public:
    virtual ~MainWindowNeighbour() = default;
    // The main window; nullptr while there is none.
    virtual Form* MainForm() { return nullptr; }
    virtual void EnableMenus() {}
    virtual bool IntroShowing() const { return false; }
    // Unloads the start screen when it is showing.
    virtual void UnloadIntro() {}
    virtual void ShowHelp(int) {}
    virtual bool InStatusBarMove() const { return false; }
    virtual void SetMouseTimerEnabled(bool) {}
    // The pan offsets of the custom card back's picture.
    virtual int CustomBackPanX() const { return 0; }
    virtual int CustomBackPanY() const { return 0; }
    virtual void SetCustomBackPan(int, int) {}
    // The card-sized picture box the player's card back is fitted into; nullptr while none.
    virtual PictureBox* PicFloatCard() { return nullptr; }
    // Sets the player area's font name to test it (it keeps the name when accepted).
    virtual void SetPlayerAreaFontName(const QString&) {}
};

// Speech, remarks, voice commands and music (audio subsystem).
class SoundNeighbour {
public:
    virtual ~SoundNeighbour() = default;
    virtual int SpeechModeType() const { return 0; }
    virtual void SpeakOut(int, const QString&) {}
    virtual QString GetRandomText(int) { return {}; }
    virtual int RemarkGroupOffset() const { return 0; }
    virtual void WaitForQuiet() {}
    virtual void ShutSpeechUp() {}
    virtual void ResetSpeechActions() {}
    virtual bool VoiceActionRunning() const { return false; }
    virtual bool EngineInstalled(int) const { return false; }
    // The captions of the window on top that voice commands press.
    virtual VbArray<QString, 0, 3> VoiceButtons() const { return {}; }
    virtual void SetVoiceButtons(const VbArray<QString, 0, 3>&) {}
    virtual void SetVoiceButtonsActive(bool) {}
    virtual bool VoiceButtonsKeep() const { return false; }
    virtual void SetVoiceButtonsKeep(bool) {}
    // Music.
    virtual QString MusicTrack() const { return {}; }
    virtual int MusicLength() const { return 0; }
    virtual int MusicPlayMethod() const { return 0; }
    virtual bool MusicIsPaused() const { return false; }
    virtual double MusicPlayed() const { return 0; }
    virtual bool MultipleMusicFiles() const { return false; }
    virtual void SwitchMusic(int) {}
    virtual void PauseMusic() {}
    virtual void ResumeMusic() {}
    virtual QString Music() const { return {}; }
    virtual void SetMusic(const QString&) {}
};

// The online game link (online subsystem).
class OnlineNeighbour {
public:
    virtual ~OnlineNeighbour() = default;
    virtual bool OnlineGame() const { return false; }
    virtual bool LinkDropped() const { return false; }
    virtual void SetLinkDropped(bool) {}
    virtual bool WaitingAsHost() const { return false; }
    virtual int PendingDrop() const { return 0; }
    virtual void SetPendingDrop(int) {}
    virtual bool PendingDropNotice() const { return false; }
    virtual void SetPendingDropNotice(bool) {}
    virtual int DisconnectCause() const { return 0; }
    virtual void SetDisconnectCause(int) {}
    virtual bool IPSend(const QString&, const QString&) { return false; }
    // showNotice in and out: the disconnect may clear it.
    virtual void IPLinkDisconnect(bool&) {}
    virtual void SetEventCatcherEnabled(bool) {}
};

// The preference values the core reads and the one it writes (preferences subsystem).
class PrefsNeighbour {
public:
    virtual ~PrefsNeighbour() = default;
    virtual bool NoBell() const { return false; }
    virtual bool StandardPointers() const { return false; }
    virtual bool MonoMouse() const { return false; }
    virtual bool NoOnlineMouse() const { return false; }
    virtual bool DialogResize() const { return false; }
    virtual bool AutoDialog() const { return false; }
    virtual bool AutoSave() const { return false; }
    virtual int SuspendAutoSave() const { return 0; }
    virtual bool DisplayErrorBox() const { return false; }
    virtual bool No3D() const { return false; }
    virtual bool CardFrame() const { return false; }
    virtual Color DialogBackColor() const { return kButtonFace; }
    virtual QString MasterFontName() const { return {}; }
    virtual double MasterFontSize() const { return 0; }
    // The private host-directory location ("server/folder:user:password"); it carries a password.
    virtual QString PrivateServer() const { return {}; }
    virtual void IniWriteString(const QString&, const QString&, const QString&, const QString&) {}
    // Exports the maker's settings as text (1: into "pindiag.tmp" in the scoreboard folder).
    virtual void ExportReg(int) {}
};

struct NeighbourSet {
    AutoModeNeighbour* autoModes;
    GameFlowNeighbour* gameFlow;
    TableNeighbour* table;
    MainWindowNeighbour* mainWindow;
    SoundNeighbour* sound;
    OnlineNeighbour* online;
    PrefsNeighbour* prefs;
};

// Never null: the neutral neighbours until others are handed over.
NeighbourSet& Neighbours();
// Back to the neutral neighbours (tests).
void ResetNeighbours();

}  // namespace rvz
