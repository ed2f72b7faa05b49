// What the game waits for and what the player is told: the play status (PlayStatus), the status
// bar's message field, and the announcement of who starts a round.
#pragma once

#include "model/state.h"

#include <QString>

namespace rvz {

// Status codes of the message field that callers name.
inline constexpr int kCodeSettingUp = 1;
inline constexpr int kCodeReady = 13;
inline constexpr int kCodeOpponentThinking = 10;
inline constexpr int kCodePressToStart = 16;
// While an automatic mode plays a round the code becomes the side whose turn it is.
inline constexpr int kCodeAutoPlayersTurn = 901;
inline constexpr int kCodeAutoOpponentsTurn = 902;

// Records the status and, unless an automatic mode plays, readies the player's input for it and
// shows its instruction: 2 the take (meld first when the player may), 3 the play (the text follows
// the selected cards), 5 and 999 nothing more.
void SetPlayStatus(int status);
// The text of a status code as the message field shows it: in an automatic mode the mode's name
// with the turn, else the plain text unless the status messages are switched off. While an
// automatic mode plays a round the code becomes 901 (the player's turn) or 902.
QString StatusText(int& code);
// Shows the text of a status code in the message field (code 16 is printed beside the start
// button instead) and keeps the code in StatusCode; the field is not drawn again for the same
// text unless a rule message covers it.
void ShowStatusDisplay(int& code);
void ShowStatusDisplay(const int& code);
// Announces who leads the round's first trick (5 the opponent, 10 the player): the opponent's
// remark and, outside the automatic modes, a box with the reason.
void ShowStarter(int starter);

}  // namespace rvz
