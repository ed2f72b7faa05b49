#include "game/cut.h"

#include "audio/chat_lines.h"
#include "audio/sound_effects.h"
#include "audio/speech_output.h"
#include "core/drawing.h"
#include "core/error.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/animation/auto_pointer.h"
#include "display/animation/flights_play.h"
#include "display/animation/flights_stock.h"
#include "display/animation/float_card.h"
#include "display/animation/float_corners.h"
#include "display/cards/blitter.h"
#include "display/cards/card_areas.h"
#include "display/cards/card_state.h"
#include "display/table/boxes.h"
#include "display/table/status_bar_buttons.h"
#include "display/table/table_geometry.h"
#include "display/table/table_link.h"
#include "game/play_status.h"
#include "game/rules_panels.h"
#include "game/shuffle.h"
#include "model/cards.h"
#include "model/state.h"
#include "prefs/state.h"
#include "scoring/neighbours.h"
#include "platform/basic.h"
#include "platform/forms.h"
#include "platform/screen.h"

#include <algorithm>

namespace rvz {

namespace {

constexpr int kStatusCutting = 21;
// The width the table's layout takes for the window while there is none.
constexpr double kWindowlessWidth = 800;
// How long a wait sleeps at most between looks at the flag it waits for.
constexpr int kWaitSliceMs = 50;

// A cut card flies face up from the stock to (x, y) and stays shown in the side's area.
void CutStock(int position, bool player) {
    GameState& g = Game();
    TableLayoutLink& table = TheTableLayoutLink();
    const PictureBox& deck = DeckBox();
    PictureBox& area = player ? PlayerArea() : OpponentArea();
    PictureBox& floatCard = FloatCard();

    g.StockPointer = position;
    FloatCardToDeck(false, true);
    floatCard.SetVisible(true);
    SetFlipInfo(1, 1, g.Deck[g.StockPointer]);
    const int x = player ? deck.Left() - table.cardWidth - 5 : deck.Left() + table.cardWidth + 5;
    const int y = player ? deck.Top() + 30 : deck.Top() - 30;
    GetFloatCorners(x, y, floatCard.Width(), floatCard.Height());
    MoveFloatCard(kFlightTurn, true, x, y);
    SetFloatCorners(false);
    area.Move(x, y, deck.Width(), deck.Height());
    gdi::BitBlt(area.Dc(), 0, 0, deck.Width(), deck.Height(), floatCard.Dc(), 0, 0, gdi::rop::SrcCopy);
    if (Prefs().NoAnimation) {
        SetImageCoords(g.Deck[g.StockPointer]);
        CrdBlt(area.Dc(), 0, 0, table.cardWidth, table.cardHeight, CardDisplay().ImageSourceX, CardDisplay().ImageSourceY,
               gdi::rop::SrcCopy);
    }
    if (player) {
        area.SetVisible(true);
        HideFloatCard();
        PlaySoundEffect(Prefs().SoundCardPlace, false, false);
    } else {
        PlaySoundEffect(Prefs().SoundCardPlace, false, false);
        area.SetVisible(true);
        HideFloatCard();
    }
}

// A cut card flies back onto the stock, turning face down on the way.
void CutReturn(int card, bool player) {
    PictureBox& area = player ? PlayerArea() : OpponentArea();
    if (player) {
        FloatCardToPlayer(card, 1, false);
    } else {
        FloatCardToOpponent(card, 1, false, false);
    }
    SetFloatCorners(true);
    FloatCard().SetVisible(true);
    area.SetVisible(false);
    SetFlipInfo(1, 1, kEmptySlot);
    MoveFloatCard(kFlightTurn, true, DeckBox().Left(), DeckBox().Top());
    area.SetVisible(false);
    HideFloatCard();
    PlaySoundEffect(Prefs().SoundCardPlace, false, false);
}

// The hand areas go back into their bands below and above the table. The player's band is as
// wide as the window less its sizing frames and as tall as the hand needs, as the table's layout
// makes it.
void RestoreHandAreas() {
    const TableLayoutLink& table = TheTableLayoutLink();
    const PictureBox& mat = TableMat();
    PictureBox& player = PlayerArea();
    PictureBox& opponent = OpponentArea();
    const Form* main = Neighbours().mainWindow->MainForm();
    const double windowWidth = main ? static_cast<double>(main->Width()) / Core().TwipsPerPixelX : kWindowlessWidth;

    player.SetVisible(false);
    player.Move(1, mat.Top() + mat.Height(), std::max(0, CInt(windowWidth - 2.0 * screen::SizingFrame() - 2)), PlayerBandHeight());
    ClearPlayer(true);
    player.SetVisible(true);

    opponent.SetVisible(false);
    opponent.Move(mat.Left() + 6, ScoringNeighbours().menus->ToolBarTopOffset() + 1, mat.Width() - 12, table.cardHeight);
    ClearOpponent();
    opponent.SetVisible(true);
}

}  // namespace

void MovePointerOffButton() {
    // Above the start button by a button's height: on the table, off the status bar.
    const TableLayoutState& table = TableLayout();
    MovePointerOnto(StatusBar(), table.StatusButtonsLeft + (6 * table.StatusButtonSize + 10) / 2.0, -table.StatusButtonSize);
}

void OpponentCutStock(int position) {
    try {
        CutStock(position, false);
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:OpponentCutStock", position));
    }
}

void PlayerCutStock(int position) {
    try {
        CutStock(position, true);
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:PlayerCutStock", position));
    }
}

void OpponentCutReturn(int card) {
    try {
        CutReturn(card, false);
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:OpponentCutReturn", card));
    }
}

void PlayerCutReturn(int card) {
    try {
        CutReturn(card, true);
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:PlayerCutReturn", card));
    }
}

bool CutForDeal() {
    GameState& g = Game();
    TableLayoutLink& table = TheTableLayoutLink();

    if (PictureBox& mat = TableMat(); !mat.Visible()) {
        mat.SetVisible(true);
        Effect3D(mat, true, false);
        Scoresheet().SetVisible(true);
        ShowRules();
    }
    ShowStatusDisplay(kStatusCutting);
    g.CuttingForDeal = 1;
    TableLayout().AwaitingStartClick = true;
    Neighbours().mainWindow->StartMenusEnabled(false);
    g.WhoseTurn = kPlayerSide;

    for (;;) {
        StatusBar().SetEnabled(false);
        // In even games the opponent cuts first, before the player presses the button.
        if (g.GameNumber % 2 == 0) OpponentCutStock(g.DeckSize / 2);
        DrawButtonUp(kCutButton);
        AutoMouseToStart();
        SetMousePointer(pointercode::Normal);
        {
            // The player cuts with the action button (or by voice), which sets CuttingForDeal to
            // 2; meanwhile the program is not busy, even inside the start button's click.
            const BusyLifted playerCuts;
            SpeakOut(0, GetRandomText(g.CuttingForDeal == 1 ? 13 : 14));
            while (g.CuttingForDeal != 2) {
                StatusBar().SetEnabled(true);
                PlainYield(kWaitSliceMs);
                TableLayout().MouseUpActive = false;
                if (ShutdownUnderway()) return false;
            }
        }

        DrawButtonUp(kCutButton);
        SetMousePointer(pointercode::Wait);
        MovePointerOffButton();
        StatusBar().SetEnabled(false);
        PlayerCutStock(g.DeckSize / 4);
        if (g.GameNumber % 2 == 1) OpponentCutStock(g.DeckSize / 2);

        const int playerCard = g.Deck[g.DeckSize / 4];
        const int opponentCard = g.Deck[g.DeckSize / 2];
        const int playerValue = ValueOf(playerCard);
        const int opponentValue = ValueOf(opponentCard);
        if (playerValue == opponentValue) {
            SpeakOut(0, GetRandomText(15));
            WaitAMoment(1200);
            OpponentCutReturn(opponentCard);
            PlayerCutReturn(playerCard);
            if (!Shuffle(PackUse::Cut)) return false;
            g.CuttingForDeal = 3;
            continue;
        }
        if (playerValue > opponentValue) {
            g.GameLeader = kOpponentSide;
            SpeakOut(0, GetRandomText(17));
        } else {
            g.GameLeader = kPlayerSide;
            SpeakOut(1, GetRandomText(16));
        }
        WaitAMoment(1200);
        OpponentCutReturn(opponentCard);
        PlayerCutReturn(playerCard);
        break;
    }

    SetMousePointer(pointercode::Wait);
    g.DealerByCut = true;
    if (!Shuffle(PackUse::Round)) return false;
    g.CuttingForDeal = 0;
    TableLayout().AwaitingStartClick = false;
    table.ShowButtons(0);
    RestoreHandAreas();
    return true;
}

}  // namespace rvz
