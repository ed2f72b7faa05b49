/*
 * Builds a small dialog whose outcome is left as flags in the shared game state, not returned. The
 * constructor fixes the layout and wires the clicks; loading then picks the texts and buttons for
 * a trick review or a round result, so the round's scores and result word must be in Game()
 * beforehand. Loading also offers the button words to the voice commands, and unloading withdraws
 * them. The command functions look the window up on each call, since a spoken word can arrive with
 * no window up, and all but the details one end by unloading it.
 */
#include "game/end_round_window.h"

#include "audio/speech_output.h"
#include "audio/speech_rec.h"
#include "audio/state.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "core/system.h"
#include "display/animation/auto_pointer.h"
#include "display/cards/table_cards.h"
#include "display/table/boxes.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/state.h"
#include "platform/fonts.h"
#include "platform/screen.h"
#include "prefs/state.h"
#include "saved/turn_files.h"
#include "scoring/round_details.h"

namespace rvz {

namespace {

// The window's inside, in pixels: the picture and the result at the top, "Details" above "OK",
// and the bottom row "Undo", "Replay", "OK".
constexpr int kClientWidth = 320;
constexpr int kClientHeight = 128;
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 25;
// The right column ends at 228 + 76 = 304, which leaves 16 pixels to the edge at 320, the same
// margin as the picture has on the left.
constexpr int kRightColumn = 228;
// The bottom row ends at 92 + 25 = 117, 11 pixels above the lower edge; "Details" at 56 ends at
// 81, so the gap between the rows is 11 as well.
constexpr int kBottomRow = 92;

// The window when it is up; nullptr when it is not (a voice command then does nothing).
EndRnd* Window() { return FormLoaded<EndRnd>() ? &FormInstance<EndRnd>() : nullptr; }

}  // namespace

EndRnd::EndRnd() {
    SetBorderStyle(BorderStyle::FixedDialog);
    setFont(fonts::Make(fonts::DialogFontFamily(), fonts::DialogFontSize()));
    Image2.Move(16, 16, 32, 32);
    Image2.SetStretch(true);
    Image2.SetPicture(ProgramIcon());
    Label1.SetWordWrap(true);
    // Without this an ampersand in the text would be taken as a shortcut mark and not shown.
    Label1.SetUseMnemonic(false);
    Label1.Move(64, 16, kClientWidth - 64 - 16, 36);
    Command4.Move(kRightColumn, 56, kButtonWidth, kButtonHeight);
    // The row is laid out leftwards from the right column in steps of 76 + 8 = 84 pixels: this
    // button starts at 228 - 168 = 60 and the next at 144.
    Command3.Move(kRightColumn - 2 * (kButtonWidth + 8), kBottomRow, kButtonWidth, kButtonHeight);
    Command2.Move(kRightColumn - (kButtonWidth + 8), kBottomRow, kButtonWidth, kButtonHeight);
    Command1.Move(kRightColumn, kBottomRow, kButtonWidth, kButtonHeight);
    // Index 0 puts "OK" first in the tab order, ahead of the buttons that replay or undo the
    // round.
    Command1.SetTabIndex(0);
    Command4.SetTabIndex(1);
    Command2.SetTabIndex(2);
    Command3.SetTabIndex(3);
    Command3.SetDefault(true);
    // The form's own size is its outer size in twips, while the buttons are placed in pixels
    // inside it: the frame is added first and the sum converted, or the bottom row would lose room
    // to the title bar.
    const QMargins frame = NonClient();
    Move(0, 0, (kClientWidth + frame.left() + frame.right()) * Core().TwipsPerPixelX,
         (kClientHeight + frame.top() + frame.bottom()) * Core().TwipsPerPixelY);
    Command1.OnClick = [] {
        try {
            RoundScoreCommand1();
        } catch (...) {
            ReportCurrentError(Where("Endround:Command1_Click"));
        }
    };
    Command2.OnClick = [] {
        try {
            RoundScoreCommand2();
        } catch (...) {
            ReportCurrentError(Where("Endround:Command2_Click"));
        }
    };
    Command3.OnClick = [] {
        try {
            RoundScoreCommand3();
        } catch (...) {
            ReportCurrentError(Where("Endround:Command3_Click"));
        }
    };
    Command4.OnClick = [] {
        try {
            RoundScoreCommand4();
        } catch (...) {
            ReportCurrentError(Where("Endround:Command4_Click"));
        }
    };
}

void EndRnd::Form_Load() {
    try {
        const GameState& g = Game();
        const bool online = LinkState().OnlineGame;
        if (TableCards().ReviewingTricks) {
            SetCaption(QStringLiteral("Trick Review"));
            Label1.SetCaption(QStringLiteral("Press \"OK\" to continue."));
            Command4.SetVisible(false);
            Command2.SetVisible(false);
            // Nothing could be taken back from a review.
            Command3.SetVisible(false);
        } else {
            SetCaption(QStringLiteral("End Of Round ") + Str(g.RoundNumber));
            // With 120 points against 90 the text ends "This Round (120 vs. 90)", the player's
            // score first.
            Label1.SetCaption(QStringLiteral("You ") + g.RoundResultWord + QStringLiteral(" This Round (") +
                              QString::number(g.PlayerRoundScore) + QStringLiteral(" vs. ") +
                              QString::number(g.OpponentRoundScore) + QStringLiteral(")"));
            Command4.SetVisible(true);
            Command2.SetCaption(online ? QStringLiteral("Disconnect") : QStringLiteral("Replay"));
            Command2.SetVisible(true);
            // Hiding "Undo" also disables its voice command, which checks the button's visibility;
            // all three conditions must hold for either to work.
            Command3.SetVisible(SavingTurns() && !online && AutoState().TurnFileNumber != -99);
        }
        PlaceOverTable();
        if (Prefs().AutoDialog) PointAtOK();

        ResetSpeechActions();
        AudioState& sound = Audio();
        VbArray<QString, 0, 3> captions;
        // The same four words are offered in every case, even in a review; the command functions
        // turn down those whose button is hidden.
        captions[0] = QStringLiteral("OK");
        captions[1] = QStringLiteral("Replay");
        captions[2] = QStringLiteral("Undo");
        captions[3] = QStringLiteral("Details");
        sound.VoiceButtons = captions;
        sound.VoiceButtonsActive = true;
        sound.VoiceButtonsKeep = true;
    } catch (...) {
        ReportCurrentError(Where("Endround:Form_Load"));
    }
}

// The cancel argument is left as it came, so this handler never keeps the window open.
void EndRnd::Form_Unload(bool& cancel) {
    try {
        Audio().VoiceButtonsActive = false;
        Audio().VoiceButtonsKeep = false;
    } catch (...) {
        ReportCurrentError(Where("Endround:Form_Unload", cancel));
    }
}

// Centred over the main window, its middle a little above the trick area's top.
void EndRnd::PlaceOverTable() {
    const CoreState& core = Core();
    Form* main = Neighbours().mainWindow->MainForm();
    double left = 0;
    double top = 0;
    if (main) {
        // In twips: a main window at 3000, 12000 wide, and this one 5000 wide give 3000 + 7000 / 2
        // = 6500.
        left = main->Left() + (main->Width() - Width()) / 2.0;
        // The bracket is a pixel distance down from the main window's top to this window's middle,
        // so it is scaled to twips; half the height, already in twips, is taken off outside it.
        top = main->Top() - Height() / 2.0 +
              (DiscardArea().Top() / 2.0 + 2 * screen::CaptionHeight() + screen::MenuBarHeight()) * core.TwipsPerPixelY;
    } else {
        // With no main window to go by, the window is centred on the screen.
        left = (screen::Width() * core.TwipsPerPixelX - Width()) / 2.0;
        top = (screen::Height() * core.TwipsPerPixelY - Height()) / 2.0;
    }
    Move(CInt(left), CInt(top));
}

void EndRnd::PointAtOK() { MovePointerOntoOnceShown(Command1, Command1.Width() / 2.0, Command1.Height() / 2.0); }

void RoundScoreCommand1() {
    try {
        EndRnd* window = Window();
        // No visibility check is needed here, as "OK" is shown in both forms of the window. No
        // choice flag is set either: that is how the caller knows to go on.
        if (!window) return;
        ShutSpeechUp();
        window->Unload();
    } catch (...) {
        ReportCurrentError(Where("Speechrec:RoundScoreCommand1"));
    }
}

void RoundScoreCommand2() {
    try {
        EndRnd* window = Window();
        // A voice command is taken only for a button the window shows (a review shows "OK" alone).
        if (!window || !window->Command2.Visible()) return;
        GameState& g = Game();
        if (LinkState().OnlineGame) {
            // Dropping the link is not confirmed, unlike a replay below.
            g.DisconnectChosen = true;
            window->Unload();
            return;
        }
        const int answer = ShowMessage(QStringLiteral("Are You Sure?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                                       QStringLiteral("Restart Round ") + QString::number(g.RoundNumber));
        // Any answer but "Yes", including none at all, leaves the window up and the flag clear.
        if (answer != 1) return;
        CheckMousePosition();
        // The window is looked up again because it may have closed while the question was up, and
        // the earlier pointer would then be stale.
        if (EndRnd* still = Window()) still->Unload();
        g.ReplayChosen = true;
    } catch (...) {
        ReportCurrentError(Where("Speechrec:RoundScoreCommand2"));
    }
}

void RoundScoreCommand3() {
    try {
        EndRnd* window = Window();
        // A voice command is taken only for a button the window shows (a review shows "OK" alone).
        if (!window || !window->Command3.Visible()) return;
        CheckMousePosition();
        window->Unload();
        // The flag lives in Game(), so it can be set after the unload; the window pointer must not
        // be used from there on.
        Game().UndoChosen = true;
    } catch (...) {
        ReportCurrentError(Where("Speechrec:RoundScoreCommand3"));
    }
}

void RoundScoreCommand4() {
    try {
        EndRnd* window = Window();
        // A voice command is taken only for a button the window shows (a review shows "OK" alone).
        if (!window || !window->Command4.Visible()) return;
        ShutSpeechUp();
        TableLayoutLink& table = TheTableLayoutLink();
        table.SetModalFormOpen(true);
        ShowRoundDetails();
        table.SetModalFormOpen(false);
        // The details may have outlasted the window, so it is fetched afresh before its button is
        // touched.
        if (EndRnd* still = Window()) {
            // Return goes on with "OK" again, as when the window opened: the focus the click left
            // on "Details" would list the details once more.
            still->Command1.SetFocus();
            if (Prefs().AutoDialog) still->PointAtOK();
        }
    } catch (...) {
        ReportCurrentError(Where("Speechrec:RoundScoreCommand4"));
    }
}

}  // namespace rvz
