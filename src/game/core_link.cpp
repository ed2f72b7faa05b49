/*
 * Adapts the game flow to the two interfaces through which the core and the preference store reach
 * it. The link objects keep no data of their own: a getter reads the shared state at the moment of
 * the call, so its answer is never a stale copy. Setters either write one field directly or hand
 * over to the routine of the same name, which may do more than store a value.
 */
#include "game/core_link.h"

#include "display/table/table_link.h"
#include "game/end_round.h"
#include "game/end_session.h"
#include "game/finish_loading.h"
#include "game/game_flow.h"
#include "game/play_status.h"
#include "game/rules_panels.h"
#include "model/parameters.h"
#include "model/score_records.h"
#include "model/state.h"
#include "scoring/banners.h"
#include "scoring/player_switch.h"
#include "scoring/score_sheet.h"
#include "scoring/scoreboard_file.h"
#include "scoring/scoreboard_window.h"

namespace rvz {

bool GameFlowForCore::AutoMeldActive() const { return GameFlow().autoMeldActive; }
// Read from the table layout, not from Game(). CutForDeal raises this flag before its loop and
// lowers it after the round's shuffle.
bool GameFlowForCore::AwaitingStartClick() const { return TableLayout().AwaitingStartClick; }
int GameFlowForCore::DeckSize() const { return Game().DeckSize; }
int GameFlowForCore::PlayedCount() const { return Game().PlayedCount; }
int GameFlowForCore::PlayerTricks() const { return Game().PlayerTricks; }
int GameFlowForCore::OpponentTricks() const { return Game().OpponentTricks; }
int GameFlowForCore::PlayPhase() const { return Game().PlayPhase; }
int GameFlowForCore::PlayStatus() const { return Game().PlayStatus; }
int GameFlowForCore::HiliteCount() const { return Game().HiliteCount; }
// The state holds a number here; anything but 0 counts as true, so 1 and 2 look the same to the
// core.
bool GameFlowForCore::PlayerMayMeld() const { return Game().PlayerMayMeld != 0; }
bool GameFlowForCore::PlayerMeldedThisTurn() const { return Game().PlayerMeldedThisTurn; }
int GameFlowForCore::StatusCode() const { return Game().StatusCode; }
// The rvz:: prefix is needed here and below: the bare name would find this method first, which
// would then call itself without end.
void GameFlowForCore::ShowStatusDisplay(int code) { rvz::ShowStatusDisplay(code); }
int GameFlowForCore::GameNumber() const { return Game().GameNumber; }
void GameFlowForCore::ShowScoreboard(int mode) { rvz::ShowScoreboard(mode); }
void GameFlowForCore::SaveScoreboard(int mode) { rvz::SaveScoreboard(mode); }

bool GameFlowForCore::EndOfGamePrompt() const { return Game().EndOfGamePrompt; }
void GameFlowForCore::SettleRoundForClose(bool moveUnderWay) { rvz::SettleRoundForClose(moveUnderWay); }
bool GameFlowForCore::NoRoundInPlay() const { return Game().NoRoundInPlay; }
void GameFlowForCore::SetNoRoundInPlay(bool on) { Game().NoRoundInPlay = on; }
void GameFlowForCore::SetPlayStatus(int status) { rvz::SetPlayStatus(status); }
// Unlike the play status above, the phase is a plain field write and triggers nothing else.
void GameFlowForCore::SetPlayPhase(int phase) { Game().PlayPhase = phase; }
void GameFlowForCore::SetAwaitingStartClick(bool on) { TableLayout().AwaitingStartClick = on; }
bool GameFlowForCore::SessionFinishing() const { return Game().SessionFinishing; }
void GameFlowForCore::SetDeckSize(int size) { Game().DeckSize = size; }
// Both numbers are used as given, so the caller must pass a group that the array holds.
void GameFlowForCore::SetPlayerMeldStart(int group, int slot) { Game().PlayerMeldStart[group] = slot; }
void GameFlowForCore::SetRoundNumber(int round) { Game().RoundNumber = round; }
void GameFlowForCore::SetGameLeader(int side) { Game().GameLeader = side; }
// Works from both game totals as they stand now, so call it after changing them.
void GameFlowForCore::UpdatePointsGoal() { Game().PointsGoal = GetPointsGoal(Game().PlayerGameTotal, Game().OpponentGameTotal); }
void GameFlowForCore::SwitchPlayers(int mode) { rvz::SwitchPlayers(mode); }
void GameFlowForCore::CheckScoremasts() { rvz::CheckScoremasts(); }
void GameFlowForCore::RedrawScoresheet() { rvz::RedrawScoresheet(); }
void GameFlowForCore::ShowRules() { rvz::ShowRules(); }
bool GameFlowForCore::ScoreSaveOutDated() const { return rvz::ScoreSaveOutDated(); }
void GameFlowForCore::FinishLoading() { rvz::FinishLoading(); }
std::int32_t GameFlowForCore::DateCode() const { return rvz::DateCode(); }
void GameFlowForCore::EndSession(int mode) { rvz::EndSession(mode); }

// Uses the same routine as the core's link, so a status set from either side ends up in the same
// place.
void PlayStateForPrefs::SetPlayStatus(int status) { rvz::SetPlayStatus(status); }
void PlayStateForPrefs::SetAwaitingStartClick(bool on) { TableLayout().AwaitingStartClick = on; }
void PlayStateForPrefs::SetQuickDisplayActive(bool on) { Game().QuickDisplayActive = on; }

// Created on the first call and kept until the program ends, so a pointer stored at start-up stays
// valid during the run.
GameFlowForCore& TheGameFlowForCore() {
    static GameFlowForCore link;
    return link;
}

PlayStateForPrefs& ThePlayStateForPrefs() {
    static PlayStateForPrefs link;
    return link;
}

}  // namespace rvz
