#include "input/status_bar_mouse.h"

#include "audio/speech_output.h"
#include "automode/autoplay.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/pointer.h"
#include "core/rule_messages.h"
#include "core/state.h"
#include "core/system.h"
#include "core/waiting.h"
#include "display/animation/flights_play.h"
#include "display/cards/card_areas.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/cards/table_cards.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_buttons.h"
#include "display/table/status_bar_codes.h"
#include "display/table/status_bar_controls.h"
#include "display/table/status_bar_draw.h"
#include "display/table/status_bar_tips.h"
#include "display/table/table_link.h"
#include "display/table/table_redraw.h"
#include "game/finish_loading.h"
#include "input/neighbours.h"
#include "model/action_record.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/hand_geometry.h"
#include "model/link_state.h"
#include "model/meld_codes.h"
#include "model/meld_names.h"
#include "model/parameters.h"
#include "model/sorting.h"
#include "model/state.h"
#include "online/online_commands.h"
#include "platform/controls.h"
#include "platform/picturebox.h"
#include "prefs/state.h"
#include "rules/meld_planning.h"
#include "rules/meld_table.h"
#include "rules/play_helpers.h"
#include "rules/search_state.h"
#include "saved/restart_form.h"
#include "saved/state.h"

#include <algorithm>

namespace rvz {

namespace {

// The zones of the message field while no rule message shows and while one does; the two counter
// fields; the meld field is the first.
constexpr int kZoneMessage = 10;
constexpr int kZoneRuleMessage = 11;
constexpr int kZoneCounter1 = 13;
constexpr int kZoneCounter2 = 14;
// The hover's delay before the tip, and the hover look without a tip.
constexpr int kTipDelay = 500;
constexpr int kNoTip = -99;
// A box with an information sign.
constexpr int kInfoBox = 2;
constexpr int kYes = 1;
// The meld report's search runs at the top skill.
constexpr int kTopSkill = 5;

bool AwaitingStart() { return TableLayout().AwaitingStartClick; }

// Input on the bar is ignored while the tutorial, a mode without pauses or the spread of the pack
// holds the table.
bool BarIgnored() {
    const AutoModeState& a = AutoState();
    return a.TutorialMode || a.AutoNoPause || TableCards().DoctorHandActive;
}

void RefreshBar() { StatusBar().Refresh(); }

// The preferences' automatic save is held off for as long as the object lives.
class AutoSaveHold {
public:
    AutoSaveHold() { Prefs().SuspendAutoSave = true; }
    ~AutoSaveHold() { Prefs().SuspendAutoSave = false; }
    AutoSaveHold(const AutoSaveHold&) = delete;
    AutoSaveHold& operator=(const AutoSaveHold&) = delete;
};

// The points text of the report: the meld's points, and when the remeld rules take some off,
// what they take and what is left ("150-40=110").
QString PointsText(int points, int scored) {
    if (points > scored) return QStringLiteral("%1-%2=%3").arg(points).arg(points - scored).arg(scored);
    return QString::number(points);
}

// The best meld the hand holds now, with the dix points still to be had, in a box.
void ShowMeldOpportunity() {
    MeldSearchState& s = MeldSearch();
    const PrefsState& p = Prefs();
    const QString crlf = QStringLiteral("\r\n");
    s.AnalysisOnly = true;
    s.StatusMeldHint = true;
    s.StatusMeldSearch = true;
    const int skill = s.SkillInEffect;
    s.SkillInEffect = kTopSkill;
    QString report;
    int extra = 0;
    int best = 0;
    try {
        best = SeekPlayerMelds(kAnyMeld);
        const int scored = s.ScenarioCount >= 1 ? s.Scenario[s.ScenarioCount][kRecPoints] : 0;
        if (best > 0) report = DescribeMeld(best) + QStringLiteral(": ") + PointsText(MeldPointScore(best), scored) + QStringLiteral(" points");
        s.DixExchangeApplied = false;
        extra = ExtraDixPoints();
    } catch (...) {
        s.SkillInEffect = skill;
        s.StatusMeldSearch = s.AnalysisOnly = s.StatusMeldHint = false;
        throw;
    }
    s.SkillInEffect = skill;
    if ((best == kDix || best == kExchangedDix) && DicesAreFree()) extra -= 10;
    if (extra > 0 && best > 0) {
        if (ValueOf(s.TestTurnUpCard) <= DixValue() || best == kDix)
            report += crlf + QStringLiteral("Dix: 10 points");
        else
            report = QStringLiteral("Exchanged Dix: 10 points") + crlf + report;
        extra -= 10;
    }
    if (extra > 0 && p.DixMeld) report += crlf + QStringLiteral("Dix: 10 points");
    if (!report.isEmpty())
        ShowMessage(report, kInfoBox, QStringLiteral("OK"), {}, {}, {}, 1,
                    p.MultiMeld ? QStringLiteral("Highest Meld Opportunity") : QStringLiteral("Next Melding Opportunity"));
    else
        ShowMessage(QStringLiteral("No meld."), kInfoBox, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("No Melding Opportunity"));
    s.StatusMeldSearch = s.AnalysisOnly = s.StatusMeldHint = false;
}

// Nothing to deselect or undo in this turn: back to an earlier turn when one can be, else why not.
void NothingToUndo() {
    const GameState& g = Game();
    if (AutoState().LastTurnFileNumber > kNoTurnFile) {
        ShowRestart(kReturnToTurn);
    } else if (g.PlayStatus == kStatusPlayerTakes) {
        ErrorMessage(172);
    } else if (g.PlayPhase == 1) {
        ErrorMessage(17);
    } else {
        ErrorMessage(171);
    }
}

// Button 3: deselect the selected cards or undo (the left button the last action, any other the
// whole turn).
void DeselectOrUndo(int button) {
    InputMenusNeighbour& menus = *InputNeighbours().menus;
    const GameState& g = Game();
    const bool canUndo = TableLayout().CanUndo;
    ButtonHilite(kNoTip, 3);
    RefreshBar();
    if (AutoState().AutoActive) return;
    if (g.HiliteCount <= 0 && !canUndo) {
        NothingToUndo();
    } else if (button != mouse::Left) {
        menus.ClickmenuPlayerUndo(0);
    } else if (g.HiliteCount > 0) {
        ClearPlayerHilites();
        ShowPlayer(true, 1);
        ButtonHilite(kNoTip, 3);
    } else {
        menus.ClickmenuPlayerUndo(menus.UndoLastActionEnabled() ? AutoState().UndoDepth : 0);
    }
}

// Button 4: the hand aligned or staggered by suit.
void ToggleStagger() {
    CardDisplayGeometry& hand = HandGeometry();
    // The player's band grows by the stagger's drop before the hand slides down into it, and
    // shrinks once the hand has slid back.
    if (!Prefs().NoAnimation) {
        if (hand.HandStaggered) {
            SlideStagger(0);
            hand.HandStaggered = false;
            FitTableToHand();
        } else {
            hand.HandStaggered = true;
            SetPlayerStagger(0);
            FitTableToHand();
            SlideStagger(100);
        }
    } else {
        hand.HandStaggered = !hand.HandStaggered;
        FitTableToHand();
        ClearPlayer(false);
        ShowPlayer(true, 1);
    }
    ButtonHilite(kNoTip, 4);
}

// Button 5: the left button the other sort order (locked while the hand is unsorted), the right
// button locks or unlocks the player's own order.
void ToggleSort(int button) {
    GameState& g = Game();
    if (button == mouse::Left) {
        if (g.HandUnsorted) return;
        g.HandSortBySuit = !g.HandSortBySuit;
        ButtonHilite(kNoTip, 5);
        SortPlayer(1);
        AdjustPlayerDisplay(1, true);
        ShowPlayer(true, 1);
    } else if (button == mouse::Right) {
        g.HandUnsorted = !g.HandUnsorted;
        ButtonHilite(kNoTip, 5);
        SetPlayerSort();
    }
}

// Asks whether to stop waiting as host; yes disconnects.
void AskToStopHosting(const QString& title) {
    if (ShowMessage(QStringLiteral("Are you sure you want to disconnect?"), kInfoBox, QStringLiteral("Yes"), QStringLiteral("No"),
                    {}, {}, 1, title) == kYes)
        ClickOnlineDisconnect();
}

// The command of icon button z.
void ButtonCommand(int z, int button) {
    InputMenusNeighbour& menus = *InputNeighbours().menus;
    const int chat = TableLayout().ChatButtonIndex;
    switch (z) {
        case 1:
            ButtonHilite(kNoTip, 1);
            RefreshBar();
            menus.ClickmenuAssist();
            return;
        case 2:
            // The hint as the menu gives it, also while a meld the player began lies unfinished
            // (its "Do It" takes that meld back and lays a whole one).
            ButtonHilite(kNoTip, 2);
            RefreshBar();
            menus.ClickmenuHint();
            return;
        case 3: DeselectOrUndo(button); return;
        case 4: ToggleStagger(); return;
        case 5: ToggleSort(button); return;
        default: break;
    }
    if (z != chat) return;
    ButtonHilite(kNoTip, z);
    if (LinkState().OnlineGame)
        ClickOnlineChat();
    else if (LinkState().WaitingAsHost)
        AskToStopHosting(QStringLiteral("Stop Waiting As Host"));
}

}  // namespace

int WhereMouseOnStatus(double x, double y) {
    try {
        const TableLayoutState& bar = TableLayout();
        const AutoModeState& a = AutoState();
        const double left = bar.StatusButtonsLeft;
        const int size = bar.StatusButtonSize;
        const double pitch = size + 2;
        if (y < 3 || y >= size + 3) return 0;
        if (((a.AutoActive && a.AutoPlayMode) || AwaitingStart()) && !LinkState().OnlineGame && left <= x && x < left + 6 * pitch)
            return AwaitingStart() ? kStartButton : kStopButton;
        const int shown = std::min(bar.StatusButtonCount, 6);
        for (int i = 1; i <= std::max(shown, 4); ++i) {
            if (left + (i - 1) * pitch <= x && x < left + i * pitch - 2) return i;
        }
        if (bar.StatusMessageLeft <= x && x < bar.StatusMessageLeft + bar.StatusMessageWidth)
            return bar.StatusErrorText.isEmpty() ? kZoneMessage : kZoneRuleMessage;
        if (bar.StatusCounter1Left <= x && x < bar.StatusCounter1Left + bar.StatusCounterWidth) return kZoneCounter1;
        if (bar.StatusCounter2Left <= x && x < bar.StatusCounter2Left + bar.StatusCounterWidth) return kZoneCounter2;
    } catch (...) {
        ReportCurrentError(Where("Mouseact:WhereMouseOnStatus", x, y));
    }
    return 0;
}

void StatusBarMouseDown(int button, int shift, double x, double y) {
    CoreState& core = Core();
    bool holding = false;
    try {
        if (BarIgnored()) return;
        TableLayoutState& bar = TableLayout();
        const AutoModeState& a = AutoState();
        if (!AwaitingStart()) {
            if (!a.AutoActive) {
                core.MustWait = true;
                holding = true;
            }
            const int z = WhereMouseOnStatus(x, y);
            if (z >= 1 && z <= bar.StatusButtonCount) {
                HidePicTip();
                // The sort button is locked while the hand is unsorted: only the right button,
                // which unlocks it, presses it.
                if (z != 5 || !Game().HandUnsorted || button == mouse::Right) {
                    bar.StatusButtonHeld = true;
                    DrawButtonDown(z);
                    RefreshBar();
                    bar.StatusPressedZone = z;
                }
            }
            if (holding) {
                holding = false;
                ClearMustWait();
            }
            return;
        }
        const int z = WhereMouseOnStatus(x, y);
        if (Game().WhoseTurn == kOpponentSide && !a.AutoSessionOn) {
            ErrorMessage(1);
        } else if (z == kStartButton) {
            bar.StatusButtonHeld = true;
            const int pressed = Game().CuttingForDeal != 0 ? kCutButton : kStartButton;
            DrawButtonDown(pressed);
            RefreshBar();
            bar.StatusPressedZone = pressed;
            ClearMustWait();
        } else {
            SoundBell();
        }
    } catch (...) {
        if (holding) ClearMustWait();
        ReportCurrentError(Where("Mouseact:StatusBarMouseDown", button, shift, x, y));
    }
}

void StatusBarMouseMove(int button, int shift, double x, double y) {
    try {
        if (BarIgnored()) return;
        TableLayoutState& bar = TableLayout();
        const AutoModeState& a = AutoState();
        const bool autoPlaying = a.AutoActive && a.AutoPlayMode;
        if (a.AutoActive) {
            Core().MouseInhibited = true;
            const bool overStop = WhereMouseOnStatus(x, y) == kStopButton;
            SetMousePointer(overStop || !a.AutoPlayMode ? pointercode::Normal : pointercode::Wait);
        }
        if (!autoPlaying) {
            const int z = WhereMouseOnStatus(x, y);
            if (z < 1 || z > 6) {
                ClearButtonHilite();
            } else if (z != bar.StatusHoverZone) {
                ClearButtonHilite();
                // A press is given up when the pointer reaches another button.
                bar.StatusPressedZone = 0;
                const bool stepWaits = a.AutoStepStates[0] == kStepButtonsPaused && a.AutoStepRunning && a.AutoStepPaused;
                if (z != 2 || !stepWaits) ButtonHilite(kTipDelay, z);
            }
        }
        if (button != 0 && bar.StatusButtonHeld) {
            const int z = WhereMouseOnStatus(x, y);
            if (z != bar.StatusPressedZone) {
                if (bar.StatusPressedZone > 0) {
                    DrawButtonUp(bar.StatusPressedZone);
                    bar.StatusPressedZone = -bar.StatusPressedZone;
                    RefreshBar();
                } else if (z == -bar.StatusPressedZone) {
                    DrawButtonDown(z);
                    bar.StatusPressedZone = z;
                    RefreshBar();
                }
            }
        }
    } catch (...) {
        ReportCurrentError(Where("Mouseact:StatusBarMouseMove", button, shift, x, y));
    }
}

bool StatusReleaseOnlyShows(double x, double y) {
    // As StatusBarMouseUp below decides.
    const AutoModeState& a = AutoState();
    if (BarIgnored() || AwaitingStart() || a.AutoActive || a.AutoStepStates[0] != kStepButtonsNone) return false;
    const TableLayoutState& bar = TableLayout();
    const int z = WhereMouseOnStatus(x, y);
    if (z == kZoneCounter1) return Game().PlayPhase == 1 && Prefs().DisplayMeldablePoints;
    if (z != bar.StatusPressedZone || z < 1 || z > bar.StatusButtonCount) return false;
    switch (z) {
        case 1:
        case 2: return true;
        case 3: return Game().HiliteCount <= 0 && !bar.CanUndo;
        default: return false;
    }
}

void StatusBarMouseUp(int button, int shift, double x, double y) {
    try {
        TableLayoutState& bar = TableLayout();
        bar.StatusButtonHeld = false;
        if (BarIgnored()) return;
        ErrorMessage(0);
        GameState& g = Game();
        if (WhereMouseOnStatus(x, y) == kStartButton && AwaitingStart()) {
            PictureBox& box = StatusBar();
            box.SetFontBold(true);
            if (g.CuttingForDeal == 1 || g.CuttingForDeal == 3) {
                DrawButtonUp(kCutButton);
                g.CuttingForDeal = 2;
                return;
            }
            DrawButtonUp(kStartButton);
            RefreshBar();
            box.SetFontBold(false);
            TableLayout().AwaitingStartClick = false;
            ClickButtonToStart();
            return;
        }
        if (WhereMouseOnStatus(x, y) == kStopButton && AutoState().AutoActive) {
            AutoState().AutoButtonsShown = false;
            HidePicTip();
            DrawButtonUp(kWaitButton);
            RefreshBar();
            EnactAutoPlay(false);
            return;
        }
        const int z = WhereMouseOnStatus(x, y);
        if (z != 0 && !AwaitingStart()) {
            // No preference is saved while a button's command runs, and the hold ends however it
            // ends.
            AutoSaveHold hold;
            if (z != bar.StatusPressedZone && z != kZoneCounter1) return;
            if (z > bar.StatusButtonCount) {
                if (z == kZoneCounter1 && g.PlayPhase == 1 && Prefs().DisplayMeldablePoints) ShowMeldOpportunity();
            } else if (AutoState().AutoStepStates[0] != kStepButtonsNone) {
                ProcessAPButton(z, button);
            } else {
                ButtonCommand(z, button);
            }
            return;
        }
        if (z == TableLayout().ChatButtonIndex && LinkState().WaitingAsHost && AwaitingStart()) {
            SpeakOut(1, QStringLiteral("Are you sure?"));
            AskToStopHosting(GameTitle + QStringLiteral(" - Stop Waiting As Host"));
        }
    } catch (...) {
        ReportCurrentError(Where("Mouseact:StatusBarMouseUp", button, shift, x, y));
    }
}

}  // namespace rvz
