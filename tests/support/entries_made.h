// The entries a piece of work makes in a folder, as inotify tells them: the names of those created
// there during it (not those renamed into it), in the order they were made.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace rvz::testing {

inline QStringList EntriesMadeIn(const QString& folder, const std::function<void()>& act) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0) << "an inotify instance";
    EXPECT_GE(::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_CREATE), 0) << "a watch on the folder";
    act();
    QStringList made;
    alignas(inotify_event) char buffer[16 * 1024];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (const char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0) made << QFile::decodeName(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    return made;
}

}  // namespace rvz::testing
