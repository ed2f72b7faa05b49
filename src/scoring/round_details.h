// Two read-only reports in the message box: the round details (every point scored so far in the
// round in play, side by side, each scoring trick with its cards and number, the melds made right
// after a trick on that trick's line) and the hall of fame (the highest and lowest game totals of
// the player and of the opponent and the widest and narrowest margins of games won and lost, over
// the scoreboards of every player).
#pragma once

#include <QString>
#include <QStringList>

namespace rvz {

// The text of the round details ("No points scored yet." without entries).
QString RoundDetailsText();
// Shows the round details titled "Points Scored In Round n".
void ShowRoundDetails();

struct HallOfFame {
    // "" when no game has been completed.
    QString text;
    // The players whose scoreboard could not be read, left out.
    QStringList leftOut;
};
HallOfFame HallOfFameText();
// Shows the hall of fame, and in a plain notice the players left out.
void ShowHOF();

}  // namespace rvz
