// Voice commands: the words the recogniser returns, one at a time, built into a command.
//
// Each word is classified, checked against the words held before it and the game's state, and
// split into one entry per named card, whose cards must be in the player's hand. The state lives
// in Audio() (HeardWords ... SpokenCardIncomplete).
#pragma once

#include <QString>
#include <QStringList>

namespace rvz {

// Word kinds.
inline constexpr int kWordUnknown = 0;
inline constexpr int kWordCardAction = 1;   // "Meld", "Play"
inline constexpr int kWordRank = 2;
inline constexpr int kWordSuit = 3;
inline constexpr int kWordDone = 4;         // a click on the table
inline constexpr int kWordGameCommand = 100;
inline constexpr int kWordFiller = 900;
inline constexpr int kWordConfirm = 999;    // "OK"
inline constexpr int kWordDropLast = -1;    // "No"
inline constexpr int kWordDropAll = -999;   // "Forget"

// The kind of a word, compared exactly (case included); kWordUnknown for any other word.
int WhatTypeIsIt(const QString& word);
// Every word a kind is known for, in the table's order (the grammar's values must cover them).
QStringList VoiceCommandWords();
// True when the command path takes a word of this kind now; "Forget" also empties the words.
bool IsExpected(int kind);
// The card value of a rank word, the suit of a suit word; 0 when the word names none.
int WhatRankSpoken(const QString& word);
int WhatSuitSpoken(const QString& word);
// The card number (code \ 10) of the first copy of the named card; its twin is one more.
int ConvertSpokenCard(const QString& rankWord, const QString& suitWord);
// Fills SpokenCommands, SpokenCommandCount and SpokenCardIncomplete from the words held.
void ConstructCommands();
// True when every entry of SpokenCommands matches a different card of the player's hand.
bool CardExistOK();
// True when the words held still make a valid command in the game's state; sets ListenState.
bool ValidSoFar();

// ShowSoFar's modes: a word was accepted, the command is being carried out, a word was rejected.
inline constexpr int kShowAccepted = 1;
inline constexpr int kShowRunning = 2;
inline constexpr int kShowRejected = 3;

// True when the command held must be confirmed with "OK" before it is carried out.
bool ConfirmationRequired();
// Shows the command heard so far in the status bar's message field.
void ShowSoFar(int mode);
// Forgets the command and the spoken buttons and clears the display.
void ResetSpeechActions();
// Asks the player in the host's voice to say the word again.
void SayAgain();

// The buttons of the window on top by voice (the message box, the end-of-round window).
// The first of the four slots whose caption is the word exactly; -1 when none is.
int IsDialogButton(const QString& word);
// How many of the four slots hold a caption.
int CountDialogButtons();
// Acts on the word just recognised while a window with spoken buttons is up: a caption spoken
// alone presses its button, or is held for "OK" when the window has more than one; "Forget"
// drops a held choice; anything else is answered by "Say Again".
void ProcessDialog();

}  // namespace rvz
