// How the program reports a failure. A procedure that reports catches the exception at its end
// and hands it, with its location, to the error routine:
//
//     void EndTrick() {
//         try {
//             ...
//         } catch (...) {
//             ReportCurrentError(Where("Gamectrl:EndTrick"));
//         }
//     }
//
//     int DescribeScore(int side, const QString& text) {
//         int result = 0;
//         try {
//             ...
//         } catch (...) {
//             ReportCurrentError(Where("Scoring:DescribeScore", side, text));
//         }
//         return result;  // whatever the procedure had set so far
//     }
//
// After the report the procedure returns at once; the failed operation is abandoned, never
// retried. Code that fails raises a numbered rvz::RuntimeError (platform/basic.h); any other
// exception is reported with a number of its own (7 for memory, 51 for the rest).
#pragma once

#include "platform/basic.h"

#include <QString>
#include <QStringList>

#include <type_traits>

namespace rvz {

inline constexpr int kInternalError = 51;

struct ErrorInfo {
    int number = 0;
    QString description;
};

// The number and text of the exception being handled (call inside a catch block).
ErrorInfo CurrentErrorInfo();

// The error routine: number, text, location ("Module:Procedure (args)") and the failing line
// (0 when unknown).
void ReportError(int number, const QString& description, const QString& location, int line = 0);
// Reports the exception being handled.
void ReportCurrentError(const QString& location, int line = 0);

namespace detail {
inline QString ArgText(const QString& s) { return s; }
inline QString ArgText(const char* s) { return QString::fromUtf8(s); }
inline QString ArgText(bool b) { return BoolText(b); }
template <class T>
    requires std::is_arithmetic_v<T>
QString ArgText(T v) {
    return CStr(static_cast<double>(v));
}
}  // namespace detail

// "Module:Procedure" alone, or followed by " (" and the arguments joined by ", " and ")".
template <class... Args>
QString Where(const char* location, const Args&... args) {
    QString s = QString::fromUtf8(location);
    if constexpr (sizeof...(Args) > 0) {
        const QStringList parts{detail::ArgText(args)...};
        s += QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return s;
}

// Runs one step of a procedure whose steps must all be tried: a failure in it is passed over,
// unreported, and the next step runs.
template <class F>
void PassOverFailure(F&& step) {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace rvz
