// The scoreboard window: every completed game of the current player's scoreboard (games mode,
// from "rovavuzi.tmp") or every round of the game in progress (rounds mode), one line each with
// both sides' totals. In games mode the games can be filtered by the opponent's skill, the title
// counts the games won, and a selected game can be dealt again from its seed ("Replicate").
//
// What is listed is worked out apart from the drawing (ListScoreboard). A work file that is
// missing or damaged is damaged data, not a fault of the program: the games that could be read
// are listed and a plain notice says what was left out.
#pragma once

#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/picturebox.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace rvz {

// What the window lists.
inline constexpr int kListGames = 1;
inline constexpr int kListRounds = 2;

struct ScoreboardRow {
    // The game's place among all finished games (the filter keeps the games' own numbers), or the
    // round's number.
    int number = 0;
    std::int32_t date = 0;
    int skill = 0;
    std::int64_t player = 0;
    std::int64_t opponent = 0;
    // Games only: the pack size (0 when the game cannot be dealt again) and the seed.
    int pack = 0;
    double seed = 0;
};

struct ScoreboardList {
    std::vector<ScoreboardRow> rows;
    std::int64_t playerTotal = 0;
    std::int64_t opponentTotal = 0;
    // Games won by the player, and all the others (a tie counts for the opponent).
    int playerWins = 0;
    int opponentWins = 0;
    // Anything to list at all (games in the file, or rounds played).
    bool anything = false;
    // What could not be read, for the notice ("" all was read).
    QString leftOut;
};

// The rows for a mode and a skill filter (-1 every skill).
ScoreboardList ListScoreboard(int mode, int skillFilter);
// The title: "No Games Completed", "Games Won:  Fred  3,  Opponent  2", "Scores For Current Game".
QString ScoreboardTitle(int mode, const ScoreboardList& list);
// Shows the window modally listing games (1) or rounds (2).
void ShowScoreboard(int mode);

class Scoreboard final : public Form {
public:
    Scoreboard();

    Label TitleBar{*this, QStringLiteral("No Games Completed")};
    PictureBox Heading{*this};
    PictureBox ScoreBox{*this};
    ScrollBar Scroller{*this, Qt::Vertical};
    Label GrandTotals{*this, QStringLiteral("  Totals")};
    Label PlayerGrand{*this};
    Label OpponentGrand{*this};
    Frame ScoreSkillFrame{*this, QStringLiteral("Scores Of Games Against:")};
    ControlArray<OptionButton> SkillOption{0, 6, ScoreSkillFrame};
    CommandButton Command2{*this, QStringLiteral("Help")};
    CommandButton Command1{*this, QStringLiteral("Replicate")};
    CommandButton OKButton{*this, QStringLiteral("OK")};

    // The rows listed now, and the record (row number) selected; 0 none.
    const ScoreboardList& Listed() const { return list_; }
    int SelectedRecord() const { return selectedRecord_; }
    // The line of ScoreBox (1..15) on which a row's number stands, 0 an empty line.
    int LineRecord(int line) const { return lineRecord_[line]; }

protected:
    void Form_Load() override;

private:
    void LoadScores(bool headings);
    void ShowScores(int firstRow, int selectLine);
    void DrawHeadings();
    void Scorebox_MouseDown(double y);
    void Command1_Click();
    void OKButton_Click();
    // Prints a text so that it ends, or starts, at a column given in pixels at 96 dots per inch.
    void PrintEndingAt(PictureBox& box, const QString& text, int column);
    void PrintStartingAt(PictureBox& box, const QString& text, int column);

    int mode_ = kListGames;
    int skillFilter_ = -1;
    ScoreboardList list_;
    VbArray<int, 1, 15> lineRecord_{};
    int selectedRecord_ = 0;
    bool selectionOnPage_ = false;
    int selectedPack_ = 0;
    double selectedSeed_ = 0;
    // The scroll bar is being set by the program (its change then draws nothing more).
    bool settingScroller_ = false;
};

}  // namespace rvz
