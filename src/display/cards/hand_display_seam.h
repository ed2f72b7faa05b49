// Seam: what of the card display the game flow uses and is not built yet. The hands, the player's
// card moves, the stock, the trump card and the tricks, the deal's end and the opponent's draw are
// built (display/cards/); what is left is the one-shot skip of the cards' return to the stock.
#pragma once

#include <QStringList>

namespace rvz {

class HandDisplaySeam {
public:
    // One-shot: the next return of the cards to the stock is not animated.
    bool skipReturnAnimation = false;
    QStringList calls;
};

// The instance the game flow uses.
inline HandDisplaySeam& HandDisplay() {
    static HandDisplaySeam seam;
    return seam;
}

}  // namespace rvz
