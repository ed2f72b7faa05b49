// The shared state of the game flow: the pack, both sides' cards with their meld groups, the turn
// and round counters and the set-up of a round. One instance for the whole run, reached through
// Game(); every subsystem reads it directly, the game flow writes it.
//
// Card codes are 10 x the card number (1..64) with a units digit; 999 marks an empty hand slot.
// Sides are 10 (the player at this computer), 5 (the opponent) and 999 (nobody yet).
#pragma once

#include "model/action_record.h"
#include "platform/basic.h"

#include <QString>

#include <cstdint>

namespace rvz {

inline constexpr int kPlayerSide = 10;
inline constexpr int kOpponentSide = 5;
inline constexpr int kNoSide = 999;
inline constexpr int kEmptySlot = 999;
inline constexpr int kNoGroup = -999;
// A card in PlayedCards carries the side that played it in its units digit.
inline constexpr int kPlayedByOpponent = 1;
inline constexpr int kPlayedByPlayer = 2;

// What PlayStatus holds.
inline constexpr int kStatusSettingUp = 1;      // the round is being set up (dealt, no move yet)
inline constexpr int kStatusPlayerTakes = 2;     // the player takes a card (and may meld first)
inline constexpr int kStatusPlayerPlays = 3;     // the player plays a card
inline constexpr int kStatusOpponentMoves = 5;   // the opponent moves
inline constexpr int kStatusAfterDeal = 999;     // right after the deal

// Slot arrays are 1-based; slot 0 exists and is never used for a card.
using CardSlots = VbArray<int, 0, 70>;
using MeldGroupTable = VbArray<int, 0, 20>;

struct GameState {
    // The pack in dealing order. Deck(DeckSize) is the turned-up trump card; the stock is
    // Deck(StockPointer)..Deck(DeckSize) and is gone once StockPointer passes DeckSize.
    CardSlots Deck{};
    int DeckSize = 0;
    int StockPointer = 0;
    int TurnUpCard = 0;
    int TrumpSuit = 0;

    // Both sides' cards by slot: the hand first, then (when the side has melds on the table) a gap
    // and the meld groups, two empty slots apart. CardCount slots are in use; MeldedCount of them
    // are empty; HandCount = CardCount - MeldedCount is the number of cards the side holds.
    CardSlots PlayerCards{};
    int PlayerCardCount = 0;
    int PlayerMeldedCount = 0;
    int PlayerHandCount = 0;
    CardSlots OpponentCards{};
    int OpponentCardCount = 0;
    int OpponentMeldedCount = 0;
    int OpponentHandCount = 0;

    // The first slot and the meld type of each meld group, read from entry 1 up to the first
    // kNoGroup.
    MeldGroupTable PlayerMeldStart{};
    MeldGroupTable PlayerMeldType{};
    MeldGroupTable OpponentMeldStart{};
    MeldGroupTable OpponentMeldType{};
    // Per card number (code \ 10) the meld-class bits the card has served this round.
    CardSlots PlayerMeldUse{};
    CardSlots OpponentMeldUse{};

    // The player's selection and the cards being melded.
    VbArray<bool, 0, 70> PlayerHilites{};
    int HiliteCount = 0;
    // The group holding the player's incomplete meld; 0 none.
    int PlayerMeldGroupCount = 0;
    int PlayerSelect = 0;
    int DraggedCardSlot = 0;
    int LastHandSlot = 0;
    bool TakenCardHilite = false;
    int TakenCardSlot = 0;
    int FirstSelectedSlot = 0;
    VbArray<int, 0, 11> SelectedMeldCards{};
    int SelectedMeldCount = 0;
    VbArray<int, 0, 14> MeldBuild{};
    int MeldBuildCount = 0;
    // A drag across the hand: the far end reached so far, and its direction (1 right, -1 left,
    // 0 back on the card where it began). The mouse handlers reset both when a drag begins.
    int HiliteDragStart = 0;
    int RightDragPending = 0;
    // A dix played from the hand is being scored as if declared.
    bool DixPlayScoring = false;
    // -1 the side may meld now, 1 only a dix may still follow, 0 no meld.
    int PlayerMayMeld = 0;
    int OpponentMayMeld = 0;
    bool PlayerMeldedThisTurn = false;
    // The opponent's cards are shown face up.
    bool OpponentFaceUp = false;
    // The sort in force: by suit (else by value), and the player's hand kept in the player's own
    // order. They start from the preferences SortBySuit and NoPlayerSort; the status bar's sort
    // button toggles them without changing the preferences.
    bool HandSortBySuit = false;
    bool HandUnsorted = false;

    // The turn.
    int PlayPhase = 0;       // 1 while the stock lasts, 2 in the play-out, 0 outside a round
    int PlayStatus = 0;      // what the game waits for
    int WhoseTurn = kNoSide;
    int TrickLeader = kNoSide;
    int LastTrickWinner = kNoSide;
    int OpponentAction = 0;  // 2 draw, 3 play
    // The opponent takes the turned-up card, the stock's last, as the player's take left it.
    bool PenultimateExposed = false;
    CardSlots PlayedCards{};
    int PlayedCount = 0;
    int PlayerTricks = 0;
    int OpponentTricks = 0;
    VbArray<int, 0, 30> TrickWinners{};
    bool NoCardPlayedYet = false;
    // The player's actions of the turn queued for the online peer, records 1..PlayerActionCount.
    ActionList PlayerActions{};
    int PlayerActionCount = 0;
    // 2 once the player has taken a card in the turn (the undo snapshots keep it).
    int PlayerDrawStage = 0;
    // The opponent's action list held while it waits to be carried out: its count in record 0's
    // card-count field, then records 1..count (the fields a kept copy holds).
    ActionList HeldScenario{};
    // The opponent's slot of the card it plays next; the place in MeldBuild of the card of the
    // opponent's meld now moving to the table (0 none).
    int OpponentPlaySlot = 0;
    int MeldPlaceIndex = 0;
    // Per place in the trick area: the card there is drawn highlighted.
    VbArray<bool, 0, 70> DiscardHilites{};

    // Counters of the round, the game and the run.
    int TurnCounter = 0;
    int RoundNumber = 1;
    int GameNumber = 1;
    std::int32_t DealCounter = 0;
    bool NoRoundInPlay = true;
    bool DealingNow = false;
    // The opponent moves without its usual pauses (from the preference QuickDisplay; the
    // automatic modes and the deferred exit set it for their run).
    bool QuickDisplayActive = false;
    bool GameDecided = false;
    bool TutorialRemeldNoted = false;

    // Scores of the round and the game.
    int PointsGoal = 1000;
    int PlayerRoundScore = 0;
    int OpponentRoundScore = 0;
    int PlayerRoundMeldPoints = 0;
    int OpponentRoundMeldPoints = 0;
    int PlayerGameTotal = 0;
    int OpponentGameTotal = 0;
    int PlayerRoundsWon = 0;
    int OpponentRoundsWon = 0;

    // What the remarks name: the spoken name of a meld waiting to be announced ("" none) and its
    // points; the margin of the game just decided ("120 points.", " with 1000 points each"); the
    // side whose trick win was last remarked on (kNoSide nobody, -998 the next remark is no repeat).
    QString RemarkMeldText;
    int RemarkMeldPoints = 0;
    QString RoundResultText;
    int LastTrickRemarkSide = kNoSide;

    // The leader of the game's first round, and how it was decided.
    int GameLeader = kPlayerSide;
    bool DealerByCut = false;
    // State of the cut for deal: 0 none, 1 waiting for the player's first cut, 2 the player has
    // cut, 3 waiting for the player's cut after a tie.
    int CuttingForDeal = 0;

    // Seeds. The deck of a round is a pure function of its seed, the round number and the pack
    // size: ShuffleSeed is the last shuffle's. (The game's own seed has its keeper, game_seed.h.)
    double ShuffleSeed = 0.0;
    // The seed of an online deal; 0 not known yet.
    double DealSeed = 0.0;
    // 0 every online deal but the first of a session; 1 the host's first, 2 the guest's first.
    int DealSeedStatus = 0;

    // What the status bar's message field shows: the text, and the status code it came from (0
    // when the field was cleared). The status bar draws the text; the rule messages put it back.
    QString StatusDisplayText;
    int StatusCode = 0;
    // The round's opening ("Game  2 ", "Round  3 ") with the speech engine's emphasis marks; the
    // starter's remark may begin with it.
    QString StarterAnnouncement;
    // The rules panel shows its scoring page.
    bool ScorePanelShown = false;

    // Round set-up. StartButtonDeal: the deal was started by the start button, so the stock is
    // shown at once instead of the last round's cards flying back to it.
    bool ReplayDeal = false;
    bool StartButtonDeal = false;
    int LastTournamentCode = -1;

    // The end of a round: the player's result ("Won", "Lost", "Tied"), and what the end-of-round
    // window chose (the round played again, taken back to its last turn, the link dropped).
    QString RoundResultWord;
    bool ReplayChosen = false;
    bool UndoChosen = false;
    bool DisconnectChosen = false;
    // The question "Play Another?" is on screen (closing the main window then ends at once).
    bool EndOfGamePrompt = false;
    // The end of a game lets the end of the session offer "Terminate" (the Terminate command is
    // on the menu); cleared after every round.
    bool TerminateOffered = false;
    // A redeal, replay or replication started from the menus or the start button is dealing: its
    // set-up does not wait for the start button again.
    bool RedealInProgress = false;
    // The player chose "Exit/Sleep": the exit is carried out once the next deal is made.
    bool SessionFinishing = false;
    // The button chosen in the first run's welcome (2 the tutorial).
    int WelcomeChoice = 0;
};

// A game state as the run begins: no meld groups, every hand slot empty.
GameState FreshGameState();
// Inline: the card routines of the computer player reach the state millions of times a game.
inline GameState& Game() {
    static GameState state = FreshGameState();
    return state;
}
// A fresh game state, and no game seed (tests, and nothing else: the state lives for the whole
// run).
void ResetGame();

}  // namespace rvz
