// The mouse pointer. A program-wide pointer, while it is not 0, shows over every window of the
// program; otherwise each window (and control) shows its own. Pointers are the standard ones by
// number, or 99, an image of our own with its hot spot.
//
// Moving the pointer is done where the window system allows it; elsewhere (some desktops forbid
// it) it is quietly left where it is.
#pragma once

#include <QCursor>
#include <QImage>
#include <QPoint>

class QWidget;

namespace rvz::pointer {

// Standard pointer numbers.
inline constexpr int Default = 0;
inline constexpr int Arrow = 1;
inline constexpr int Cross = 2;
inline constexpr int IBeam = 3;
inline constexpr int Icon = 4;
inline constexpr int Size = 5;
inline constexpr int SizeNESW = 6;
inline constexpr int SizeNS = 7;
inline constexpr int SizeNWSE = 8;
inline constexpr int SizeWE = 9;
inline constexpr int UpArrow = 10;
inline constexpr int Hourglass = 11;
inline constexpr int NoDrop = 12;
inline constexpr int ArrowHourglass = 13;
inline constexpr int ArrowQuestion = 14;
inline constexpr int SizeAll = 15;
inline constexpr int Custom = 99;

// The cursor of a standard number (0 and unknown numbers: the arrow).
QCursor StandardCursor(int number);
// Gives a window or control the pointer of a standard number: 0 its default, 99 (the image set
// apart) leaves the one it shows.
void ShowOn(QWidget& widget, int number);
// A pointer from an image (transparent where the image is) with its hot spot.
QCursor FromImage(const QImage& image, int hotX, int hotY);

// The program-wide pointer: a standard number, 99 for the image set by SetProgramImage, 0 none.
int ProgramPointer();
void SetProgramPointer(int number);
void SetProgramImage(const QCursor& cursor);

// Where the pointer is, in screen pixels, and moving it there.
QPoint Position();
void MoveTo(int x, int y);
// Onto a point of a control, in the control's own pixels, mapped to the screen through its place
// (the window's frame, caption and menu bar count as they are drawn); the point may lie outside
// the control. A move still waiting (below) is dropped.
void MoveOnto(const QWidget& control, QPoint point);
// The same for a control of a window that may not be on the screen yet (a dialog pointing at its
// button while it loads): the pointer moves once the window shows and the desktop has placed it,
// as only then is the control's place on the screen known. A later move onto a control drops a
// move still waiting.
void MoveOntoOnceShown(const QWidget& control, QPoint point);

// Forgets the program-wide pointer (tests).
void Reset();

}  // namespace rvz::pointer
