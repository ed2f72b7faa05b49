/*
 * Builds a ranking of players from their scoreboard files and draws it in a modal window.
 * ReadLeague turns the listed names into entries and sets aside the names whose files fail.
 * Form_Load measures those entries, settles the columns and the window size, and only then ranks
 * and draws, because the rows are printed at the positions held in columns_. The ranking goes
 * through the hidden List2, filled with text keys from LeagueKey and read from its end upwards.
 * The current player's rank found on the way stays in playerRank_, which Form_Activate speaks.
 */
#include "scoring/league_table.h"

#include "audio/speech_output.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "core/values.h"
#include "display/animation/auto_pointer.h"
#include "display/animation/gesture.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/scoreboard_lines.h"
#include "platform/fonts.h"
#include "prefs/state.h"
#include "scoring/player_list.h"
#include "scoring/players.h"
#include "scoring/scoreboard_file.h"
#include "scoring/window_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace rvz {

namespace {

constexpr int kClientWidth = 5115;
constexpr int kClientHeight = 4050;
const QString kCaption = QStringLiteral("League Table");
// The design's columns, in pixels at 96 dots per inch: the rank ends at 20 and the name begins 5
// pixels after it; the figures end at these. The headings stand on the window, whose box begins 12
// pixels in.
constexpr double kRankEnd = 20;
constexpr double kNameAfterRank = 5;
constexpr std::array<double, 5> kFigureEnds{95, 135, 185, 245, 310};
constexpr double kBoxLeft = 12;
// The room kept between a name and the won figure after it, in pixels.
constexpr double kNameGap = 6;

LeagueEntry ReadEntry(int number, const QString& name) {
    LeagueEntry entry{number, name};
    ScoreRecordReader reader(ReadScoreFile(ScoreboardFile(name)));
    while (!reader.AtEnd()) {
        const ScoreRecord r = reader.Next();
        // Counting stops at the first separator, so records after it add nothing to the entry.
        if (r.IsSeparator()) break;
        const std::int32_t player = CLng(r.Player);
        const std::int32_t opponent = CLng(r.Opponent);
        // A game with equal scores counts as lost, which keeps won + lost equal to games.
        if (player > opponent)
            ++entry.won;
        else
            ++entry.lost;
        entry.scoredFor += player;
        entry.against += opponent;
        ++entry.games;
    }
    // The check avoids a division by zero for a player without games. Halves go to the even
    // number: 1001 points in 2 games are 500.5 and give 500.
    if (entry.games > 0) entry.average = CInt(static_cast<double>(entry.scoredFor) / entry.games);
    return entry;
}

}  // namespace

League ReadLeague() {
    League league;
    const QStringList players = ListedPlayers().mid(0, kPlayerSlots);
    for (int i = 0; i < players.size(); ++i) {
        // The try stands inside the loop so that one failing file costs only its own player. The
        // others keep their place in the listing as number: if the second of three fails, the
        // entries are numbered 1 and 3.
        try {
            league.entries.push_back(ReadEntry(i + 1, players[i]));
        } catch (...) {
            league.leftOut << players[i];
        }
    }
    return league;
}

// Finds how far the figures must move so that the widest name, plus its gap, ends before the
// widest won figure begins. At scale 1 the name starts at 25; a name 60 wide and a won figure 20
// wide need 25 + 60 + 6 = 91, but the figure begins at 95 - 20 = 75, so widening is 16 and the won
// column ends at 111. Rounding up keeps widening a whole number, which Form_Load can cast to int
// without loss.
LeagueColumns LeagueColumnsFor(double widestName, double widestWon, double pixelScale) {
    LeagueColumns columns;
    columns.nameLeft = kRankEnd / pixelScale + kNameAfterRank;
    const double wonLeft = kFigureEnds[0] / pixelScale - widestWon;
    columns.widening = std::max(0.0, std::ceil(columns.nameLeft + widestName + kNameGap - wonLeft));
    // Every figure column moves by the same amount, so the spacing between them stays that of the
    // design.
    for (std::size_t i = 0; i < kFigureEnds.size(); ++i) columns.figureEnds[i] = kFigureEnds[i] / pixelScale + columns.widening;
    return columns;
}

// The leading zeros make text order agree with number order up to 99999. On equal averages the
// number decides, also as text: read from the greatest down, 9 comes before 2, and 2 before 12.
QString LeagueKey(int average, int number) { return Format(average, QStringLiteral("00000")) + QStringLiteral(",") + Str(number); }

void ShowLeagueTable() {
    try {
        FormInstance<LeagueTable>().Show(true);
    } catch (...) {
        ReportCurrentError(Where("Scoring:ShowLeagueTable"));
    }
}

LeagueTable::LeagueTable() {
    SetBorderStyle(BorderStyle::FixedDialog);
    SetCaption(kCaption);
    const QFont dialogFont = fonts::Make(QStringLiteral("MS Sans Serif"), 8.25);
    setFont(dialogFont);
    SetCanvasFont(dialogFont);
    PlaceTwips(ScoreBox, 180, 540, 4785, 2715);
    ScoreBox.SetBorderStyle(1);
    ScoreBox.SetCanvasFont(dialogFont);
    // Never seen: the sorted list serves only to put the ranking keys in order.
    PlaceTwips(List2, 3510, 3420, 1365, 2760);
    List2.SetSorted(true);
    List2.SetVisible(false);
    PlaceTwips(Command1, 1800, 3510, 1365, 375);
    // Default and cancel together let both Enter and Escape close the window through this button.
    Command1.SetDefault(true);
    Command1.SetCancel(true);
    SizeInsideTwips(*this, kClientWidth, kClientHeight);
    Command1.OnClick = [this] {
        try {
            CheckMousePosition();
            Unload();
        } catch (...) {
            ReportCurrentError(Where("Leagueta:Command1_Click"));
        }
    };
}

// Right-aligns by starting the text its own width before x. The line is left open, so further
// columns can follow on it; the caller ends it with an empty Print.
void LeagueTable::PrintEndingAt(Canvas& canvas, const QString& text, double x) {
    canvas.SetCurrentX(x - canvas.TextWidth(text));
    canvas.Print(text, false);
}

void LeagueTable::Form_Load() {
    try {
        const CoreState& core = Core();
        const PrefsState& p = Prefs();
        ScoreBox.SetBackColor(static_cast<Color>(p.DialogBackColor));

        const League league = ReadLeague();
        // The columns as wide as the names and won figures listed need.
        double widestName = 0;
        double widestWon = 0;
        // Measured with the box's own canvas, since the rows are printed there in its font.
        for (const LeagueEntry& entry : league.entries) {
            widestName = std::max<double>(widestName, ScoreBox.TextWidth(entry.name));
            widestWon = std::max<double>(widestWon, ScoreBox.TextWidth(QString::number(entry.won)));
        }
        columns_ = LeagueColumnsFor(widestName, widestWon, core.PixelScaleX);
        const double widening = columns_.widening;
        if (widening > 0) {
            const int pixels = static_cast<int>(widening);
            // The box takes the whole widening and the button half of it, which keeps the button's
            // place relative to the middle. The window's width is in twips, hence the factor.
            ScoreBox.SetWidth(ScoreBox.Width() + pixels);
            Command1.SetLeft(Command1.Left() + pixels / 2);
            SetWidth(Width() + pixels * core.TwipsPerPixelX);
        }

        // The headings on the window itself, over the columns of the box below.
        const int lineHeight = TextHeight(QStringLiteral("Hg"));
        SetForeColor(kBlack);
        SetCurrentY(ScoreBox.Top() - 1.3 * lineHeight);
        SetCurrentX((kBoxLeft + kRankEnd + kNameAfterRank) / core.PixelScaleX);
        Print(QStringLiteral("Player"), false);
        const std::array<QString, 5> headings{QStringLiteral("Won"), QStringLiteral("Lost"), QStringLiteral("For"),
                                              QStringLiteral("Against"), QStringLiteral("Average")};
        for (std::size_t i = 0; i < headings.size(); ++i) {
            // The column ends count from the box's edge, while the headings are printed on the
            // window, so the box's offset is added.
            PrintEndingAt(*this, headings[i], kBoxLeft / core.PixelScaleX + columns_.figureEnds[i]);
        }
        Print(QString());
        Refresh();

        List2.Clear();
        const int count = static_cast<int>(league.entries.size());
        // One text line for each entry. The button's top follows from this height and the window's
        // height from the button, so these steps must keep their order, and the window is placed
        // only once its size is final.
        ScoreBox.SetHeight(count * ScoreBox.TextHeight(QStringLiteral("Hg")) + 6);
        Command1.SetTop(ScoreBox.Top() + ScoreBox.Height() + 15);
        SetHeight((Command1.Top() + Command1.Height() + 40) * core.TwipsPerPixelY);
        PlaceOverMainWindow(*this);

        // A key carries just the average and the number, so this map leads from the number back to
        // the full entry.
        std::map<int, LeagueEntry> byNumber;
        for (const LeagueEntry& entry : league.entries) {
            List2.AddItem(LeagueKey(entry.average, entry.number));
            byNumber[entry.number] = entry;
        }
        ScoreBox.Cls();
        rows_.clear();
        playerRank_ = 0;
        // The list ascends, so the walk starts at its end: with three keys, n = 2 gets rank 1 and
        // n = 0 gets rank 3.
        for (int n = List2.ListCount() - 1; n >= 0; --n) {
            const QString key = List2.List(n);
            // Reads the number after the comma: "00712, 3" gives 3.
            const int number = static_cast<int>(Val(key.mid(key.indexOf(QLatin1Char(',')) + 1)));
            const LeagueEntry& entry = byNumber[number];
            const int rank = List2.ListCount() - n;
            rows_.push_back({rank, entry});
            const QString place = RightFormat(rank, QStringLiteral("##")) + QStringLiteral(". ");
            PrintEndingAt(ScoreBox, place, kRankEnd / core.PixelScaleX);
            ScoreBox.SetCurrentX(columns_.nameLeft);
            ScoreBox.Print(entry.name, false);
            const std::array<std::int64_t, 5> figures{entry.won, entry.lost, entry.scoredFor, entry.against, entry.average};
            for (std::size_t i = 0; i < figures.size(); ++i) {
                PrintEndingAt(ScoreBox, QString::number(figures[i]), columns_.figureEnds[i]);
            }
            ScoreBox.Print(QString());
            // The comparison is exact, letter case included; without a match the rank stays 0.
            if (entry.name == core.PlayerName) playerRank_ = rank;
        }
        MouseInhibit(false);
        if (p.AutoDialog && !AutoState().AutoActive) PointAt(Command1);
        // A scoreboard that does not read is damaged data: the others are ranked and the player is
        // told which were left out.
        if (!league.leftOut.isEmpty())
            ShowMessage(LeftOutNotice(league.leftOut, QStringLiteral("the league table")), 1, QStringLiteral("OK"), {}, {},
                        {}, 1, kCaption);
    } catch (...) {
        ReportCurrentError(Where("Leagueta:Form_Load"));
    }
}

void LeagueTable::Form_Activate() {
    try {
        SpeakOut(0, QStringLiteral("You are number ") + QString::number(playerRank_));
    } catch (...) {
        ReportCurrentError(Where("Leagueta:Form_Activate"));
    }
}

}  // namespace rvz
