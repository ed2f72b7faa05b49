// Where the games won by each side show: the two banners at the top corners of the main window
// (picBanner 0 the player's, 1 the opponent's), the top line of the score sheet, the status bar's
// message field or the window's caption, chosen by the preferences SheetScores, StatusScores and
// TitleBarScores (the banners only when all three are off). The caption names the tournament
// sequence in play.
#pragma once

#include <QString>

namespace rvz {

// The main window's caption for the preferences and scores in force.
QString ScoremastTitle();
// A banner's games line: " 1 Game", " 0 Games", " 3 Games".
QString BannerGamesLine(int gamesWon);
// Shows the games won where the preferences say, sets the caption (when it differs) and redraws
// the score sheet.
void CheckScoremasts();

}  // namespace rvz
