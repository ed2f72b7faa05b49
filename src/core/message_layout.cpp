/*
 * Turns measured texts and captions into pixel places for the labels, picture and buttons and a
 * window size in twips. LayOutMessage works on two running values, the text block's height h and
 * width w: buttons and picture take their tops from h, and w competes with the buttons and the
 * title for the window's width. The moves come last, because earlier steps read the unmoved
 * places. It takes text already split and does not call SplitMessage.
 */
#include "core/message_layout.h"

#include "platform/fonts.h"

#include <algorithm>
#include <cmath>

namespace rvz {

namespace {

constexpr int kPictureLeft = 18;
constexpr int kPictureSize = 32;
constexpr double kButtonLefts[] = {18, 102, 186, 270};
// A caption wider than the button leaves it this much room beside it (the button's frame and a
// margin each side); the buttons then widen, all alike, and keep their gaps.
constexpr int kCaptionRoom = 16;

double Round(double x) { return RoundHalfEven(x); }

int Width(const QFont& font, const QString& text) { return fonts::TextWidth(font, ShownCaption(text)); }
int Height(const QFont& font, const QString& text) { return fonts::TextHeight(font, ShownCaption(text)); }

}  // namespace

std::pair<QString, QString> SplitMessage(const QString& text) {
    if (text.size() <= kMessageSplitAt) return {text, {}};
    const QString head = text.left(kMessageSplitAt);
    int cut = head.lastIndexOf(QLatin1Char('\n'));
    if (cut >= 0) {
        // With CR at index 1000 and LF at 1001, the first part is the 1000 characters before the
        // CR and the second starts at 1002.
        const int end = cut > 0 && text[cut - 1] == QLatin1Char('\r') ? cut - 1 : cut;
        return {text.left(end), text.mid(cut + 1)};
    }
    cut = head.lastIndexOf(QLatin1Char(' '));
    if (cut >= 0) return {text.left(cut), text.mid(cut + 1)};
    return {head, text.mid(kMessageSplitAt)};
}

QString ShownCaption(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        // Skips the mark and takes the next character as it is: "&&" gives "&", "&Yes" gives
        // "Yes". A mark at the very end falls to the next branch.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        else if (caption[i] == QLatin1Char('&')) continue;
        shown += caption[i];
    }
    return shown;
}

MessageLayout LayOutMessage(const MessageLayoutInput& in) {
    MessageLayout out;
    // The first label from its text; the music panel leaves room for its changing percentage.
    out.label1.height = Height(in.font, in.first) + 4;
    out.label1.width = Width(in.font, in.first) + 4;
    if (in.musicPanel) out.label1.width += Width(in.font, QStringLiteral("100"));
    double h = Round(out.label1.height);
    double w = Round(out.label1.width);
    if (!in.second.isEmpty()) {
        out.label1.top = 5;
        out.label2Visible = true;
        // Label 1 starts at 5 and h holds 4 spare pixels, so 5 + h - 4 puts the second text
        // directly under the first.
        out.label2.top = h + 1;
        const int secondHeight = Height(in.font, in.second);
        out.label2.height = secondHeight + 4;
        out.label2.width = Width(in.font, in.second) + 4;
        h = Round(h + secondHeight - 16);
        w = std::max(w, out.label2.width);
    } else {
        out.label1.top = 24;
    }
    // Buttons keep their places; an empty first caption still counts towards the width.
    double buttonWidth = kButtonWidth;
    for (int i = 0; i <= 3; ++i) buttonWidth = std::max<double>(buttonWidth, Width(in.font, in.buttons[i]) + kCaptionRoom);
    const auto buttonLeft = [&](int i) { return kButtonLefts[i] + i * (buttonWidth - kButtonWidth); };
    int counted = 0;
    for (int i = 0; i <= 3; ++i) {
        Box& b = out.buttons[i];
        b = {buttonLeft(i), out.label1.top + 24 + h, buttonWidth, kButtonHeight};
        out.buttonVisible[i] = !in.buttons[i].isEmpty();
        // Ends at 1 or more, so counted - 1 below is a valid index even when every caption is
        // empty.
        if (out.buttonVisible[i] || i == 0) ++counted;
    }
    out.pictureVisible = in.kind > 0;
    out.label1.left = out.pictureVisible ? 72 : kPictureLeft;
    out.label2.left = out.label1.left;
    const double needed = Round(w + out.label1.left + kPictureLeft + 20);
    const double buttons = Round(buttonLeft(counted - 1) + buttonWidth + kButtonLefts[0]);
    const double title = in.title.isEmpty() ? 0 : Round(fonts::TextWidth(in.titleFont, in.title) + in.titleRoom);
    // The widest of the text, the buttons and the title; what is narrower is centred.
    const double width = std::max({needed, buttons, title});
    out.widthTwips = static_cast<int>(width) * in.twipsPerPixelX;
    if (buttons < width) {
        // One button of normal width needs 18 + 67 + 18 = 103; in a window of 303 it moves right
        // by 100.
        const double shift = Round(Round(width - buttons) / 2);
        for (int i = 0; i < counted; ++i) out.buttons[i].left += shift;
    }
    if (buttons >= needed && in.musicPanel) {
        out.label1.width = 2.0 * out.widthTwips;
    } else if (needed < width) {
        out.label1.left += (width - needed) / 2;
        out.label2.left = out.label1.left;
    }
    out.picture.top = (h - kPictureSize) / 2 + out.label1.top;
    out.heightTwips = static_cast<int>((h + out.label1.top) * in.twipsPerPixelY) + 1300;
    if (in.compactTutorial) {
        // Taken before label1.top changes. A top of 24 gives 12: picture and label rise by 12, the
        // buttons by 30, and at 15 twips per pixel the window loses 450.
        const int d = static_cast<int>(out.label1.top) / 2;
        out.picture.top -= d;
        out.label1.top -= d;
        for (Box& b : out.buttons) b.top -= 2.5 * d;
        out.heightTwips -= static_cast<int>(2.5 * d * in.twipsPerPixelY);
    }
    return out;
}

}  // namespace rvz
