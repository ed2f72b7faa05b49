#include "model/score_records.h"

#include "core/error.h"
#include "platform/clock.h"

#include <QtGlobal>

namespace rvz {

namespace {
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

void AddRoundToScoreboard(int playerRoundScore, int opponentRoundScore) {
    try {
        ScoreState& s = Scores();
        if (s.RoundCount >= kMaxRounds) {
            qWarning("Round %d:%d not recorded: the game already holds %d rounds", playerRoundScore, opponentRoundScore,
                     kMaxRounds);
            return;
        }
        const int r = ++s.RoundCount;
        s.RoundHistory(r, kRoundSkill) = s.RoundOpponentSkill;
        s.RoundHistory(r, kRoundDate) = DateCode();
        s.RoundHistory(r, kRoundPlayerScore) = playerRoundScore;
        s.RoundHistory(r, kRoundOpponentScore) = opponentRoundScore;
        s.RoundOpponentSkill = 0;
    } catch (...) {
        ReportCurrentError(Where("Scoring:AddRoundToScoreboard", playerRoundScore, opponentRoundScore));
    }
}

void SubtractRoundFromScoreboard(int playerRoundScore, int opponentRoundScore) {
    try {
        ScoreState& s = Scores();
        for (int column = 1; column <= 4; ++column) s.RoundHistory(s.RoundCount, column) = 0;
        --s.RoundCount;
    } catch (...) {
        ReportCurrentError(Where("Scoring:SubtractRoundFromScoreboard", playerRoundScore, opponentRoundScore));
    }
}

void ResetRoundScores() {
    Scores().RoundOpponentSkill = 0;
    Scores().RoundCount = 0;
}

QString SkillNames(int level) {
    static const QString names[kSkillLevels] = {QStringLiteral("Carefree"), QStringLiteral("Novice"),
                                                QStringLiteral("Standard"), QStringLiteral("Expert"),
                                                QStringLiteral("Champion"), QStringLiteral("Master")};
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
    return 0;
}

std::int32_t DateDecode(std::int32_t code) {
    try {
        return DateSerial(kDateCodeZero) + code;
    } catch (...) {
        ReportCurrentError(Where("Scoring:DateDecode", code));
    }
    return 0;
}

}  // namespace rvz
