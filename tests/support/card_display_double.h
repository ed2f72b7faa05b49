// The test double of the card images and the hand display as the preference store uses them
// (CardDisplayNeighbour; the program installs the card display's own answer,
// TheCardDisplayForPrefs()); the preference and command tests install it.
// Loading the card images only records the cell size and answers `loadResult`; a successful load
// does what the store relies on: the size becomes current (through the table layout's size menu),
// the fitting sizes are worked out again and, outside start-up, the size is stored.
#pragma once

#include "support/call_record.h"
#include "prefs/card_size.h"
#include "prefs/neighbours.h"
#include "prefs/state.h"

#include <QStringList>

namespace rvz::testing {

class CardDisplayDouble final : public CardDisplayNeighbour {
public:
    bool loadResult = true;
    bool startupCardLoad = false;
    bool opponentFaceUp = false;
    bool playerSortActive = false;
    bool meldsColored = false, handStaggered = false, handSortBySuit = false, handUnsorted = false;
    int cardTint = 0;
    CallRecord calls;

    bool LoadCards(int cellSize) override {
        calls << QStringLiteral("LoadCards(%1)").arg(cellSize);
        if (!loadResult) return false;
        for (int code = 1; code <= 4; ++code)
            if (CardCellSize(code) == cellSize) PrefsNeighbours().tableLayout->CheckmenuCards(code);
        SetCardLimits();
        if (!startupCardLoad && !Prefs().SuspendAutoSave) SaveCardSize();
        return true;
    }
    void SetPlayerStagger(int percent) override { calls << QStringLiteral("SetPlayerStagger(%1)").arg(percent); }
    void LoadCustomCard() override { calls << QStringLiteral("LoadCustomCard"); }
    void SetCardTint(int colour) override { cardTint = colour; }
    void SetOpponentFaceUp(bool on) override { opponentFaceUp = on; }
    void SetPlayerSortActive(bool on) override { playerSortActive = on; }
    void SetHandStates(bool colored, bool staggered, bool bySuit, bool unsorted) override {
        meldsColored = colored;
        handStaggered = staggered;
        handSortBySuit = bySuit;
        handUnsorted = unsorted;
    }
};

}  // namespace rvz::testing
