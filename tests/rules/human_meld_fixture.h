// The fixture of the tests of the human's meld: a rules round in which the player is to move and
// may meld, the seams the check and the registration draw and record through made fresh, the card
// areas off-screen, and the player's cards laid out with some of them highlighted.
#pragma once

#include "rules_fixture.h"

#include "display/table/table_link.h"
#include "model/hand_geometry.h"
#include "model/link_state.h"
#include "model/state.h"
#include "support/fresh_animation.h"
#include "support/offscreen_table.h"
#include "support/remark_record.h"

#include <vector>

namespace rvz::testing {

class HumanMeldTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        Game().WhoseTurn = kPlayerSide;
        Game().PlayerMayMeld = -1;
        FreshAnimation();
        TheTableLayoutLink() = TableLayoutLink{};
        ResetTableLayout();
        cardAreas.Register();
        ResetLinkState();
        testing::RecordRemarks();
        ResetHandGeometry();
    }

    // Lays out the player's cards and highlights `selected` (found by exact code, hand or table).
    void Select(const std::vector<int>& hand, const std::vector<TableMeld>& melds, const std::vector<int>& selected) {
        SetSide(kPlayerSide, hand, melds);
        GameState& g = Game();
        g.PlayerHilites.Fill(false);
        for (int card : selected) {
            for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
                if (g.PlayerCards[slot] == card) g.PlayerHilites[slot] = true;
            }
        }
        g.HiliteCount = static_cast<int>(selected.size());
    }
    // The player's cards in the hand and highlighted.
    void Select(const std::vector<int>& selected) { Select(selected, {}, selected); }

    static std::vector<int> SelectedCards() {
        std::vector<int> cards;
        for (int i = 1; i <= Game().SelectedMeldCount; ++i) cards.push_back(Game().SelectedMeldCards[i]);
        return cards;
    }

    OffScreenTable cardAreas;
};

}  // namespace rvz::testing
