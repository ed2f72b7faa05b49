/*
 * Checks how score records are read from and written to comma-separated text. The reader takes
 * two, four or six values per record, a layout it derives from the first line unless one is
 * passed, and fills in what the shorter layouts lack. Each Next call consumes one record, so the
 * order of calls follows the text.
 */
#include "model/scoreboard_lines.h"

#include "platform/basic.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

// One comma means two values, three mean four and five mean six. Any other number, zero included,
// falls back to six, and commas on later lines do not count.
TEST(ScoreboardLinesTest, TheLayoutIsToldByTheCommasOfTheFirstLine) {
    const struct {
        const char* data;
        ScoreLayout layout;
    } cases[] = {
        {"1020,870\r\n-1,-1\r\n", ScoreLayout::TwoValues},
        {"3,9000,1020,870\r\n", ScoreLayout::FourValues},
        {"48,77,3,9000,1020,870\r\n", ScoreLayout::SixValues},
        {"1,2,3\r\n4,5\r\n", ScoreLayout::SixValues},  // any other count
        {"", ScoreLayout::SixValues},
        {"1020,870", ScoreLayout::TwoValues},  // no line feed: the whole file is the first line
    };
    for (const auto& c : cases) EXPECT_EQ(LayoutOfFirstLine(c.data), c.layout) << c.data;
}

TEST(ScoreboardLinesTest, OlderLayoutsGetTheMissingValuesSupplied) {
    ScoreRecordReader two("1020,870\r\n-1,-1\r\n");
    const ScoreRecord game = two.Next();
    EXPECT_EQ(game.Pack, 0);
    EXPECT_EQ(game.Seed, 0);
    // A supplied skill of -1 does not by itself make the record a separator.
    EXPECT_EQ(game.Skill, -1);
    EXPECT_EQ(game.Date, 0);
    EXPECT_EQ(game.Player, 1020);
    EXPECT_EQ(game.Opponent, 870);
    EXPECT_FALSE(game.IsSeparator());
    EXPECT_TRUE(two.Next().IsSeparator());
    EXPECT_TRUE(two.AtEnd());

    ScoreRecordReader four("3,9000,1020,870\r\n-1,-1,-1,-2\r\n");
    const ScoreRecord skilled = four.Next();
    EXPECT_EQ(skilled.Skill, 3);
    EXPECT_EQ(skilled.Date, 9000);
    EXPECT_EQ(skilled.Pack, 0);
    const ScoreRecord separator = four.Next();
    EXPECT_TRUE(separator.IsSeparator());
    // A separator may carry -2 as its last value, and the reader keeps it.
    EXPECT_EQ(separator.Opponent, -2);
}

TEST(ScoreboardLinesTest, ValuesAreReadAcrossCommasAndLineEnds) {
    // The layout is passed because the first line is broken after three commas, which would read
    // as four values. A line end after a comma adds no empty value, a blank line is skipped, and
    // the last record needs no line end.
    ScoreRecordReader reader("48,77,3,\r\n9000,1020,870\n\n64,5,2,9001,0,0", ScoreLayout::SixValues);
    EXPECT_EQ(reader.Next().Opponent, 870);
    const ScoreRecord second = reader.Next();
    EXPECT_EQ(second.Pack, 64);
    EXPECT_EQ(second.Opponent, 0);
    EXPECT_TRUE(reader.AtEnd());
}

TEST(ScoreboardLinesTest, ALineCutShortOrNotANumberRaises) {
    const struct {
        const char* data;
        int error;
    } cases[] = {
        {"48,77,3,9000,1020\r\n", err::InputPastEnd},
        {"48,77,x,9000,1020,870\r\n", err::TypeMismatch},
        {"48,,3,9000,1020,870\r\n", err::TypeMismatch},
    };
    for (const auto& c : cases) {
        ScoreRecordReader reader(c.data, ScoreLayout::SixValues);
        try {
            reader.Next();
            // Reached only if Next did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.data;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), c.error) << c.data;
        }
    }
}

TEST(ScoreboardLinesTest, LinesAreWrittenInPlainDigitsWithCrLf) {
    // The seed needs more than 32 bits and must appear without exponent or grouping.
    EXPECT_EQ(ScoreLineText({48, 1234567890123, 3, 9000, 1020, 870}), "48,1234567890123,3,9000,1020,870\r\n");
    EXPECT_EQ(ScoreLineText({-1, -1, -1, -1, -1, -2}), "-1,-1,-1,-1,-1,-2\r\n");
    ScoreRecordReader back(ScoreLineText({64, 987654321, 5, -3, 12, 0}));
    const ScoreRecord r = back.Next();
    EXPECT_EQ(r.Seed, 987654321);
    EXPECT_EQ(r.Date, -3);
}

}  // namespace
}  // namespace rvz
