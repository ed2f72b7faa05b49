// Whole games played headless, offline: the human's side is played by the automatic mode's way
// (the hint's advice at the auto player's skill, carried out through the mouse procedures a player
// uses), the opponent's side by its own turn. Between every two actions of either side the driver
// checks the game: every card of the pack in exactly one place, both round scores equal to the sum
// of their entries, both game totals equal to the sum of their rounds, every card played held by
// its side and following the rules, every meld laid a real meld, every round ending, nothing
// reported as an error. The whole-game tests and the benchmark share it.
#pragma once

#include "prefs/state.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace rvz::testing {

struct WholeGameOptions {
    // The games are numbers first .. first + count - 1; the automatic mode deals game n from the
    // seed 44 n, so the game number is the seed.
    int firstGame = 1;
    int games = 1;
    int playerSkill = 3;
    int opponentSkill = 3;
    // The rule options, on top of fresh preferences.
    std::function<void(PrefsState&)> rules;
    // The most actions of the human a round may take before it counts as never ending.
    int actionLimitPerRound = 200;
    // Check the game between the actions (off: the benchmark measures the play alone).
    bool audit = true;
    // The off-screen table notes what is drawn (the status bar's items and labels, the boxes
    // cleared) and the animation its steps, for a test that reads them; off, the display formats
    // no note, as in the program.
    bool noteDrawing = false;
};

struct WholeGameResult {
    int gamesPlayed = 0;
    int roundsPlayed = 0;
    int humanActions = 0;
    int opponentTurns = 0;
    // The human's knocks (the automatic mode knocks whenever the goal allows it).
    int knocks = 0;
    // What went wrong, one line each (the first few only).
    QStringList faults;
    // AutoPlay: the session's record of decided games when it was stopped ("rovavuzi.tmp"), and
    // the titles of the message boxes it showed.
    QByteArray finishedGames;
    QStringList boxes;
};

class OffScreenTable;

// The off-screen boxes the headless games draw into; they live as long as the process. They note
// only for games that ask for it (noteDrawing), and what they note is forgotten at every action of
// the player and every turn of the opponent.
OffScreenTable& HeadlessTable();

// Makes the process ready to play headless: the neighbours and seams installed fresh, the meld drop
// and the mouse actions wired, the error routine quiet, every modal box closed unseen. The drawing
// and the animation are watched only with noteDrawing (the copies of cards never).
void InstallHeadlessGame(bool noteDrawing = false);

// Plays the games and reports what it saw.
WholeGameResult PlayWholeGames(const WholeGameOptions& options);

// Deals game options.firstGame as PlayWholeGames would and plays the opponent's side until the
// player is to move, then hands the player's side back to the player (no automatic mode). False
// when the player is not to move then.
bool DealToThePlayersTurn(const WholeGameOptions& options);

// AutoPlay itself plays options.games games for the player Core().PlayerName (its scoreboard is
// made when missing): the player window answered with options.playerSkill and "Quickly", the mode
// stopped once that many games are decided, its boxes answered by their defaults. AutoPlay deals
// game n from the seed 44 n (options.firstGame is not used). The game is checked as above.
WholeGameResult PlayAutoPlay(const WholeGameOptions& options);

// The driver's checks for a round played some other way (the mouse on the program's window): from
// its making until it goes it watches the opponent's turns and draws and the player's meld drops
// as the driver does. The test brackets each action of the player with BeginAction and EndAction,
// which check the card that action played and the melds it laid, then the whole game (every card
// in one place, the scores' sums, no error reported since the audit began).
class GameAudit {
public:
    GameAudit();
    ~GameAudit();
    GameAudit(const GameAudit&) = delete;
    GameAudit& operator=(const GameAudit&) = delete;

    void BeginAction();
    void EndAction(const char* where);
    // The whole game alone.
    void Check(const char* where);
    // What it saw: the faults, the opponent's turns, the player's actions and knocks.
    const WholeGameResult& Result() const;

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

}  // namespace rvz::testing
