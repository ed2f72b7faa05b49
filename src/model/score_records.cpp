/*
 * Keeps the scoreboard in memory: the events of the round in play, and one row for each finished
 * round. Both tables are filled from 1 and guarded by a count, and a full table refuses the new
 * record with a warning, leaving the old ones alone. AddTrickEntry builds on AddScoreEntry and
 * then reorders the newest entries. Round rows are stamped with a day code that DateDecode turns
 * back into a platform day number.
 */
#include "model/score_records.h"

#include "core/error.h"
#include "model/deck.h"
#include "model/meld_codes.h"
#include "model/state.h"
#include "platform/clock.h"

#include <QtGlobal>

#include <vector>

namespace rvz {

namespace {
// DateCode and DateDecode must share this base, or codes already stored would decode to other
// days.
const QDate kDateCodeZero(1994, 1, 1);
}  // namespace

ScoreState& Scores() {
    static ScoreState state;
    return state;
}

void ResetScores() { Scores() = ScoreState{}; }

void AddScoreEntry(int side, const QString& text, int points, int cardA, int cardB, int meldType, int meldDetail) {
    try {
        ScoreState& s = Scores();
        // The 80th entry is still accepted and the 81st refused. The count stays unchanged on
        // refusal, which is how AddTrickEntry notices it.
        if (s.ScoreEntryCount >= kMaxScoreEntries) {
            qWarning("Score entry \"%s\" of side %d refused: the round already holds %d entries", qPrintable(text), side,
                     kMaxScoreEntries);
            return;
        }
        ++s.ScoreEntryCount;
        s.ScoreEntries[s.ScoreEntryCount] = ScoreEntry{side, text, points, cardA, cardB, meldType, meldDetail};
    } catch (...) {
        ReportCurrentError(Where("Scoring:AddScoreEntry", side, text, points, cardA, cardB, meldType, meldDetail));
    }
}

// Example: entries are 1 Trick, 2 a marriage, 3 the beaten side's dix, and the new trick lands at
// 4. If that dix scored at the play, the order becomes Trick, marriage, Trick, dix. The entry
// count does not change in the reordering.
void AddTrickEntry(int winner, int points, int winningCard, int beatenCard) {
    ScoreState& s = Scores();
    const int before = s.ScoreEntryCount;
    AddScoreEntry(winner, QStringLiteral("Trick"), points, winningCard, beatenCard, 0, 0);
    const int trick = s.ScoreEntryCount;
    if (trick == before) return;  // refused: the round's entries are full
    // Stays 0 in the first trick of a round, so the search below then reaches back to entry 1.
    int previousTrick = 0;
    for (int i = trick - 1; i >= 1 && previousTrick == 0; --i)
        if (s.ScoreEntries[i].Text == QLatin1String("Trick")) previousTrick = i;
    // A dix played undeclared scored the moment it was played: its entry, the last dix of its
    // side since the last trick, belongs to this trick. The game's rule decides which side's card
    // scored so, the state (phase, turned-up card) being as it was at the play.
    std::vector<bool> played(static_cast<std::size_t>(trick + 1), false);
    for (const int side : {winner, winner == kPlayerSide ? kOpponentSide : kPlayerSide}) {
        if (!PlayedDixScores(side == winner ? winningCard : beatenCard, true)) continue;
        // Searches backwards and stops at the first match, so at most one dix per side moves; an
        // earlier one keeps its place before the trick.
        for (int i = trick - 1; i > previousTrick; --i) {
            const ScoreEntry& e = s.ScoreEntries[i];
            if (e.Side == side && e.MeldType == kDix) {
                played[static_cast<std::size_t>(i)] = true;
                break;
            }
        }
    }
    // The trick's entry goes before them; every other entry keeps its place.
    std::vector<ScoreEntry> after;
    // Closes the gaps in place. The write position never passes the read position, so no unread
    // entry is lost.
    int to = previousTrick + 1;
    for (int i = previousTrick + 1; i < trick; ++i) {
        if (played[static_cast<std::size_t>(i)])
            after.push_back(s.ScoreEntries[i]);
        else
            s.ScoreEntries[to++] = s.ScoreEntries[i];
    }
    // With nothing taken out, each entry was copied onto itself and the trick is already last.
    if (after.empty()) return;
    // The trick must be copied down first, because the last dix put back lands on its old slot.
    s.ScoreEntries[to++] = s.ScoreEntries[trick];
    for (const ScoreEntry& e : after) s.ScoreEntries[to++] = e;
}

void AddRoundToScoreboard(int playerRoundScore, int opponentRoundScore) {
    try {
        ScoreState& s = Scores();
        if (s.RoundCount >= kMaxRounds) {
            qWarning("Round %d:%d not recorded: the game already holds %d rounds", playerRoundScore, opponentRoundScore,
                     kMaxRounds);
            return;
        }
        // The count goes up first because rows start at 1.
        const int r = ++s.RoundCount;
        s.RoundHistory(r, kRoundSkill) = s.RoundOpponentSkill;
        s.RoundHistory(r, kRoundDate) = DateCode();
        s.RoundHistory(r, kRoundPlayerScore) = playerRoundScore;
        s.RoundHistory(r, kRoundOpponentScore) = opponentRoundScore;
        // The mark now belongs to the stored row, so the next round starts without one.
        s.RoundOpponentSkill = 0;
    } catch (...) {
        ReportCurrentError(Where("Scoring:AddRoundToScoreboard", playerRoundScore, opponentRoundScore));
    }
}

// Needs at least one recorded round. The row is cleared before the count drops, because the count
// is its index.
void SubtractRoundFromScoreboard(int playerRoundScore, int opponentRoundScore) {
    try {
        ScoreState& s = Scores();
        for (int column = 1; column <= 4; ++column) s.RoundHistory(s.RoundCount, column) = 0;
        --s.RoundCount;
    } catch (...) {
        ReportCurrentError(Where("Scoring:SubtractRoundFromScoreboard", playerRoundScore, opponentRoundScore));
    }
}

// Only the count and the mark are reset; old rows stay in the array until new rounds overwrite
// them.
void ResetRoundScores() {
    Scores().RoundOpponentSkill = 0;
    Scores().RoundCount = 0;
}

QString SkillNames(int level) {
    static const QString names[kSkillLevels] = {QStringLiteral("Carefree"), QStringLiteral("Novice"),
                                                QStringLiteral("Standard"), QStringLiteral("Expert"),
                                                QStringLiteral("Champion"), QStringLiteral("Master")};
    // Raised to the caller, as there is no handler here.
    if (level < 0 || level >= kSkillLevels) Raise(err::SubscriptOutOfRange);
    return names[level];
}

std::int32_t DateCode(const QDate& date) { return static_cast<std::int32_t>(kDateCodeZero.daysTo(date)); }

std::int32_t DateCode() {
    try {
        return DateCode(Now().date());
    } catch (...) {
        ReportCurrentError(Where("Scoring:DateCode"));
    }
    // After an error the result is 0, the same code as 1 January 1994.
    return 0;
}

std::int32_t DateDecode(std::int32_t code) {
    try {
        // Code 10 gives 34345, as 1 January 1994 is day 34335.
        return DateSerial(kDateCodeZero) + code;
    } catch (...) {
        ReportCurrentError(Where("Scoring:DateDecode", code));
    }
    return 0;
}

}  // namespace rvz
