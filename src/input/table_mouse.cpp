/*
 * Turns a mouse release on the table into one of several outcomes and readies two items of the
 * popup menu. A release passes through a chain of checks in which the first match decides, so
 * their order sets which state wins. Both entry points catch every exception and report it with
 * their arguments.
 */
#include "input/table_mouse.h"

#include "audio/sound_effects.h"
#include "core/error.h"
#include "core/rule_messages.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/cards/doctor_hand.h"
#include "display/cards/table_cards.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "game/action_message.h"
#include "game/end_round.h"
#include "input/neighbours.h"
#include "model/action_queue.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/link_state.h"
#include "model/meld_codes.h"
#include "model/state.h"
#include "prefs/state.h"

namespace rvz {

namespace {

// The player may knock: at the goal (the round's score and the game's total together) while the
// opponent is still below it, before the stock is gone, and knocking is allowed.
bool MayKnock() {
    const GameState& g = Game();
    // With a goal of 500, a game total of 450 and a round score of 50 are enough, provided the
    // opponent's sum is 499 or less.
    return g.OpponentRoundScore + g.OpponentGameTotal < g.PointsGoal && g.PlayerRoundScore + g.PlayerGameTotal >= g.PointsGoal &&
           g.PlayPhase == 1 && !Prefs().NoKnock;
}

}  // namespace

void TableMouseUp(double x, double y) {
    try {
        // Tested ahead of the automatic and busy checks, so the spread still answers clicks in
        // those states.
        if (TableCards().DoctorHandActive) {
            if (Game().PlayerSelect != 0)
                SelectedCardOnTable(CInt(x), CInt(y));
            else
                ShowCardsOnTable(false, 1);
            return;
        }
        // Leaving before the busy check keeps automatic play free of its message.
        if (AutoState().AutoActive) return;
        if (Core().MustWait) {
            ErrorMessage(1);
            return;
        }
        if (!MayKnock()) {
            ErrorMessage(20);
            return;
        }
        WaitForSilence();
        PlaySoundEffect(Prefs().SoundKnock, false, false);
        if (LinkState().OnlineGame) {
            // The knock's record carries no card.
            QueuePlayerAction(kKnock);
            TransmitPlayerActions();
        }
        // Reached only if nothing above threw: a failure while sending skips the end of the round
        // here.
        EndRound(true);
    } catch (...) {
        ReportCurrentError(Where("Mouseact:TableMouseUp", x, y));
    }
}

void PreparemenuPopup(int card) {
    try {
        InputMenusNeighbour& menus = *InputNeighbours().menus;
        // Only -1 means no card; every other value goes to DescribeCard.
        if (card == -1)
            menus.SetPopupPlayItem(false, {});
        else
            menus.SetPopupPlayItem(true, QStringLiteral("Play ") + DescribeCard(card));
        menus.SetPopupUndoItem(TableLayout().CanUndo);
    } catch (...) {
        ReportCurrentError(Where("Mouseact:PreparemenuPopup", card));
    }
}

}  // namespace rvz
