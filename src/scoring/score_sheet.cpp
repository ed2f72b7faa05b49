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
#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/gdi.h"
#include "platform/picturebox.h"
#include "prefs/state.h"

#include <QFont>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <tuple>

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
// The smallest size a value too wide for its half is printed in.
constexpr double kSmallestValueSize = 5;
// A left value starts clear of the panel's sunken edge.
constexpr double kValueMargin = 2;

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

// Drops up to kNameCuts last characters while the name is wider than its room in the font.
QString CutToFit(const QFont& font, QString name, double room) {
    for (int cut = 0; cut < kNameCuts && fonts::TextWidth(font, name) > room; ++cut) name.chop(1);
    return name;
}

// The name in lines no wider than the room: as few lines as hold it, with the letters shared as
// evenly as they fit ("Wwww" over "mmmm", not "Wwwwm" over "mmm"), one letter a line at least.
QStringList BreakToFit(const QFont& font, const QString& name, double room) {
    std::vector<QString> letters;
    for (const char32_t letter : name.toUcs4()) letters.push_back(QString::fromUcs4(&letter, 1));
    // As many letters on each line as fit, for the fewest lines.
    QStringList greedy;
    QString line;
    for (const QString& letter : letters) {
        if (!line.isEmpty() && fonts::TextWidth(font, line + letter) > room) {
            greedy << line;
            line.clear();
        }
        line += letter;
    }
    if (!line.isEmpty() || greedy.isEmpty()) greedy << line;
    // The same number of lines, the letters shared evenly, where every line still fits.
    const std::size_t count = static_cast<std::size_t>(greedy.size());
    QStringList even;
    std::size_t next = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t take = letters.size() / count + (i < letters.size() % count ? 1 : 0);
        QString part;
        for (std::size_t j = 0; j < take; ++j) part += letters[next++];
        if (fonts::TextWidth(font, part) > room) return greedy;
        even << part;
    }
    return even;
}

// The room of a name: a share of its half.
double NameRoom(double width) { return width * kNameRoom / 2; }

// The table's last answer whether the names may shrink to a size: what it depends on (the size,
// the master font, the sheet's face, the fonts installed) and the answer.
struct NamesShrinkAnswer {
    double size = 0;
    QString masterFont;
    QString face;
    std::uint64_t fontEpoch = 0;
    bool can = false;
};

std::optional<NamesShrinkAnswer>& LastNamesShrinkAnswer() {
    static std::optional<NamesShrinkAnswer> answer;
    return answer;
}

// Whether the face takes the size, from the table (which tries it on the panel) unless it was
// just asked the same.
bool NamesCanShrink(double size, const QFont& font) {
    std::optional<NamesShrinkAnswer>& last = LastNamesShrinkAnswer();
    const QString& master = Prefs().MasterFontName;
    const std::uint64_t epoch = fonts::FontEpoch();
    if (last && last->size == size && last->masterFont == master && last->face == font.family() &&
        last->fontEpoch == epoch)
        return last->can;
    const bool can = TheTableLayoutLink().CanShrinkNames(size);
    last = NamesShrinkAnswer{size, master, font.family(), epoch, can};
    return can;
}

// How the names are fitted to their halves when they are shrunk: the size they are printed at and
// the stretch of their face (100 its own width).
struct NamesFit {
    std::optional<double> size;
    int stretch = QFont::Unstretched;
    // A name too wide even so is broken over lines, in the face's own width.
    bool broken = false;
    bool operator==(const NamesFit&) const = default;
};

// The names are shrunk when shrinking is allowed, one name is wider than its room and the face
// takes the size at which the right name, as it is before it is cut, fills its half at kNameShrink
// of the font's size. They are shrunk no smaller than letters stay legible (a narrow sheet would
// otherwise leave them a few pixels high); shrunk, they lose the blank before them, which only
// takes room in a half they are centred in, and what is then still wider than its room is
// narrowed as far as that stays legible. A name that even so does not fit (the longest a player
// may have, on the narrow sheet of small cards) is broken over lines in the face's own width,
// whole and legible, rather than squeezed and cut. `font` is the sheet's font where the names
// stand.
NamesFit FitNames(const QFont& font, double width, QString& left, QString& right) {
    NamesFit fit;
    const int rightWidth = fonts::TextWidth(font, right);
    if (rightWidth <= 0) return fit;
    const double newSize = (width / 2) * (font.pointSizeF() * kNameShrink) / rightWidth;
    const double room = NameRoom(width);
    // Whether the face takes the size is asked last: it tries the size on the panel.
    if (!Prefs().ShrinkScoresheetNames || room >= LargerOf(fonts::TextWidth(font, left), rightWidth) ||
        !NamesCanShrink(newSize, font))
        return fit;
    fit.size = newSize >= kSmallestLegibleFontSize ? newSize : std::min(kSmallestLegibleFontSize, font.pointSizeF());
    for (QString* name : {&left, &right})
        if (name->startsWith(QLatin1Char(' '))) name->remove(0, 1);
    QFont shrunk = font;
    shrunk.setPointSizeF(*fit.size);
    fit.stretch = fonts::StretchToFit(shrunk, {left, right}, room, kNarrowestLegibleStretch);
    QFont narrowed = shrunk;
    if (fit.stretch != QFont::Unstretched) narrowed.setStretch(fit.stretch);
    QStringList oneLine;
    for (const QString* name : {&left, &right})
        if (fonts::TextWidth(narrowed, *name) <= room) oneLine << *name;
    if (oneLine.size() < 2) {
        // What fits narrowed stays on one line, narrowed no more than it needs; the rest is broken.
        fit.stretch = fonts::StretchToFit(shrunk, oneLine, room, kNarrowestLegibleStretch);
        fit.broken = true;
    }
    return fit;
}

// The names as they are printed: in the font `font` becomes by their fit, broken over lines or cut
// to fit their room.
SheetNames NamesAsShown(const QFont& font, double width, const QString& left, const QString& right, const NamesFit& fit) {
    SheetNames shown{{}, {}, font, {}, {}};
    if (fit.size) shown.font.setPointSizeF(*fit.size);
    if (fit.stretch != QFont::Unstretched) shown.font.setStretch(fit.stretch);
    const double room = NameRoom(width);
    if (fit.broken) {
        shown.leftLines = BreakToFit(shown.font, left, room);
        shown.rightLines = BreakToFit(shown.font, right, room);
    } else {
        shown.leftLines = {CutToFit(shown.font, left, room)};
        shown.rightLines = {CutToFit(shown.font, right, room)};
    }
    shown.left = shown.leftLines.join(QString());
    shown.right = shown.rightLines.join(QString());
    return shown;
}

// What a whole redraw's picture, and the panel's print position, font and colour after it, follow
// from besides the lines under the heading: the panel (its size, resolution, colours, frame and
// font as the redraw finds them), the colours and choices of the preferences the sheet reads, the
// heading's texts and whether the handwriting is in use.
struct SheetFrame {
    int width = 0;
    int height = 0;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
    double pixelRatio = 1;
    Color back = 0;
    Color backShown = 0;
    bool fontTransparent = true;
    bool no3D = false;
    QFont font;
    Color text = 0;
    Color textShown = 0;
    Color meld = 0;
    Color meldShown = 0;
    bool sheetScores = false;
    int playerGamesWon = 0;
    int opponentGamesWon = 0;
    int gameNumber = 0;
    QString left;
    QString right;
    NamesFit names;
    bool handwriting = false;
    std::uint64_t fontEpoch = 0;
    bool operator==(const SheetFrame&) const = default;
};

// The frame of a redraw about to draw the heading on the panel as it stands.
SheetFrame FrameOf(PictureBox& sheet) {
    const PrefsState& p = Prefs();
    const ScoreState& s = Scores();
    SheetFrame f;
    f.width = sheet.ScaleWidth();
    f.height = sheet.ScaleHeight();
    const QImage& image = std::as_const(sheet).Dc().Image();
    f.dotsPerMeterX = image.dotsPerMeterX();
    f.dotsPerMeterY = image.dotsPerMeterY();
    f.pixelRatio = image.devicePixelRatio();
    f.back = sheet.BackColor();
    f.backShown = ResolveColor(f.back);
    f.fontTransparent = sheet.FontTransparent();
    f.no3D = Neighbours().prefs->No3D();
    // The heading is upright from its first text on.
    f.font = sheet.CanvasFont();
    f.font.setItalic(false);
    f.text = static_cast<Color>(p.ScoresheetTextColor);
    f.textShown = ResolveColor(f.text);
    f.meld = static_cast<Color>(p.MeldScoreColor);
    f.meldShown = ResolveColor(f.meld);
    f.sheetScores = p.SheetScores;
    if (f.sheetScores) {
        f.playerGamesWon = s.PlayerGamesWon;
        f.opponentGamesWon = s.OpponentGamesWon;
    }
    f.gameNumber = Game().GameNumber;
    std::tie(f.left, f.right) = ScoresheetNames();
    // The names stand in the heading's font, plain after the games won.
    QFont namesFont = f.font;
    if (f.sheetScores) namesFont.setBold(false);
    f.names = FitNames(namesFont, f.width, f.left, f.right);
    f.fontEpoch = fonts::FontEpoch();
    return f;
}

void DrawHeading(PictureBox& sheet, const SheetFrame& f) {
    const double w = sheet.ScaleWidth();
    sheet.SetForeColor(f.text);
    sheet.SetFontItalic(false);
    if (f.sheetScores) {
        sheet.SetFontBold(true);
        PrintCentred(sheet, Plain(f.playerGamesWon) + QStringLiteral(" - ") + Plain(f.opponentGamesWon));
        Rule(sheet);
        sheet.SetFontBold(false);
    }
    PrintCentred(sheet, QStringLiteral("Game ") + Signed(f.gameNumber));
    Rule(sheet);

    const QFont font = sheet.CanvasFont();
    const double namesTop = sheet.CurrentY();
    const SheetNames names = NamesAsShown(font, w, f.left, f.right, f.names);
    sheet.SetCanvasFont(names.font);
    const qsizetype lines = std::max(names.leftLines.size(), names.rightLines.size());
    for (qsizetype i = 0; i < lines; ++i) {
        const QString left = names.leftLines.value(i);
        const QString right = names.rightLines.value(i);
        // Each centred in its half, and clear of the panel's sunken edge.
        sheet.SetCurrentX(std::max(kValueMargin, (w / 2 - sheet.TextWidth(left)) / 2));
        sheet.Print(left, false);
        const double rightWidth = sheet.TextWidth(right);
        sheet.SetCurrentX(std::min(w - kValueMargin - rightWidth, (w / 2 - rightWidth) / 2 + w / 2));
        sheet.Print(right, false);
        sheet.Print(QString());
    }
    sheet.SetCanvasFont(font);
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
    // Each value ends at the end of its half. One wider than its half (a large or negative score on
    // a narrow sheet) is printed smaller, so that it shows whole, its sign included, and clear of
    // the divider; the line keeps the sheet's font and height.
    const double size = sheet.FontSize();
    const double top = sheet.CurrentY();
    const int lineHeight = sheet.TextHeight(QStringLiteral("Hg"));
    const auto printInHalf = [&](const QString& text, double start, double end) {
        while (sheet.TextWidth(text) > end - start && sheet.FontSize() > kSmallestValueSize)
            sheet.SetFontSize(std::max(kSmallestValueSize, sheet.FontSize() - 0.5));
        sheet.SetCurrentY(top + (lineHeight - sheet.TextHeight(QStringLiteral("Hg"))) / 2);
        sheet.SetCurrentX(std::max(start, end - sheet.TextWidth(text)));
        sheet.Print(text, false);
        sheet.SetFontSize(size);
        sheet.SetCurrentY(top);
    };
    printInHalf(Plain(left) + QStringLiteral(" "), kValueMargin, w / 2 - 1);
    printInHalf(Plain(right) + QStringLiteral(" "), w / 2 + 1, w);
    sheet.Print(QString());
    if (kind == kSheetCarriedForward) sheet.SetFontBold(false);
    if (Handwriting()) sheet.SetCurrentY(sheet.CurrentY() - kHandwritingLineLift * sheet.TextHeight(QStringLiteral("123")));
}

// The round rows the panel has room for in the font in effect, below a heading whose names take
// `namesExtra` pixels more than one line.
int RoundRows(const PictureBox& sheet, int namesExtra) {
    const int lineHeight = sheet.TextHeight(QStringLiteral("Hg"));
    if (lineHeight <= 0) return 1;
    return static_cast<int>(RoundHalfEven(static_cast<double>(sheet.ScaleHeight() - kFramePixels - namesExtra) / lineHeight -
                                          kLinesBesideRows));
}

// What the heading's names take beyond one line, in pixels: their lines after the first.
int NamesExtraHeight(const SheetFrame& f, const QFont& font) {
    QFont namesFont = font;
    namesFont.setItalic(false);
    if (f.sheetScores) namesFont.setBold(false);
    const SheetNames names = NamesAsShown(namesFont, f.width, f.left, f.right, f.names);
    const qsizetype lines = std::max(names.leftLines.size(), names.rightLines.size());
    return static_cast<int>(lines - 1) * fonts::TextHeight(names.font, QStringLiteral("Hg"));
}

// The print position, font and colour at a point of a redraw.
struct SheetPen {
    double x = 0;
    double y = 0;
    QFont font;
    Color fore = 0;
};

SheetPen PenOf(const PictureBox& sheet) { return {sheet.CurrentX(), sheet.CurrentY(), sheet.CanvasFont(), sheet.ForeColor()}; }

void UsePen(PictureBox& sheet, const SheetPen& pen) {
    sheet.SetCurrentX(pen.x);
    sheet.SetCurrentY(pen.y);
    sheet.SetCanvasFont(pen.font);
    sheet.SetForeColor(pen.fore);
}

// The panel part way through a redraw: its picture and pen once the first `lines` steps are drawn
// (the heading is the first; with the handwriting, its font is in effect after it).
struct SheetMark {
    std::size_t lines = 0;
    gdi::Surface picture;
    SheetPen pen;
};

// What the last redraw on a cleared panel drew, so that the next costs only what changed: the frame
// it was drawn for and the round rows that left room for, the panel after the heading, after the
// steps the last change left alone, and after every step. The pictures share their pixels with
// the panel until either is drawn on.
struct SheetDrawing {
    std::optional<SheetFrame> frame;
    int rows = 0;
    SheetMark heading;
    SheetMark unchanged;
    std::optional<std::vector<SheetItem>> items;
    SheetMark whole;
};

struct KeptSheet {
    SheetDrawing drawing;
    // Pixels shared with nothing, which the clear fills in place of the panel's own while those
    // are a kept picture's, so that the clear copies nothing.
    QImage spare;
};

KeptSheet& Kept() {
    static KeptSheet kept;
    return kept;
}

// A line of the redraw under way failed (and was reported): what was drawn is not kept.
bool& LineFailed() {
    static bool failed = false;
    return failed;
}

// The frame's corners are 16-bit: a larger panel is not cleared whole.
constexpr int kLargestKeptSide = 32768;

// Draws one line of a kind; a failure is reported and the redraw goes on.
void WriteLine(PictureBox& sheet, int kind, std::int64_t left, std::int64_t right, const SheetFrame* frame) {
    try {
        if (kind == kSheetHeading)
            DrawHeading(sheet, frame ? *frame : FrameOf(sheet));
        else
            DrawValueRow(sheet, kind, left, right);
    } catch (...) {
        LineFailed() = true;
        ReportCurrentError(Where("Scoring:WriteToScoreSheet", kind, static_cast<double>(left), static_cast<double>(right)));
    }
}

// Draws the steps from `from` on (the heading excluded), the rules in their colours; the panel is
// marked in `mark` once the first mark->lines steps stand, unless a line failed.
void DrawLines(PictureBox& sheet, const std::vector<SheetItem>& items, std::size_t from, SheetMark* mark) {
    for (std::size_t i = std::max<std::size_t>(from, 1); i <= items.size(); ++i) {
        if (mark && i == mark->lines && !LineFailed()) *mark = {i, sheet.Dc(), PenOf(sheet)};
        if (i == items.size()) break;
        const SheetItem& item = items[i];
        if (item.kind == kSheetBlackRule || item.kind == kSheetTextRule) {
            sheet.SetForeColor(item.kind == kSheetBlackRule ? kBlack : TextColor());
            Rule(sheet);
        } else {
            WriteLine(sheet, item.kind, item.left, item.right, nullptr);
        }
    }
}

// The steps two redraws share from the heading on.
std::size_t SharedSteps(const std::vector<SheetItem>& a, const std::vector<SheetItem>& b) {
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

// The panel's pixels are about to be cleared whole: while they are a kept picture's, the spare
// pixels take their place, so that the clear does not copy them first.
void UseSparePixels(PictureBox& sheet, KeptSheet& kept) {
    QImage& pixels = sheet.Dc().Image();
    if (pixels.isDetached()) return;
    if (kept.spare.size() != pixels.size() || kept.spare.format() != pixels.format() || !kept.spare.isDetached()) {
        kept.spare = QImage(pixels.size(), pixels.format());
    }
    kept.spare.setDotsPerMeterX(pixels.dotsPerMeterX());
    kept.spare.setDotsPerMeterY(pixels.dotsPerMeterY());
    kept.spare.setDevicePixelRatio(pixels.devicePixelRatio());
    std::swap(pixels, kept.spare);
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

SheetNames ScoresheetNamesShown(const QFont& font, double width) {
    auto [left, right] = ScoresheetNames();
    const NamesFit fit = FitNames(font, width, left, right);
    return NamesAsShown(font, width, left, right, fit);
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
        // Between rounds the round scores still hold the finished round, which stands in its row
        // above: the round to come has no points yet.
        if (g.NoRoundInPlay)
            items.push_back({kSheetRoundPoints, 0, 0});
        else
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
    KeptSheet& kept = Kept();
    SheetDrawing& drawn = kept.drawing;
    // The drawing is kept once the handwriting is put away.
    bool keepWhole = false;
    try {
        sheet = TableBoxes().picScoresheet;
        if (!sheet) return;
        // Only a panel the clear leaves blank, drawn on for good (not on the screen alone), shows
        // nothing but the redraw: the pictures of no other are kept or used.
        const bool keepable = !TableLayout().DisplayFrozen && sheet->AutoRedraw() &&
                              sheet->ScaleWidth() <= kLargestKeptSide && sheet->ScaleHeight() <= kLargestKeptSide;
        if (keepable) UseSparePixels(*sheet, kept);
        ClearScoresheet();
        if (!textFont.isEmpty()) sheet->SetFontName(textFont);
        sheet->SetForeColor(static_cast<Color>(Prefs().ScoresheetTextColor));
        SheetFrame frame = FrameOf(*sheet);
        frame.handwriting = Prefs().HandwriteScores && LegalFontName(kHandwritingFont);
        LineFailed() = false;
        if (!keepable || !drawn.frame || !(*drawn.frame == frame)) {
            // The whole sheet.
            WriteLine(*sheet, kSheetHeading, 0, 0, &frame);
            if (frame.handwriting) {
                sheet->SetFontName(kHandwritingFont);
                Handwriting() = true;
            }
            const int rows = RoundRows(*sheet, NamesExtraHeight(frame, frame.font));
            std::vector<SheetItem> items = ScoresheetItems(rows);
            if (keepable && !LineFailed()) {
                drawn = {frame, rows, {1, sheet->Dc(), PenOf(*sheet)}, {}, std::nullopt, {}};
                drawn.unchanged = drawn.heading;
            }
            DrawLines(*sheet, items, 1, nullptr);
            if (keepable && drawn.frame && *drawn.frame == frame && !LineFailed()) {
                drawn.items = std::move(items);
                keepWhole = true;
            }
        } else {
            std::vector<SheetItem> items = ScoresheetItems(drawn.rows);
            if (drawn.items && *drawn.items == items) {
                // Nothing changed: the panel shows the last redraw's very pixels, and the cleared
                // ones are the spare.
                QImage& pixels = sheet->Dc().Image();
                std::swap(kept.spare, pixels);
                pixels = drawn.whole.picture.Image();
                UsePen(*sheet, drawn.whole.pen);
            } else {
                // The steps the change left alone stand as they were drawn: from the latest
                // picture of them on, only the rest are drawn.
                const std::size_t shared = drawn.items ? SharedSteps(*drawn.items, items) : 1;
                const SheetMark& start = drawn.unchanged.lines <= shared ? drawn.unchanged : drawn.heading;
                const std::size_t from = start.lines;
                gdi::BitBlt(sheet->Dc(), 0, 0, frame.width, frame.height, start.picture, 0, 0, gdi::rop::SrcCopy);
                UsePen(*sheet, start.pen);
                Handwriting() = frame.handwriting;
                // The next change most likely leaves these steps alone again.
                SheetMark* mark = nullptr;
                if (shared != from) {
                    drawn.unchanged.lines = shared;
                    mark = &drawn.unchanged;
                } else if (&start != &drawn.unchanged) {
                    drawn.unchanged = drawn.heading;
                }
                drawn.items.reset();
                DrawLines(*sheet, items, from, mark);
                if (!LineFailed()) {
                    drawn.items = std::move(items);
                    keepWhole = true;
                } else {
                    drawn.unchanged = drawn.heading;
                }
            }
        }
        if (!sheet->Visible() && !TableLayout().DisplayFrozen) sheet->SetVisible(true);
        sheet->Refresh();
    } catch (...) {
        if (keepWhole) drawn.items.reset();
        keepWhole = false;
        ReportCurrentError(Where("Scoring:RedrawScoresheet"));
    }
    // The handwriting never outlives the redraw.
    if (Handwriting() && sheet) {
        if (!textFont.isEmpty()) sheet->SetFontName(textFont);
        sheet->SetForeColor(static_cast<Color>(Prefs().ScoresheetTextColor));
    }
    Handwriting() = false;
    if (keepWhole) drawn.whole = {drawn.items->size(), sheet->Dc(), PenOf(*sheet)};
}

void ForgetScoresheetDrawing() {
    Kept().drawing = {};
    LastNamesShrinkAnswer().reset();
}

void WriteToScoreSheet(int kind, std::int64_t left, std::int64_t right) {
    PictureBox* sheet = TableBoxes().picScoresheet;
    if (sheet) WriteLine(*sheet, kind, left, right, nullptr);
}

}  // namespace rvz
