// How the message box lays itself out: where a long text is split between its two labels, and
// the places and sizes of the labels, the picture, the buttons and the window, in pixels (the
// window's outer size in twips). Pure arithmetic, apart from the message box's window.
#pragma once

#include "platform/basic.h"

#include <QFont>
#include <QString>

#include <utility>

namespace rvz {

inline constexpr int kMessageSplitAt = 1024;

// The text's first and second part. A text up to 1024 characters is not split. A longer one is
// split at its last line feed at or before the 1024th character (a CR LF break goes whole); with
// no line feed there, at the last blank; with no blank either, after the 1024th character. The
// break itself is the break between the labels; every other character is kept.
std::pair<QString, QString> SplitMessage(const QString& text);

// The text a label shows for its caption: "&&" shows one "&", a single "&" marks an access key and
// is not shown.
QString ShownCaption(const QString& caption);

struct MessageLayoutInput {
    QString first, second;
    QFont font;
    int kind = 0;
    VbArray<QString, 0, 3> buttons;
    bool musicPanel = false;
    // Kind 0, third button "Next >>" and the tutorial running: the compact tutorial box.
    bool compactTutorial = false;
    int twipsPerPixelX = 15;
    int twipsPerPixelY = 15;
    // The window's title in the title bar's font, and the pixels the window manager takes beside
    // it (its frame, the window's icon and buttons): the box is at least as wide as they need, so
    // that the title shows whole.
    QString title;
    QFont titleFont;
    int titleRoom = 0;
};

struct Box {
    double left = 0, top = 0, width = 0, height = 0;
};

struct MessageLayout {
    Box label1, label2;
    bool label2Visible = false;
    Box picture{18, 18, 32, 32};
    bool pictureVisible = false;
    VbArray<Box, 0, 3> buttons;
    VbArray<bool, 0, 3> buttonVisible{};
    // The window's outer size in twips.
    int widthTwips = 0;
    int heightTwips = 0;
};

inline constexpr int kButtonWidth = 67;
inline constexpr int kButtonHeight = 25;

MessageLayout LayOutMessage(const MessageLayoutInput& in);

}  // namespace rvz
