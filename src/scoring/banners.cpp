/*
 * Brings the display of games won in line with the preferences, scores and names in force.
 * CheckScoremasts is the way in: it hides the banners or draws them afresh, then updates the
 * window caption and redraws the score sheet. Nothing is remembered here between calls, so a
 * changed score or preference shows only once it is called again. Both banner pictures and the
 * main form may be null, and each is tested before use.
 */
#include "scoring/banners.h"

#include "core/drawing.h"
#include "core/entry.h"
#include "core/error.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "core/system.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_link.h"
#include "model/score_records.h"
#include "platform/color.h"
#include "platform/forms.h"
#include "platform/picturebox.h"
#include "prefs/state.h"
#include "scoring/score_sheet.h"

namespace rvz {

namespace {

constexpr Color kDarkRed = RGB(128, 0, 0);
constexpr Color kBlue = RGB(0, 0, 255);
// The name line is larger than the status bar's text.
constexpr double kNameScale = 140.0 / 100.0;

bool AnyPlaceChosen() {
    const PrefsState& p = Prefs();
    return p.SheetScores || p.StatusScores || p.TitleBarScores;
}

// One banner: the name line in dark red, the games line in blue below it.
void DrawBanner(PictureBox& banner, const QString& name, int gamesWon, const QString& mainFont) {
    const TableLayoutLink& table = TheTableLayoutLink();
    // With no main form the name arrives empty, and the banner then keeps the font it already has.
    if (!mainFont.isEmpty() && LegalFontName(mainFont)) banner.SetFontName(mainFont);
    banner.SetFontSize(kNameScale * table.StatusBarFontSize());
    banner.SetFontBold(true);
    banner.SetForeColor(kDarkRed);
    Effect3D(banner, false, true);
    banner.SetCurrentY(3);
    banner.SetCurrentX((banner.ScaleWidth() - banner.TextWidth(Trim(name))) / 2.0);
    banner.Print(name);

    // Font and size are set before the text is measured, since the centring below depends on the
    // width in this font.
    if (LegalFontName(table.StatusBarFontName())) banner.SetFontName(table.StatusBarFontName());
    banner.SetFontSize(table.StatusBarFontSize());
    banner.SetFontItalic(false);
    banner.SetForeColor(kBlue);
    banner.SetCurrentY(banner.CurrentY() + 1);
    // Placed by the plural, whatever the count.
    const QString plural = QString::number(gamesWon) + QStringLiteral(" Games");
    banner.SetCurrentX((banner.ScaleWidth() - 10 - banner.TextWidth(plural)) / 2.0);
    banner.Print(BannerGamesLine(gamesWon));
}

}  // namespace

QString ScoremastTitle() {
    const PrefsState& p = Prefs();
    QString title = QString::fromLatin1(kMainCaption);
    if (p.TournamentSequenceCode > 0)
        title += QStringLiteral(" (Tournament #") + QString::number(p.TournamentSequenceCode) + QStringLiteral(")");
    // The caption carries the scores only when it is the sole place chosen; with SheetScores or
    // StatusScores also on, it leaves them out.
    if (p.TitleBarScores && !p.SheetScores && !p.StatusScores) {
        const ScoreState& s = Scores();
        title += QStringLiteral(" - ") + Core().PlayerName + QStringLiteral(":") + QString::number(s.PlayerGamesWon) +
                 QStringLiteral(", ") + SkillNames(p.OpponentSkill) + QStringLiteral(":") +
                 QString::number(s.OpponentGamesWon);
    }
    return title;
}

QString BannerGamesLine(int gamesWon) {
    // A count of zero or more gets a space where a minus sign would stand, so -1 gives "-1 Games".
    const QString count = gamesWon < 0 ? QString::number(gamesWon) : QStringLiteral(" ") + QString::number(gamesWon);
    return count + (gamesWon == 1 ? QStringLiteral(" Game") : QStringLiteral(" Games"));
}

void CheckScoremasts() {
    try {
        PictureBox* player = TableBoxes().picBanner[0];
        PictureBox* opponent = TableBoxes().picBanner[1];
        if (AnyPlaceChosen()) {
            // The player's banner answers for both: the opponent's is shown or hidden only along
            // with it.
            if (player && player->Visible()) {
                player->SetVisible(false);
                if (opponent) opponent->SetVisible(false);
            }
        }
        const QString title = ScoremastTitle();
        if (!AnyPlaceChosen()) {
            Form* main = Neighbours().mainWindow->MainForm();
            const QString mainFont = main ? main->FontName() : QString();
            const ScoreState& s = Scores();
            if (player) DrawBanner(*player, Core().PlayerName, s.PlayerGamesWon, mainFont);
            if (opponent) DrawBanner(*opponent, SkillNames(Prefs().OpponentSkill), s.OpponentGamesWon, mainFont);
            // Both banners are drawn before they are shown; while the display is frozen, hidden
            // ones stay hidden here.
            if (player && !player->Visible() && !TableLayout().DisplayFrozen) {
                player->SetVisible(true);
                if (opponent) opponent->SetVisible(true);
            }
        } else if (Prefs().SheetScores || Prefs().StatusScores) {
            DrawButtonDown(kMessageField);
        }
        if (Form* main = Neighbours().mainWindow->MainForm(); main && main->Caption() != title) main->SetCaption(title);
        RedrawScoresheet();
    } catch (...) {
        ReportCurrentError(Where("Scoring:CheckScoremasts"));
    }
}

}  // namespace rvz
