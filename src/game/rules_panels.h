// The rules panel beside the table (picRules): its rules page names the game and the rule options
// in force, its scoring page the game and the scoring options. The Rules/Bonuses command flips
// ScorePanelShown and asks for the panel again; the preference NoRulesPanel hides it.
#pragma once

#include <QFont>
#include <QString>

#include <vector>

namespace rvz {

// One option line of a page; a marked line is printed bold in green.
struct PanelLine {
    QString text;
    bool marked = false;
    bool operator==(const PanelLine&) const = default;
};

// The option lines as a page prints them, and the font it prints them in.
struct PanelLines {
    QFont font;
    std::vector<PanelLine> lines;
};
// The option lines of a page on a panel `width` pixels wide with `height` pixels below the game's
// name, `font` being the panel's font there: printed a little smaller than it and shrunk to fit,
// but no smaller than they stay legible; then narrowed, as far as that stays legible, when a line
// is still too wide, and when the list is still too long, the lines that fit whole, the last of
// them "..." for the rest.
PanelLines FitPanelLines(const std::vector<PanelLine>& lines, const QFont& font, int width, double height);

// The rules page always has something to show (at least the game's name).
bool RulesActive();
// Any of the scoring options the scoring page counts is set (DoubleSet1000, which it lists, is
// not one of them).
bool ScoresActive();
// The option lines of each page, in the page's order. On the rules page the suits' adjustment is
// marked when it moves the rovavuzi away from the jack of diamonds and the queen of spades.
std::vector<PanelLine> RulesPageLines();
std::vector<PanelLine> ScoringPageLines();
// Brings the panel up to date: the scoring page while it shows and is visible, else the rules
// page, or hides it.
void ShowRules();
// Draws the scoring page, or hides the panel; called by ShowRules.
void ShowScorePanel();

}  // namespace rvz
