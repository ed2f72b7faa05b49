// The scores of the current scoreboard kept in memory: every scoring event of the round in play,
// one row per completed round of the game in progress, games won, session totals, the day stamp
// that round and game records carry, and the names of the skill levels. Scoring (src/scoring)
// reads and writes the scoreboard files; the saved game and the undo snapshots keep this state.
#pragma once

#include "model/state.h"
#include "platform/basic.h"

#include <QDate>
#include <QString>

#include <cstdint>

namespace rvz {

// One scoring event of the round in play. Text is "Trick" for a trick (the only way to tell a
// trick from the rest), a meld's display name, or the text of the dix dealt.
struct ScoreEntry {
    int Side = 0;
    QString Text;
    int Points = 0;
    int CardA = 0;       // a trick's winning card
    int CardB = 0;       // the card it beat
    int MeldType = 0;
    int MeldDetail = 0;  // a marriage's, flush's or sequence's suit; a four of a kind's value
};

inline constexpr int kMaxScoreEntries = 80;
// The skill levels 0..5, the opponent's and the auto player's.
inline constexpr int kSkillLevels = 6;
inline constexpr int kMaxRounds = 80;

// Columns of a round row.
inline constexpr int kRoundSkill = 1;
inline constexpr int kRoundDate = 2;
inline constexpr int kRoundPlayerScore = 3;
inline constexpr int kRoundOpponentScore = 4;

struct ScoreState {
    VbArray<ScoreEntry, 1, kMaxScoreEntries> ScoreEntries{};
    int ScoreEntryCount = 0;
    // One row per completed round of the game in progress: skill mark, date code, the player's and
    // the opponent's round score. Rows above RoundCount are stale.
    VbArray2<std::int32_t, 1, kMaxRounds, 1, 4> RoundHistory{};
    int RoundCount = 0;
    // The skill mark of the round in play; after a game is recorded, the game's mark.
    int RoundOpponentSkill = 0;
    int PlayerGamesWon = 0;
    int OpponentGamesWon = 0;
    // The winner of the last finished game of the scoreboard (level totals are the opponent's
    // win); kNoSide while it holds none. The loser leads the next game with "LoserStarts".
    int LastGameWinner = kNoSide;
    std::int32_t SessionPlayerPoints = 0;
    std::int32_t SessionOpponentPoints = 0;
    // A change of player is under way (the automatic pointer leaves the start button alone).
    bool SwitchingPlayers = false;
    int SavedGameCount = 0;
    int SavedRoundCount = 0;
    bool ScoreboardDirty = false;
    // The seed the scoreboard last read or saved names for the game in progress (its separator
    // line's; -1 none): the saved game's record holds none, and the reader gives it to the game it
    // resumes when that game's pack was dealt from it.
    double SavedGameSeed = -1.0;
};

ScoreState& Scores();
void ResetScores();

// Appends a scoring event; a round holds 80 at most, a further one is refused with a warning.
void AddScoreEntry(int side, const QString& text, int points, int cardA, int cardB, int meldType, int meldDetail);
// Appends a won trick's entry (text "Trick", its points, the winning and the beaten card). A dix
// that scored as it was played in this trick (its entry made at the play) is moved behind it, so
// that each entry follows the trick it belongs to, as the melds after a trick do.
void AddTrickEntry(int winner, int points, int winningCard, int beatenCard);
// Records the round just ended as the next row; a game holds 80 rows at most.
void AddRoundToScoreboard(int playerRoundScore, int opponentRoundScore);
// Takes the last row back (the scores only name the call in an error report).
void SubtractRoundFromScoreboard(int playerRoundScore, int opponentRoundScore);
// Empties the round rows for a new game.
void ResetRoundScores();

// The name of a skill level 0..5 ("Carefree", "Novice", "Standard", "Expert", "Champion",
// "Master"); error 9 for any other level.
QString SkillNames(int level);

// Days from 1 January 1994 to a date (negative before it); today's local date without one.
std::int32_t DateCode(const QDate& date);
std::int32_t DateCode();
// The platform's day number (days from 30 December 1899) of a date code.
std::int32_t DateDecode(std::int32_t code);

}  // namespace rvz
