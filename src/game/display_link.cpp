/*
 * Connects the card display to the game flow, the meld rules and the saved games without the
 * display naming them. Three adapter classes answer the display's interfaces by forwarding to free
 * functions or to the shared meld search state, and hold no data of their own.
 * UseDisplayNeighbours puts one object of each into the display's set, which must happen before
 * the display asks for anything through it.
 */
#include "game/display_link.h"

#include "display/neighbours.h"
#include "game/action_message.h"
#include "game/end_round.h"
#include "game/end_round_window.h"
#include "game/meld_drop.h"
#include "game/play_status.h"
#include "model/state.h"
#include "platform/forms.h"
#include "rules/hint.h"
#include "rules/meld_planning.h"
#include "rules/play_helpers.h"
#include "rules/search_state.h"
#include "saved/turn_files.h"
#include "saved/undo_snapshots.h"

namespace rvz {

namespace {

class GameFlowForDisplay final : public DisplayGameNeighbour {
public:
    // The rvz:: qualifier is needed here and below: the bare name would find the member itself,
    // not the free function.
    MeldDrop DropHighlightedCards(int leadSlot) override { return rvz::DropHighlightedCards(leadSlot); }
    void EndRound(bool byKnock) override { rvz::EndRound(byKnock); }
    void TransmitPlayerActions() override { rvz::TransmitPlayerActions(); }
    void SetPlayStatus(int status) override { rvz::SetPlayStatus(status); }
    // The window shows itself as the review's pause while the review is on.
    void ShowTrickReview() override { FormInstance<EndRnd>().Show(true); }
};

class RulesForDisplay final : public DisplayRulesNeighbour {
public:
    int SeekPlayerMelds() override { return rvz::SeekPlayerMelds(kAnyMeld); }
    // This and the setters below work directly on the one shared MeldSearch() state, so a value
    // set here stays in force for later searches until something changes it.
    int SkillInEffect() const override { return MeldSearch().SkillInEffect; }
    void SetSkillInEffect(int skill) override { MeldSearch().SkillInEffect = skill; }
    void SetStatusMeldSearch(bool on) override { MeldSearch().StatusMeldSearch = on; }
    void SetAnalysisOnly(bool on) override { MeldSearch().AnalysisOnly = on; }
    void SetDixExchangeApplied(bool on) override { MeldSearch().DixExchangeApplied = on; }
    int LastScenarioPoints() const override {
        const MeldSearchState& s = MeldSearch();
        // The count itself is the index of the last entry: with a ScenarioCount of 3 the points
        // come from Scenario[3].
        return s.Scenario[s.ScenarioCount][kRecPoints];
    }
    int ExtraDixPoints() override { return rvz::ExtraDixPoints(); }
    void HintMeldString(int mode) override { rvz::HintMeldString(mode); }
};

class SavedForDisplay final : public DisplaySavedNeighbour {
public:
    // Differs from SaveUndoBase only in the mode passed; both concern the player's side.
    void PushPlayerSnapshot() override { BackupGameStatus(kPlayerSide, kSnapshotPush); }
    bool SavingTurns() const override { return rvz::SavingTurns(); }
    void SaveUndoBase() override { BackupGameStatus(kPlayerSide, kSnapshotSave); }
    void SwapCardsInUndo(int number, int other) override { SwapCardsInSnapshots(number, other); }
};

}  // namespace

void UseDisplayNeighbours() {
    // Static because the set keeps bare pointers to these objects, which must outlive this call.
    // Calling again just stores the same pointers.
    static GameFlowForDisplay game;
    static RulesForDisplay rules;
    static SavedForDisplay saved;
    DisplayNeighbourSet& set = DisplayNeighbours();
    set.game = &game;
    set.rules = &rules;
    set.saved = &saved;
}

}  // namespace rvz
