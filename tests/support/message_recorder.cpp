/*
 * Holds the notes, the two answer queues and the two watchers in function-local statics, each
 * built at its first use and shared by all callers. RecordMessageBoxes empties them and installs
 * one modal answerer that works on them from then on. The answerer tells windows apart by dynamic
 * type: a Dialog is noted, watched and answered by number, while another form goes to its own
 * watcher and queue and leaves no note.
 */
#include "support/message_recorder.h"

#include "core/dialog.h"
#include "core/state.h"

namespace rvz::testing {

std::vector<ShownMessage>& ShownMessages() {
    static std::vector<ShownMessage> shown;
    return shown;
}

QStringList ShownTitles() {
    QStringList titles;
    for (const ShownMessage& m : ShownMessages()) titles << m.title;
    return titles;
}

std::deque<int>& QueuedMessageAnswers() {
    static std::deque<int> answers;
    return answers;
}

std::deque<ModalAnswer>& QueuedWindowAnswers() {
    static std::deque<ModalAnswer> answers;
    return answers;
}

ModalAnswer& WindowWatcher() {
    static ModalAnswer watcher;
    return watcher;
}

std::function<void(const ShownMessage&)>& MessageWatcher() {
    static std::function<void(const ShownMessage&)> watcher;
    return watcher;
}

void CloseWithDefaultAnswer(Form& form) {
    if (dynamic_cast<Dialog*>(&form) != nullptr) Core().MessageAnswer = Core().MessageDefault;
    form.Unload(CloseReason::User);
}

void RecordMessageBoxes() {
    ShownMessages().clear();
    QueuedMessageAnswers().clear();
    QueuedWindowAnswers().clear();
    WindowWatcher() = {};
    MessageWatcher() = {};
    SetModalAnswerer([](Form& form) {
        auto* box = dynamic_cast<Dialog*>(&form);
        if (!box) {
            if (WindowWatcher()) WindowWatcher()(form);
            if (QueuedWindowAnswers().empty()) {
                form.Unload(CloseReason::User);
                return;
            }
            // Copied and popped before it runs, so an answer that opens another window finds the
            // next entry in front, not itself.
            const ModalAnswer answer = QueuedWindowAnswers().front();
            QueuedWindowAnswers().pop_front();
            answer(form);
            return;
        }
        const CoreState& s = Core();
        QString text = box->Label1[0].Caption();
        if (box->Label1[1].Visible()) text += QLatin1Char('\n') + box->Label1[1].Caption();
        ShownMessages().push_back({text, s.MessageKind,
                                   {s.MessageButtons[0], s.MessageButtons[1], s.MessageButtons[2], s.MessageButtons[3]},
                                   s.MessageDefault,
                                   box->Caption(),
                                   s.SpeechText,
                                   s.MessageVoice});
        // Runs before the queue is looked at, so a watcher can still queue the answer to this very
        // box.
        if (MessageWatcher()) MessageWatcher()(ShownMessages().back());
        if (QueuedMessageAnswers().empty()) {
            CloseWithDefaultAnswer(*box);
            return;
        }
        const int answer = QueuedMessageAnswers().front();
        QueuedMessageAnswers().pop_front();
        // Answer 2 clicks Command1[1]; 0, a number out of range or a hidden button unloads the box
        // without a click.
        if (answer >= 1 && answer <= 4 && box->Command1[answer - 1].Visible())
            box->Command1[answer - 1].Click();
        else
            box->Unload(CloseReason::User);
    });
}

}  // namespace rvz::testing
