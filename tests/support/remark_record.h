// The remarks the game asked for, for the tests above the audio: each situation asked of
// GetRandomText recorded as "GetRandomText(<situation>)", in order, and the text handed out last
// for each situation.
#pragma once

#include "audio/chat_lines.h"
#include "support/call_record.h"
#include "platform/speech.h"

#include <QMap>

namespace rvz::testing {

inline CallRecord& RemarkCalls() {
    static CallRecord calls;
    return calls;
}

inline QMap<int, QString>& RemarkTexts() {
    static QMap<int, QString> texts;
    return texts;
}

// An empty record, and every remark from now on noted in it.
inline void RecordRemarks() {
    RemarkCalls().clear();
    RemarkTexts().clear();
    SetRemarkObserver([](int situation, const QString& text) {
        RemarkCalls() << QStringLiteral("GetRandomText(%1)").arg(situation);
        RemarkTexts()[situation] = text;
    });
}

// The words of the remark last handed out for the situation, as the speech record writes them
// (without the engine's marks).
inline QString Remark(int situation) { return speech::ReadMarks(RemarkTexts().value(situation)).Text(); }

}  // namespace rvz::testing
