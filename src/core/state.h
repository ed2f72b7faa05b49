// The shared values of the application core: the folders, the system details read at start-up,
// the busy state, the pointer state, the error report's state and the message box's state. One
// instance, reached through Core(); tests start from a fresh one with ResetCore().
#pragma once

#include "platform/basic.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace rvz {

// The line break inside message texts: one line feed.
inline const QString NewLine = QStringLiteral("\n");
// Carriage return and line feed, the other break message texts use.
inline const QString CrLf = QStringLiteral("\r\n");

// The game's name as titles show it, and as a message box's text shows it ("&&" shows one "&").
inline const QString GameTitle = QStringLiteral("Zodazoda & Ruvuduz");
inline const QString GameTitleInText = QStringLiteral("Zodazoda && Ruvuduz");
// The program's name as the report and the mail texts show it (the executable's name).
inline constexpr const char* kProgramName = "Rovavuzi";
inline constexpr const char* kVersionText = "2019";
// The player name that marks the start of the shut-down: nothing more is written for the player.
inline const QString FinishingSentinel = QStringLiteral("!!!Finishing!!!");

struct CoreState {
    // Folders, fixed once at start-up; without a trailing separator.
    QString WorkFolder;
    QString ScoreboardFolder;
    // The current player, also the name of the player's preference section.
    QString PlayerName = QStringLiteral("Player");

    // Program entry: the marker file "devmode.fdg" lies in the program folder (a second copy
    // may then run); the program's arguments as it was started.
    bool DevMode = false;
    QStringList ProgramArguments;

    // Start-up. The main window's load handler has begun (it runs once), has completed
    // (StartupComplete), and the step after loading has handed over to the game (FullyStarted).
    bool FormLoadStarted = false;
    bool StartupComplete = false;
    bool FullyStarted = false;
    // The command line; after a player hand-over "newfilecreated" when the player's scoreboard
    // had to be made, else "".
    QString CommandLine;
    // Started with "/S": the window stays out of sight and the program sleeps after loading.
    bool StartAsleep = false;
    // Started by a linked game handing over its player ("...!SWITCH!").
    bool SwitchedIn = false;
    // The player to switch to.
    QString NextPlayerName;
    // "CheckSprec" as read at this start: 0 or 1 the recogniser was probed, 2 the probe of the
    // previous start stalled, 3 that stall has been reported.
    int CheckSprec = 0;
    // The current player's saved game waits unread: this run has not taken it into memory, on
    // purpose (safe mode leaves it for the next normal start) or not yet (a player change names
    // the arriving player before it reads that player's game), and no game of the player's has
    // replaced it since. The game in memory is then not the saved one, whatever NoRoundInPlay
    // says: only the saved game's own reading may settle it.
    bool SavedGameUnread = false;
    // The departing player of a player change that has not yet read the arriving player's
    // preferences; empty otherwise. Until that reading the preferences in memory are his, and so
    // an end of the program in between is his end (EndProgram).
    QString DepartingPlayer;
    // A saved game was restored at start-up; the result of reading it (0 restored).
    bool ResumingGame = false;
    int ResumeResult = 0;
    // Where the saved game that could not be resumed was kept ("" when none was).
    QString ResumeKeptAs;
    // The font the table starts with, and the default point size of the message box's text when
    // it does not follow the status bar.
    QString DefaultFontName;
    double DefaultFontSize = 9;

    // Shut-down. Input is refused for good (AccessClosed); every further close is refused
    // (ShuttingDown); EndProgram has completed (ProgramFinished).
    bool AccessClosed = false;
    bool ShuttingDown = false;
    bool ProgramFinished = false;
    // The desktop's close or a forced end is under way: nothing waits for an answer from here on;
    // a failure is written to stderr and the end goes on.
    bool ForcedEnd = false;
    // The linked game taking over at exit (above 0), or -1: the tray menu's Terminate asked the
    // end of session to save the scoreboard without asking.
    int LinkedGameCode = 0;

    // Tray, sleep and taskbar. The tray icon's tip; the icon is shown; the toolbar was hidden
    // for the tray; the window state before the last minimise (0 normal, 2 maximised) and at the
    // previous resize; music stopped for sleep; the re-entry guards of the wake and of the
    // taskbar button.
    QString TrayTip;
    bool TrayIconShown = false;
    bool ToolbarHiddenForTray = false;
    int PreMinimizeState = 0;
    int LastWindowState = 0;
    bool MusicStoppedForSleep = false;
    bool RestoringFromTray = false;
    bool TaskbarStyleBusy = false;

    // System details, read once at start-up.
    bool WaveDevicePresent = false;
    bool MidiDevicePresent = false;
    int TwipsPerPixelX = 15;
    int TwipsPerPixelY = 15;
    float PixelScaleX = 1;
    float PixelScaleY = 1;
    std::int32_t OrigVolume = 0;
    // The bells rung in this run (tests read it).
    int BellsRung = 0;

    // Scratch values any routine may overwrite.
    int ScratchValue = 0;
    int LoopIndex = 0;
    std::int32_t ApiResult = 0;

    // The file chosen in the last file selector.
    QString SelectedFileSpec;

    // The busy state. BusyHolds counts the actions in progress that keep the program busy to
    // their end (BusyHold, core/waiting.h).
    bool MustWait = false;
    int BusyHolds = 0;
    // The busy state was set, at rest, for a window that only shows something (ShowingOnly).
    bool BusyOnlyShowing = false;
    bool InDoEvents = false;
    bool MenuCommandsBlocked = false;
    bool SkipNextWait = false;
    std::int32_t StopwatchStart = 0;
    int DoubleClickCount = 0;

    // The pointer.
    int CurrentPointerCode = 0;
    int SavedPointerCode = 0;
    bool PointerRestorePending = false;
    bool MouseInhibited = false;
    int LastPointerApplied = 0;
    int LastIconCode = 0;
    int MouseFrameZone = 0;

    // The error report.
    int ErrorReportState = 0;
    int EmailContext = 0;
    bool MailAttemptFailed = false;
    QString DiagFilePath;

    // The message box.
    bool MessageBoxOpen = false;
    VbArray<QString, 0, 3> MessageButtons;
    int MessageDefault = 0;
    int MessageKind = 0;
    int MessageAnswer = 0;
    bool DontShowAgain = false;
    QString SpeechText;
    QString SpeechFollowText;
    // 100 while the end-of-session and sleep confirmations are asked (their own wording of "Are
    // you sure?"), else 0.
    int RemarkGroupOffset = 0;
    int MessageVoice = 0;
    bool ShiftClick = false;
    bool VoiceButtonsHeld = false;
    VbArray<QString, 0, 3> HeldVoiceButtons;

    // Rule-violation messages: the code last reported.
    int LastRuleCode = 0;

    // The last picture fitted onto the card with its aspect kept: the pixels cut from its width
    // and height, and the cut picture's size over the card's in the direction cut.
    int PicCropX = 0;
    int PicCropY = 0;
    int PicCropRatio = 0;
    // Where the custom card back's picture is cut from (pixels from its left and top edge): the
    // stored offsets at the reading of the preferences, moved by dragging the picture in the file
    // selector; an Apply of the preferences window stores them.
    int CustomBackPanX = 0;
    int CustomBackPanY = 0;
    // The pointer's last place over the file selector's preview while a card back is dragged.
    int PreviewDragX = 0;
    int PreviewDragY = 0;
};

CoreState& Core();
// A fresh state (tests). The folders become those the program uses for the current root.
void ResetCore();

// True once the shut-down has gone so far that no wait may go on.
bool ShutdownUnderway();

}  // namespace rvz
