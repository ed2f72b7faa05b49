#include "display/cards/prefs_link.h"

#include "display/cards/hand_display_seam.h"
#include "display/cards/load_cards.h"
#include "display/table/table_seam.h"

namespace rvz {

namespace {

class CardDisplayForPrefs final : public CardDisplayNeighbour {
public:
    bool LoadCards(int size) override { return rvz::LoadCards(size); }
    bool CardLayoutsPresent() const override { return TableDisplay().cardLayoutsPresent; }
    void CheckmenuCards(int code) override { TableDisplay().CheckmenuCards(code); }
    void SetPlayerStagger(int percent) override { HandDisplay().SetPlayerStagger(percent); }
    void LoadCustomCard() override { TableDisplay().LoadCustomCard(); }
    void SetCardTint(int colour) override { TableDisplay().SetCardTint(colour); }
    void SetOpponentFaceUp(bool on) override { HandDisplay().opponentFaceUp = on; }
    void SetPlayerSortActive(bool on) override { HandDisplay().playerSortActive = on; }
    void SetHandStates(bool colored, bool staggered, bool bySuit, bool unsorted) override {
        HandDisplaySeam& hand = HandDisplay();
        hand.meldsColored = colored;
        hand.handStaggered = staggered;
        hand.handSortBySuit = bySuit;
        hand.handUnsorted = unsorted;
    }
};

}  // namespace

CardDisplayNeighbour& TheCardDisplayForPrefs() {
    static CardDisplayForPrefs link;
    return link;
}

}  // namespace rvz
