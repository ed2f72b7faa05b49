// The card display's calls to the game flow, recorded in place of the game's answer: the end of the
// round and the send of the player's actions are noted ("EndRound(True)", "TransmitPlayerActions"
// with the count of queued actions), and the drop answers what a test sets (nothing laid unless it
// sets one). A test hands it over with Install() and gets the previous neighbour back when it goes.
#pragma once

#include "support/call_record.h"
#include "display/neighbours.h"
#include "model/state.h"

#include <QStringList>

#include <functional>

namespace rvz::testing {

class DisplayGameRecorder final : public DisplayGameNeighbour {
public:
    QStringList calls;
    std::function<MeldDrop(int leadSlot)> drop;

    DisplayGameRecorder() = default;
    DisplayGameRecorder(const DisplayGameRecorder&) = delete;
    DisplayGameRecorder& operator=(const DisplayGameRecorder&) = delete;
    ~DisplayGameRecorder() override {
        if (DisplayNeighbours().game == this) DisplayNeighbours().game = previous_;
    }
    void Install() {
        previous_ = DisplayNeighbours().game;
        DisplayNeighbours().game = this;
    }

    MeldDrop DropHighlightedCards(int leadSlot) override {
        calls << CallText("DropHighlightedCards", leadSlot);
        return drop ? drop(leadSlot) : MeldDrop{};
    }
    void EndRound(bool byKnock) override { calls << CallText("EndRound", byKnock); }
    void TransmitPlayerActions() override { calls << CallText("TransmitPlayerActions", Game().PlayerActionCount); }

private:
    DisplayGameNeighbour* previous_ = nullptr;
};

}  // namespace rvz::testing
