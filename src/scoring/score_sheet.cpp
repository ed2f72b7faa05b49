#include "scoring/score_sheet.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "core/system.h"
#include "core/values.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "model/link_state.h"
#include "model/score_records.h"
#include "model/state.h"
#include "platform/color.h"
#include "platform/forms.h"
#include "platform/picturebox.h"
#include "prefs/state.h"

#include <algorithm>

namespace rvz {

namespace {

// The handwriting: its font (none is shipped; it is used when the player has one) and the dark
// blue that replaces the text colour while it is in use.
const QString kHandwritingFont = QStringLiteral("Farrowdale");
constexpr Color kHandwritingBlue = RGB(0, 0, 128);
// Handwritten lines stand closer together; the foot row sits a little lower.
constexpr double kHandwritingLineLift = 0.33;
constexpr double kHandwritingFootDrop = 0.23;
// A name wider than this share of its half of the sheet is shrunk (when allowed) and cut.
constexpr double kNameRoom = 0.95;
constexpr double kNameShrink = 0.82;
constexpr int kNameCuts = 6;
// The heading and the margins take these lines of the panel's height; the frame 6 pixels.
constexpr int kLinesBesideRows = 6;
constexpr int kFramePixels = 6;

// The handwriting is in use for the rest of the redraw under way.
bool& Handwriting() {
    static bool on = false;
    return on;
}

Color TextColor() { return Handwriting() ? kHandwritingBlue : static_cast<Color>(Prefs().ScoresheetTextColor); }

QString Plain(std::int64_t value) { return QString::number(value); }
// A blank before 0 and positive numbers.
QString Signed(std::int64_t value) { return value < 0 ? Plain(value) : QStringLiteral(" ") + Plain(value); }

// A line that leaves the print position where it was.
void LineKeepingPosition(PictureBox& sheet, double x1, double y1, double x2, double y2) {
    const double x = sheet.CurrentX();
    const double y = sheet.CurrentY();
    sheet.Line(x1, y1, x2, y2, sheet.ForeColor());
    sheet.SetCurrentX(x);
    sheet.SetCurrentY(y);
}

// A rule across the sheet at the print position, in the colour in effect.
void Rule(PictureBox& sheet) {
    const double y = sheet.CurrentY();
    LineKeepingPosition(sheet, 1, y, sheet.ScaleWidth() - 1, y);
}

void PrintCentred(PictureBox& sheet, const QString& text) {
    sheet.SetCurrentX((sheet.ScaleWidth() - sheet.TextWidth(text)) / 2.0);
    sheet.Print(text);
}

// Drops up to kNameCuts last characters while the name is wider than its room.
QString CutToFit(const PictureBox& sheet, QString name, double room) {
    for (int cut = 0; cut < kNameCuts && sheet.TextWidth(name) > room; ++cut) name.chop(1);
    return name;
}

void DrawHeading(PictureBox& sheet) {
    const PrefsState& p = Prefs();
    const ScoreState& s = Scores();
    const double w = sheet.ScaleWidth();
    sheet.SetForeColor(static_cast<Color>(p.ScoresheetTextColor));
    sheet.SetFontItalic(false);
    if (p.SheetScores) {
        sheet.SetFontBold(true);
        PrintCentred(sheet, Plain(s.PlayerGamesWon) + QStringLiteral(" - ") + Plain(s.OpponentGamesWon));
        Rule(sheet);
        sheet.SetFontBold(false);
    }
    PrintCentred(sheet, QStringLiteral("Game ") + Signed(Game().GameNumber));
    Rule(sheet);

    auto [left, right] = ScoresheetNames();
    const double size = sheet.FontSize();
    const double namesTop = sheet.CurrentY();
    const double room = w * kNameRoom / 2;
    const int rightWidth = sheet.TextWidth(right);
    if (rightWidth > 0) {
        const double newSize = (w / 2) * (size * kNameShrink) / rightWidth;
        if (TheTableLayoutLink().CanShrinkNames(newSize) && p.ShrinkScoresheetNames &&
            room < LargerOf(sheet.TextWidth(left), rightWidth))
            sheet.SetFontSize(newSize);
    }
    left = CutToFit(sheet, left, room);
    right = CutToFit(sheet, right, room);
    sheet.SetCurrentX((w / 2 - sheet.TextWidth(left)) / 2);
    sheet.Print(left, false);
    sheet.SetCurrentX((w / 2 - sheet.TextWidth(right)) / 2 + w / 2);
    sheet.Print(right, false);
    sheet.Print(QString());
    sheet.SetFontSize(size);
    Rule(sheet);
    sheet.SetCurrentY(RoundHalfEven(sheet.CurrentY() + 2));
    LineKeepingPosition(sheet, w / 2, namesTop, w / 2, sheet.ScaleHeight());
}

void DrawValueRow(PictureBox& sheet, int kind, std::int64_t left, std::int64_t right) {
    const double w = sheet.ScaleWidth();
    sheet.SetForeColor(kind == kSheetMeldRow ? static_cast<Color>(Prefs().MeldScoreColor) : TextColor());
    sheet.SetFontItalic(kind == kSheetMeldRow || kind == kSheetRoundPoints);
    if (kind == kSheetCarriedForward) sheet.SetFontBold(true);
    if (kind == kSheetRoundPoints) {
        double y = sheet.ScaleHeight() - sheet.TextHeight(QStringLiteral("Hg"));
        if (Handwriting()) y += kHandwritingFootDrop * sheet.TextHeight(QStringLiteral("123"));
        sheet.SetCurrentY(y);
    }
    const QString leftText = Plain(left) + QStringLiteral(" ");
    sheet.SetCurrentX(w / 2 - 1 - sheet.TextWidth(leftText));
    sheet.Print(leftText, false);
    const QString rightText = Plain(right) + QStringLiteral(" ");
    sheet.SetCurrentX(w - sheet.TextWidth(rightText));
    sheet.Print(rightText);
    if (kind == kSheetCarriedForward) sheet.SetFontBold(false);
    if (Handwriting()) sheet.SetCurrentY(sheet.CurrentY() - kHandwritingLineLift * sheet.TextHeight(QStringLiteral("123")));
}

// The round rows the panel has room for in the font in effect.
int RoundRows(const PictureBox& sheet) {
    const int lineHeight = sheet.TextHeight(QStringLiteral("Hg"));
    if (lineHeight <= 0) return 1;
    return static_cast<int>(RoundHalfEven(static_cast<double>(sheet.ScaleHeight() - kFramePixels) / lineHeight -
                                          kLinesBesideRows));
}

}  // namespace

std::pair<QString, QString> ScoresheetNames() {
    const PrefsState& p = Prefs();
    if (p.ScoresheetYouMe) return {QStringLiteral("You"), QStringLiteral("Me")};
    if (!p.ScoresheetNames) return {QStringLiteral("Me"), QStringLiteral("You")};
    const QString left = QStringLiteral(" ") + Core().PlayerName;
    if (!LinkState().OnlineGame) return {left, QStringLiteral(" ") + SkillNames(p.OpponentSkill)};
    return {left, LinkState().PeerPlayerName.isEmpty() ? QStringLiteral("Online") : LinkState().PeerPlayerName};
}

std::vector<SheetItem> ScoresheetItems(int rows) {
    const GameState& g = Game();
    const ScoreState& s = Scores();
    const PrefsState& p = Prefs();
    std::vector<SheetItem> items{{kSheetHeading, 0, 0}};
    // A panel too low for one round row still shows one: the carried-forward sums of every round.
    rows = std::max(rows, 1);
    int lines = 0;
    if (s.RoundCount >= 1) {
        int first = 1;
        if (s.RoundCount > rows) {
            const int folded = s.RoundCount - rows + 1;
            std::int64_t player = 0;
            std::int64_t opponent = 0;
            for (int r = 1; r <= folded; ++r) {
                player += s.RoundHistory(r, kRoundPlayerScore);
                opponent += s.RoundHistory(r, kRoundOpponentScore);
            }
            items.push_back({kSheetCarriedForward, player, opponent});
            ++lines;
            first = folded + 1;
        }
        for (int r = first; r <= s.RoundCount; ++r) {
            items.push_back({kSheetRoundRow, s.RoundHistory(r, kRoundPlayerScore), s.RoundHistory(r, kRoundOpponentScore)});
            ++lines;
        }
    }
    if (g.PlayerRoundMeldPoints != 0 || g.OpponentRoundMeldPoints != 0) {
        if (lines > 1) {
            items.push_back({kSheetBlackRule, 0, 0});
            items.push_back({kSheetTotalRow, g.PlayerGameTotal, g.OpponentGameTotal});
        }
        items.push_back({kSheetMeldRow, g.PlayerRoundMeldPoints, g.OpponentRoundMeldPoints});
        ++lines;
    }
    if (lines > 1) {
        items.push_back({kSheetBlackRule, 0, 0});
        if (g.PlayerRoundMeldPoints + g.OpponentRoundMeldPoints != 0) {
            items.push_back({kSheetMeldRow, static_cast<std::int64_t>(g.PlayerGameTotal) + g.PlayerRoundMeldPoints,
                             static_cast<std::int64_t>(g.OpponentGameTotal) + g.OpponentRoundMeldPoints});
        } else if (g.GameDecided) {
            items.push_back({kSheetFinalTotal, g.PlayerGameTotal, g.OpponentGameTotal});
            items.push_back({kSheetTextRule, 0, 0});
        } else {
            items.push_back({kSheetTotalRow, g.PlayerGameTotal, g.OpponentGameTotal});
        }
    }
    if (g.PlayPhase == 2 || p.ScoreByRound || p.AllTricks) {
        items.push_back({kSheetRoundPoints, static_cast<std::int64_t>(g.PlayerRoundScore) - g.PlayerRoundMeldPoints,
                         static_cast<std::int64_t>(g.OpponentRoundScore) - g.OpponentRoundMeldPoints});
    }
    return items;
}

void RedrawScoresheet() {
    PictureBox* sheet = nullptr;
    const QString textFont = [] {
        Form* main = Neighbours().mainWindow->MainForm();
        return main ? main->FontName() : QString();
    }();
    try {
        sheet = TableBoxes().picScoresheet;
        if (!sheet) return;
        ClearScoresheet();
        if (!textFont.isEmpty()) sheet->SetFontName(textFont);
        sheet->SetForeColor(static_cast<Color>(Prefs().ScoresheetTextColor));
        WriteToScoreSheet(kSheetHeading, 0, 0);
        if (Prefs().HandwriteScores && LegalFontName(kHandwritingFont)) {
            sheet->SetFontName(kHandwritingFont);
            Handwriting() = true;
        }
        const std::vector<SheetItem> items = ScoresheetItems(RoundRows(*sheet));
        for (auto item = items.begin() + 1; item != items.end(); ++item) {
            if (item->kind == kSheetBlackRule || item->kind == kSheetTextRule) {
                sheet->SetForeColor(item->kind == kSheetBlackRule ? kBlack : TextColor());
                Rule(*sheet);
            } else {
                WriteToScoreSheet(item->kind, item->left, item->right);
            }
        }
        if (!sheet->Visible() && !TableLayout().DisplayFrozen) sheet->SetVisible(true);
        sheet->Refresh();
    } catch (...) {
        ReportCurrentError(Where("Scoring:RedrawScoresheet"));
    }
    // The handwriting never outlives the redraw.
    if (Handwriting() && sheet) {
        if (!textFont.isEmpty()) sheet->SetFontName(textFont);
        sheet->SetForeColor(static_cast<Color>(Prefs().ScoresheetTextColor));
    }
    Handwriting() = false;
}

void WriteToScoreSheet(int kind, std::int64_t left, std::int64_t right) {
    try {
        PictureBox* sheet = TableBoxes().picScoresheet;
        if (!sheet) return;
        if (kind == kSheetHeading)
            DrawHeading(*sheet);
        else
            DrawValueRow(*sheet, kind, left, right);
    } catch (...) {
        ReportCurrentError(Where("Scoring:WriteToScoreSheet", kind, static_cast<double>(left), static_cast<double>(right)));
    }
}

}  // namespace rvz
