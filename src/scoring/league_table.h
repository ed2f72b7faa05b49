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

class LeagueTable final : public Form {
public:
    LeagueTable();

    PictureBox ScoreBox{*this};
    ListBox List2{*this};
    CommandButton Command1{*this, QStringLiteral("Done")};

    // The rank of the current player (0 when not listed) and the rows in rank order.
    int PlayerRank() const { return playerRank_; }
    const std::vector<LeagueRow>& Rows() const { return rows_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void PrintEndingAt(Canvas& canvas, const QString& text, int column);

    int playerRank_ = 0;
    std::vector<LeagueRow> rows_;
};

}  // namespace rvz
