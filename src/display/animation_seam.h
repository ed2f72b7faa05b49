// Seam: the flying card, the slides and the automatic pointer, until the animation is built. Every
// flight and move is recorded. The game flow reaches the one instance through Animation().
#pragma once

#include "core/seam_record.h"
#include "display/table_seam.h"
#include "prefs/state.h"

#include <QStringList>

namespace rvz {

// Flight speed styles of MoveFloatCard.
inline constexpr int kFlightTurn = 0;
inline constexpr int kFlightPlay = 1;
inline constexpr int kFlightDeal = 3;

class AnimationSeam {
public:
    QStringList calls;

    void FloatCardToDeal() { calls << SeamCall("FloatCardToDeal"); }
    void FloatCardToDeck(bool a, bool b) { calls << SeamCall("FloatCardToDeck", a, b); }
    void FloatCardToOpponent(int card, int kind, bool a, bool faceShown) {
        calls << SeamCall("FloatCardToOpponent", card, kind, a, faceShown);
    }
    void FloatCardToPlayer(int card, int kind, bool a) { calls << SeamCall("FloatCardToPlayer", card, kind, a); }
    void MoveFloatCard(int style, bool flip, double x, double y) { calls << SeamCall("MoveFloatCard", style, flip, x, y); }
    void SetFlipInfo(int kind, int direction, int card) { calls << SeamCall("SetFlipInfo", kind, direction, card); }
    void GetFloatCorners(int x, int y, int width, int height) { calls << SeamCall("GetFloatCorners", x, y, width, height); }
    void SetFloatCorners(bool read) { calls << SeamCall("SetFloatCorners", read); }
    void HideFloatCard() {
        calls << SeamCall("HideFloatCard");
        TableDisplay().floatCard.visible = false;
    }
    // Before a new deal, every card on the table flies back to the stock.
    void ReturnCardsToStock() { calls << SeamCall("ReturnCardsToStock"); }
    void SlideDeckBox(int x, int y) {
        calls << SeamCall("SlideDeckBox", x, y);
        TableDisplay().deckBox.left = x;
        TableDisplay().deckBox.top = y;
    }
    void SlideStagger(int percent) { calls << SeamCall("SlideStagger", percent); }
    void AutoMouseToStart() { calls << SeamCall("AutoMouseToStart"); }
    void AutoMouseToPlayer() { calls << SeamCall("AutoMouseToPlayer"); }
};

// The instance the game flow uses.
inline AnimationSeam& Animation() {
    static AnimationSeam seam;
    return seam;
}

// The dix may still be scored now: always while dixes need not be melded, else when a dix may be
// melded beside the turn's other meld.
inline bool DicesAreFree() { return !Prefs().DixMeld || Prefs().DixPlus; }

}  // namespace rvz
