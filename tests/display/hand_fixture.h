// The fixture of the hands' tests: the card display's fixture with the card areas off-screen,
// fresh game state and fresh seams of the neighbours the drawing reads (the mouse and float card,
// the automatic modes, the voice question, the online link), the standard card size, and the
// hands laid out from lists of cards.
#pragma once

#include "card_fixture.h"

#include "support/call_record.h"
#include "display/cards/blitter.h"
#include "display/cards/card_state.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/table/boxes.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/hand_geometry.h"
#include "model/link_state.h"
#include "model/state.h"
#include "platform/gdi.h"
#include "prefs/state.h"
#include "support/fresh_animation.h"
#include "support/sound_record.h"
#include "support/remark_record.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace rvz::testing {

// The empty slot in a list of cards.
inline constexpr int kGap = kEmptySlot;

class HandTest : public CardDisplayTest {
protected:
    void SetUp() override {
        CardDisplayTest::SetUp();
        FreshAnimation();
        ResetAutoState();
        testing::RecordRemarks();
        InstallSoundRecord();
        ResetLinkState();
        Prefs().TrueCorners = false;
        Prefs().DoubleSpread = false;
        Prefs().MainTableColor = kTable;
        Prefs().CardPicture = 1;
        OffScreenTable::PaintBackgrounds();
    }

    static int C(int suit, int value, int copy = 1) { return CardCodeOf(suit, value, copy); }
    // A side's slots from 1 (kGap an empty slot); every card counts as held.
    static void PlayerHand(const std::vector<int>& slots) {
        GameState& g = Game();
        LayOut(slots, g.PlayerCards, g.PlayerCardCount, g.PlayerMeldedCount, g.PlayerHandCount);
    }
    static void OpponentHand(const std::vector<int>& slots) {
        GameState& g = Game();
        LayOut(slots, g.OpponentCards, g.OpponentCardCount, g.OpponentMeldedCount, g.OpponentHandCount);
    }
    static void LayOut(const std::vector<int>& slots, CardSlots& cards, int& count, int& empty, int& held) {
        count = 0;
        empty = 0;
        for (const int card : slots) {
            cards[++count] = card;
            if (card == kGap) ++empty;
        }
        held = count - empty;
    }
    // n different cards.
    static std::vector<int> Cards(int n) {
        std::vector<int> cards;
        for (int i = 0; i < n; ++i) cards.push_back(10 * (i + 1));
        return cards;
    }
    // The player's row fitted at the standard card size into an area of that width.
    static void FitPlayer(int width) {
        PlayerArea().SetWidth(width);
        SetSlices();
        AdjustPlayerDisplay(1, true);
    }

    // A copy of the card blitter as the off-screen table notes it.
    static QString Copy(const char* box, int x, int y, int w, int h, int srcX, int srcY, std::uint32_t rop) {
        return CallText("CrdBlt", QString::fromLatin1(box), x, y, w, h, srcX, srcY, rop);
    }
    QStringList Drawn(const char* box) const { return cardAreas->DrawnInto(QString::fromLatin1(box)); }
    // The face of a card in the card images.
    static std::pair<int, int> Face(int card) {
        SetImageCoords(card);
        return {CardDisplay().ImageSourceX, CardDisplay().ImageSourceY};
    }

    static constexpr Color kTable = RGB(0, 100, 0);
    static constexpr std::uint32_t kFace = gdi::rop::SrcCopy;
};

}  // namespace rvz::testing
