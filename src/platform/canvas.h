// The drawing a form or a picture box keeps. Drawing goes into an image of the drawing area's
// size (the persistent image), and the window is painted from it whenever it is exposed, so
// what was drawn survives hiding, covering and showing. Coordinates are pixels of the drawing
// area, (0, 0) its top-left pixel; fractional coordinates round to the nearest pixel (halves to
// even).
//
// With AutoRedraw switched off, drawing reaches only the screen: it goes into a copy of the
// persistent image that is shown until the window is next hidden, resized or AutoRedraw is
// switched on again; then the persistent image shows again, unchanged.
//
// Lines cover their start point and stop one pixel short of their end point; boxes and filled
// boxes cover both corners. Text is printed at the current position, which is the top-left of
// the text, in the canvas font and fore colour, without smoothing so that text pixels take
// exactly that colour.
#pragma once

#include "platform/color.h"
#include "platform/gdi.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <optional>

class QPainter;
class QWidget;

namespace rvz {

// The font as a canvas prints in it: without smoothing, and with the face's full hinting, which
// is made for text without smoothing (the desktop's lighter hinting, made for smoothed text, opens
// gaps inside words at some sizes: "C ards" at 10 pixels).
QFont UnsmoothedFont(QFont font);
// Text printed without smoothing keeps its letters whole and apart from this size on (9 pixels at
// 96 dots an inch); smaller, strokes drop out and letters run together or split. What shrinks
// text to fit its place shrinks it no further.
inline constexpr double kSmallestLegibleFontSize = 6.75;
// How far what narrows text to fit its place narrows a face (percent of the face's own width);
// narrower, letters run together.
inline constexpr int kNarrowestLegibleStretch = 80;

class Canvas {
public:
    virtual ~Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The size of the drawing area in pixels.
    int ScaleWidth() const {
        SettleSize();
        return width_;
    }
    int ScaleHeight() const {
        SettleSize();
        return height_;
    }

    Color BackColor() const { return backColor_; }
    // Erases what was drawn: the area shows the new colour (and the picture, if any).
    void SetBackColor(Color c);
    Color ForeColor() const { return foreColor_; }
    void SetForeColor(Color c) { foreColor_ = c; }
    // Text printed on a transparent background (the default) or on the back colour.
    bool FontTransparent() const { return fontTransparent_; }
    void SetFontTransparent(bool transparent) { fontTransparent_ = transparent; }
    bool AutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool on);

    const QFont& CanvasFont() const { return font_; }
    void SetCanvasFont(const QFont& font);
    QString FontName() const { return font_.family(); }
    void SetFontName(const QString& name);
    double FontSize() const { return font_.pointSizeF(); }
    void SetFontSize(double points);
    bool FontBold() const { return font_.bold(); }
    void SetFontBold(bool on);
    bool FontItalic() const { return font_.italic(); }
    void SetFontItalic(bool on);
    bool FontUnderline() const { return font_.underline(); }
    void SetFontUnderline(bool on);

    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void SetCurrentX(double x) { currentX_ = x; }
    void SetCurrentY(double y) { currentY_ = y; }

    // Clears to the back colour (and the picture) and moves the current position to (0, 0).
    void Cls();
    void Line(double x1, double y1, double x2, double y2, std::optional<Color> color = std::nullopt);
    void Box(double x1, double y1, double x2, double y2, std::optional<Color> color = std::nullopt);
    void FilledBox(double x1, double y1, double x2, double y2, std::optional<Color> color = std::nullopt);
    void PSet(double x, double y, std::optional<Color> color = std::nullopt);
    // The colour of a pixel; gdi::kInvalidPixel outside the area.
    Color Point(double x, double y) const;
    // Prints at the current position. Line breaks in the text start new lines at x = 0. Afterwards
    // the position is at the start of the next line, or, without newLine, right after the text.
    void Print(const QString& text, bool newLine = true);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    // Paints a picture in with its top-left at (x, y), at its size or stretched to w x h.
    void PaintPicture(const gdi::Surface& picture, int x, int y);
    void PaintPicture(const gdi::Surface& picture, int x, int y, int w, int h);

    // The picture the area shows under the drawing; Cls and a new back colour restore it.
    const gdi::Surface& Picture() const { return picture_; }
    virtual void SetPicture(const gdi::Surface& picture);

    // The device context for block copies: the persistent image (or, with AutoRedraw off, the
    // screen's copy). Copies into it show after Refresh.
    gdi::Surface& Dc();
    const gdi::Surface& Dc() const;
    // Shows the drawing now. A view that shows this very drawing already, whole and in place, is
    // not painted again.
    void Refresh();

protected:
    explicit Canvas(QWidget& view);
    // Sets the drawing area's size, keeping what lies inside both sizes. The pixels follow at the
    // first drawing, reading or painting after it, so that an area sized step by step (a window
    // placed and sized, its menu bar filled) is sized once.
    void ResizeCanvas(int width, int height);
    // Brings a size change that is still to come (a layout put off) into effect.
    virtual void SettleSize() const {}
    // Paints the drawing with its top-left at the painter's origin; `whole` when the paint covers
    // the whole view, so that the view is known to show this drawing until it changes.
    void PaintCanvas(QPainter& painter, bool whole = false) const;
    // The view moved, was resized, hidden or shown, or its frame changed: what it showed is not
    // known to stand any more.
    void ForgetShown() {
        shownKey_ = 0;
        updateAsked_ = false;
    }
    // The window was hidden or exposed anew: a screen-only drawing is gone.
    void DropScreenDrawing();
    QWidget& View() const { return view_; }

private:
    // What printing needs of the canvas font, kept until the font changes: its number among the
    // fonts measured (see fonts::FontId), line height and ascent. Generation 0: not known.
    struct PrintFont {
        std::uint64_t generation = 0;
        int id = 0;
        int height = 0;
        int ascent = 0;
    };
    const PrintFont& Measures() const;
    gdi::Surface& Target();
    void Changed();
    // The persistent image at the area's size, with a clear still owed painted.
    gdi::Surface& Persistent() const;
    // Clears to the back colour and the picture when the pixels are next needed: a window cleared
    // while it is made, and then sized or cleared again before anything is drawn, is painted once
    // at its last size.
    void ClearLater();

    QWidget& view_;
    // The drawing the view was last painted from whole: the surface and the identity of its pixels
    // then (0: none known). A refresh while it still shows them paints nothing.
    mutable const gdi::Surface* shownFrom_ = nullptr;
    mutable qint64 shownKey_ = 0;
    // A paint of the view was asked for since it was last painted.
    mutable bool updateAsked_ = false;
    int width_ = 0;
    int height_ = 0;
    mutable gdi::Surface image_;
    // A clear owed to the persistent image, and the size of the area when it was asked for: the
    // picture shows within that size only, as it would have had the clear been painted at once.
    mutable bool clearOwed_ = false;
    int clearWidth_ = 0;
    int clearHeight_ = 0;
    std::optional<gdi::Surface> screen_;
    gdi::Surface picture_;
    QFont font_;
    mutable PrintFont printFont_;
    Color backColor_ = kButtonFace;
    Color foreColor_ = kButtonText;
    bool fontTransparent_ = true;
    bool autoRedraw_ = true;
    double currentX_ = 0;
    double currentY_ = 0;
};

}  // namespace rvz
