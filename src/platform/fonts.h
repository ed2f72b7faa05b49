// Fonts as the game names and measures them. The game names Windows faces; "MS Sans Serif" and
// "MS Shell Dlg" (the dialog faces) stand for the desktop's default dialog font, "Courier" and
// "Courier New" for a fixed-pitch face (Liberation Mono where installed), "Times New Roman" and
// "Arial" for their metric twins Liberation Serif and Liberation Sans where installed, and any
// other face that is not installed is left to the font matcher, which finds the nearest one.
//
// Texts are measured as the game's layout expects: a text may hold line breaks (CR LF, LF or CR);
// its height is the number of lines times the font's line height and its width that of its widest
// line. "&" is measured as it stands (a caller that shows access keys measures the shown text).
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace rvz::fonts {

// The installed face a font name stands for.
QString ResolveFaceName(const QString& name);
// The desktop's dialog font (family and size in points).
QString DialogFontFamily();
double DialogFontSize();

// The desktop's general font (the one its panels and status bars use).
QFont GeneralFont();
// A font's size in points; one given in pixels counts 0.75 point a pixel (96 pixels an inch).
double PointSize(const QFont& font);
// The smallest size in points a face takes: 1 for a scalable face, else the smallest of its
// bitmap sizes.
double SmallestPointSize(const QString& name);

// The font families installed, in alphabetical order.
QStringList Families();
// True when a face of that name (after resolving) is installed, letter case ignored.
bool IsInstalled(const QString& name);

// A font from the game's properties; a size of 0 or less keeps the dialog font's size.
QFont Make(const QString& name, double pointSize, bool bold = false, bool italic = false,
           bool underline = false, bool strikeout = false);

// The text split into its lines at CR LF, LF and CR.
QStringList Lines(const QString& text);
// Whether the text has no line break.
bool IsOneLine(const QString& text);
// Width of the widest line and height of all lines, in pixels. The widths are kept for the texts
// measured lately.
int TextWidth(const QFont& font, const QString& text);
int TextHeight(const QFont& font, const QString& text);
// The width of one line (no line breaks), from the widths kept when it was measured lately.
int LineWidth(const QFont& font, const QString& line);

// The widest stretch of the font, from 100 (the face's own width) down to `narrowest` percent, at
// which none of the texts (one line each) is wider than `width` pixels; `narrowest` when even
// that is too wide.
int StretchToFit(const QFont& font, const QStringList& texts, double width, int narrowest);

// A number for a font among the fonts measured lately, so that what is kept for a text in a font
// is found by comparing numbers instead of fonts: equal fonts have the same number. The numbers
// hold while FontGeneration() stays the same; when it changes, every font is numbered anew.
int FontId(const QFont& font);
std::uint64_t FontGeneration();
// The line height and ascent of a font numbered in the current generation.
int LineHeight(int fontId);
int Ascent(int fontId);
// TextWidth and LineWidth for a font numbered in the current generation.
int TextWidth(int fontId, const QFont& font, const QString& text);
int LineWidth(int fontId, const QFont& font, const QString& line);

// A number that changes whenever what is measured or drawn in a font may have changed (fonts
// installed or removed, another application font), for what keeps measured or drawn texts.
std::uint64_t FontEpoch();

}  // namespace rvz::fonts
