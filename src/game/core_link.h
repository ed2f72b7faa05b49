// What the application core and the preference store read and ask of the game flow, handed to
// them at start-up: Neighbours().gameFlow = &TheGameFlowForCore() and PrefsNeighbours().playState
// = &ThePlayStateForPrefs(). The game state answers for itself and the built routines run (the
// play status, the status texts, the rules panel, the end of start-up and of the session, the
// scoreboard's save and the score sheet, the scoreboard window, the banners, the player switch);
// the start button's state is the status bar's (the table layout's link).
#pragma once

#include "core/neighbours.h"
#include "prefs/neighbours.h"

namespace rvz {

class GameFlowForCore final : public GameFlowNeighbour {
public:
    bool AutoMeldActive() const override;
    bool AwaitingStartClick() const override;
    int DeckSize() const override;
    int PlayedCount() const override;
    int PlayerTricks() const override;
    int OpponentTricks() const override;
    int PlayPhase() const override;
    int PlayStatus() const override;
    int HiliteCount() const override;
    bool PlayerMayMeld() const override;
    bool PlayerMeldedThisTurn() const override;
    int StatusCode() const override;
    void ShowStatusDisplay(int code) override;
    int GameNumber() const override;
    void ShowScoreboard(int mode) override;
    void SaveScoreboard(int mode) override;

    bool EndOfGamePrompt() const override;
    void SettleRoundForClose(bool moveUnderWay) override;
    bool NoRoundInPlay() const override;
    void SetNoRoundInPlay(bool on) override;
    void SetPlayStatus(int status) override;
    void SetPlayPhase(int phase) override;
    void SetAwaitingStartClick(bool on) override;
    bool SessionFinishing() const override;
    void SetDeckSize(int size) override;
    void SetPlayerMeldStart(int group, int slot) override;
    void SetRoundNumber(int round) override;
    void SetGameLeader(int side) override;
    void UpdatePointsGoal() override;
    void SwitchPlayers(int mode) override;
    void CheckScoremasts() override;
    void RedrawScoresheet() override;
    void ShowRules() override;
    bool ScoreSaveOutDated() const override;
    void FinishLoading() override;
    std::int32_t DateCode() const override;
    void EndSession(int mode) override;
};

class PlayStateForPrefs final : public PlayStateNeighbour {
public:
    void SetPlayStatus(int status) override;
    void SetAwaitingStartClick(bool on) override;
    void SetQuickDisplayActive(bool on) override;
};

GameFlowForCore& TheGameFlowForCore();
PlayStateForPrefs& ThePlayStateForPrefs();

}  // namespace rvz
