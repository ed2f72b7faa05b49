// The buttons of the window on top pressed by voice. The message box and the end-of-round window
// register their captions in Audio().VoiceButtons; while one is up, each recognised word comes
// here instead of to the command parser.
#include "audio/speech_rec.h"

#include "audio/neighbours.h"
#include "audio/state.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"

namespace rvz {

namespace {

constexpr int kZoneMessageField = 10;

// Takes a held choice off the status bar's message field and forgets it.
void ClearDialogDisplay() {
    Neighbours().table->DrawButtonDown(kZoneMessageField);
    Audio().HeardWordCount = 0;
}

// Presses button slot i of the window on top. The end-of-round window's command may open a box
// of its own whose words are handled by a nested run, so the display is cleared before it; the
// message box's answer is set first and the display cleared once the box is gone.
void PressSlot(int slot) {
    if (Audio().VoiceButtonsKeep) {
        ClearDialogDisplay();
        if (slot >= 0 && slot <= 3) AudioNeighbours().voice->RoundScoreCommand(slot + 1);
    } else {
        if (slot >= 0) PressMessageButton(slot + 1);
        ClearDialogDisplay();
    }
}

}  // namespace

int IsDialogButton(const QString& word) {
    try {
        const AudioState& a = Audio();
        for (int i = 0; i <= 3; ++i)
            if (a.VoiceButtons[i] == word) return i;
    } catch (...) {
        ReportCurrentError(Where("Speechrec:IsDialogButton", word));
    }
    return -1;
}

int CountDialogButtons() {
    int count = 0;
    try {
        const AudioState& a = Audio();
        for (int i = 0; i <= 3; ++i)
            if (!a.VoiceButtons[i].isEmpty()) ++count;
    } catch (...) {
        ReportCurrentError(Where("Speechrec:CountDialogButtons"));
    }
    return count;
}

void ProcessDialog() {
    try {
        AudioState& a = Audio();
        const QString word = a.RecognisedWord;
        if (word == QLatin1String("OK") && a.HeardWordCount == 1) {
            // The held caption is looked up again: the window may have changed its buttons.
            PressSlot(IsDialogButton(a.HeardWords[1]));
        } else if (word == QLatin1String("Forget")) {
            ClearDialogDisplay();
        } else if (a.HeardWordCount != 0) {
            SayAgain();
        } else {
            const int slot = IsDialogButton(word);
            // The caption must have been said alone, not as part of a longer phrase.
            if (slot < 0 || word.compare(a.RecognisedText, Qt::CaseInsensitive) != 0) {
                SayAgain();
            } else if (CountDialogButtons() == 1) {
                PressSlot(slot);
            } else {
                a.HeardWordCount = 1;
                a.HeardWords[1] = word;
                ShowSoFar(kShowAccepted);
            }
        }
        if (Audio().HeardWordCount == 1) Audio().ListenState = kListenComplete;
    } catch (...) {
        ReportCurrentError(Where("Speechrec:ProcessDialog"));
    }
}

}  // namespace rvz
