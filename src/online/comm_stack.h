// The message log of the game link, kept in developer mode only: the last 30 messages that
// crossed the link, receipts and confirmations included, newest in slot 1, a message repeated
// right after itself counted instead of added. It lives in memory only; the online status report
// shows it. Outside developer mode nothing is added, so it stays empty.
#pragma once

#include <QString>

namespace rvz {

// Adds one entry ("In:" or "Out:", the sequence digit, the code, the data), in developer mode.
void AddToCommStack(const QString& direction, int sequence, const QString& code, const QString& data);
// The newest n entries (1..30) as lines, oldest first: a receipt on a line of its own, its
// confirmation on the same line, the actions of a long "OR" broken before a "#"; "" when none.
QString CommStackString(int n);

}  // namespace rvz
