// Card design files: where a design's layout files and pictures lie, the layout file's line
// syntax, and the reading of a layout file with its design bitmap into CardDisplay().CardLayout.
//
// A layout file is Windows-1252 text of "Key = Value" lines (a line ends in CR LF, CR or LF);
// blanks around a line, its key and its value are dropped, empty lines and lines starting with "'"
// are skipped, and a line splits at its first "=". Keys are exact, case included; unknown keys are
// skipped. A value with commas is a list of whole numbers that fills a scratch list of four slots,
// kept from line to line within a file.
#pragma once

#include <QString>
#include <QStringList>

namespace rvz {

// The pixel sizes of a size class: design cell (= drawn card) width and height, glyph side. A
// class other than 1, 2 or 3 has the sizes of class 4.
struct DesignGeometry {
    int cellWidth;
    int cellHeight;
    int glyphSize;
};
DesignGeometry GeometryOfClass(int sizeClass);
// The size class of a design bitmap of that exact size (5 cells by 6), 0 for any other size.
int ClassOfBitmap(int width, int height);

// An own design (one the player added) is named with " *" after its name.
bool IsOwnDesign(const QString& design);
// The design's name without the own-design mark.
QString BareDesignName(const QString& design);
// The layout file of a design for a size class: the program folder's Cards/Layouts, or for an own
// design the scoreboard folder's CustomCards/Layouts.
QString LayoutFilePath(const QString& design, int sizeClass);

// The lines of a layout file. Raises error 53 when the file is missing and 70 when it cannot be
// read, is no ordinary file (a folder, a pipe: never waited on) or is larger than a layout can be.
QStringList ReadLayoutLines(const QString& path);
// One line by the layout syntax: false for an empty line or a comment, otherwise its key and
// value. Error 5 for any other line without "=".
bool SplitLayoutLine(const QString& line, QString& key, QString& value);

// Reads ActiveLayoutFile into CardLayout, loads and checks its design bitmap into Picture2 and
// sets the class sizes. A design bitmap that is missing, unreadable or of no class size is told in
// the plain box and refused: the previous design (layout values, image folder, design bitmap) is
// kept and the answer is false. So is a layout file that cannot be read or holds a line that is
// not understood (a line without "=", a number that is none or outside 16 bits, a text with a
// comma, a fifth list item) or a number the card cannot be drawn from (a place off the card of
// the design's class, a corner block wider or taller than the card's inside, a shift of more than
// the card's size: its last line for that key is named), told in the plain box with its path and
// line, and marked LayoutUnreadable.
bool GetParameters();
// The text of that box: the file, and the line number and the line (cut at 60 characters) when a
// line is at fault (lineNumber from 1; 0 when the file itself cannot be read).
QString UnreadableLayoutText(const QString& path, int lineNumber, const QString& line);

}  // namespace rvz
