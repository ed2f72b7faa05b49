/*
 * Shows a window that lists either the rounds of the game in progress or the finished games, with
 * totals, a skill filter and a button that deals a chosen finished game again. ListScoreboard
 * gathers the rows and totals; LoadScores stores them in list_, sets the scroll bar to the last
 * page and has ShowScores draw it. The bar and clicks on the rows come back to ShowScores, which
 * also keeps the selection and decides whether Command1 can be used. ShowScoreboard hands the mode
 * over in Players().ScoreboardMode, so that must be set before the form loads.
 */
#include "scoring/scoreboard_window.h"

#include "audio/speech_output.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/state.h"
#include "core/system.h"
#include "core/values.h"
#include "core/waiting.h"
#include "display/animation/auto_pointer.h"
#include "display/table/colours.h"
#include "display/table/layout_state.h"
#include "model/auto_state.h"
#include "model/score_records.h"
#include "model/scoreboard_lines.h"
#include "model/state.h"
#include "platform/fonts.h"
#include "prefs/state.h"
#include "scoring/neighbours.h"
#include "scoring/players.h"
#include "scoring/scoreboard_file.h"
#include "scoring/window_layout.h"

#include <QLocale>

namespace rvz {

namespace {

constexpr int kClientWidth = 6405;
constexpr int kClientHeight = 5940;
constexpr int kRoundsHeight = 4980;
// kVisibleLines sets the row font, the bar's range and the line a click falls on; kDrawnLines
// bounds what ShowScores draws and the lines a click may name.
constexpr int kVisibleLines = 14;
constexpr int kDrawnLines = 15;
// Options 0 to 5 are skills and serve as the filter value themselves; this one, the seventh,
// stands for the filter -1.
constexpr int kAllOpponents = 6;
constexpr int kHelpTopic = 1021;
constexpr Color kLightGreen = RGB(0, 255, 0);
constexpr Color kLightCyan = RGB(0, 255, 255);
constexpr Color kLightGrey = 0xC0C0C0;
const QString kCaption = QStringLiteral("Rovavuzi Scoreboard");
const QString kReplicateTitle = QStringLiteral("Replicate Previous Game");

// A count with one blank in the place of a sign.
QString Signed(int value) { return value < 0 ? QString::number(value) : QStringLiteral(" ") + QString::number(value); }

// The skill's name; old scoreboards carry no skill (-1) and show none.
QString SkillText(int skill) { return skill >= 0 && skill < kSkillLevels ? SkillNames(skill) : QString(); }

// The desktop's short date; where its short form writes the month's name (a locale without a
// country) the date would not fit its column, so it is written in figures.
QString ShortDate(std::int32_t dateCode) {
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // The test also catches the full month name, since "MMMM" contains "MMM".
    if (format.contains(QLatin1String("MMM"))) format = QStringLiteral("dd/MM/yy");
    return locale.toString(DateFromSerial(DateDecode(dateCode)), format);
}

QString ResultWord(std::int64_t player, std::int64_t opponent) {
    if (player > opponent) return QStringLiteral("Won");
    return player == opponent ? QStringLiteral("Tied") : QStringLiteral("Lost");
}

// Adds a row and keeps the totals in step with it, so the totals cover just the rows listed. The
// comparison is strict: a row with equal scores goes to opponentWins.
void Count(ScoreboardList& list, const ScoreboardRow& row) {
    list.rows.push_back(row);
    list.playerTotal += row.player;
    list.opponentTotal += row.opponent;
    if (row.player > row.opponent)
        ++list.playerWins;
    else
        ++list.opponentWins;
}

}  // namespace

// Rounds come from the scores in memory and ignore skillFilter; finished games come from the work
// file, where -1 lets every skill through. Failures to read the file do not leave this function:
// they end up as a sentence in leftOut, which Form_Load shows.
ScoreboardList ListScoreboard(int mode, int skillFilter) {
    ScoreboardList list;
    if (mode != kListGames) {
        const ScoreState& s = Scores();
        for (int r = 1; r <= s.RoundCount; ++r) {
            // A round carries pack 0 and seed 0, so selecting one never offers a game to
            // replicate.
            Count(list, {r, s.RoundHistory(r, kRoundDate), static_cast<int>(s.RoundHistory(r, kRoundSkill)),
                         s.RoundHistory(r, kRoundPlayerScore), s.RoundHistory(r, kRoundOpponentScore), 0, 0});
        }
        list.anything = s.RoundCount >= 1;
        return list;
    }
    QByteArray data;
    try {
        data = ReadScoreFile(FinishedGamesFile());
    } catch (...) {
        list.leftOut = QStringLiteral("The list of finished games could not be read, so no games are listed.");
        return list;
    }
    ScoreRecordReader reader(data, ScoreLayout::SixValues);
    // Taken before the loop uses up the records and before the filter: it tells that the file
    // holds games, even when none has the chosen skill.
    list.anything = !reader.AtEnd();
    int number = 0;
    try {
        while (!reader.AtEnd()) {
            const ScoreRecord r = reader.Next();
            // Counted before the filter, so a game keeps its place in the file as its number. With
            // skills 2, 4, 2 and the filter 2, the rows are numbered 1 and 3.
            ++number;
            const int skill = CInt(r.Skill);
            if (skillFilter != -1 && skill != skillFilter) continue;
            Count(list, {number, CLng(r.Date), skill, CLng(r.Player), CLng(r.Opponent), CInt(r.Pack), r.Seed});
        }
    } catch (...) {
        // When Next throws, number still stands at the last game read: after 7 good games the text
        // says "from game 8". The rows and totals gathered so far stay in the list.
        list.leftOut = QStringLiteral("The list of finished games is damaged from game ") + QString::number(number + 1) +
                       QStringLiteral(" on; only the games before it are listed.");
    }
    return list;
}

// The wins are those of the filtered rows, so the title changes with the skill option; a filter
// that matches no game gives "No Games Completed" too.
QString ScoreboardTitle(int mode, const ScoreboardList& list) {
    if (mode != kListGames) return QStringLiteral("Scores For Current Game");
    if (list.rows.empty()) return QStringLiteral("No Games Completed");
    return QStringLiteral("Games Won:  ") + Core().PlayerName + QStringLiteral(" ") + Signed(list.playerWins) +
           QStringLiteral(",  Opponent ") + Signed(list.opponentWins);
}

void ShowScoreboard(int mode) {
    try {
        Players().ScoreboardMode = mode;
        FormInstance<Scoreboard>().Show(true);
    } catch (...) {
        ReportCurrentError(Where("Scoring:ShowScoreboard", mode));
    }
}

Scoreboard::Scoreboard() {
    SetBorderStyle(BorderStyle::FixedDialog);
    SetCaption(kCaption);
    const QFont dialogFont = fonts::Make(QStringLiteral("MS Sans Serif"), 8.25);
    setFont(dialogFont);
    PlaceTwips(TitleBar, 450, 180, 5235, 240);
    TitleBar.SetAlignment(2);
    TitleBar.SetUseMnemonic(false);
    PlaceTwips(Heading, 450, 540, 5232, 240);
    PlaceTwips(ScoreBox, 450, 810, 5235, 2790);
    PlaceTwips(Scroller, 5715, 810, 240, 2790);
    PlaceTwips(GrandTotals, 450, 3630, 5235, 240);
    PlaceTwips(PlayerGrand, 3210, 3645, 1320, 195);
    PlaceTwips(OpponentGrand, 4245, 3645, 1185, 195);
    // The two totals overlap in the design; each shows through the other.
    for (Label* total : {&PlayerGrand, &OpponentGrand}) {
        total->SetAlignment(1);
        total->SetBackStyle(0);
    }
    PlaceTwips(ScoreSkillFrame, 450, 3870, 5235, 1365);
    // The options stand in the frame; their places are the design's less the frame's corner, each
    // as wide as its column allows so that every name shows whole in our dialog font.
    const int lefts[] = {810, 2610, 4230};
    for (int i = 0; i < 6; ++i) {
        // Two rows of three, relative to the frame. Option 4 is in column 1 of the second row:
        // left 2610 - 450 = 2160, top 4500 - 3870 = 630.
        PlaceTwips(SkillOption[i], lefts[i % 3] - 450, (i < 3 ? 4230 : 4500) - 3870, i % 3 == 2 ? 1335 : 1635, 225);
        SkillOption[i].SetCaption(SkillNames(i));
    }
    PlaceTwips(SkillOption[kAllOpponents], 2610 - 450, 4860 - 3870, 1635, 240);
    SkillOption[kAllOpponents].SetCaption(QStringLiteral("All Opponents"));
    // Chosen before the click handlers are attached below, so that it cannot start LoadScores
    // while the window is still being built.
    SkillOption[kAllOpponents].SetValue(true);
    SkillOption.ForEach([this](OptionButton& option) {
        const int index = option.Index();
        option.OnClick = [this, index] {
            try {
                skillFilter_ = index == kAllOpponents ? -1 : index;
                LoadScores(false);
            } catch (...) {
                ReportCurrentError(Where("Scoreboa:SkillOption_Click", index));
            }
        };
    });
    PlaceTwips(Command2, 480, 5400, 1395, 405);
    PlaceTwips(Command1, 2400, 5400, 1395, 405);
    Command1.SetEnabled(false);
    PlaceTwips(OKButton, 4200, 5400, 1395, 405);
    OKButton.SetDefault(true);
    OKButton.SetCancel(true);
    for (PictureBox* box : {&Heading, &ScoreBox}) {
        box->SetBorderStyle(1);
        box->SetCanvasFont(dialogFont);
    }
    // Our dialog font may be taller than the design's: the rows get the size at which 14 fit.
    QFont rowFont = dialogFont;
    // Shrinks in quarter points until 14 lines fit or the size is down to 6, which also ends the
    // loop where they never fit.
    while (kVisibleLines * ScoreBox.TextHeight(QStringLiteral("Hg")) > ScoreBox.ScaleHeight() && rowFont.pointSizeF() > 6) {
        rowFont.setPointSizeF(rowFont.pointSizeF() - 0.25);
        ScoreBox.SetCanvasFont(rowFont);
    }
    // The headings need the font of the rows, because PrintEndingAt measures text in ScoreBox even
    // when it prints in Heading.
    Heading.SetCanvasFont(rowFont);
    // The bar's value is the number of the first row shown, counted from 1.
    Scroller.SetMin(1);
    // The thumb is as long as the part of the list on view, and the wheel over the rows turns it.
    Scroller.SetLargeChange(kVisibleLines);
    Scroller.TakeWheelFrom(ScoreBox);
    Scroller.SetVisible(false);
    SizeInsideTwips(*this, kClientWidth, kClientHeight);

    // The rows follow the bar: after a click or a turn of the wheel, and while the thumb is dragged.
    const auto follow = [this](const char* where) {
        return [this, where] {
            // LoadScores moves the bar itself and draws the page on its own; without this test a
            // change of the bar's value would draw through here as well, perhaps with a range only
            // half set.
            if (settingScroller_) return;
            try {
                ShowScores(Scroller.Value(), 0);
            } catch (...) {
                ReportCurrentError(Where(where));
            }
        };
    };
    Scroller.OnChange = follow("Scoreboa:Scroller_Change");
    Scroller.OnScroll = follow("Scoreboa:Scroller_Scroll");
    ScoreBox.OnMouseDown = [this](int button, int shift, double x, double y) {
        try {
            Scorebox_MouseDown(y);
        } catch (...) {
            ReportCurrentError(Where("Scoreboa:Scorebox_MouseDown", button, shift, x, y));
        }
    };
    Command1.OnClick = [this] {
        try {
            Command1_Click();
        } catch (...) {
            ReportCurrentError(Where("Scoreboa:Command1_Click"));
        }
    };
    Command2.OnClick = [] { Neighbours().mainWindow->ShowHelp(kHelpTopic); };
    OKButton.OnClick = [this] {
        try {
            OKButton_Click();
        } catch (...) {
            ReportCurrentError(Where("Scoreboa:OKButton_Click"));
        }
    };
}

void Scoreboard::Form_Load() {
    try {
        const PrefsState& p = Prefs();
        // Any mode other than kListRounds is treated as the list of games.
        mode_ = Players().ScoreboardMode == kListRounds ? kListRounds : kListGames;
        ScoreBox.SetBackColor(static_cast<Color>(p.DialogBackColor));
        if (mode_ == kListRounds) {
            ScoreSkillFrame.SetVisible(false);
            // OK moves up into the space of the hidden frame, a third of its own height below the
            // frame's top: 3870 + 405 / 3 = 4005.
            OKButton.SetTop(ScoreSkillFrame.Top() + OKButton.Height() / 3);
            SetHeight(kRoundsHeight);
        }
        // In rounds mode "Help" and "Replicate" lie below the shorter window: hidden, so that
        // neither takes the focus, and Return, from OK.
        Command2.SetVisible(mode_ == kListGames);
        if (mode_ == kListRounds) Command1.SetVisible(false);
        PlaceOverMainWindow(*this);
        // Must agree with the option chosen in the constructor, "All Opponents".
        skillFilter_ = -1;
        // The speech yields: a window unloaded meanwhile (the program's end) is set up no further.
        const FormHold self(*this);
        SpeakOut(0, mode_ == kListGames ? QStringLiteral("Game scoreboard") : QStringLiteral("Round scoreboard"));
        if (!self.Stands()) return;
        if (p.No3D) {
            SetControl2D(TitleBar);
            SetControl2D(GrandTotals);
            Heading.SetBackColor(static_cast<Color>(p.DialogBackColor));
            Heading.SetBorderStyle(0);
            SkillOption.ForEach([](OptionButton& option) { option.SetBackColor(kLightGrey); });
        }
        // Rows are numbered from 1, so 0 matches none and the window opens without a selection.
        selectedRecord_ = 0;
        LoadScores(true);
        ScoreBox.Refresh();
        if (p.AutoDialog && !AutoState().AutoActive) PointAt(OKButton);
        SetMousePointer(pointercode::Normal);
        // Told last, once the rows that could be read are already on view behind the message.
        if (!list_.leftOut.isEmpty())
            ShowMessage(list_.leftOut, 1, QStringLiteral("OK"), {}, {}, {}, 1, kCaption);
    } catch (...) {
        ReportCurrentError(Where("Scoreboa:Form_Load"));
    }
}

// Reads the list afresh and shows its end, the latest rows. The selection is not cleared: a
// selected game that passes the new filter and lies on the page is marked again.
void Scoreboard::LoadScores(bool headings) {
    list_ = ListScoreboard(mode_, skillFilter_);
    const int rowCount = static_cast<int>(list_.rows.size());
    // The test is on anything and not on rowCount, since a filter that leaves no rows must still
    // reach ShowScores to wipe the rows of the previous one.
    if (list_.anything) {
        settingScroller_ = true;
        if (rowCount >= kVisibleLines) {
            Scroller.SetMax(rowCount - (kVisibleLines - 1));
            Scroller.SetVisible(true);
            Scroller.SetValue(rowCount - (kVisibleLines - 1));
            ShowScores(rowCount - (kVisibleLines - 1), 0);
        } else {
            ShowScores(1, 0);
            // The hidden bar still needs the value 1, because Scorebox_MouseDown passes it on as
            // the first row.
            Scroller.SetValue(1);
            Scroller.SetVisible(false);
        }
        settingScroller_ = false;
    }
    TitleBar.SetCaption(ScoreboardTitle(mode_, list_));
    if (headings) DrawHeadings();
}

// The columns are the same numbers as in ShowScores; change both together.
void Scoreboard::DrawHeadings() {
    Heading.Cls();
    Heading.SetForeColor(kBlack);
    PrintEndingAt(Heading, mode_ == kListGames ? QStringLiteral("Game") : QStringLiteral("Round"), 45);
    PrintEndingAt(Heading, QStringLiteral("Date"), 105);
    PrintStartingAt(Heading, QStringLiteral("Result"), 122);
    PrintStartingAt(Heading, QStringLiteral("Skill"), 176);
    PrintEndingAt(Heading, QStringLiteral("Player"), 270);
    PrintEndingAt(Heading, QStringLiteral("Opponent"), 330);
    Heading.Refresh();
}

// Right-aligns text at a column: with a PixelScaleX of 1, text 30 wide and column 105, printing
// starts at 75. The line is left open, so several columns can be printed on it.
void Scoreboard::PrintEndingAt(PictureBox& box, const QString& text, int column) {
    box.SetCurrentX(column / Core().PixelScaleX - ScoreBox.TextWidth(text));
    box.Print(text, false);
}

void Scoreboard::PrintStartingAt(PictureBox& box, const QString& text, int column) {
    box.SetCurrentX(column / Core().PixelScaleX);
    box.Print(text, false);
}

// Draws the page starting at firstRow, counted from 1. A selectLine of 0 keeps the present
// selection; any other value selects the row on that line of the page.
void Scoreboard::ShowScores(int firstRow, int selectLine) {
    const PrefsState& p = Prefs();
    lineRecord_.Fill(0);
    ScoreBox.Cls();
    selectionOnPage_ = false;
    const int rowCount = static_cast<int>(list_.rows.size());
    const int lineHeight = ScoreBox.TextHeight(QStringLiteral("Hg"));
    int line = 0;
    for (int r = firstRow; r <= firstRow + kDrawnLines - 1 && r <= rowCount; ++r) {
        const ScoreboardRow& row = list_.rows[static_cast<size_t>(r - 1)];
        ++line;
        const double y = ScoreBox.CurrentY();
        if ((row.number == selectedRecord_ && selectLine == 0) || line == selectLine) {
            selectedRecord_ = row.number;
            selectedPack_ = row.pack;
            selectedSeed_ = row.seed;
            ScoreBox.FilledBox(0, y, ScoreBox.ScaleWidth() - 1, y + lineHeight - 1, selectedPack_ != 0 ? kLightGreen : kLightCyan);
            // Puts the print position back to the top of the row, so that the text lands on the
            // bar just drawn and not wherever drawing it left the position.
            ScoreBox.SetCurrentY(y);
            selectionOnPage_ = true;
        }
        ScoreBox.SetForeColor(static_cast<Color>(row.player > row.opponent ? p.ScoreWinColor : p.ScoreLossColor));
        PrintEndingAt(ScoreBox, RightFormat(row.number, QStringLiteral("####")) + QStringLiteral("."), 45);
        // Lines without a row keep the 0 from the Fill above, and clicks on them are ignored.
        lineRecord_[line] = row.number;
        PrintEndingAt(ScoreBox, ShortDate(row.date), 105);
        PrintStartingAt(ScoreBox, ResultWord(row.player, row.opponent), 122);
        PrintStartingAt(ScoreBox, SkillText(row.skill), 176);
        PrintEndingAt(ScoreBox, QString::number(row.player), 270);
        PrintEndingAt(ScoreBox, QString::number(row.opponent), 330);
        // Ends the line, so the next row's CurrentY is one line further down.
        ScoreBox.Print(QString());
    }
    PlayerGrand.SetCaption(QString::number(list_.playerTotal));
    OpponentGrand.SetCaption(QString::number(list_.opponentTotal));
    // Replicating is offered only while the selected game is on view. Scrolling it away hides the
    // button but keeps selectedRecord_, so scrolling back brings both again; a game with pack 0
    // shows the button disabled.
    if (selectionOnPage_ && mode_ == kListGames) {
        Command1.SetVisible(true);
        Command1.SetEnabled(selectedPack_ > 0);
    } else {
        Command1.SetVisible(false);
    }
}

void Scoreboard::Scorebox_MouseDown(double y) {
    const int line = static_cast<int>(Int(y / ScoreBox.ScaleHeight() * kVisibleLines)) + 1;
    if (line >= 1 && line <= kDrawnLines && lineRecord_[line] != 0) ShowScores(Scroller.Value(), line);
}

void Scoreboard::Command1_Click() {
    // The boxes below wait for the player: a window closed meanwhile (the program's end) is left
    // alone, and replicates nothing.
    const FormHold self(*this);
    // While the table waits for "Start", no game can be replicated; the player is told so and the
    // window closes.
    if (TableLayout().AwaitingStartClick) {
        SoundBell();
        ShowMessage(QStringLiteral("You must press \"Start\" first."), 1, QStringLiteral("OK"), {}, {}, {}, 1, kReplicateTitle);
        if (self.Stands()) Unload();
        return;
    }
    // 1 stands for the first button, "Yes". Stands is asked only after the box has returned, since
    // the window may have gone while it was open.
    if (ShowMessage(QStringLiteral("Are You Sure?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1, kReplicateTitle) != 1 ||
        !self.Stands())
        return;
    if (!TableLayout().ModalFormOpen) CheckMousePosition();
    // Copied before Unload, so that nothing after it has to read the window's members.
    const double seed = selectedSeed_;
    // The game dealt again is a move under way, whatever window it came from.
    MoveBegins();
    Unload();
    ScoringNeighbours().game->ReplicateGame(seed);
}

void Scoreboard::OKButton_Click() {
    if (!TableLayout().ModalFormOpen) CheckMousePosition();
    Unload();
}

}  // namespace rvz
