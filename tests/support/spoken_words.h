// Words handed to the voice commands as the hidden form's listen triggers will hand them: the
// recognised word and phrase stored, a word other than "OK" starting the listen state afresh, and
// a complete command or held button that needs no confirmation given its "OK" at once.
#pragma once

#include "audio/speech_action.h"
#include "audio/speech_rec.h"
#include "audio/state.h"
#include "core/message_box.h"

#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace rvz::testing {

inline void Recognise(const QString& word, const QString& phrase) {
    AudioState& a = Audio();
    a.RecognisedWord = word;
    a.RecognisedText = phrase.isEmpty() ? word : phrase;
    if (word != QLatin1String("OK")) {
        a.ListenStateBefore = a.ListenState;
        a.ListenState = kListenIncomplete;
    }
}

// The main listen trigger: a word of a game command.
inline void SayWord(const QString& word) {
    Recognise(word, word);
    ProcessWord();
    if (Audio().ListenState == kListenComplete && !ConfirmationRequired()) {
        Audio().RecognisedWord = QStringLiteral("OK");
        ProcessWord();
    }
}

// The dialog listen trigger: a phrase to the window on top whose buttons are spoken, its word as
// the grammar returns it and its whole text (the word alone when empty).
inline void SayToWindow(const QString& word, const QString& phrase = {}) {
    Recognise(word, phrase);
    ProcessDialog();
    if (Audio().ListenState == kListenComplete && !Audio().VoiceConfirmDialog) {
        Audio().RecognisedWord = QStringLiteral("OK");
        ProcessDialog();
    }
}

// A message box registers its captions only once it has come up, after the form layer's modal
// answer has had its turn: runs `speak` from the box's modal display once its captions are listened
// for (the box's own, not a window's underneath it). After a few seconds the box is closed and the
// test fails.
inline void OnceBoxListens(std::function<void()> speak, int triesLeft = 500) {
    const AudioState& a = Audio();
    if (a.VoiceButtonsActive && !a.VoiceButtonsKeep) {
        speak();
        return;
    }
    if (triesLeft == 0) {
        ADD_FAILURE() << "the box never listened for its buttons";
        PressMessageButton(1);
        return;
    }
    QTimer::singleShot(10, [speak = std::move(speak), triesLeft] { OnceBoxListens(speak, triesLeft - 1); });
}

}  // namespace rvz::testing
