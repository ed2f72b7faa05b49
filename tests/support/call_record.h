// How a test double writes down a call it was asked to make: the procedure's name and its
// arguments in brackets, numbers as CStr writes them and yes/no as "True"/"False"
// ("ShowPlayer(True, 1)"); and the record it keeps of them.
#pragma once

#include "core/error.h"
#include "display/step_watch.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace rvz::testing {

// The calls a double has noted, oldest first, as the list tests read. A double the whole-game
// driver and the benchmarks hold is asked thousands of times a game, so the record keeps only the
// latest calls: once it holds kKeptCalls, the older half goes before the next is noted.
inline constexpr qsizetype kKeptCalls = 4096;

class CallRecord : public QStringList {
public:
    using QStringList::QStringList;
    CallRecord() = default;
    // A list given to a double (a test's "calls = {...}") is its record.
    CallRecord(const QStringList& calls) : QStringList(calls) {}

    CallRecord& operator<<(const QString& call) {
        MakeRoom();
        append(call);
        return *this;
    }
    CallRecord& operator<<(QString&& call) {
        MakeRoom();
        append(std::move(call));
        return *this;
    }

private:
    void MakeRoom() {
        if (size() >= kKeptCalls) remove(0, size() - kKeptCalls / 2);
    }
};

template <class... Args>
QString CallText(const char* name, const Args&... args) {
    QString s = QString::fromUtf8(name);
    if constexpr (sizeof...(Args) > 0) {
        const QStringList parts{detail::ArgText(args)...};
        s += QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return s;
}

// A step the display told its watcher, written as a call: "MoveFloatCard(1, False, 120, 300)".
inline QString StepText(const char* step, const QVariantList& args) {
    QString s = QString::fromUtf8(step);
    if (args.isEmpty()) return s;
    QStringList parts;
    for (const QVariant& arg : args) {
        if (arg.typeId() == QMetaType::Bool)
            parts << detail::ArgText(arg.toBool());
        else if (arg.typeId() == QMetaType::Double)
            parts << detail::ArgText(arg.toDouble());
        else
            parts << arg.toString();
    }
    return s + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// A watcher of the display's steps that hands each on written as a call.
inline StepWatcher NotedAs(std::function<void(const QString&)> note) {
    return [note = std::move(note)](const char* step, const QVariantList& args) { note(StepText(step, args)); };
}

}  // namespace rvz::testing
