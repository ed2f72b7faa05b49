// The View menu: its opening, the reviews of both sides' meld groups, the scoreboard window by
// rounds and by games, the league table and the hall of fame (after the offer to save the
// scoreboard first), the music's status box, the toolbar hidden or shown, the rules panel's two
// pages and the whole table drawn again. "Review &Tricks" and "&Points Details" are the card
// display's and scoring's, called by the routing.
#pragma once

#include <QString>

namespace rvz {

// The View menu opens.
void ClickmenuView();
// The meld groups of the player and of the opponent, left to right, in a box.
void ClickmenuShowMeldTypes();
void ClickmenuShowOppMeldTypes();
// The texts of those boxes.
QString PlayerMeldTypesText();
QString OpponentMeldTypesText();
// The scoreboard window listing rounds, and games (nothing while an automatic mode plays).
void ClickmenuScoreRounds();
void ClickmenuScoreboard();
// The league table and the hall of fame; while a finished game of the session is not in the file,
// the player is offered its save first.
void ClickmenuLeague();
void ClickmenuHallOfFame();
// The music's status box; its answer skips, pauses or resumes.
void clickmenuMusicNowPlaying();
// The status box's text: the track's folder, the mode, the file and how far it has played.
QString MusicStatusText();
// What the box's answer does once it has closed: 1 (a spoken "Skip") the next track, 2 (a spoken
// "Pause" or "Resume", by the caption the box was built with) pause or resume; a click on those
// buttons acted inside the box, which stayed open.
void ActOnMusicAnswer(int answer, bool pauseShown);
// The toolbar hidden or shown by the item's caption, the table laid out again.
void clickmenuEnableToolbar();
// The rules panel changes between the rules and the bonuses.
void ClickmenuRulesBonuses();
// Every area of the table cleared and drawn again.
void RefreshDisplay();

}  // namespace rvz
