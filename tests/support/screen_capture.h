// The screenshot tests' capture: a window, once it is on the screen, cut out of the whole screen
// with a little of its surroundings and kept as screenshots/<name>.png in the test's folder.
#pragma once

#include "platform/events.h"
#include "platform/forms.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

namespace rvz::testing {

inline void CaptureWindow(Form& window, const QString& name) {
    ASSERT_TRUE(WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 10000));
    Wait(300);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QDir().mkpath(QStringLiteral("screenshots"));
    const QRect frame = window.frameGeometry().adjusted(-4, -4, 4, 4);
    EXPECT_TRUE(shot.copy(frame).save(QStringLiteral("screenshots/") + name + QStringLiteral(".png")));
}

}  // namespace rvz::testing
