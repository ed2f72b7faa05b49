/*
 * Takes the player back to a stored position and brings the screen into line with it. The snapshot
 * call comes first, since the redraw, the meld reset and the stock's enabling all work from the
 * state it leaves. Errors are reported here and do not reach the caller.
 */
#include "game/undo.h"

#include "audio/sound_effects.h"
#include "audio/speech_output.h"
#include "core/error.h"
#include "core/waiting.h"
#include "display/animation/animation_state.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/table/backgrounds.h"
#include "display/cards/stock_display.h"
#include "display/cards/trick_display.h"
#include "display/table/boxes.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_link.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/search_state.h"
#include "saved/undo_snapshots.h"
#include "scoring/score_sheet.h"

namespace rvz {

namespace {

// No trick remark has been made yet.
constexpr int kNoRemarkSide = -998;

void RedrawTable() {
    GameState& g = Game();
    ShowTrump(g.Deck[g.DeckSize], true);
    ClearDiscard(true);
    ShowDiscard();
    // The piles are drawn into the trick area's image: the area shows them once refreshed.
    ShowTricks(kTrickPiles);
    DiscardArea().Refresh();
    ShowDeckBack(kPlainBack);
    WaitForSilence();
    AdjustPlayerDisplay(1, true);
    ShowPlayer(true, 1);
    ShowOpponent(1);
    PlaySoundEffect(Prefs().SoundCardPlace, false, false);
    // Slot numbers chosen before the undo need not fit the restored hand.
    g.PlayerSelect = 0;
    RedrawScoresheet();
    DrawButtonDown(kMeldCounter);
    DrawButtonDown(kStockCounter);
    DrawButtonDown(kTrickCounter);
}

}  // namespace

void UndoPlayer(int mode) {
    try {
        GameState& g = Game();
        BackupGameStatus(kPlayerSide, mode == 0 ? kSnapshotRestore : kSnapshotPop);
        if (mode == 0) TheTableLayoutLink().SetCanUndo(false);
        // Emptied before the redraw, so no half-built meld carries over into the restored
        // position.
        g.MeldBuild.Fill(0);
        g.MeldBuildCount = 0;
        RedrawTable();
        ResetTestMeldCheck();
        // Tested after the snapshot call, so the restored status decides; in other statuses the
        // box stays as it was.
        if (g.PlayStatus == kStatusPlayerTakes) DeckBox().SetEnabled(true);
        if (mode == 0) SpeakOut(0, QStringLiteral("As you were"));
        // Matches neither side, so the next trick's winner gets the first-win remark, not the
        // "again" one.
        Game().LastTrickRemarkSide = kNoRemarkSide;
        AnimState().PendingMouseError = 0;
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:UndoPlayer", mode));
    }
}

}  // namespace rvz
