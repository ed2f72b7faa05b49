// The labels of the status bar: every ground, 3-D frame and caption on picStatusBar is drawn by
// ShowPressLabel, in the bar's current font, text colour and boldness (which its callers set).
// A raised label (an icon button, the action button) is flat until the bar is live (a button is
// hovered, AutoPlay runs, the start button waits or the tutorial runs); a sunken one (a field, a
// pressed button) always has its frame. A caption that does not fit its field is shortened with
// "...": at its end, or at its start for the spoken words of a voice command, whose mark then
// moves left with the words cut away.
#pragma once

#include "display/step_watch.h"
#include "platform/canvas.h"
#include "platform/color.h"

#include <QRect>
#include <QString>

#include <functional>

namespace rvz {

// Label styles: raised 0 an icon button, 1 the action button (caption centred on it); sunken 2 an
// icon button pressed, 4 a field, 41 the message field with spoken words that make no command
// (yellow up to the voice mark), 5 the action button pressed (caption one pixel right of and
// lower than the raised one). Any other style is drawn as 2.
inline constexpr int kLabelIconUp = 0;
inline constexpr int kLabelActionUp = 1;
inline constexpr int kLabelIconDown = 2;
inline constexpr int kLabelField = 4;
inline constexpr int kLabelSpokenField = 41;
inline constexpr int kLabelActionDown = 5;
// The rectangle filled with the label's colour; any other value (kLabelOutline) only outlines it.
inline constexpr int kLabelFilled = 1;
inline constexpr int kLabelOutline = 4;

// The fixed colours of the bar.
inline constexpr Color kBarGrey = RGB(128, 128, 128);
inline constexpr Color kBarYellow = RGB(255, 255, 0);

// A caption as it fits its field.
struct FittedCaption {
    QString text;
    // How far the voice mark moves left (cut at the start only).
    double markShift = 0;
    // Nothing was left to cut and "..." alone is as wide as the field: it is shown clipped.
    bool clipped = false;
};

// The caption as it is shown in a field of a width: as it stands when it is narrower than the
// field (measured on the canvas in its font); else shortened as one character at a time would: at
// its end until it and "..." are narrower than the field, then "..." after it; or, fromStart, at
// its start until "..." and it are, the removed characters' widths added to the mark's shift, then
// "..." before it and the width of "..." taken off the shift. Widths grow with every character, so
// the cut is found by halving instead of one character at a time.
FittedCaption FitCaption(const Canvas& bar, const QString& text, int fieldWidth, bool fromStart);

// Draws one label from (left, top + 1) to (right, bottom + 1): the ground or outline in colour,
// the frame of its style and the caption, shortened when it does not fit; the bar is refreshed
// unless a whole redraw defers it. Returns the rectangle of the bar that holds every pixel it set
// (the ground, the frame, the caption's ink); empty when no bound is worked out (a caption clipped,
// or of several lines).
QRect ShowPressLabel(int style, int left, int right, int top, int bottom, Color colour, int fill, const QString& text);

// Tells the watcher of a label asked for that is not drawn because the bar shows it already.
void NoteLabelShown(int style, int left, int right, int top, int bottom, Color colour, int fill, const QString& text);

// Tests see every label as it is asked for: "ShowPressLabel" with style, left, right, top, bottom,
// colour, fill and the text as given. An empty function stops watching.
void WatchStatusLabels(StepWatcher watcher);

// Shows or hides the two banners, the score sheet (cleared before it is hidden) and the status
// bar together; nothing while the display is frozen.
void ShowLabels(bool visible);

}  // namespace rvz
