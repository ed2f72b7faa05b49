// The fixture of the tests of the stock, the trump card, the trick area, the deal's steps and the
// spread of the pack: the hands' fixture with the card display's own flags fresh, the game flow's
// answers to the display recorded, pauses skipped, and a round of the 48-card pack in its stock
// phase (the pack in code order, so Deck(i) is card 10 x i: the turned-up card is the second ace of
// hearts) with the plain colours on the table, laid out at the standard card size on a table of
// its own: the mat 400 x 290 at (180, 140), the trick area 300 x 250 at (200, 150) on it, the stock
// at its home (180 - 71 + 1) \ 2 = 55, 142 with the turned-up card peeping out above it.
#pragma once

#include "hand_fixture.h"

#include "support/call_record.h"
#include "display/cards/table_cards.h"
#include "display/neighbours.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_draw.h"
#include "model/auto_state.h"
#include "model/state.h"
#include "platform/basic.h"
#include "support/call_record.h"

#include <QStringList>

#include <functional>

namespace rvz::testing {

// The game flow as the display sees it: its calls noted; the review's pause runs `onReview`.
class GameFlowRecorder final : public DisplayGameNeighbour {
public:
    void SetPlayStatus(int status) override { calls << CallText("SetPlayStatus", status); }
    void ShowTrickReview() override {
        calls << CallText("ShowTrickReview");
        if (onReview) onReview();
    }
    QStringList calls;
    std::function<void()> onReview;
};

class TableCardsTest : public HandTest {
protected:
    void SetUp() override {
        HandTest::SetUp();
        ResetTableCards();
        DisplayNeighbours().game = &gameFlow;
        AutoState().AutoNoPause = true;
        Prefs().TableEffect = false;
        Prefs().MatEffect = false;
        Prefs().MatColor = kMat;
        OffScreenTable::PaintBackgrounds();
        TableMat().Move(180, 140, 400, 290);
        TableMat().SetBackColor(kMat);
        DiscardArea().Move(200, 150, 300, 250);
        DeckBox().Move(55, 142, 71, 96);
        Upcard().Move(53, 110, 71, 96);
        for (PictureBox* box : {&DeckBox(), &Upcard()}) box->SetBackColor(kTable);
        GameState& g = Game();
        g.DeckSize = 48;
        for (int i = 1; i <= 48; ++i) g.Deck[i] = 10 * i;
        g.TurnUpCard = g.Deck[48];
        g.TrumpSuit = SuitOf(g.TurnUpCard);
        g.PlayPhase = 1;
        g.NoRoundInPlay = false;
        g.StockPointer = 25;
        // The trick piles' heights as the table lays them out for the standard card.
        TableLayout().TrickOffsetLarge = 80;
        TableLayout().TrickOffsetSmall = 16;
        WatchStatusBar(NotedAs([this](const QString& item) { statusItems << item; }));
    }
    void TearDown() override {
        WatchStatusBar({});
        ResetTableCards();
        HandTest::TearDown();
    }

    // The calls of a seam to one routine, in order.
    static QStringList CallsOf(const QStringList& calls, const QString& name) {
        QStringList found;
        for (const QString& call : calls) {
            if (call == name || call.startsWith(name + QLatin1Char('('))) found << call;
        }
        return found;
    }

    static constexpr Color kMat = RGB(0, 80, 0);
    GameFlowRecorder gameFlow;
    // The status bar's items asked for, in order.
    QStringList statusItems;
};

}  // namespace rvz::testing
