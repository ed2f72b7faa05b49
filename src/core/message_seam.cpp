/*
 * Keeps the record of boxes and the queue of answers as function statics, handed out by reference
 * so that ShowMessage and its callers share them.
 */
#include "core/message_seam.h"

namespace rvz {

std::vector<ShownMessage>& ShownMessages() {
    static std::vector<ShownMessage> shown;
    return shown;
}

std::deque<int>& QueuedMessageAnswers() {
    static std::deque<int> answers;
    return answers;
}

int ShowMessage(const QString& message, int kind, const QString& button1, const QString& button2,
                const QString& button3, const QString& button4, int defaultAnswer, const QString& title) {
    ShownMessages().push_back({message, kind, {button1, button2, button3, button4}, defaultAnswer, title});
    // With 2 queued, this call returns 2 and the next its own default.
    if (QueuedMessageAnswers().empty()) return defaultAnswer;
    const int answer = QueuedMessageAnswers().front();
    QueuedMessageAnswers().pop_front();
    return answer;
}

}  // namespace rvz
