// The mouse procedures' answer to the game flow, handed over at start-up (UseInput,
// app/wiring.cpp): the hint's "Do It" and AutoMeld work the hand and the stock through the very
// procedures the player's mouse reaches.
#pragma once

#include "game/neighbours.h"

namespace rvz {

class InputForGame final : public GameInputNeighbour {
public:
    void PlayerMouseDown(int button, int shift, int x, int y) override;
    void PlayerMouseUp(int button, int shift, int x, int y) override;
    void MouseOnPlayer(int button, int x, int y) override;
    void DeckMouseDown(int button, int shift, int x, int y) override;
    void DeckMouseUp(int button, int shift, int x, int y) override;
    void MouseOnDeck() override;
};

InputForGame& TheInputForGame();
// Hands TheInputForGame() to the game flow.
void UseInput();

}  // namespace rvz
