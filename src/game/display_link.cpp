#include "game/display_link.h"

#include "display/neighbours.h"
#include "game/action_message.h"
#include "game/end_round.h"
#include "game/meld_drop.h"
#include "model/state.h"
#include "rules/meld_planning.h"
#include "rules/search_state.h"
#include "saved/undo_snapshots.h"

namespace rvz {

namespace {

class GameFlowForDisplay final : public DisplayGameNeighbour {
public:
    MeldDrop DropHighlightedCards(int leadSlot) override { return rvz::DropHighlightedCards(leadSlot); }
    void EndRound(bool byKnock) override { rvz::EndRound(byKnock); }
    void TransmitPlayerActions() override { rvz::TransmitPlayerActions(); }
};

class RulesForDisplay final : public DisplayRulesNeighbour {
public:
    int SeekPlayerMelds() override { return rvz::SeekPlayerMelds(kAnyMeld); }
};

class SavedForDisplay final : public DisplaySavedNeighbour {
public:
    void PushPlayerSnapshot() override { BackupGameStatus(kPlayerSide, kSnapshotPush); }
};

}  // namespace

void UseDisplayNeighbours() {
    static GameFlowForDisplay game;
    static RulesForDisplay rules;
    static SavedForDisplay saved;
    DisplayNeighbourSet& set = DisplayNeighbours();
    set.game = &game;
    set.rules = &rules;
    set.saved = &saved;
}

}  // namespace rvz
