// The program's only message box. A text of any length (continued on a second label past 1024
// characters), the program's picture for a Kind above 0, up to four buttons with the caller's
// captions, and on request a "Don't show this again" box; sized to its text and buttons, placed
// over the main window, spoken when the caller prepared a text (Core().SpeechText), and shown
// modally. Returns the number (1 to 4) of the button pressed; Default when the box closed without
// a button, was not shown, or was skipped during the tutorial; 0 when another box was already open
// or a failure came before an answer.
//
// Texts break their lines with NewLine or CR LF and write "&&" for an ampersand.
//
// During an online game a peer lost while the box is up is left to the box (no box can show over
// it): once it has closed, the loss is told, and the link torn down then or, while an action below
// the box still runs (MustWait), at that action's end.
#pragma once

#include <QString>

namespace rvz {

// A text as the box shows it: "&" written "&&", so that a path or a player's own text shows every
// "&" it holds instead of underlining the next character. Every message showing such a text
// passes it through here.
QString EscapeAmpersands(const QString& text);

// The outer width, in pixels, that a window needs for the window manager to show its title whole
// beside the title bar's icon and buttons.
int TitleBarWidth(const QString& title);

// Presses button 1 to 4 of the box on top for a voice command: the box closes and ShowMessage
// returns the answer. What a click on the button does besides (the scoreboard, the music panel's
// commands) does not happen. Nothing happens when no box is open.
void PressMessageButton(int answer);

// What a box answers that closed without a button, was not shown or was skipped: its Default,
// unless the caller names another (a box whose default acts, and whose close must not).
inline constexpr int kAnswerDefault = -1;

int ShowMessage(const QString& message, int kind, const QString& button1, const QString& button2,
                const QString& button3, const QString& button4, int defaultAnswer, const QString& title,
                int noButtonAnswer = kAnswerDefault);

}  // namespace rvz
