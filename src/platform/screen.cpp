#include "platform/screen.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>

#include <cmath>

namespace rvz {

namespace {

QScreen* Primary() { return QGuiApplication::primaryScreen(); }

// The screen a test put in place of the real one.
struct TestScreen {
    bool used = false;
    QSize size;
    QRect workArea;
    int depth = 0;
};

TestScreen& Replacement() {
    static TestScreen screen;
    return screen;
}

int TwipsPerPixel(double dotsPerInch) {
    if (dotsPerInch <= 0) return 15;
    return std::max(1, static_cast<int>(std::lround(1440.0 / dotsPerInch)));
}

}  // namespace

int TwipsPerPixelX() {
    QScreen* s = Primary();
    return TwipsPerPixel(s ? s->logicalDotsPerInchX() : 96.0);
}

int TwipsPerPixelY() {
    QScreen* s = Primary();
    return TwipsPerPixel(s ? s->logicalDotsPerInchY() : 96.0);
}

namespace screen {

int Width() {
    if (Replacement().used) return Replacement().size.width();
    QScreen* s = Primary();
    return s ? s->geometry().width() : 800;
}

int Height() {
    if (Replacement().used) return Replacement().size.height();
    QScreen* s = Primary();
    return s ? s->geometry().height() : 600;
}

QRect WorkArea() {
    if (Replacement().used) return Replacement().workArea;
    QScreen* s = Primary();
    return s ? s->availableGeometry() : QRect(0, 0, 800, 600);
}

int ColorDepth() {
    if (Replacement().depth > 0) return Replacement().depth;
    QScreen* s = Primary();
    return s ? s->depth() : 24;
}

int CaptionHeight() { return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight); }

int MenuBarHeight() {
    QMenuBar bar;
    bar.addMenu(QStringLiteral("&Game"));
    return bar.sizeHint().height();
}

void UseScreen(const QSize& size, const QRect& workArea) {
    const int depth = Replacement().depth;
    Replacement() = {true, size, workArea, depth};
}

void UseColorDepth(int bitsPerPixel) { Replacement().depth = bitsPerPixel; }

void UseRealScreen() { Replacement() = {}; }

int SizingFrame() { return 4; }
int FixedFrame() { return 3; }

}  // namespace screen
}  // namespace rvz
