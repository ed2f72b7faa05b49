// The fixture of the tests of the stock, the trump card, the trick area, the deal's steps and the
// spread of the pack: the hands' fixture with the card display's own flags fresh, the game flow's
// answers to the display recorded, pauses skipped, and a round of the 48-card pack in its stock
// phase (the pack in code order, so Deck(i) is card 10 x i: the turned-up card is the second ace of
// hearts) with the plain colours on the table.
#pragma once

#include "hand_fixture.h"

#include "core/seam_record.h"
#include "display/cards/table_cards.h"
#include "display/neighbours.h"
#include "model/auto_state.h"
#include "model/state.h"
#include "platform/basic.h"

#include <QStringList>

#include <functional>

namespace rvz::testing {

// The game flow as the display sees it: its calls noted; the review's pause runs `onReview`.
class GameFlowRecorder final : public DisplayGameNeighbour {
public:
    void SetPlayStatus(int status) override { calls << SeamCall("SetPlayStatus", status); }
    void ShowTrickReview() override {
        calls << SeamCall("ShowTrickReview");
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
        DisplayNeighbours().mainWindow = &mainWindow;
        AutoState().AutoNoPause = true;
        Prefs().TableEffect = false;
        Prefs().MatEffect = false;
        Prefs().MatColor = kMat;
        GameState& g = Game();
        g.DeckSize = 48;
        for (int i = 1; i <= 48; ++i) g.Deck[i] = 10 * i;
        g.TurnUpCard = g.Deck[48];
        g.TrumpSuit = SuitOf(g.TurnUpCard);
        g.PlayPhase = 1;
        g.NoRoundInPlay = false;
        g.StockPointer = 25;
    }
    void TearDown() override {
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
};

}  // namespace rvz::testing
