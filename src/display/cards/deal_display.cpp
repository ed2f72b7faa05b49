#include "display/cards/deal_display.h"

#include "audio/sound_effects.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/animation/flights_stock.h"
#include "display/animation/animation_state.h"
#include "display/animation/float_card.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/cards/stock_display.h"
#include "display/neighbours.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_geometry.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/hand_geometry.h"
#include "model/link_state.h"
#include "model/sorting.h"
#include "model/state.h"
#include "platform/basic.h"
#include "platform/events.h"
#include "prefs/state.h"

namespace rvz {

namespace {

// The opponent's voice.
constexpr int kOpponentVoice = 1;
constexpr int kNoticeKind = 1;
// How long the stock shows the opponent's draw without animation; with the quick display.
constexpr int kDrawShownMs = 800;
constexpr int kQuickDrawShownMs = 100;
constexpr int kStockLandingMs = 50;

// The start button is waited for; the input guards are cleared meanwhile, so that the window
// takes the press, and put back afterwards. The wait may lie inside the action that ended the
// last round (the hint's "Do It" holds the busy state to its end): while the button waits the
// program is at rest, so that action's holds are put aside too. Otherwise whatever the player
// starts meanwhile (AutoPlay, AutoStep, the tutorial, an online session, a box's "Results") could
// not end the busy state when it ends, and the start button would refuse every press after it.
void AwaitStartButton() {
    TableLayoutLink& table = TheTableLayoutLink();
    CoreState& core = Core();
    AnimationState& animation = AnimState();
    ClearStatusBar();
    TableLayout().WaitingForStart = true;
    table.ShowStartButton(true);
    const bool mouseDownRejected = animation.MouseDownRejected;
    const bool mustWait = core.MustWait;
    const int busyHolds = core.BusyHolds;
    const bool mouseUpActive = TableLayout().MouseUpActive;
    animation.MouseDownRejected = false;
    core.MustWait = false;
    core.BusyHolds = 0;
    TableLayout().MouseUpActive = false;
    // The press clears AwaitingStartClick; the shut-down ends the wait too. The program is at rest
    // meanwhile: what waits for the loop's top (an online session's end) runs in this wait.
    {
        RestScope atRest;
        WaitFor([&table] { return !TableLayout().AwaitingStartClick || ShutdownUnderway(); });
    }
    TableLayout().WaitingForStart = false;
    animation.MouseDownRejected = mouseDownRejected;
    core.MustWait = mustWait;
    core.BusyHolds = busyHolds;
    TableLayout().MouseUpActive = mouseUpActive;
}

// The card sound after a card was laid, once speech has ended.
void CardSoundAfterSpeech() {
    WaitForSilence();
    PlaySoundEffect(Prefs().SoundCardPlace, false, false);
}

// The penultimate stock card turns face up on the stock and, unless an automatic mode plays, the
// player is told which card the opponent takes.
void ExposePenultimateCard() {
    GameState& g = Game();
    PictureBox& deck = DeckBox();
    const int card = g.Deck[g.StockPointer];
    ShowDeckBack(kSrcCopy);
    FloatCardToDeck(false, true);
    deck.SetVisible(false);
    SetFlipInfo(1, 1, card);
    MoveFloatCard(kFlightPlay, true, deck.Left(), deck.Top());
    ShowDeckFace(kSrcCopy);
    HideFloatCard();
    if (!AutoState().AutoActive) {
        CoreState& core = Core();
        core.MessageVoice = kOpponentVoice;
        core.SpeechText = QStringLiteral("I take the ") + DescribeCard(card);
        ShowMessage(QStringLiteral("Opponent is taking the ") + DescribeCard(card), kNoticeKind, QStringLiteral("OK"), {}, {}, {}, 1,
                    QStringLiteral("Penultimate Stock Card"));
    }
    g.PenultimateExposed = true;
}

// The drawn card goes to the end of the opponent's hand part: the last slot without melds on the
// table, else the first meld group's start, the groups moving up one slot. Nothing changes when
// the cards would pass the last slot.
void AddOpponentCard(int card) {
    GameState& g = Game();
    const int count = CheckInt16(g.OpponentCardCount + 1LL);
    if (count > CardSlots::UBound) Raise(err::SubscriptOutOfRange);
    const int firstGroup = g.OpponentMeldStart[1];
    const int slot = firstGroup == kNoGroup ? count : firstGroup;
    for (int i = count - 1; i >= slot; --i) g.OpponentCards[i + 1] = g.OpponentCards[i];
    if (firstGroup != kNoGroup) {
        for (int group = 1; group <= MeldGroupTable::UBound; ++group) {
            if (g.OpponentMeldStart[group] != kNoGroup) ++g.OpponentMeldStart[group];
        }
    }
    g.OpponentCards[slot] = card;
    g.OpponentCardCount = count;
    g.OpponentHandCount = count - g.OpponentMeldedCount;
}

}  // namespace

void InitializeGame() {
    try {
        GameState& g = Game();
        TableLayoutLink& table = TheTableLayoutLink();
        if (!(TableLayout().WaitingForStart || g.RedealInProgress || Prefs().AutoStart || AutoState().AutoActive || LinkState().OnlineGame))
            AwaitStartButton();
        g.StockPointer = 0;
        PictureBox& area = DiscardArea();
        const PictureBox& mat = TableMat();
        area.Move(mat.Left() + 2, area.Top(), (table.cardWidth + mat.Width()) / 2 - 2);
        ClearDiscard(true);
        HandGeometry().SpreadStep = CInt(table.cardSize / 4.0);
        DisplayNeighbours().game->SetPlayStatus(g.PlayStatus);
        for (int i = 1; i <= 70; ++i) {
            g.DiscardHilites[i] = false;
            g.PlayerHilites[i] = false;
        }
        g.HiliteCount = 0;
    } catch (...) {
        ReportCurrentError(Where("Carddisp:InitializeGame"));
    }
}

void ConcludeDeal() {
    try {
        const GameState& g = Game();
        TableLayoutLink& table = TheTableLayoutLink();
        const PrefsState& p = Prefs();
        PictureBox& deck = DeckBox();
        const PictureBox& mat = TableMat();
        const PictureBox& upcard = Upcard();
        const bool animated = !p.QuickDeal && !p.NoAnimation;
        // The stock's home, beside the table, as the table layout places it.
        const int homeX = (mat.Left() - table.cardWidth + 1 + ToolBarLeftOffset()) / 2;
        const int homeY = mat.Top() + 2;
        const int trump = g.Deck[g.DeckSize];

        if (animated) {
            // The stock lands in the table's top-left corner first.
            FloatCardToDeck(false, true);
            deck.SetVisible(false);
            MoveFloatCard(kFlightDeal, false, mat.Left() + 2, mat.Top() + 2);
            WaitAMoment(kStockLandingMs);
            deck.Move(mat.Left() + 2, mat.Top() + 2);
            deck.SetVisible(true);
        } else {
            deck.Move(homeX, homeY);
            if (!p.QuickDeal) ClearDeckBox();
        }
        if (animated) {
            // The pack's bottom card flies to the trump card's place, turning face up on the way.
            FloatCardToDeck(true, true);
            SetFlipInfo(1, 1, trump);
            MoveFloatCard(p.NoFlip ? kFlightDeal : kFlightTurn, true, upcard.Left(), upcard.Top());
            ClearUpcard();
            ShowTrump(trump, true);
            if (!p.QuietDeal) CardSoundAfterSpeech();
            HideFloatCard();
            SlideDeckBox(homeX, homeY);
        } else {
            WaitForSilence();
            ClearUpcard();
            ShowTrump(trump, true);
            if (!p.QuietDeal) CardSoundAfterSpeech();
        }
        ShowDeckBack(kPlainBack);
        HideFloatCard();
    } catch (...) {
        ReportCurrentError(Where("Carddisp:ConcludeDeal"));
    }
}

void DeckToOpponent() {
    try {
        GameState& g = Game();
        const PrefsState& p = Prefs();
        if (g.StockPointer <= 0) return;
        if (g.StockPointer == g.DeckSize - 1) ExposePenultimateCard();
        if (!p.NoAnimation) {
            FloatCardToDeck(g.OpponentFaceUp || g.PenultimateExposed, false);
        } else if (!p.NoStockHilite) {
            // Without a flight the draw shows on the stock itself for a moment.
            if (g.OpponentFaceUp)
                ShowDeckFace(kSrcCopy);
            else
                ShowDeckBack(kNotSrcCopy);
            WaitAMoment(AutoState().AutoActive ? p.AutoPlaySpeed : g.QuickDisplayActive ? kQuickDrawShownMs : kDrawShownMs);
        }
        const CardDisplayGeometry& geometry = HandGeometry();
        PictureBox& opponentArea = OpponentArea();
        const int x = CInt(static_cast<double>(LastOpponentLive()) * geometry.OpponentCardPitch + geometry.OpponentHandLeft);
        if (g.PenultimateExposed) {
            // The exposed card turns back to its back on its way into the hand.
            DeckBox().SetVisible(false);
            SetFlipInfo(1, 1, kEmptySlot);
            MoveFloatCard(kFlightPlay, true, opponentArea.Left() + x, opponentArea.Top());
        } else {
            MoveFloatCard(kFlightPlay, false, opponentArea.Left() + x, opponentArea.Top());
        }
        opponentArea.Refresh();

        AddOpponentCard(g.Deck[g.StockPointer]);
        g.StockPointer = CheckInt16(g.StockPointer + 1LL);
        if (g.StockPointer == g.DeckSize && g.PenultimateExposed)
            UpcardToStock();
        else
            ShowDeckBack(kSrcCopy);

        SortOpponent();
        AdjustOpponentDisplay(4);
        WaitForSilence();
        ShowOpponent(1);
        HideFloatCard();
        PlaySoundEffect(p.SoundCardPlace, false, false);
        DrawButtonDown(kStockCounter);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:DeckToOpponent"));
    }
}

}  // namespace rvz
