/*
 * Checks how players' scoreboards become a ranked league: averaging, won and lost counts, ranking
 * order, unreadable files and the room given to long names. Scoreboards are written to the score
 * folder first, because the table is built from what stands there when it is shown. A check on the
 * window is queued before the window comes up and runs against the live form. Messages and spoken
 * lines are recorded by the fixture and compared once the window has been dealt with.
 */
#include "scoring/league_table.h"

#include "scoring_fixture.h"

#include <QDir>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class LeagueTableTest : public ScoringTest {
protected:
    // A player's scoreboard of games, each (player's total, opponent's total), in the two-value
    // layout, with a round of the game in progress after the separator.
    static void Scoreboard(const QString& player, const std::vector<std::pair<int, int>>& games) {
        QByteArray file;
        for (const auto& [p, o] : games) file += QByteArray::number(p) + "," + QByteArray::number(o) + "\r\n";
        // The 5000 belongs to the unfinished round and must not count: Anna's games of 123 and 124
        // have to give 247 scored, not 5247.
        WriteFile(InScores(player + QStringLiteral(".psb")), file + "-1,-1\r\n5000,0\r\n");
    }
    // Gives the entry numbers in ranked order, so a test can compare the whole ranking in one
    // expectation.
    static std::vector<int> RankedNumbers(const LeagueTable& table) {
        std::vector<int> numbers;
        for (const LeagueRow& row : table.Rows()) numbers.push_back(row.entry.number);
        return numbers;
    }
    // The look is queued before the table is shown, so the next window to come up must be the
    // league table: the cast does not check it. A failed ASSERT inside the look leaves only the
    // look, and the window is still unloaded.
    static void Open(const std::function<void(LeagueTable&)>& look) {
        QueuedWindowAnswers().push_back([look](Form& form) {
            look(static_cast<LeagueTable&>(form));
            // The look may have closed the window itself, so the form is touched only after the
            // table is known to be loaded.
            if (FormLoaded<LeagueTable>() && form.isVisible()) form.Unload();
        });
        ShowLeagueTable();
    }
};

TEST_F(LeagueTableTest, AveragesRoundHalvesToEvenAndTiesCountAsLost) {
    Scoreboard(QStringLiteral("anna"), {{123, 0}, {124, 200}});
    Scoreboard(QStringLiteral("fred"), {{122, 122}, {123, 0}});
    const League league = ReadLeague();
    ASSERT_EQ(league.entries.size(), 2u);
    const LeagueEntry& anna = league.entries[0];
    // 247 / 2 = 123.5 goes up to the even 124, while Fred's 245 / 2 = 122.5 goes down to the even
    // 122. Rounding halves upwards would give Fred 123.
    EXPECT_EQ(anna.average, 124);
    EXPECT_EQ(anna.won, 1);
    EXPECT_EQ(anna.lost, 1);
    EXPECT_EQ(anna.scoredFor, 247);
    EXPECT_EQ(anna.against, 200);
    const LeagueEntry& fred = league.entries[1];
    EXPECT_EQ(fred.average, 122);
    EXPECT_EQ(fred.won, 1);
    EXPECT_EQ(fred.lost, 1) << "the tie is lost";
    Open([](LeagueTable& table) {
        EXPECT_EQ(RankedNumbers(table), (std::vector<int>{1, 2}));
        // The current player is Fred, whose 122 stands below Anna's 124.
        EXPECT_EQ(table.PlayerRank(), 2);
    });
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(0, You are number 2)")));
}

TEST_F(LeagueTableTest, EqualAveragesRankByTheirNumbersAsText) {
    // The average is filled with zeros to five digits, so that comparing keys as text agrees with
    // comparing averages as numbers.
    EXPECT_EQ(LeagueKey(712, 3), QStringLiteral("00712, 3"));
    for (int i = 1; i <= 12; ++i) Scoreboard(QStringLiteral("p%1").arg(QChar(QLatin1Char('a' + i - 1))), {{100, 50}});
    Open([](LeagueTable& table) {
        // All twelve average 100, so the number decides, compared as text from high to low: "9"
        // stands above "12" because '9' is greater than '1', and "1" comes last because "10"
        // begins with it and is longer.
        EXPECT_EQ(RankedNumbers(table), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 12, 11, 10, 1}));
        EXPECT_EQ(table.PlayerRank(), 0) << "Fred has no scoreboard";
    });
}

TEST_F(LeagueTableTest, NoScoreboardIsRankZero) {
    Open([](LeagueTable& table) {
        EXPECT_TRUE(table.Rows().empty());
        // Without rows the box shrinks to this height.
        EXPECT_EQ(table.ScoreBox.Height(), 6);
    });
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(0, You are number 0)")));
}

TEST_F(LeagueTableTest, AScoreboardThatDoesNotReadIsLeftOutWithANotice) {
    Scoreboard(QStringLiteral("fred"), {{1100, 900}});
    // The "x" stands where a number belongs, which makes the whole scoreboard unreadable. Carl's
    // empty file below is no such failure and still gets a row.
    WriteFile(InScores(QStringLiteral("anna.psb")), "48,5,2,9000,x,900\r\n");
    WriteFile(InScores(QStringLiteral("carl.psb")), "");
    Open([](LeagueTable& table) {
        ASSERT_EQ(table.Rows().size(), 2u);
        EXPECT_EQ(table.Rows()[0].entry.name, QStringLiteral("Fred"));
        EXPECT_EQ(table.Rows()[1].entry.name, QStringLiteral("Carl")) << "an empty file ranks with nothing";
        EXPECT_EQ(table.PlayerRank(), 1);
    });
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message,
              QStringLiteral("The scoreboard of Anna could not be read, so it is left out of the league table."));
    // The player is told by the message alone; nothing goes to the error report.
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(LeagueTableTest, TheLongestNameAPlayerMayHaveStaysClearOfItsFigures) {
    // A name has at most eight letters and is listed with a capital first: the widest a listing
    // shows are "W" and seven of the widest small letter, or eight letters of a wide script. A
    // short name keeps the design's columns.
    QFont font;
    int designMargin = 0;
    int designButtonFromMiddle = 0;
    // Measured before this test writes a scoreboard, so no name can have widened the table yet.
    // The values serve as the yardstick for the cases below.
    Open([&](LeagueTable& table) {
        font = table.ScoreBox.CanvasFont();
        designMargin = table.ScaleWidth() - table.ScoreBox.Left() - table.ScoreBox.Width();
        designButtonFromMiddle = table.Command1.Left() + table.Command1.Width() / 2 - table.ScaleWidth() / 2;
    });
    const QFontMetrics metrics(font);
    QChar widest = QLatin1Char('w');
    // Which small letter is widest depends on the font, so it is measured; 'w' stays on a tie.
    for (const QChar c : QStringLiteral("abcdefghijklmnopqrstuvwxyz"))
        if (metrics.horizontalAdvance(c) > metrics.horizontalAdvance(widest)) widest = c;
    struct Case {
        QString file;  // the scoreboard's name on disk
        QString shown;
        bool widened;
    };
    const Case cases[] = {
        {QStringLiteral("anna"), QStringLiteral("Anna"), false},
        {QStringLiteral("wwwwmmmm"), QStringLiteral("Wwwwmmmm"), true},
        {QStringLiteral("w") + QString(7, widest), QStringLiteral("W") + QString(7, widest), true},
        {QString(8, QChar(0x9F8D)), QString(8, QChar(0x9F8D)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        // The last case's scoreboard has to go, or the table would show more than two rows.
        QDir(InScores(QString())).removeRecursively();
        QDir().mkpath(InScores(QString()));
        // Ten games won: the widest won figure a short table shows.
        Scoreboard(c.file, std::vector<std::pair<int, int>>(10, {1000, 900}));
        // Averages 900 against the other player's 1000, which keeps the name under test in row 0.
        Scoreboard(QStringLiteral("bo"), {{900, 1000}});
        Open([&c, designMargin, designButtonFromMiddle](LeagueTable& table) {
            ASSERT_EQ(table.Rows().size(), 2u);
            ASSERT_EQ(table.Rows()[0].entry.name, c.shown);
            const LeagueColumns& columns = table.Columns();
            const double nameRight = columns.nameLeft + table.ScoreBox.TextWidth(c.shown);
            // Figures are placed by their right ends, so the left edge of "10" is its column's end
            // less its width.
            const double wonLeft = columns.figureEnds[0] - table.ScoreBox.TextWidth(QStringLiteral("10"));
            EXPECT_LT(nameRight, wonLeft) << "the won figure stands clear of the name";
            EXPECT_EQ(columns.widening > 0, c.widened);
            // The box holds the last figure, and the window the box with the design's margin
            // beside it; the "Done" button keeps its place under the middle.
            EXPECT_LE(columns.figureEnds[4], table.ScoreBox.Width() - 2);
            EXPECT_EQ(table.ScaleWidth() - table.ScoreBox.Left() - table.ScoreBox.Width(), designMargin);
            const int buttonFromMiddle = table.Command1.Left() + table.Command1.Width() / 2 - table.ScaleWidth() / 2;
            // Halving whole numbers drops the remainder of an odd width, so widening the window
            // can shift the result by one.
            EXPECT_NEAR(buttonFromMiddle, designButtonFromMiddle, 1);
        });
    }
}

}  // namespace
}  // namespace rvz::testing
