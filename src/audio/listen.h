// Listening for voice commands: the recogniser started with the game's command grammar and
// stopped again, each recognised phrase taken in and handed to the command interpreter
// (ProcessWord on the table, ProcessDialog for the buttons of the window on top) a moment later
// from a one-shot timer of the hidden form, and the "OK" supplied at once when the player does not
// confirm spoken commands. Availability is the platform recogniser's answer (its engine, the
// English model and a capture device).
#pragma once

#include <QString>

namespace rvz {

// The grammar's and the training text's names, in the program folder and (after the player's name
// and "_") in the scoreboard folder.
inline constexpr const char* kGrammarFileName = "pingram.xml";
inline constexpr const char* kTrainingFileName = "pinspch.txt";

// 1: the start-up probe (SpeechRecAvailable, then the start below); 2: start listening, when the
// probe found the recogniser and the player has it switched on.
void InitListen(int mode);
// Stops listening; only while the recogniser listens.
void ResetSpeechRec();
// The toolbar's microphone switch (MicrophoneOff). Off: phrases are dropped and the capture device
// is closed, so that nothing is recorded; the recogniser stays ready with its grammar. On again: it
// listens once more (a device that will not open then stops listening, as a failed start does).
void SetMicrophoneOff(bool off);
// One recognised phrase: its text and its value.
void RecoContext_Recognition(const QString& text, const QString& value);
void MainListenTrigger_Timer();
void DialogListenTrigger_Timer();
void DialogListen2Trigger_Timer();
// The Admin menu's "Speech Recognition &Training".
void clickmenuspeechtrain();

// The program folder's copy of a speech file.
QString ProgramSpeechFile(const QString& name);
// The place of the player's own copy: the scoreboard folder's "<player>_<name>", whatever stands
// there; "" when the player's name is no valid name.
QString PersonalSpeechPlace(const QString& name);
// The player's own copy to read: PersonalSpeechPlace, "" also when the file would lie outside the
// scoreboard folder (a link standing at the path is followed: one that leads out of the folder, or
// nowhere, is refused).
QString PersonalSpeechFile(const QString& name);

}  // namespace rvz
