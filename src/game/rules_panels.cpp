#include "game/rules_panels.h"

#include "core/drawing.h"
#include "core/error.h"
#include "core/neighbours.h"
#include "display/table/boxes.h"
#include "display/table/table_link.h"
#include "model/cards.h"
#include "model/state.h"
#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/picturebox.h"
#include "prefs/state.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"

#include <algorithm>
#include <cmath>

namespace rvz {

namespace {

// Colour number 2 of the standard sixteen: the marked line.
constexpr Color kMarkedLineColor = RGB(0, 128, 0);
// The option lines are printed smaller than the heading and the game's name.
constexpr double kLineScale = 0.8;
constexpr int kLineLeft = 2;
constexpr int kLineGap = 2;
// The option lines shrink to fit the panel, as the desktop's font can be wider and a long list
// taller than the panel the table leaves at a small window, but no smaller than they stay
// legible: then a line still too wide is narrowed, and of a list still too long the lines that
// fit whole are shown, the last of them "..." for the rest.
constexpr double kLineSizeStep = 0.25;
const QString kMoreLines = QStringLiteral("...");

void Add(std::vector<PanelLine>& lines, bool option, const QString& text, bool marked = false) {
    if (option) lines.push_back({text, marked});
}

// Whether every line fits the width and, one under the other, the height in the font.
bool LinesFit(const QFont& font, const std::vector<PanelLine>& lines, int width, double height) {
    double total = 0;
    for (const PanelLine& line : lines) {
        QFont lineFont = font;
        lineFont.setBold(line.marked);
        total += fonts::TextHeight(lineFont, line.text);
        if (fonts::TextWidth(lineFont, line.text) > width || total > height) return false;
    }
    return true;
}

// The stretch at which every line fits the width, bold ones in bold.
int LinesStretch(QFont font, const std::vector<PanelLine>& lines, int width) {
    QStringList plain;
    QStringList marked;
    for (const PanelLine& line : lines) (line.marked ? marked : plain) << line.text;
    int stretch = fonts::StretchToFit(font, plain, width, kNarrowestLegibleStretch);
    font.setBold(true);
    if (!marked.isEmpty()) stretch = std::min(stretch, fonts::StretchToFit(font, marked, width, kNarrowestLegibleStretch));
    return stretch;
}

// The common layout: the frame, the underlined heading centred as the main window measures it,
// the game's name centred, then the option lines a little smaller. The panel is shown.
void DrawPage(PictureBox& panel, const QString& heading, const std::vector<PanelLine>& lines) {
    // The score sheet's size, which the master font sets for both.
    if (const PictureBox* sheet = TableBoxes().picScoresheet) panel.SetFontSize(sheet->FontSize());
    Effect3D(panel, true, true);
    panel.SetFontUnderline(true);
    const Form* main = Neighbours().mainWindow->MainForm();
    const int headingWidth = main ? main->TextWidth(heading) : panel.TextWidth(heading);
    panel.SetCurrentX((panel.ScaleWidth() - headingWidth) / 2.0);
    panel.Print(heading);
    panel.SetFontUnderline(false);

    const QString game = DescribeGameType();
    panel.SetCurrentY(panel.CurrentY() + kLineGap);
    panel.SetCurrentX((panel.ScaleWidth() - panel.TextWidth(game)) / 2);
    panel.Print(game);

    panel.SetCurrentY(panel.CurrentY() + kLineGap);
    const QFont font = panel.CanvasFont();
    const PanelLines shown =
        FitPanelLines(lines, font, panel.ScaleWidth(), panel.ScaleHeight() - kLineLeft - panel.CurrentY());
    panel.SetCanvasFont(shown.font);
    for (const PanelLine& line : shown.lines) {
        const Color color = panel.ForeColor();
        if (line.marked) {
            panel.SetFontBold(true);
            panel.SetForeColor(kMarkedLineColor);
        }
        panel.SetCurrentX(kLineLeft);
        panel.Print(line.text);
        panel.SetForeColor(color);
        panel.SetFontBold(false);
    }
    panel.SetVisible(true);
    panel.SetCanvasFont(font);
}

}  // namespace

PanelLines FitPanelLines(const std::vector<PanelLine>& lines, const QFont& font, int width, double height) {
    PanelLines shown{font, {}};
    const int room = width - 2 * kLineLeft;
    const double size = font.pointSizeF();
    double lineSize = std::max(kLineScale * size, std::min(kSmallestLegibleFontSize, size));
    shown.font.setPointSizeF(lineSize);
    while (lineSize > kSmallestLegibleFontSize && !LinesFit(shown.font, lines, room, height)) {
        lineSize = std::max(kSmallestLegibleFontSize, lineSize - kLineSizeStep);
        shown.font.setPointSizeF(lineSize);
    }
    if (const int stretch = LinesStretch(shown.font, lines, room); stretch != QFont::Unstretched)
        shown.font.setStretch(stretch);
    double total = 0;
    for (const PanelLine& line : lines) {
        total += fonts::TextHeight(shown.font, line.text);
        if (total > height) break;
        shown.lines.push_back(line);
    }
    if (shown.lines.size() < lines.size() && !shown.lines.empty()) shown.lines.back() = {kMoreLines, false};
    return shown;
}

bool RulesActive() { return true; }

bool ScoresActive() {
    try {
        const PrefsState& p = Prefs();
        return p.DixDealt || p.LastTrick || p.BrisqueScores || p.SimpleScoring || p.ScoreByRound || p.Penalty ||
               p.ScoreDifferences || p.NoKnock || p.AllTricks;
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:ScoresActive"));
    }
    return false;
}

std::vector<PanelLine> RulesPageLines() {
    const PrefsState& p = Prefs();
    const QString game = DescribeGameType();
    const bool suitsMoved = !(PinJackSuit() == kDiamonds && PinQueenSuit() == kSpades);
    std::vector<PanelLine> lines;
    Add(lines, p.RedefBezique, QStringLiteral("Suit Adjust"), suitsMoved);
    Add(lines, p.RedRovavuzi, QStringLiteral("Red ") + game);
    Add(lines, p.DixMeld, QStringLiteral("Must Meld Dix"));
    Add(lines, p.MultiMeld, QStringLiteral("Multi-Meld All"));
    Add(lines, p.DixPlus && !p.MultiMeld, QStringLiteral("Multi-Meld Dix"));
    Add(lines, p.DoubleRovavuzi, QStringLiteral("Double ") + game);
    Add(lines, p.GrandBinokel, QStringLiteral("Grand ") + game);
    Add(lines, p.DoubleMarriage, QStringLiteral("Double Marriage"));
    Add(lines, p.Roundhouse, QStringLiteral("Roundhouse"));
    Add(lines, p.CommonSequence, QStringLiteral("Sequence"));
    Add(lines, p.DoubleSequence, p.CommonSequence ? QStringLiteral("Double Seq.") : QStringLiteral("Double Flush"));
    Add(lines, p.DoubleSet, QStringLiteral("Double Set"));
    Add(lines, p.NoHandReq, QStringLiteral("No Hand Req."));
    Add(lines, p.LiberalReMelding, QStringLiteral("Liberal Remelds"));
    Add(lines, p.NeedNotTrump, QStringLiteral("Need Not Trump"));
    Add(lines, p.Stock64, QStringLiteral("64 Cards"));
    Add(lines, p.MustOverPlay, p.MustOverTrump ? QStringLiteral("Overtrump") : QStringLiteral("Overplay"));
    return lines;
}

std::vector<PanelLine> ScoringPageLines() {
    const PrefsState& p = Prefs();
    std::vector<PanelLine> lines;
    Add(lines, p.AllTricks, QStringLiteral("All Tricks"));
    Add(lines, p.Penalty, QStringLiteral("Trick Penalty"));
    Add(lines, p.ScoreByRound, QStringLiteral("Score Rounds"));
    Add(lines, p.SimpleScoring, QStringLiteral("Simplified"));
    Add(lines, p.ScoreDifferences, QStringLiteral("Differences"));
    Add(lines, p.DoubleSet1000, QStringLiteral("Double Set 1000"));
    Add(lines, p.DixDealt, QStringLiteral("Dix Dealt"));
    Add(lines, p.LastTrick, QStringLiteral("Last Trick"));
    Add(lines, p.BrisqueScores, QStringLiteral("Brisques"));
    Add(lines, p.NoKnock, QStringLiteral("No Knocking"));
    return lines;
}

void ShowRules() {
    try {
        GameState& g = Game();
        PictureBox* panel = TableBoxes().picRules;
        if (!panel) return;
        if (g.ScorePanelShown && panel->Visible()) {
            ShowScorePanel();
            return;
        }
        if (Prefs().NoRulesPanel) {
            panel->SetVisible(false);
            return;
        }
        DrawPage(*panel, QStringLiteral("Rules"), RulesPageLines());
        g.ScorePanelShown = false;
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:ShowRules"));
    }
}

void ShowScorePanel() {
    try {
        GameState& g = Game();
        PictureBox* panel = TableBoxes().picRules;
        if (!panel) return;
        if (Prefs().NoRulesPanel) {
            panel->SetVisible(false);
            g.ScorePanelShown = false;
            return;
        }
        DrawPage(*panel, QStringLiteral("Scoring"), ScoringPageLines());
        g.ScorePanelShown = true;
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:ShowScorePanel"));
    }
}

}  // namespace rvz
