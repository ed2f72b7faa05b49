// The desktop's programs and the clipboard: opening documents, folders and web pages with the
// programs the desktop associates with them, starting programs of our own choosing, and the
// clipboard's text.
//
// Programs are always started from a program path and a list of arguments, never from one
// command line through a command interpreter, so no text the program passes on (a file name, a
// player's name) can change what is run.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace rvz::shell {

// The desktop's opener (xdg-open) tells by its exit status whether a program took the target.
// Where the desktop has no opener of its own it runs the program it found in the foreground until
// that ends: an opener still running after this long has handed over. Its scripts ask the session
// bus and the window system first, which on a loaded computer takes seconds even to fail.
inline constexpr int kOpenerAnswerMs = 10000;

// Opens a document, a folder or a web address ("http:", "https:", "mailto:") with the desktop's
// program for it. False when there is nothing to open or no program took it, as the opener
// answers; it yields to the event loop for that answer, at most answerMs.
bool Open(const QString& target, int answerMs = kOpenerAnswerMs);
// The desktop file of the program that opens a document ("" when there is none, or the document
// is missing).
QString AssociatedProgram(const QString& file);

// Starts a program that lives on independently, also after this one ends. False when it could
// not be started.
bool StartDetached(const QString& program, const QStringList& arguments);

// A program this copy starts and owns: it is ended when this copy ends, unless it ended before.
// Children are known by a number; 0 is "none".
using ChildId = int;
inline constexpr int kStillActive = 259;
// 0 when the program could not be started. The child gets the environment given (by default this
// program's own): a value meant for the child alone travels there, never on its command line, which
// every user of the computer can read.
ChildId StartChild(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
bool ChildRunning(ChildId child);
// The exit code of a child that ended; kStillActive while it runs; -1 for a number that names no
// child of ours.
int ChildExitCode(ChildId child);
// Ends a child of ours. True when it was running and has been ended; numbers that are not our
// children end nothing.
bool EndChild(ChildId child);
// Ends every child still running and forgets them all (shut-down, tests).
void EndAllChildren();

// Runs a program and waits for it, at most timeoutMs (the event loop waits too). A program still
// running at the time-out is ended.
struct RunResult {
    bool started = false;
    bool finished = false;
    int exitCode = -1;
};
RunResult Run(const QString& program, const QStringList& arguments, int timeoutMs);

QString ClipboardText();
void SetClipboardText(const QString& text);
void ClearClipboard();

}  // namespace rvz::shell
