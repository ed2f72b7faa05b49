#include "display/cards/prefs_link.h"

#include "display/cards/hand_layout.h"
#include "display/cards/load_cards.h"
#include "display/table/table_link.h"
#include "model/hand_geometry.h"
#include "model/state.h"

namespace rvz {

namespace {

class CardDisplayForPrefs final : public CardDisplayNeighbour {
public:
    bool LoadCards(int size) override { return rvz::LoadCards(size); }
    bool CardLayoutExists(int sizeClass) const override { return rvz::CardLayoutExists(sizeClass); }
    void SetPlayerStagger(int percent) override { rvz::SetPlayerStagger(percent); }
    void LoadCustomCard() override { TheTableLayoutLink().LoadCustomCard(); }
    void SetCardTint(int colour) override { TheTableLayoutLink().SetCardTint(colour); }
    // The opponent's cards face up and the sort in force are the game's state; the tint of the
    // melds and the stagger are the hand display's.
    void SetOpponentFaceUp(bool on) override { Game().OpponentFaceUp = on; }
    void SetPlayerSortActive(bool on) override { HandGeometry().PlayerSortActive = on; }
    void SetHandStates(bool colored, bool staggered, bool bySuit, bool unsorted) override {
        CardDisplayGeometry& hand = HandGeometry();
        hand.MeldsColored = colored;
        hand.HandStaggered = staggered;
        Game().HandSortBySuit = bySuit;
        Game().HandUnsorted = unsorted;
    }
};

}  // namespace

CardDisplayNeighbour& TheCardDisplayForPrefs() {
    static CardDisplayForPrefs link;
    return link;
}

}  // namespace rvz
