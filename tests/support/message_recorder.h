// For the tests of the subsystems that use the message box: while recording, every box
// ShowMessage brings up is noted and answered at once with the next answer queued (0: closed by
// its close box, without a button), or else with its default answer, as Return gives it. Any other modal window is answered by the next
// of QueuedWindowAnswers(), or else closed as by its close box; WindowWatcher() sees it first.
#pragma once

#include "platform/forms.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace rvz::testing {

struct ShownMessage {
    QString message;
    int kind = 0;
    QStringList buttons;
    int defaultAnswer = 0;
    QString title;
    // What the box was to say as it came up (SpeechText; it closes before it speaks), and in which
    // voice (MessageVoice: 0 the host's, 1 the opponent's).
    QString speech;
    int voice = 0;
};

// Starts recording (forgetting what was recorded and queued before); the form layer's standing
// modal answer is ours until ClearModalAnswers().
void RecordMessageBoxes();
std::vector<ShownMessage>& ShownMessages();
// The titles of the boxes shown, in order.
QStringList ShownTitles();
// Answers (button numbers 1 to 4, or 0 for the close box) for the next boxes, in order.
std::deque<int>& QueuedMessageAnswers();
// Answers for the next modal windows that are not message boxes, in order.
std::deque<ModalAnswer>& QueuedWindowAnswers();
// Sees every modal window that is not a message box as it comes up, before it is answered.
ModalAnswer& WindowWatcher();
// Sees every message box as it comes up, once noted and before it is answered.
std::function<void(const ShownMessage&)>& MessageWatcher();

// Closes a window as the harnesses answer what they do not script: a message box with its default
// answer, as Return gives it (without what its default button may do besides answering), any
// other window as by its close box.
void CloseWithDefaultAnswer(Form& form);

}  // namespace rvz::testing
