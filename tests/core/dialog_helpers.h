// Answering the core's modal windows in tests, as the user would: the answer runs a moment after
// the window has come up and finished its activation.
#pragma once

#include "platform/forms.h"

#include <QTimer>

#include <functional>

namespace rvz::testing {

template <class F>
void AnswerNext(std::function<void(F&)> answer) {
    AnswerNextModal([answer](Form& form) {
        QTimer::singleShot(20, &form, [&form, answer] { answer(static_cast<F&>(form)); });
    });
}

}  // namespace rvz::testing
