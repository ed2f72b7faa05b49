#include "saved/restart_form.h"

#include "audio/speech_output.h"
#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "display/animation/auto_pointer.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/deck.h"
#include "model/game_seed.h"
#include "model/parameters.h"
#include "model/score_records.h"
#include "model/state.h"
#include "platform/fonts.h"
#include "platform/pointer.h"
#include "platform/screen.h"
#include "prefs/state.h"
#include "saved/backups.h"
#include "saved/neighbours.h"
#include "saved/state.h"

namespace rvz {

namespace {

// The window's inside, in pixels: the list's caption and the list (or the notice) above the two
// buttons.
constexpr int kClientWidth = 232;
constexpr int kClientHeight = 96;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
constexpr int kButtonRow = 56;

// The game totals and rounds won of the rounds kept in the round history.
void TotalsFromRoundHistory() {
    GameState& g = Game();
    const ScoreState& s = Scores();
    g.PlayerGameTotal = 0;
    g.OpponentGameTotal = 0;
    g.PlayerRoundsWon = 0;
    g.OpponentRoundsWon = 0;
    for (int round = 1; round <= s.RoundCount; ++round) {
        const int player = s.RoundHistory(round, kRoundPlayerScore);
        const int opponent = s.RoundHistory(round, kRoundOpponentScore);
        g.PlayerGameTotal += player;
        g.OpponentGameTotal += opponent;
        if (player > opponent) ++g.PlayerRoundsWon;
        if (player < opponent) ++g.OpponentRoundsWon;
    }
    g.PointsGoal = GetPointsGoal(g.PlayerGameTotal, g.OpponentGameTotal);
}

void ReturnToTurn(int turn) {
    Saved().ReturnTurnNumber = turn;
    if (ReadBackup(kTurnFile) != kBackupRestored) {
        ShowMessage(QStringLiteral("Turn ") + QString::number(turn) + QStringLiteral(" could not be read back from its turn file.") +
                        NewLine + NewLine + QStringLiteral("The game stands as it was."),
                    1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Return To Turn"));
        return;
    }
    TheTableLayoutLink().RedrawDisplay();
    // The status bar still tells what the turn left behind asked for: it says what is asked now.
    Neighbours().gameFlow->SetPlayStatus(Game().PlayStatus);
    // The turn chosen: the trick counter shows the trick before it when the turn's file was written
    // at the take that begins it.
    SpeakOut(1, QStringLiteral("You have returned to turn ") + QString::number(turn));
}

void RestartRound(int round) {
    GameState& g = Game();
    const bool earlier = round != g.RoundNumber;
    g.RoundNumber = round;
    // A round's pack is made from the game's seed and the round's number: an earlier round is
    // dealt its own cards again, as its dealer dealt them. The round in play is dealt again from
    // the pack in memory. Without the game's seed (a game resumed from files that named none)
    // the earlier round's cards cannot be made again: the pack in memory is dealt.
    if (earlier && GameSeedKnown()) BuildPack(GameSeed());
    Scores().RoundCount = round - 1;
    // The rounds after the chosen one no longer count towards the game.
    TotalsFromRoundHistory();
    SavedNeighbours().scoring->RedrawScoresheet();
    SavedNeighbours().gameFlow->DoRoundRestart();
    SpeakOut(1, QStringLiteral("You have returned to round ") + QString::number(round));
}

}  // namespace

Restart::Restart() {
    SetBorderStyle(BorderStyle::FixedDialog);
    SetCaption(QStringLiteral("Return To Turn"));
    setFont(fonts::Make(fonts::DialogFontFamily(), fonts::DialogFontSize()));
    Label1.SetCaption(QStringLiteral("Trick number:"));
    Label1.Move(20, 19, 108, 20);
    Combo1.Move(132, 16, 80, 24);
    Label2.SetCaption(QStringLiteral("Turn data not found!"));
    Label2.SetAlignment(2);
    Label2.Move(20, 19, kClientWidth - 40, 20);
    Label2.SetVisible(false);
    Command1.Move(kClientWidth / 2 - kButtonWidth - 6, kButtonRow, kButtonWidth, kButtonHeight);
    Command2.Move(kClientWidth / 2 + 6, kButtonRow, kButtonWidth, kButtonHeight);
    Combo1.SetTabIndex(0);
    Command1.SetTabIndex(1);
    Command2.SetTabIndex(2);
    Command1.SetDefault(true);
    Command2.SetCancel(true);
    const QMargins frame = NonClient();
    Move(0, 0, (kClientWidth + frame.left() + frame.right()) * Core().TwipsPerPixelX,
         (kClientHeight + frame.top() + frame.bottom()) * Core().TwipsPerPixelY);

    Command1.OnClick = [this] {
        try {
            const int mode = Saved().RestartFormMode;
            const int chosen = Combo1.Text().toInt();
            Unload();
            if (mode == kRestartRound)
                RestartRound(chosen);
            else
                ReturnToTurn(chosen);
        } catch (...) {
            ReportCurrentError(Where("Restart:Command1_Click"));
        }
    };
    Command2.OnClick = [this] {
        try {
            CheckMousePosition();
            Unload();
        } catch (...) {
            ReportCurrentError(Where("Restart:Command2_Click"));
        }
    };
}

void Restart::Form_Load() {
    try {
        const GameState& g = Game();
        PlaceOverMainWindow();
        if (Saved().RestartFormMode == kRestartRound) {
            SetCaption(QStringLiteral("Return Partie ") + QString::number(g.GameNumber) + QStringLiteral(" To..."));
            Label1.SetCaption(QStringLiteral("Restart Round:"));
            LoadRoundReturns();
        } else {
            SetCaption(QStringLiteral("Return Round ") + QString::number(g.RoundNumber) + QStringLiteral(" To..."));
            Label1.SetCaption(QStringLiteral("Turn number:"));
            LoadTurnReturns();
        }
        if (Prefs().AutoDialog && !AutoState().AutoActive) {
            pointer::MoveOntoOnceShown(Command1, QPoint(Command1.Width() / 2, Command1.Height() / 2));
        }
    } catch (...) {
        ReportCurrentError(Where("Restart:Form_Load"));
    }
}

void Restart::LoadTurnReturns() {
    Combo1.Clear();
    for (int turn = Game().TurnCounter - 1; turn >= 1; --turn) {
        if (TurnFileExists(turn)) Combo1.AddItem(QString::number(turn));
    }
    if (Combo1.ListCount() == 0) {
        Command1.SetVisible(false);
        Combo1.SetVisible(false);
        Label1.SetVisible(false);
        Label2.SetVisible(true);
        Command2.SetLeft((kClientWidth - kButtonWidth) / 2);
        Command2.SetDefault(true);
        return;
    }
    Combo1.SetListIndex(0);
}

void Restart::LoadRoundReturns() {
    Combo1.Clear();
    for (int round = Game().RoundNumber; round >= 1; --round) Combo1.AddItem(QString::number(round));
    Combo1.SetListIndex(0);
}

// Centred over the main window, 10 pixels lower.
void Restart::PlaceOverMainWindow() {
    const CoreState& core = Core();
    double left = (screen::Width() * core.TwipsPerPixelX - Width()) / 2.0;
    double top = (screen::Height() * core.TwipsPerPixelY - Height()) / 2.0;
    if (const Form* main = Neighbours().mainWindow->MainForm()) {
        left = main->Left() + (main->Width() - Width()) / 2.0;
        top = main->Top() + (main->Height() - Height()) / 2.0;
    }
    Move(CInt(left), CInt(top + 10 * core.TwipsPerPixelY));
}

void ShowRestart(int mode) {
    Saved().RestartFormMode = mode;
    FormInstance<Restart>().Show(true);
}

}  // namespace rvz
