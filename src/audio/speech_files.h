// The recogniser's check at start-up and the player's own training text and command grammar:
// copies of the program folder's files in the scoreboard folder, opened in the desktop's editor
// and reset after a question.
#pragma once

#include <QByteArray>
#include <QString>

namespace rvz {

// The start-up probe: starts the recogniser once with the program's grammar and keeps in
// SpeechRecAvailable whether that worked; leaves no recogniser behind.
void CheckSpeechRec();
// The recogniser's engine is installed; any failure answers false.
bool CheckSRInstalled();
// Opens the recogniser's training window with the training text, or says why it cannot.
void SAPI5Train();
// The training text of a file's bytes: every line that is not empty appended as it stands,
// every empty line a line break (CR LF).
QString TrainingText(const QByteArray& file);

// The player's own file, copied from the program's first when there is none, opened in the
// desktop's editor.
void SpeechTrainEdit();
void SpeechGramEdit();
// Deletes the player's own file after a question.
void SpeechTrainReset();
void SpeechGramReset();

}  // namespace rvz
