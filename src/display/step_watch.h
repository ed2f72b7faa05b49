// The display's drawing and animation tell a watcher which step they take: the step's name and its
// arguments, numbers as doubles, yes/no as bools, texts as strings. Only tests watch (to see the
// order of the steps a move takes); while nobody watches, nothing is built.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <type_traits>

namespace rvz {

using StepWatcher = std::function<void(const char* step, const QVariantList& args)>;

namespace detail {
inline QVariant StepArg(bool b) { return b; }
inline QVariant StepArg(const QString& s) { return s; }
inline QVariant StepArg(const char* s) { return QString::fromUtf8(s); }
template <class T>
    requires std::is_arithmetic_v<T>
QVariant StepArg(T v) {
    return static_cast<double>(v);
}
}  // namespace detail

// Tells `watcher`, when there is one, of `step` with its arguments.
template <class... Args>
void TellStep(const StepWatcher& watcher, const char* step, const Args&... args) {
    if (watcher) watcher(step, QVariantList{detail::StepArg(args)...});
}

}  // namespace rvz
