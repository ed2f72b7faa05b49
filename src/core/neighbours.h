// What the application core reads and asks of the subsystems built on top of it.
//
// The core is the lowest subsystem: the game flow, the display, the main window, sound and the
// online link all use it, so it cannot call them by name. Instead each of them hands the core an
// object of the matching class below at start-up (`Neighbours()`); the core calls through it.
// Until one is handed over, the base class answers: every flag false, every number 0, every call
// does nothing. The tests' doubles (tests/support/) derive from these classes and record what
// they were asked (see docs/ARCHITECTURE.md).
#pragma once

#include "platform/basic.h"
#include "platform/color.h"

#include <QString>

#include <cstdint>

namespace rvz {

class Canvas;
class Form;
class Menu;
class PictureBox;
class Timer;

// The kind of stored game state that is the turn file of the current turn (WriteBackup,
// ReadBackup).
inline constexpr int kTurnFile = 5;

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

    // Start-up and shut-down. WriteBackup above also writes the player's saved game (1) and the
    // turn file of the current turn (5).
    // Sizes the player's undo stack for the indices 0 to top.
    virtual void SizeUndoStack(int /*top*/) {}
    // Reads stored game state of a kind into the game (1: the player's saved game): 0 restored,
    // 1 version mismatch, 2 corrupt, 3 scoreboard mismatch, 4 nothing to resume, 5 a round dealt
    // under other rules (another pack or deal size).
    virtual int ReadBackup(int) { return 4; }
    // Turn files are written (no automatic mode, no online game, turn saving not switched off).
    virtual bool SavingTurns() const { return false; }
    // AutoPlay plays under a skill level's name: the player's own name back, before the end of
    // the program writes anything for the player.
    virtual void RestorePlayerName() {}
    // AutoStep or the tutorial plays on a game of the player's that it put aside: that game and
    // the scoreboard back as they were, as the mode's "As Was" brings them, and the mode's flags
    // cleared, so that the end of the program keeps them as the player's own.
    virtual void PlayersGameBack() {}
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
    // 1: writes the player's scoreboard file; 2: appends the scoreboard to the diagnostic file.
    virtual void SaveScoreboard(int) {}

    // Start-up, sleep and shut-down.
    // The question "Play Another?" at the end of a game is on screen.
    virtual bool EndOfGamePrompt() const { return false; }
    // Before a close keeps the game: the round as the player's next answers would leave it (an
    // ended round out of play, a decided game on the list of finished games and moved past; a
    // deal or a round's end under way brought to a place it can go on from). moveUnderWay: the
    // close came while a move of this game was half made (the busy state held).
    virtual void SettleRoundForClose(bool /*moveUnderWay*/) {}
    // No round is in play (during the deal, at the start button, between games).
    virtual bool NoRoundInPlay() const { return true; }
    virtual void SetNoRoundInPlay(bool) {}
    virtual void SetPlayStatus(int) {}
    virtual void SetPlayPhase(int) {}
    virtual void SetAwaitingStartClick(bool) {}
    // The end of session runs in its quick mode.
    virtual bool SessionFinishing() const { return false; }
    // The values a start gives the game before any is restored: the pack size, a start slot of
    // the player's meld groups, the round and the leader of the game. (The game's seed starts as
    // none with its keeper, model/game_seed.h.)
    virtual void SetDeckSize(int) {}
    virtual void SetPlayerMeldStart(int /*group*/, int /*slot*/) {}
    virtual void SetRoundNumber(int) {}
    virtual void SetGameLeader(int) {}
    // PointsGoal := GetPointsGoal(PlayerGameTotal, OpponentGameTotal).
    virtual void UpdatePointsGoal() {}
    // Chooses the player at start-up (mode 1) and sets the player's name; may end the program.
    virtual void SwitchPlayers(int) {}
    virtual void CheckScoremasts() {}
    virtual void RedrawScoresheet() {}
    virtual void ShowRules() {}
    // The scoreboard in memory differs from the one last read or saved.
    virtual bool ScoreSaveOutDated() const { return false; }
    // The end of start-up: the game flow takes over (and shows the main window when it is hidden).
    virtual void FinishLoading() {}
    // Today as the number of days since 1 January 1994.
    virtual std::int32_t DateCode() const { return 0; }
    // The end of the session by the Exit command (it ends the program).
    virtual void EndSession(int) {}
};

// Status-bar items (DrawButtonDown): the meld counter, the stock counter, the trick counter.
inline constexpr int kMeldCounter = 13;
inline constexpr int kStockCounter = 15;
inline constexpr int kTrickCounter = 17;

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
    // The point size of the master font of the table.
    virtual double MasterFontSize() const { return 0; }
    virtual void CheckMousePosition() {}
    virtual bool ModalFormOpen() const { return false; }
    virtual void SetModalFormOpen(bool) {}

    // Start-up, sleep and shut-down.
    // While frozen, the table's clear and redraw routines return at once.
    virtual bool DisplayFrozen() const { return false; }
    virtual void SetDisplayFrozen(bool) {}
    virtual void SetResizeInProgress(bool) {}
    virtual void SetAutoButtonsShown(bool) {}
    // The fonts: the status bar's, the master font's size, the preferred master font for a name
    // and the system's message font size.
    virtual QString StatusBarFontName() const { return {}; }
    virtual void SetStatusBarFontName(const QString&) {}
    virtual void SetStatusBarFontSize(double) {}
    virtual void SetMasterFontSize(double) {}
    virtual QString PreferredMasterFont(const QString&) const { return {}; }
    virtual double GetSystemDefaultFontSize() const { return 0; }
    // The status bar: StatusBarHeight := its height in twips; visible; ChatButtonIndex,
    // StatusButtonCount and StatusFieldCount; StatusPressedZone and StatusButtonHeld.
    virtual void MeasureStatusBar() {}
    virtual void SetStatusBarVisible(bool) {}
    virtual void SetStatusBarEnabled(bool) {}
    virtual void SetStatusBarCounts(int /*chatButton*/, int /*buttons*/, int /*fields*/) {}
    virtual void SetStatusPress(int /*zone*/, bool /*held*/) {}
    virtual void LoadButtons() {}
    virtual void SetButtonPositions() {}
    virtual void ColorButtons() {}
    // Blocks (true) or frees mouse input on the table.
    virtual void MouseInhibit(bool) {}
    // The screen and the window size: SetScreenRes answers the relative height of the 640-wide
    // preset and sets PresetScale; the usable screen in twips; the preset's height in pixels
    // (-1 maximised); the window's left edge in twips when last placed on the screen.
    virtual double SetScreenRes() { return 0; }
    virtual double PresetScale() const { return 0; }
    virtual double RealScreenWidth() const { return 0; }
    virtual double RealScreenHeight() const { return 0; }
    virtual int PresetHeight() const { return 0; }
    virtual int MainLeft() const { return 0; }
    virtual void SetMainLeft(int) {}
    virtual void SwitchToResMax() {}
    virtual void CheckResizeOK() {}
    // Lays out and redraws the table for a window state (0 normal, 1 minimised, 2 maximised); while
    // the display is frozen or the program places the window, holds it until they end.
    virtual void ResizeWindow(int) {}
    virtual void AdjustTableLayout() {}
    // The next layout checks the toolbar again.
    virtual void SetToolbarRecheck(bool) {}
    // The card images: the cell, width and height of a card; the load at start-up; the size
    // class of a cell; the font and card bounds after a size change; the stagger of the hand.
    virtual void SetCardDimensions(int /*size*/, int /*width*/, int /*height*/) {}
    virtual void CheckPlusCards(const QString&) {}
    virtual void SetStartupCardLoad(bool) {}
    virtual bool LoadCards(int) { return false; }
    virtual int CardSizeCode(int) const { return 0; }
    virtual void CheckCardBounds(int /*newClass*/, int /*oldClass*/) {}
    virtual void SetPlayerStagger(int) {}
    virtual void ShowDeckBack(int) {}
    // The table's pictures: the main window's background (mode 1 redraws the hands too; width -1
    // the whole window, else width x height pixels), the mat, the table box (nullptr while there
    // is none) and the score sheet.
    virtual void CheckMainEffect(int /*mode*/, int /*width*/, int /*height*/) {}
    virtual void CheckTableEffect(int) {}
    virtual Canvas* Table() { return nullptr; }
    virtual void SetTableVisible(bool) {}
    virtual void SetScoresheetVisible(bool) {}
    virtual void ClearDisplay(int) {}
    virtual void RedrawDisplay() {}
    virtual void GoGray(bool) {}
    // The window of the linked game taking over (0 none), and whether the window found last is
    // visible.
    virtual int LinkedProgActive() { return 0; }
    virtual bool FoundWindowVisible() const { return false; }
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
    // The card-sized picture box the player's card back is fitted into; nullptr while none.
    virtual PictureBox* PicFloatCard() { return nullptr; }
    // Draws the thumbnail of the file selector's current picture, with its hint.
    virtual void GetSelectorPic() {}
    // The preferences window's Help, OK, Cancel and Apply buttons and its "Save Preferences" box,
    // locked while the file selector is up over it: locking disables them all and answers whether
    // Apply was enabled; unlocking enables them again, Apply as applyEnabled. Nothing (and false)
    // while the preferences window is not loaded.
    virtual bool SetConfigButtonsLocked(bool /*locked*/, bool /*applyEnabled*/) { return false; }
    // Sets the player area's font name to test it (it keeps the name when accepted).
    virtual void SetPlayerAreaFontName(const QString&) {}

    // Start-up, sleep and shut-down.
    // The one-shot timer of the step after loading; nullptr while there is no main window.
    virtual Timer* Timer2() { return nullptr; }
    // Disables Timer1, Timer2, MouseTimer and MusicTimer, in this order.
    virtual void DisableTimers() {}
    // The start screen: shown modeless, and the loading step its label shows.
    virtual void ShowIntro() {}
    virtual void SetLoadingText(const QString&) {}
    virtual void CheckCanDoHTMLHelp() {}
    virtual bool HtmlHelpAvailable() const { return false; }
    virtual void SetHelpFile(const QString&) {}
    virtual void CheckmenuReknock() {}
    virtual void CheckAdminMenu() {}
    // Mode 1 counts the old installers in the work folder's "Downloads".
    virtual void DownloadAdmin(int) {}
    virtual void SetPlayerMenu() {}
    virtual void StartMenusEnabled(bool) {}
    virtual void DisableMenus() {}
    // The Help menu enabled again (AutoStep keeps it while the other menus are off).
    virtual void EnableHelpMenu() {}
    // Shows the Admin menu's "Reinstate Speech Recognition Check" and its separator.
    virtual void ShowSpeechRecCheckItem() {}
    // The toolbar.
    virtual void LoadToolBar() {}
    virtual void ShowToolbar() {}
    virtual bool ToolbarVisible() const { return false; }
    virtual void SetToolbarVisible(bool) {}
    virtual void RecoverBar() {}
    // Unloads the preferences window (it is made when first opened).
    virtual void UnloadConfig() {}
    // The preferences window's choices not yet applied leave the preferences in effect, the
    // window staying up: the end of the program stores only what was applied.
    virtual void DropUnappliedPreferences() {}
    // The tutorial's explanation label (Label1(0)) is visible.
    virtual bool TutorialLabelVisible() const { return false; }
    // The tray icon's menu (mPopupSys: Restore, Terminate); nullptr while there is none.
    virtual Menu* TrayMenu() { return nullptr; }
    // The Exit, Terminate and Check For Updates commands.
    virtual void ClickmenuQuit() {}
    virtual void ClickmenuTerminate() {}
    virtual void ClickMenuUpdate() {}
};

// The remark situation announcing a meld (GetRandomText).
inline constexpr int kRemarkMeld = 50;

// Speech, remarks, voice commands and music (audio subsystem).
class SoundNeighbour {
public:
    virtual ~SoundNeighbour() = default;
    virtual int SpeechModeType() const { return 0; }
    virtual void SpeakOut(int, const QString&) {}
    virtual QString GetRandomText(int) { return {}; }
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

    // The timer of the hidden form that notices a vanished online peer while a message box is up.
    virtual void SetEventCatcherEnabled(bool) {}

    // Start-up, sleep and shut-down.
    virtual void InitMuteCheck() {}
    virtual void CloseMuteCheck() {}
    virtual void CheckEngines() {}
    // The probe of the speech recogniser; SpeechRecAvailable; the recogniser listens.
    virtual void CheckSpeechRec() {}
    virtual void SetSpeechRecAvailable(bool) {}
    virtual bool RecognizerReady() const { return false; }
    // Plays a sound-effect file; bell: a beep when effects are off; wait: until it has ended.
    virtual void PlaySoundEffect(const QString&, bool, bool) {}
    virtual void CheckWSEngineClosed() {}
    // Releases the voices of the two speech objects of the newest engine.
    virtual void ReleaseVoices() {}
    virtual bool MusicOn() const { return false; }
    virtual void SetMusicOn(bool) {}
    virtual void StartMusic(const QString&) {}
    virtual void StopMusic() {}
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
    // The service routine of every wait for the peer: true when the waiting must stop (no online
    // game, the link down or a drop pending).
    virtual bool DoIPActionsAndDropPending() { return true; }

    // Sleep and shut-down.
    // A sent message still lacks its receipt.
    virtual bool AwaitingAck() const { return false; }
    virtual void SetAwaitingAck(bool) {}
    // Leaves the host directory.
    virtual void FTPClose() {}
    // The orderly drop of the link asked by this side (showNotice false: no notice).
    virtual void IPLinkPrepareDrop(bool) {}
    // The end of the program during an online game: the link dropped in order at once (the peer
    // told) and the player's offline game brought back; true when it came back.
    virtual bool LeaveOnlineGameForClose() { return false; }
    virtual void IPClose() {}
    virtual void SetHostWaitingTimerEnabled(bool) {}
    // The host directory is open; the forum-server program runs.
    virtual void SetForumOpen(bool) {}
    virtual void SetForumProcessRunning(bool) {}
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
    // The private host-directory location ("server/folder:user:password"); it carries a password.
    virtual QString PrivateServer() const { return {}; }
    virtual void IniWriteString(const QString&, const QString&, const QString&, const QString&) {}
    // Exports the maker's settings as text (1: into "pindiag.tmp" in the scoreboard folder).
    virtual void ExportReg(int) {}

    // Start-up, sleep and shut-down.
    // The typed reads (never failing: the default) and the number write of the store; sections
    // as the store names them ("" the maker's, "Rovavuzi" the program's, the player's name).
    virtual int IniReadInteger(const QString&, const QString&, int defaultValue) const { return defaultValue; }
    virtual int IniReadLong(const QString&, const QString&, int defaultValue) const { return defaultValue; }
    virtual QString IniReadString(const QString&, const QString&, const QString& defaultValue) const {
        return defaultValue;
    }
    virtual void IniWrite(const QString&, const QString&, int /*value*/, int /*notWrittenIf*/) {}
    // Notes whether a section lives only in the older settings store (LegacySettingsSection).
    virtual void CheckWhichRegSect(const QString&) {}
    virtual bool LegacySettingsSection() const { return false; }
    // Offers safe mode after an abnormal end; false when the user chose to quit.
    virtual bool CheckSafeMode() { return true; }
    virtual void ReadOptions() {}
    virtual void BackupPrefs() {}
    virtual void SetCardLimits() {}
    // The factory colours (DefaultColors), also made the current colour preferences.
    virtual void SetDefaultColors() {}
    // Values start-up gives before the player's preferences are read.
    virtual void SetMinState(int) {}
    virtual void SetStandardPointers(bool) {}
    virtual void SetMasterFontName(const QString&) {}
    virtual void SetAutoResume(bool) {}
    virtual void SetOpponentSkill(int) {}
    virtual void SetAutoMouse(bool) {}
    virtual void SetCardPicture(int) {}
    virtual void SetDialogBackColor(Color) {}
    // Preferences read by start-up, sleep and shut-down.
    virtual int MinState() const { return 0; }
    virtual int ExitMode() const { return 0; }
    virtual bool AutoRestore() const { return false; }
    virtual bool AutoStart() const { return false; }
    virtual bool HoldWindowPos() const { return false; }
    virtual bool EnableToolbar() const { return false; }
    virtual bool NoRUSure() const { return false; }
    virtual bool NoAnimation() const { return false; }
    virtual bool SafeModeActive() const { return false; }
    // The sound-effect files of the entry, the welcome, the goodbye and the exit.
    virtual QString SoundEntry() const { return {}; }
    virtual QString SoundWelcome() const { return {}; }
    virtual QString SoundGoodbye() const { return {}; }
    virtual QString SoundExit() const { return {}; }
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
