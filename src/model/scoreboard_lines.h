// The lines of the scoreboard files and of the work file of finished games: comma-separated
// numbers ended by CR LF, read value by value across commas and line ends. Older scoreboard files
// hold two or four values a line; a file's layout is told by the commas of its first line and
// holds for every line of it. One reader serves every reader of these files: the scoreboard, the
// hall of fame, the league table, the scoreboard window and the leader of a game.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace rvz {

// Values a line holds.
enum class ScoreLayout { TwoValues = 2, FourValues = 4, SixValues = 6 };

// One line as its six values; a line of an older layout gets the values it lacks supplied (pack
// size 0, seed 0, and for the two-value layout skill mark -1 and date 0).
struct ScoreRecord {
    double Pack = 0;
    double Seed = 0;
    double Skill = 0;
    double Date = 0;
    double Player = 0;
    double Opponent = 0;

    // The line ending the game block: the player's value -1 and the opponent's -1 or -2.
    bool IsSeparator() const { return Player == -1 && (Opponent == -1 || Opponent == -2); }
};

// The layout by the commas of the first line (up to the first line feed): one comma two values,
// three four, any other number six.
ScoreLayout LayoutOfFirstLine(const QByteArray& data);

class ScoreRecordReader {
public:
    // Reads the data in the layout its first line shows.
    explicit ScoreRecordReader(const QByteArray& data);
    ScoreRecordReader(const QByteArray& data, ScoreLayout layout);

    ScoreLayout Layout() const { return layout_; }
    // Nothing but blanks and line ends is left.
    bool AtEnd() const;
    // The next line. Error 62 when the data ends inside it, 13 when a value is not a number.
    ScoreRecord Next();

private:
    double NextValue();

    QByteArray data_;
    qsizetype pos_ = 0;
    ScoreLayout layout_;
};

// The whole of a file found ignoring letter case; error 53 when it cannot be read, is no ordinary
// file of its own (a folder, a pipe, a device, a link: opened without blocking or following a link,
// never waited on) or is larger than any scoreboard can be.
QByteArray ReadScoreFile(const QString& path);

// One line of the six-value layout with its CR LF: whole numbers in plain digits (the seed too),
// "-" before a negative number.
QByteArray ScoreLineText(const ScoreRecord& record);

}  // namespace rvz
