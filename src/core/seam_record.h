// How a seam writes down a call it was asked to make: the procedure's name and its arguments in
// brackets, numbers as CStr writes them and yes/no as "True"/"False" ("ShowPlayer(True, 1)"); and
// the record it keeps of them.
#pragma once

#include "core/error.h"

#include <QString>
#include <QStringList>

#include <utility>

namespace rvz {

// The calls a seam has noted, oldest first, as the list tests read. A seam the program itself holds
// lives for the whole run and is asked thousands of times a game (every sound and remark of a trick,
// every opponent's turn), so the record keeps only the latest calls: once it holds
// kKeptSeamCalls, the older half goes before the next is noted.
inline constexpr qsizetype kKeptSeamCalls = 4096;

class SeamCallRecord : public QStringList {
public:
    using QStringList::QStringList;
    SeamCallRecord() = default;
    // A list given to a seam (a test's "calls = {...}") is its record.
    SeamCallRecord(const QStringList& calls) : QStringList(calls) {}

    SeamCallRecord& operator<<(const QString& call) {
        MakeRoom();
        append(call);
        return *this;
    }
    SeamCallRecord& operator<<(QString&& call) {
        MakeRoom();
        append(std::move(call));
        return *this;
    }

private:
    void MakeRoom() {
        if (size() >= kKeptSeamCalls) remove(0, size() - kKeptSeamCalls / 2);
    }
};

template <class... Args>
QString SeamCall(const char* name, const Args&... args) {
    QString s = QString::fromUtf8(name);
    if constexpr (sizeof...(Args) > 0) {
        const QStringList parts{detail::ArgText(args)...};
        s += QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return s;
}

}  // namespace rvz
