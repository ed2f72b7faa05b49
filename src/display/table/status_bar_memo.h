// The pictures of the status bar's fields, by look. The game asks for its fields again and again
// (every trick the trick counter, every card drawn the stock, the messages), mostly with a look
// it has drawn before. A field's drawing sets every pixel of its ground's rectangle to colours
// that depend on its look alone (ground, frame, text without smoothing, marks copied from button
// images); when it sets no pixel outside that rectangle, the rectangle's pixels are its picture.
// A field asked for with a look whose picture is kept is not drawn: the picture is copied onto
// the bar, or nothing is done when the bar shows it already, pixel for pixel as the drawing would
// leave the bar. A look whose drawing reaches beyond its ground (a caption cut or overhanging, two
// labels) keeps no picture and is drawn every time.
#pragma once

#include "platform/color.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rvz {

// A label of a field as it is asked for (top 2, bottom the button size, filled).
struct FieldLabel {
    int style = 0;
    int left = 0;
    int right = 0;
    Color ground = 0;
    QString text;
    bool operator==(const FieldLabel&) const = default;
};

// Everything a field's drawing depends on: its labels, what else it draws (marks), and the bar's
// font, colours and resolution as they are when it is asked for.
struct FieldLook {
    std::array<FieldLabel, 2> labels;
    int labelCount = 0;
    // The numbers that decide the field's other drawing (a marker's place, a sign's source).
    std::array<long long, 8> marks{};
    int buttonSize = 0;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
    std::uint64_t fontEpoch = 0;
    QFont font;
    Color foreColor = 0;
    Color backColor = 0;
    bool fontTransparent = true;
    // Captions are cut at their start while a voice command is heard.
    bool cutAtStart = false;
    bool operator==(const FieldLook&) const = default;

    // The look with the status bar's present state; labels and marks are added by the field.
    static FieldLook OfBar();
    FieldLook& Label(int style, int left, int right, Color ground, const QString& text);
};

// The pixels a field's drawing leaves in its ground's rectangle.
struct FieldPicture {
    QRect rect;
    QImage pixels;
    // The bar shows the picture already (which lies on it).
    bool Shown() const;
    // Copies the picture onto the bar (which it lies on).
    void Put() const;
};

class FieldPictures {
public:
    // The picture kept for the look, when one is and it lies on the bar as the bar is now; else
    // null.
    const FieldPicture* Find(const FieldLook& look) const;
    // Keeps the bar's pixels in `rect` as the picture of the look just drawn there.
    void Keep(const FieldLook& look, const QRect& rect);
    void Clear() { kept_.clear(); }

    // The most texts whose pictures are kept; at that many they all go (a game shows a hundred
    // or so looks again and again; a picture is a few kilobytes).
    static constexpr std::size_t kTextsKept = 256;

private:
    std::unordered_map<QString, std::vector<std::pair<FieldLook, FieldPicture>>> kept_;
};

}  // namespace rvz
