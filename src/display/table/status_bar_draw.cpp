#include "display/table/status_bar_draw.h"

#include "audio/state.h"
#include "core/error.h"
#include "core/state.h"
#include "display/neighbours.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_geometry.h"
#include "display/table/status_bar_labels.h"
#include "display/table/status_bar_memo.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/parameters.h"
#include "model/score_records.h"
#include "model/state.h"
#include "platform/basic.h"
#include "prefs/state.h"

#include <cmath>
#include <cstdint>

namespace rvz {

namespace {

constexpr Color kLightCyan = RGB(0, 255, 255);
constexpr Color kLightGreen = RGB(0, 255, 0);
constexpr Color kLightRed = RGB(255, 0, 0);
constexpr Color kDealMarkerGreen = RGB(0, 128, 0);
constexpr Color kPaleGreen = RGB(149, 255, 149);
constexpr Color kPaleRed = RGB(255, 85, 85);

// The codes of the dix (MeldTypeCode 3) and of the exchanged dix (4).
constexpr int kDixMeld = 3;
constexpr int kExchangedDixMeld = 4;
// The player may declare a meld now (PlayerMayMeld).
constexpr int kMayMeldNow = -1;
constexpr int kMayStillDeclareDix = 1;

StepWatcher& Watcher() {
    static StepWatcher watcher;
    return watcher;
}

Color DialogColour() { return static_cast<Color>(Prefs().DialogBackColor); }

// A field (or the action button) labelled on its ground, from left to right; where it drew.
QRect Label(int style, int left, int right, Color ground, const QString& text) {
    return ShowPressLabel(style, left, right, 2, TableLayout().StatusButtonSize, ground, kLabelFilled, text);
}
int CounterRight(int left) { return CheckInt16(static_cast<long long>(left) + TableLayout().StatusCounterWidth); }

// The pictures of the fields' looks drawn lately.
FieldPictures& Pictures() {
    static FieldPictures pictures;
    return pictures;
}

// Where a field's drawing set pixels, gathered as it draws: its labels' reaches and grounds, its
// marks'. Without a bound for one of its labels it has none.
struct FieldReach {
    QRect rect;
    QRect ground;
    int labels = 0;
    bool bounded = true;
    void Label(const QRect& reach, const QRect& filled) {
        bounded = bounded && !reach.isEmpty();
        rect |= reach;
        ground = labels++ == 0 ? filled : QRect();
    }
    void Mark(const QRect& mark) { rect |= mark; }
    // It set every pixel of one label's ground and none beside it.
    bool Whole() const { return bounded && labels == 1 && ground.isValid() && ground.contains(rect); }
};

// Draws a field's label and tells the reach where.
void DrawLabel(FieldReach& reach, int style, int left, int right, Color ground, const QString& text) {
    const int size = TableLayout().StatusButtonSize;
    reach.Label(Label(style, left, right, ground, text), QRect(QPoint(left, 3), QPoint(right, size + 1)));
}

// The field with the look its labels and marks give: its kept picture copied onto the bar (or
// nothing, when the bar shows it already) and its labels told to their watcher, as the drawing
// would show them; else drawn by `draw`, which tells the reach where it drew, and its picture
// kept when it drew exactly its ground. `refreshes`: the drawing shows the bar even while a whole
// redraw defers it.
template <class Draw>
void ShowField(const FieldLook& look, bool refreshes, Draw draw) {
    if (const FieldPicture* picture = Pictures().Find(look)) {
        const int size = TableLayout().StatusButtonSize;
        for (int i = 0; i < look.labelCount; ++i) {
            const FieldLabel& l = look.labels[static_cast<std::size_t>(i)];
            NoteLabelShown(l.style, l.left, l.right, 2, size, l.ground, kLabelFilled, l.text);
        }
        if (!picture->Shown()) picture->Put();
        if (refreshes || !TableLayout().StatusRefreshDeferred) StatusBar().Refresh();
        return;
    }
    FieldReach reach;
    draw(reach);
    if (reach.Whole()) Pictures().Keep(look, reach.ground);
}

// A field of one label and nothing else.
void Field(int style, int left, int right, Color ground, const QString& text) {
    FieldLook look = FieldLook::OfBar();
    look.Label(style, left, right, ground, text);
    ShowField(look, false, [&](FieldReach& reach) { DrawLabel(reach, style, left, right, ground, text); });
}
void Field(int left, Color ground, const QString& text) { Field(kLabelField, left, CounterRight(left), ground, text); }

// The right end of the action button, which covers the icon buttons.
int ActionButtonRight() {
    const TableLayoutState& s = TableLayout();
    return CheckInt16(static_cast<long long>(s.StatusButtonsLeft) + static_cast<long long>(s.StatusButtonSize) * s.StatusButtonCount + 10);
}

bool IsDix(int meld) { return meld == kDixMeld || meld == kExchangedDixMeld; }

// The meld search for the meld field runs as the field's own analysis at the top skill; its flags
// are put back on every way out, so that no later search runs as an analysis by mistake.
class FieldSearch {
public:
    FieldSearch() : rules_(*DisplayNeighbours().rules), skill_(rules_.SkillInEffect()) {
        rules_.SetSkillInEffect(5);
        rules_.SetStatusMeldSearch(true);
        rules_.SetAnalysisOnly(true);
    }
    ~FieldSearch() {
        if (!skillRestored_) rules_.SetSkillInEffect(skill_);
        rules_.SetStatusMeldSearch(false);
        rules_.SetAnalysisOnly(false);
    }
    FieldSearch(const FieldSearch&) = delete;
    FieldSearch& operator=(const FieldSearch&) = delete;

    DisplayRulesNeighbour& Rules() { return rules_; }
    void RestoreSkill() {
        rules_.SetSkillInEffect(skill_);
        skillRestored_ = true;
    }

private:
    DisplayRulesNeighbour& rules_;
    int skill_;
    bool skillRestored_ = false;
};

void DrawMeldField() {
    const GameState& g = Game();
    const TableLayoutState& s = TableLayout();
    int best = 0;
    QString text;
    if (g.PlayPhase == 1 && g.StockPointer < g.DeckSize) {
        FieldSearch search;
        DisplayRulesNeighbour& rules = search.Rules();
        best = rules.SeekPlayerMelds();
        const int points = rules.LastScenarioPoints();
        rules.SetDixExchangeApplied(false);
        int extra = rules.ExtraDixPoints();
        search.RestoreSkill();
        // The dix is already in the meld's points.
        if (IsDix(best) && DicesAreFree()) extra -= 10;
        rules.HintMeldString(1);
        if (best < 1)
            text = QStringLiteral("No Meld");
        else
            text = (g.PlayerMayMeld == kMayMeldNow ? QStringLiteral("Meld:") : QStringLiteral("Hand:")) +
                   QString::number(points + extra);
    } else {
        text = g.CuttingForDeal != 0 ? QStringLiteral("Undealt") : QStringLiteral("Play Off");
    }
    // The flash only between tricks, when the meld can be declared now.
    const bool flash = text != QStringLiteral("No Meld") && g.PlayedCount % 2 == 0 &&
                       (g.PlayerMayMeld == kMayMeldNow || (g.PlayerMayMeld == kMayStillDeclareDix && IsDix(best)));
    Field(s.StatusCounter1Left, flash ? static_cast<Color>(Prefs().MeldFlashColor) : DialogColour(), text);
}

// The stock field, with the deal marker in its indent: the upper half when the player leads the
// round, the lower half when the opponent does.
void DrawStockField() {
    TableLayoutState& s = TableLayout();
    const bool marker = Prefs().DealIndicator;
    PictureBox& bar = StatusBar();
    const QString prefix = marker ? QStringLiteral("  ") : QString();
    const int indent = marker ? bar.TextWidth(prefix) : 0;
    const QString text = prefix + (Game().PlayPhase == 1 ? QStringLiteral("Stock:") + QString::number(StockCount())
                                                         : QStringLiteral("Phase 2"));
    const int fieldRight = CheckInt16(static_cast<long long>(s.StatusStockLeft) + s.StatusStockWidth);
    const double size = s.StatusButtonSize;
    const int left = s.StatusStockLeft + 1;
    const int right = s.StatusStockLeft + indent;
    const bool upper = marker && WhoStartsRound(Game().RoundNumber) == kPlayerSide;
    const double top = upper ? 4 : size / 2 + 2;
    const double bottom = upper ? (size - 2) / 2 + 3 : size;
    FieldLook look = FieldLook::OfBar();
    look.Label(kLabelField, s.StatusStockLeft, fieldRight, DialogColour(), text);
    look.marks = {marker, upper, indent};
    const auto draw = [&](FieldReach& reach) {
        const bool deferred = s.StatusRefreshDeferred;
        if (marker) s.StatusRefreshDeferred = true;
        try {
            DrawLabel(reach, kLabelField, s.StatusStockLeft, fieldRight, DialogColour(), text);
            if (marker) {
                bar.FilledBox(left, top, right, bottom, kDealMarkerGreen);
                // Its corners round to the nearest pixel.
                reach.Mark(QRect(QPoint(left, static_cast<int>(std::floor(top))), QPoint(right, static_cast<int>(std::ceil(bottom)))));
                bar.Refresh();
            }
        } catch (...) {
            s.StatusRefreshDeferred = deferred;
            throw;
        }
        s.StatusRefreshDeferred = deferred;
    };
    ShowField(look, marker, draw);
}

// The round field, with the trump sign after "Round: n" while a round is in play.
void DrawRoundField() {
    const TableLayoutState& s = TableLayout();
    const GameState& g = Game();
    PictureBox& bar = StatusBar();
    const QString text = QStringLiteral("Round:") + QString::number(g.RoundNumber);
    const int left = s.StatusButtonsRight;
    FieldLook look = FieldLook::OfBar();
    look.Label(kLabelField, left, CounterRight(left), DialogColour(), text);
    // The sign, while a round is in play, from the button images in use (which change their key
    // whenever they are drawn anew).
    const bool sign = !g.NoRoundInPlay;
    const ButtonImageSet set = sign ? ButtonSetInUse() : ButtonImageSet{};
    // The signs are taken one pixel higher than the button images of their cells.
    const int x = sign ? CheckInt16(static_cast<long long>(left) + bar.TextWidth(QStringLiteral("Round: ") + QString::number(g.RoundNumber))) : 0;
    if (sign)
        look.marks = {1, x, set.side, set.offset + 2 * set.cell + 1, g.TrumpSuit * set.cell, s.Buttons.Image().cacheKey(),
                      reinterpret_cast<std::intptr_t>(&s.Buttons)};
    const auto draw = [&](FieldReach& reach) {
        DrawLabel(reach, kLabelField, left, CounterRight(left), DialogColour(), text);
        if (!sign) return;
        gdi::BitBlt(bar.Dc(), x, 4, set.side, set.side, s.Buttons, set.offset + 2 * set.cell + 1, g.TrumpSuit * set.cell, gdi::rop::SrcCopy);
        reach.Mark(QRect(x, 4, set.side, set.side));
    };
    ShowField(look, false, draw);
}

void DrawMessageField(int code) {
    const TableLayoutState& s = TableLayout();
    const PrefsState& p = Prefs();
    PictureBox& bar = StatusBar();
    const int left = s.StatusMessageLeft;
    const int right = CheckInt16(static_cast<long long>(left) + s.StatusMessageWidth);
    switch (code) {
        case kMessageField: {
            if (p.StatusScores) {
                // The games won instead of the messages: the player's left, the opponent's right.
                const double middle = s.StatusMessageWidth / 2.0 + left;
                const ScoreState& scores = Scores();
                const QString player = Core().PlayerName + QLatin1Char(':') + QString::number(scores.PlayerGamesWon);
                const QString opponent = SkillNames(p.OpponentSkill) + QLatin1Char(':') + QString::number(scores.OpponentGamesWon);
                const int height = bar.ScaleHeight();
                FieldLook look = FieldLook::OfBar();
                look.Label(kLabelField, left, CInt(middle - 2), DialogColour(), player);
                look.Label(kLabelField, CInt(middle + 1), right, DialogColour(), opponent);
                const auto draw = [&](FieldReach& reach) {
                    bar.FilledBox(middle - 2, 1, middle + 2, height - 2, bar.BackColor());
                    reach.Mark(QRect(QPoint(static_cast<int>(middle) - 3, 0), QPoint(static_cast<int>(middle) + 3, height)));
                    DrawLabel(reach, kLabelField, left, CInt(middle - 2), DialogColour(), player);
                    DrawLabel(reach, kLabelField, CInt(middle + 1), right, DialogColour(), opponent);
                };
                ShowField(look, false, draw);
            } else if (p.NoStatus) {
                bar.FilledBox(left, 1, right, bar.ScaleHeight() - 2, bar.BackColor());
            } else {
                const QString& text = Game().StatusDisplayText;
                // The reminder beside the start button is printed by the game flow itself.
                if (text.isEmpty() || text.contains(QStringLiteral("<--"))) return;
                Field(kLabelField, left, right,
                      text.contains(QStringLiteral("AutoStep Paused")) ? kBarYellow : DialogColour(), text);
            }
            return;
        }
        case kErrorField:
            bar.SetForeColor(static_cast<Color>(p.ErrorTextColor));
            Label(kLabelField, left, right, static_cast<Color>(p.ErrorBackColor), s.StatusErrorText);
            bar.SetForeColor(kBlack);
            return;
        case kErrorOnYellow: Field(kLabelField, left, right, kBarYellow, s.StatusErrorText); return;
        default: {
            const AudioState& sound = Audio();
            switch (sound.SpokenCommandKind) {
                case 1: Label(kLabelField, left, right, kBarYellow, sound.SpokenCommandText); break;
                case 2: Label(kLabelField, left, right, kPaleGreen, sound.SpokenCommandText); break;
                case 3: Label(kLabelSpokenField, left, right, kPaleRed, sound.SpokenCommandText); break;
                default: break;
            }
        }
    }
}

// An icon button pressed: sunken, its content shifted one pixel right and down.
void DrawIconDown(int code) {
    const TableLayoutState& s = TableLayout();
    PictureBox& bar = StatusBar();
    const int size = s.StatusButtonSize;
    const int x = CheckInt16(static_cast<long long>(s.StatusButtonsLeft) + static_cast<long long>(code - 1) * (size + 2));
    ShowPressLabel(kLabelIconDown, x, x + size, 2, size, bar.BackColor(), kLabelOutline, QString());
    gdi::Surface& dc = bar.Dc();
    gdi::BitBlt(dc, x + 2, 5, size - 2, size - 4, dc, x + 1, 4, gdi::rop::SrcCopy);
    bar.Line(x + 1, 4, x + size - 1, 4, bar.BackColor());
}

void DrawActionDown(int code) {
    const TableLayoutState& s = TableLayout();
    const int left = s.StatusButtonsLeft;
    switch (code) {
        case kCutButton:
            Label(kLabelActionDown, left, ActionButtonRight(), kLightCyan,
                  Game().CuttingForDeal == 1 ? QStringLiteral("Cut For Deal") : QStringLiteral("Cut Again"));
            break;
        case kStartButton: {
            PictureBox& bar = StatusBar();
            bar.SetFontBold(true);
            Label(kLabelActionDown, left, ActionButtonRight(), kLightGreen, QStringLiteral("Deal "));
            bar.SetFontBold(false);
            break;
        }
        case kStopButton: Label(kLabelActionDown, left, ActionButtonRight(), kLightRed, QStringLiteral("Stop AutoPlay")); break;
        default: break;
    }
}

bool Frozen() { return TableLayout().DisplayFrozen; }

}  // namespace

void ForgetStatusFields() { Pictures().Clear(); }

void WatchStatusBar(StepWatcher watcher) { Watcher() = std::move(watcher); }

const StepWatcher& StatusBarWatcher() { return Watcher(); }

void DrawButtonDown(int code) {
    StatusStep("DrawButtonDown", code);
    try {
        const TableLayoutState& s = TableLayout();
        const AutoModeState& a = AutoState();
        const GameState& g = Game();
        if (((code != kErrorOnYellow && s.DisplayFrozen) || a.AutoButtonsShown) &&
            !(a.AutoActive && (code == 3 || code >= kMessageField)))
            return;
        if (code == 5 && g.HandUnsorted && !a.AutoActive) return;
        // While the start button waits only the message field and the action button are drawn.
        if (code < kCutButton && code != kMessageField && TableLayout().AwaitingStartClick && g.CuttingForDeal == 0) return;
        const bool icon = code >= 1 && code <= s.StatusButtonCount;
        if (icon && ((code == 2 && a.AutoStepPaused && a.AutoStepRunning) || a.AutoStepStates[code] == 0)) return;
        if (code == kMeldCounter && !Prefs().DisplayMeldablePoints) return;

        if (icon) {
            DrawIconDown(code);
            return;
        }
        switch (code) {
            case kMessageField:
            case kErrorField:
            case kErrorOnYellow:
            case kSpokenField: DrawMessageField(code); break;
            case kMeldCounter: DrawMeldField(); break;
            case kUndealtLabels:
                Field(s.StatusTrickLeft, DialogColour(), QStringLiteral("Undealt"));
                if (Prefs().DisplayMeldablePoints) Field(s.StatusCounter1Left, DialogColour(), QStringLiteral("Hand:"));
                break;
            case kGoalCounter:
                Game().PointsGoal = GetPointsGoal(g.PlayerGameTotal, g.OpponentGameTotal);
                Field(s.StatusCounter2Left, DialogColour(), QStringLiteral("Goal:") + QString::number(g.PointsGoal));
                break;
            case kGoalLabel: Field(s.StatusCounter2Left, DialogColour(), QStringLiteral("Goal:")); break;
            case kStockCounter: DrawStockField(); break;
            case kRoundCounter: DrawRoundField(); break;
            case kTrickCounter:
                Field(s.StatusTrickLeft, DialogColour(), QStringLiteral("Trick:") + QString::number(g.TurnCounter));
                break;
            case kTrickLabel: Field(s.StatusTrickLeft, DialogColour(), QStringLiteral("Trick:")); break;
            default: DrawActionDown(code); break;
        }
    } catch (...) {
        ReportCurrentError(Where("Layout:DrawButtonDown", code));
    }
}

void RedrawCounters() {
    StatusStep("RedrawCounters");
    try {
        PictureBox& bar = StatusBar();
        bar.FilledBox(TableLayout().StatusButtonsRight, 0, bar.ScaleWidth(), bar.ScaleHeight(), bar.BackColor());
        bar.Line(0, 0, bar.ScaleWidth(), 0, kBlack);
        for (const int code : {kMeldCounter, kGoalCounter, kRoundCounter, kTrickCounter, 18}) DrawButtonDown(code);
        bar.Refresh();
    } catch (...) {
        ReportCurrentError(Where("Layout:RedrawCounters"));
    }
}

void ClearCounters() {
    StatusStep("ClearCounters");
    try {
        if (Frozen()) return;
        if (Prefs().DisplayMeldablePoints && Game().NoRoundInPlay) DrawButtonDown(kUndealtLabels);
        DrawButtonDown(kRoundCounter);
        DrawButtonDown(kTrickCounter);
        StatusBar().Refresh();
    } catch (...) {
        ReportCurrentError(Where("Layout:ClearCounters"));
    }
}

void ClearStatusBar() {
    StatusStep("ClearStatusBar");
    try {
        if (Frozen()) return;
        PictureBox& bar = StatusBar();
        bar.FilledBox(0, 0, bar.ScaleWidth(), bar.ScaleHeight(), bar.BackColor());
        bar.Line(0, 0, bar.ScaleWidth(), 0, kBlack);
    } catch (...) {
        ReportCurrentError(Where("Layout:ClearStatusBar"));
    }
}

void ClearButtonArea() {
    StatusStep("ClearButtonArea");
    try {
        if (Frozen()) return;
        const TableLayoutState& s = TableLayout();
        PictureBox& bar = StatusBar();
        bar.FilledBox(s.StatusButtonsLeft, 1, s.StatusButtonsRight - 1, bar.ScaleHeight(), bar.BackColor());
    } catch (...) {
        ReportCurrentError(Where("Layout:ClearButtonArea"));
    }
}

void RefreshStatusBar() {
    StatusStep("RefreshStatusBar");
    StatusBar().Refresh();
}

void DisplayGameCounter() {
    StatusStep("DisplayGameCounter");
    try {
        const int status = Game().PlayStatus;
        if (status != 0 && status != 1 && status != 7) DrawButtonDown(kTrickCounter);
    } catch (...) {
        ReportCurrentError(Where("Layout:DisplayGameCounter"));
    }
}

void PrintStatusText(int x, int y, const QString& text) {
    StatusStep("PrintStatusText", x, y, text);
    PictureBox& bar = StatusBar();
    bar.SetCurrentX(x);
    bar.SetCurrentY(y);
    bar.Print(text);
}

}  // namespace rvz
