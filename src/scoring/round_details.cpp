/*
 * Builds two texts from stored scores and shows them in the message box. RoundDetailsText runs
 * SideSection once for each side over the same entry list, where the order of the entries decides
 * which trick a meld is printed with. HallOfFameText reads the listed players' scoreboards through
 * FinishedGamesOf and keeps running records, noting and skipping a player whose file fails. Other
 * errors pass through the text builders to the two Show functions, which report them.
 */
#include "scoring/round_details.h"

#include "audio/speech_output.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/state.h"
#include "model/cards.h"
#include "model/score_records.h"
#include "model/scoreboard_lines.h"
#include "model/state.h"
#include "scoring/player_list.h"
#include "scoring/scoreboard_file.h"

#include <vector>

namespace rvz {

namespace {

// An entry counts as a trick when its text equals this word exactly; other texts are printed as
// they are.
const QString kTrick = QStringLiteral("Trick");
const QString kHallOfFame = QStringLiteral("Hall Of Fame");

// One side's part of the round details: the heading, then its tricks and melds.
QString SideSection(int side) {
    const GameState& g = Game();
    const ScoreState& s = Scores();
    QString text = side == kOpponentSide
                       ? QStringLiteral("Opponent (") + QString::number(g.OpponentRoundScore) + QStringLiteral(" points) :")
                       : QStringLiteral("Player (") + QString::number(g.PlayerRoundScore) + QStringLiteral(" pts) :");
    // Counts the trick entries of both sides: if the opponent has the first and the player the
    // second, the player's section says "Trick 2".
    int trick = 0;
    // True while the latest trick entry belongs to this side, so that melds after it continue its
    // line.
    bool trickLineOpen = false;
    int joined = 0;
    bool any = false;
    // Entries are numbered from 1, so the last index is ScoreEntryCount itself.
    for (int i = 1; i <= s.ScoreEntryCount; ++i) {
        const ScoreEntry& e = s.ScoreEntries[i];
        const bool isTrick = e.Text == kTrick;
        // Done before the side test, because the other side's trick must also advance the number
        // and close this side's line; otherwise a later meld would be joined to the wrong trick.
        if (isTrick) {
            ++trick;
            trickLineOpen = false;
            joined = 0;
        }
        // A meld of the other side is passed over without closing this side's line.
        if (e.Side != side) continue;
        any = true;
        if (isTrick) {
            // Within one suit the value alone identifies the beaten card; otherwise its full
            // description is needed.
            const QString beaten = SuitOf(e.CardB) == SuitOf(e.CardA) ? DescribeValue(e.CardB) : DescribeCard(e.CardB);
            text += NewLine + QStringLiteral("    ") + QString::number(e.Points) + QStringLiteral(" for ") +
                    DescribeCard(e.CardA) + QStringLiteral(" over ") + beaten + QStringLiteral(" (Trick ") +
                    QString::number(trick) + QStringLiteral(")");
            trickLineOpen = true;
            continue;
        }
        if (trickLineOpen) {
            // The first meld after a trick raises joined from 0 to 1. The second finds 1, breaks
            // the line, sets -2 and ends at -1; the third gives 0 and the fourth 1, so the fifth
            // breaks again. The trick's own line thus holds one meld and a continuation line up to
            // three.
            if (joined > 0) {
                text += NewLine + QString(12, QLatin1Char(' '));
                joined = -2;
            }
            text += QStringLiteral(" + ");
            ++joined;
        } else {
            // Without an open trick line the meld gets a line of its own, and so does the next,
            // since trickLineOpen stays false.
            text += NewLine + QStringLiteral("    ");
            joined = 0;
        }
        text += QString::number(e.Points) + QStringLiteral(" for ") + e.Text;
    }
    // Reached when the round has entries but none for this side.
    if (!any) text += NewLine + QStringLiteral("    No points");
    return text;
}

// One place of the hall of fame: the value, whose it is and in which game.
struct Fame {
    // A starting value of -1 or 9999 left here means that no game has taken the place yet.
    std::int64_t value;
    QString name;
    int game = 0;
};

// The completed games of a player's scoreboard, as (player's total, opponent's total).
std::vector<std::pair<std::int64_t, std::int64_t>> FinishedGamesOf(const QString& player) {
    std::vector<std::pair<std::int64_t, std::int64_t>> games;
    ScoreRecordReader reader(ReadScoreFile(ScoreboardFile(player)));
    while (!reader.AtEnd()) {
        const ScoreRecord r = reader.Next();
        // Only the records before the first separator count; a file without one is read to its
        // end.
        if (r.IsSeparator()) break;
        games.emplace_back(CLng(r.Player), CLng(r.Opponent));
    }
    return games;
}

}  // namespace

QString RoundDetailsText() {
    if (Scores().ScoreEntryCount == 0) return QStringLiteral("No points scored yet.");
    return SideSection(kOpponentSide) + NewLine + NewLine + SideSection(kPlayerSide);
}

void ShowRoundDetails() {
    try {
        // Built first, so that a failure here leaves the speech fields as they were and opens no
        // box.
        const QString text = RoundDetailsText();
        CoreState& core = Core();
        core.MessageVoice = 0;
        core.SpeechText = QStringLiteral("Points details");
        ShowMessage(text, 1, QStringLiteral("OK"), {}, {}, {}, 1,
                    QStringLiteral("Points Scored In Round ") + QString::number(Game().RoundNumber));
    } catch (...) {
        ReportCurrentError(Where("Scoring:ShowRoundDetails"));
    }
}

HallOfFame HallOfFameText() {
    HallOfFame result;
    // A highest place starts at -1 and a lowest at 9999. The same numbers are tested below to
    // recognise an unfilled place, so they must change together.
    Fame highPlayer{-1, {}}, lowPlayer{9999, {}}, highOpponent{-1, {}}, lowOpponent{9999, {}};
    Fame widestWin{-1, {}}, narrowestWin{9999, {}}, widestLoss{-1, {}}, narrowestLoss{9999, {}};
    // The comparisons are strict, so on a tie the game met first keeps the place.
    const auto above = [](Fame& f, std::int64_t v, const QString& name, int game) {
        if (v > f.value) f = {v, name, game};
    };
    const auto below = [](Fame& f, std::int64_t v, const QString& name, int game) {
        if (v < f.value) f = {v, name, game};
    };
    for (const QString& name : ListedPlayers()) {
        std::vector<std::pair<std::int64_t, std::int64_t>> games;
        try {
            // Assigned only when the whole read succeeds, so a scoreboard that fails halfway
            // contributes none of its games.
            games = FinishedGamesOf(name);
        } catch (...) {
            result.leftOut << name;
            continue;
        }
        // Restarts for each player, so a game number is the place within that player's own
        // scoreboard.
        int g = 0;
        for (const auto& [p, o] : games) {
            ++g;
            above(highPlayer, p, name, g);
            below(lowPlayer, p, name, g);
            // A player with games 500-320 and 410-450 gets a widest and narrowest win of 180 in
            // game 1 and a loss of 40 in game 2. A drawn game counts for the totals but for no
            // margin.
            if (p > o) above(widestWin, p - o, name, g);
            if (p > o) below(narrowestWin, p - o, name, g);
            above(highOpponent, o, name, g);
            below(lowOpponent, o, name, g);
            if (o > p) above(widestLoss, o - p, name, g);
            if (o > p) below(narrowestLoss, o - p, name, g);
        }
    }
    // No total was recorded, so the text stays empty, while leftOut still names the players
    // skipped.
    if (lowPlayer.value == 9999) return result;

    QStringList lines;
    const auto scores = [&lines](const Fame& player, const Fame& opponent) {
        lines << QStringLiteral("    Player: ") + QString::number(player.value) + QStringLiteral(" points scored by ") +
                     player.name + QStringLiteral(" in game ") + QString::number(player.game);
        lines << QStringLiteral("    Opponent: ") + QString::number(opponent.value) +
                     QStringLiteral(" points scored against ") + opponent.name + QStringLiteral(" in game ") +
                     QString::number(opponent.game);
    };
    const auto margins = [&lines](const QString& heading, const QString& verb, const Fame& widest, const Fame& narrowest) {
        // Without a single win, or a single loss, the section is dropped together with its
        // heading.
        if (widest.value == -1 && narrowest.value == 9999) return;
        lines << QString() << heading;
        const auto line = [&](const QString& which, const Fame& f) {
            // Gives, for example, "Widest: Anna won by 180 points in game 1".
            lines << QStringLiteral("    ") + which + f.name + verb + QString::number(f.value) +
                         QStringLiteral(" points in game ") + QString::number(f.game);
        };
        if (widest.value != -1) line(QStringLiteral("Widest: "), widest);
        if (narrowest.value != 9999) line(QStringLiteral("Narrowest: "), narrowest);
    };
    lines << QStringLiteral("Highest Scores:");
    scores(highPlayer, highOpponent);
    lines << QString() << QStringLiteral("Lowest Scores:");
    scores(lowPlayer, lowOpponent);
    margins(QStringLiteral("Winning Margins:"), QStringLiteral(" won by "), widestWin, narrowestWin);
    margins(QStringLiteral("Losing Margins:"), QStringLiteral(" lost by "), widestLoss, narrowestLoss);
    result.text = lines.join(CrLf);
    return result;
}

void ShowHOF() {
    try {
        const HallOfFame fame = HallOfFameText();
        // An empty text is the sign that no completed game was found, even if some scoreboards
        // failed to read.
        if (fame.text.isEmpty()) {
            SpeakOut(0, QStringLiteral("There is no hall of fame."));
            ShowMessage(QStringLiteral("No games have been completed yet."), 1, QStringLiteral("OK"), {}, {}, {}, 1, kHallOfFame);
        } else {
            SpeakOut(0, QStringLiteral("Hall of fame."));
            ShowMessage(fame.text, 1, QStringLiteral("OK"), {}, {}, {}, 1, kHallOfFame);
        }
        // A scoreboard that does not read is damaged data, not a fault of the program: the player
        // is told plainly which were left out.
        if (!fame.leftOut.isEmpty()) {
            // Follows either box above, so the skipped players are named even when there is no
            // hall of fame.
            ShowMessage(LeftOutNotice(fame.leftOut, QStringLiteral("the hall of fame")), 1, QStringLiteral("OK"), {}, {}, {}, 1,
                        kHallOfFame);
        }
    } catch (...) {
        ReportCurrentError(Where("Scoring:ShowHOF"));
    }
}

}  // namespace rvz
