// The league table: the players of the scoreboard folder (the first twelve of the listing, as the
// player window shows them) ranked by the average of their final game scores, with the games won
// and lost and the points for and against; the current player hears the rank. It reads the
// scoreboard files in all their layouts and changes nothing. A file that does not read is left
// out and named in a plain notice.
#pragma once

#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/picturebox.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace rvz {

struct LeagueEntry {
    // The place in the listing, from 1 (it breaks ties).
    int number = 0;
    QString name;
    int won = 0;
    int lost = 0;
    std::int64_t scoredFor = 0;
    std::int64_t against = 0;
    int games = 0;
    // The average final score, halves to even; 0 without a game.
    int average = 0;
};

struct League {
    std::vector<LeagueEntry> entries;
    QStringList leftOut;
};

League ReadLeague();
// The ranking key of an entry: the average in five digits, a comma and the entry's number with a
// blank before it ("00712, 3"). The keys sort as text; the greatest ranks first.
QString LeagueKey(int average, int number);
// Shows the window modally.
void ShowLeagueTable();

// One row of the table as drawn.
struct LeagueRow {
    int rank = 0;
    LeagueEntry entry;
};

// Where the rows' texts stand in the box, in its pixels: the name's left edge and the right edges
// of the figures (won, lost, for, against, average). The design's columns hold a short name; a
// wider one moves the figures right by what it lacks, and the box and the window grow with them.
struct LeagueColumns {
    double nameLeft = 0;
    std::array<double, 5> figureEnds{};
    // What the figures moved right (0: the design's columns).
    double widening = 0;
};
// The columns for names and won figures as wide as these, at a pixel scale.
LeagueColumns LeagueColumnsFor(double widestName, double widestWon, double pixelScale);

class LeagueTable final : public Form {
public:
    LeagueTable();

    PictureBox ScoreBox{*this};
    ListBox List2{*this};
    CommandButton Command1{*this, QStringLiteral("Done")};

    // The rank of the current player (0 when not listed) and the rows in rank order.
    int PlayerRank() const { return playerRank_; }
    const std::vector<LeagueRow>& Rows() const { return rows_; }
    // The columns the rows were drawn in.
    const LeagueColumns& Columns() const { return columns_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    static void PrintEndingAt(Canvas& canvas, const QString& text, double x);

    int playerRank_ = 0;
    std::vector<LeagueRow> rows_;
    LeagueColumns columns_;
};

}  // namespace rvz
