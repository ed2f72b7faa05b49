// The score sheet right of the table (picScoresheet): the game in progress in two columns, the
// player's on the left and the opponent's on the right. A heading names the game and the sides;
// then one row per round played (the oldest folded into one carried-forward row when they do not
// fit), the totals, the meld points of the round in progress and, at the foot, the round's other
// points.
//
// What a redraw shows is worked out apart from the drawing (ScoresheetItems, ScoresheetNames), so
// it can be checked without pixels; the drawing needs the panel, which the table layout places
// (none until then: nothing is drawn).
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

namespace rvz {

// The kinds of line WriteToScoreSheet draws.
inline constexpr int kSheetRoundPoints = 4;    // the round's points less its meld points, at the foot
inline constexpr int kSheetMeldRow = 5;        // meld points, or totals with them (italic)
inline constexpr int kSheetHeading = 7;        // games won, "Game  n", the two names
inline constexpr int kSheetRoundRow = 8;       // one round's scores
inline constexpr int kSheetCarriedForward = 18;  // the sums of the rounds that no longer fit (bold)
inline constexpr int kSheetTotalRow = 19;      // the game totals
inline constexpr int kSheetFinalTotal = 20;    // the game totals once the game is decided
// The rules a redraw draws between lines: black, and in the text colour.
inline constexpr int kSheetBlackRule = -1;
inline constexpr int kSheetTextRule = -2;

// One step of a redraw: a line of a kind with the player's and the opponent's value, or a rule.
struct SheetItem {
    int kind = 0;
    std::int64_t left = 0;
    std::int64_t right = 0;
    bool operator==(const SheetItem&) const = default;
};

// The steps of a redraw, the heading first, for a panel with room for `rows` round rows (a panel
// too low for one shows one).
std::vector<SheetItem> ScoresheetItems(int rows);
// The heading's names, left and right, before they are cut to fit.
std::pair<QString, QString> ScoresheetNames();
// The heading's names as a sheet `width` pixels wide prints them, `font` being the sheet's font
// where they stand: shrunk (when allowed) no smaller than they stay legible, then narrowed as far
// as that stays legible, to fit their halves clear of the panel's edge and the divider; a name
// still too wide is then broken over lines (when shrinking is allowed) or cut (when not). The
// names as shown (their lines joined), their lines, and the font they are printed in.
struct SheetNames {
    QString left;
    QString right;
    QFont font;
    QStringList leftLines;
    QStringList rightLines;
    bool operator==(const SheetNames&) const = default;
};
SheetNames ScoresheetNamesShown(const QFont& font, double width);

// Clears the panel and draws the whole sheet. What the last redraw drew is kept: a redraw that
// changes nothing puts its picture back, and one that leaves the heading as it was draws only the
// lines under it.
void RedrawScoresheet();
// Forgets what the last redraw drew (and the table's answer whether the names may shrink), so that
// the next draws the whole sheet anew.
void ForgetScoresheetDrawing();
// Draws one line of a kind at the print position and moves it to the next line (the foot row
// stands at the foot); the heading ignores the values.
void WriteToScoreSheet(int kind, std::int64_t left, std::int64_t right);

}  // namespace rvz
