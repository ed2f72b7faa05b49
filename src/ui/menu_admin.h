// The Admin menu: the check for updates and the old install files (update_check.h), the knock
// question brought back, the diagnostic file, the backup of every preference, speech training and
// the speech-recognition probe allowed again at the next start.
#pragma once

namespace rvz {

// Brings the items up to date (at start-up and at every pointer move over the window's background).
void CheckAdminMenu();
// "&Reinstate Knock Prompt" and its separator show while the player declined the knock question
// and the knocking options leave one to ask.
void CheckmenuReknock();
// The knock question is asked again; the item goes.
void ClickmenuReknock();
// Shows "Reinstate Speech Recognition Check" and its separator (start-up found the probe off).
void ShowSpeechRecCheckItem();

// The two items' handlers that carry their commands (the routing refuses "&Create Diagnostic File"
// while menu commands are blocked): the diagnostic file, always "pindiag.txt" in the scoreboard
// folder; the speech-recognition probe allowed again at the next start, after a question.
void menudiag_Click();
void menuspreccheck_Click();

}  // namespace rvz
