#include "game/saved_link.h"

#include "game/round_setup.h"
#include "game/undo.h"
#include "model/state.h"
#include "rules/search_state.h"
#include "saved/neighbours.h"
#include "saved/undo_snapshots.h"
#include "scoring/score_sheet.h"

namespace rvz {

namespace {

class ScoringForSaved final : public SavedScoringNeighbour {
public:
    void RedrawScoresheet() override { rvz::RedrawScoresheet(); }
};

class GameFlowForSaved final : public SavedGameFlowNeighbour {
public:
    void UndoPlayer(int n) override { rvz::UndoPlayer(n); }
    void DoRoundRestart() override { rvz::DoRoundRestart(); }
};

class RulesForSaved final : public SavedRulesNeighbour {
public:
    int ScenarioCount() const override { return MeldSearch().ScenarioCount; }
    void SetScenarioCount(int count) override { MeldSearch().ScenarioCount = count; }
};

}  // namespace

void UseSavedNeighbours() {
    static ScoringForSaved scoring;
    static GameFlowForSaved gameFlow;
    static RulesForSaved rules;
    // The main window's item is the main window's own to hand over (it lies above the game flow).
    SavedNeighbours() = {&scoring, &gameFlow, &rules, SavedNeighbours().mainWindow};
}

}  // namespace rvz
