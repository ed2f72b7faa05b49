// The shared values of the application core: the folders, the system details read at start-up,
// the busy state, the pointer state, the error report's state and the message box's state. One
// instance, reached through Core(); tests start from a fresh one with ResetCore().
#pragma once

#include "platform/basic.h"

#include <QString>

#include <cstdint>

namespace rvz {

// The line break inside message texts: one line feed.
inline const QString NewLine = QStringLiteral("\n");
// Carriage return and line feed, the other break message texts use.
inline const QString CrLf = QStringLiteral("\r\n");

// The program's name as the report and the mail texts show it (the executable's name).
inline constexpr const char* kProgramName = "Rovavuzi";
inline constexpr const char* kVersionText = "2019";
inline constexpr const char* kBuildText = "191026";
// The player name that marks the start of the shut-down: nothing more is written for the player.
inline const QString FinishingSentinel = QStringLiteral("!!!Finishing!!!");

struct CoreState {
    // Folders, fixed once at start-up; without a trailing separator.
    QString WorkFolder;
    QString ScoreboardFolder;
    // The current player, also the name of the player's preference section.
    QString PlayerName = QStringLiteral("Player");

    // Start-up and shut-down.
    bool StartupComplete = false;
    bool FullyStarted = false;
    bool ShuttingDown = false;
    bool ProgramFinished = false;
    // The default point size of the message box's text when it does not follow the status bar.
    double DefaultFontSize = 9;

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

    // The busy state.
    bool MustWait = false;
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
    int MessageAnswer = 0;
    bool DontShowAgain = false;
    QString SpeechText;
    QString SpeechFollowText;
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
};

CoreState& Core();
// A fresh state (tests). The folders become those the program uses for the current root.
void ResetCore();

// True once the shut-down has gone so far that no wait may go on.
bool ShutdownUnderway();

}  // namespace rvz
