#include "game/opponent_turn.h"
#include "core/error.h"
#include "core/pointer.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/animation/animation_state.h"
#include "display/animation/auto_pointer.h"
#include "display/animation/gesture.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_link.h"
#include "game/action_message.h"
#include "game/game_flow.h"
#include "game/neighbours.h"
#include "game/opponent_actions.h"
#include "game/or_reader.h"
#include "game/peer_check.h"
#include "game/play_status.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/link_state.h"
#include "model/parameters.h"
#include "model/score_records.h"
#include "model/state.h"
#include "online/frames.h"
#include "online/online_commands.h"
#include "online/link_socket.h"
#include "online/state.h"
#include "online/waits.h"
#include "platform/basic.h"
#include "platform/events.h"
#include "prefs/state.h"
#include "rules/card_choice.h"
#include "rules/meld_planning.h"
#include "rules/meld_table.h"
#include "rules/recognisers.h"
#include "rules/search_state.h"
#include "rules/test_hand.h"
#include "saved/backups.h"
#include "saved/turn_files.h"

#include <cstdint>

namespace rvz {

namespace {

// The tutorial's opponent plays at the top skill.
constexpr int kTutorialSkill = 5;
// The points of the first four of a kind the computer holds, tried in this order.
struct FourOfAKind {
    int value;
    int points;
};
constexpr FourOfAKind kFours[] = {{kJack, 40}, {kQueen, 60}, {kKing, 80}, {kAce, 100}};

int OpponentTurnSkill() { return AutoState().TutorialMode ? kTutorialSkill : Prefs().OpponentSkill; }

// After the turn the automatic modes play the human's hand at the auto player's skill again.
void PlayersSkillBack() {
    if (AutoState().AutoActive) MeldSearch().SkillInEffect = AutoState().AutoPlayerSkill;
}

// What a turn changes while it runs and puts back on every way out: the mouse presses on the hand
// are refused meanwhile.
class TurnScope {
public:
    TurnScope() : savedRejected_(AnimState().MouseDownRejected) { AnimState().MouseDownRejected = true; }
    ~TurnScope() { Restore(); }
    void Restore() const { AnimState().MouseDownRejected = savedRejected_; }
    TurnScope(const TurnScope&) = delete;
    TurnScope& operator=(const TurnScope&) = delete;

private:
    bool savedRejected_;
};

// The turn is abandoned: the status applied again, the pointer normal, input allowed again (a
// pending drop of the link is completed on the way).
bool Abandon() {
    SetPlayStatus(Game().PlayStatus);
    SetMousePointer(pointercode::Normal);
    ClearMustWait();
    LinkState().MoveReceiving = false;
    DoIPActionsAndDropPending();
    return false;
}

// The round ended during the opponent's move, the computer's or the peer's, and play went on from
// another position (the next deal, or the player's return to the round's last turn): the turn is
// over, and nothing of it may touch the position now in play.
bool RoundEndedMeanwhile() {
    LinkState().MoveReceiving = false;
    if (Online().ChatRequestPending) ClickOnlineChat();
    return false;
}

bool LinkGone() {
    return Online().PendingDrop != 0 || !LinkState().OnlineGame || Online().LinkDropped;
}

// Online: waits for the peer to take this side's move, tells the peer this side now waits, and
// waits for the peer's "OR" message, which is read into the opponent's action list. No when the
// link went (or the message was refused, which drops it).
bool AwaitPeerMove() {
    MeldSearchState& s = MeldSearch();
    if (Winsock().State() != net::kConnected) Online().LinkDropped = true;
    Online().AwaitingAck = false;
    // A move that came before this wait began (the peer may send it as soon as its last move was
    // receipted) is the one awaited: it is kept, not cleared.
    s.ScenarioCount = 0;
    // The peer still waits for this side's move until its "MA" "FALSE" arrives. A peer that
    // moved and now waits for this side has sent its move first: with that move here, neither
    // side waits for the other, and no wait is announced for a move that is already in.
    const auto moveHere = [] { return OpponentMoveHere(); };
    WaitOnPeer([&] { return !Online().PeerAwaitingMove || moveHere(); });
    if (LinkGone()) return false;
    if (!moveHere()) {
        IPSendMCA(QStringLiteral("TRUE"));
        Online().AwaitingPeerMove = true;
    }
    // The message is read after each wait, not inside it: a refusal shows a box of its own.
    while (true) {
        const bool arrived = WaitFor([&] {
            if (Winsock().State() != net::kConnected) Online().LinkDropped = true;
            if (LinkGone() || OpponentMoveHere()) return true;
            DoIPActionsAndDropPending();
            return false;
        });
        if (!arrived || LinkGone()) return false;
        // The move is taken before anything is sent: the send lets the peer's next move in, which
        // is the next one to take.
        const QString data = TakeOpponentMove();
        IPSendMCA(QStringLiteral("FALSE"));
        Online().AwaitingPeerMove = false;
        LinkState().MoveReceiving = true;
        QString refusal = ReadOpponentMove(data);
        if (refusal.isEmpty()) refusal = PeerListBreach(s.Scenario, s.ScenarioCount);
        if (!refusal.isEmpty()) {
            s.ScenarioCount = 0;
            RefusePeerMove(refusal);
        }
        HoldOpponentScenario();
        if (LinkGone()) return false;
        if (s.ScenarioCount >= 1) return true;
    }
}

void AutoStepHook() {
    GameAutoModeNeighbour& autoModes = *GameNeighbours().autoModes;
    const AutoModeState& a = AutoState();
    if (!a.AutoActive || Prefs().DoubleAutoStep || a.AutoPlayMode || a.TutorialMode) return;
    autoModes.StepEnd();
    if (a.AutoStartPress) PointAtStepButton(1);
    if (a.AutoStepStates[0] == kStepButtonsPaused && a.AutoStepPaused) autoModes.WaitForStepStart();
}

void WriteTurnFile() {
    const GameState& g = Game();
    if (!SavingTurns()) return;
    const bool drew = g.OpponentAction == 2;
    const bool due = (drew && g.TrickLeader != kOpponentSide) ||
                     (!drew && g.OpponentTricks + g.PlayerTricks == 0 && g.PlayPhase == 2) ||
                     (!drew && g.PlayPhase == 1 && g.TrickLeader == kOpponentSide) ||
                     (!drew && g.PlayedCount % 2 != 0 && g.PlayPhase == 2);
    if (due) WriteBackup(kTurnFile);
}

}  // namespace

bool OpponentsTurn() {
    try {
        GameState& g = Game();
        MeldSearchState& s = MeldSearch();
        const bool online = LinkState().OnlineGame;

        if (g.PlayerActionCount > 0) TransmitPlayerActions();
        Core().MustWait = true;
        g.WhoseTurn = kOpponentSide;
        ShowStatusDisplay(kCodeOpponentThinking);
        TurnScope scope;

        if (online) {
            SetMousePointer(pointercode::PointerWait);
            TheTableLayoutLink().ShowButtons(0);
            LinkState().MoveReceiving = false;
            if (DoIPActionsAndDropPending()) return false;
            s.SkillInEffect = OpponentTurnSkill();
            if (!AwaitPeerMove()) return Abandon();
        } else {
            SetMousePointer(pointercode::Wait);
        }

        AutoStepHook();

        const PositionMark position = PositionInPlay();
        if (online) {
            RecoverOpponentScenario();
            s.ScenarioSkipCount = 0;
            ExecuteOpponentSequence();
            MouseInhibit(false);
            if (Online().PendingDrop != 0) return Abandon();
            if (PositionGone(position)) return RoundEndedMeanwhile();
        } else {
            s.SkillInEffect = OpponentTurnSkill();
            if (g.OpponentAction == 2) {
                if (g.LastTrickWinner == kOpponentSide && g.PlayPhase == 1) {
                    PlayOpponentTurn(kMeldTurn);
                    if (PositionGone(position)) return RoundEndedMeanwhile();
                }
                OpponentTakeCard();
                g.TrickLeader = kOpponentSide;
                ++g.TurnCounter;
                DrawButtonDown(kTrickCounter);
                g.WhoseTurn = kPlayerSide;
                PlayersSkillBack();
                SetPlayStatus(kStatusPlayerTakes);
            } else if (g.OpponentAction == 3) {
                SetPlayStatus(kStatusOpponentMoves);
            }
            if (g.PlayStatus == kStatusOpponentMoves) {
                s.SkillInEffect = OpponentTurnSkill();
                SetPlayStatus(kStatusOpponentMoves);
                MouseInhibit(true);
                ShowStatusDisplay(kCodeOpponentThinking);
                PlayOpponentTurn(kPlayTurn);
                scope.Restore();
                if (PositionGone(position)) return RoundEndedMeanwhile();
                MouseInhibit(false);
            }
        }

        g.WhoseTurn = kPlayerSide;
        PlayersSkillBack();
        SetPlayStatus(g.PlayerHandCount < GetDealSize() && g.PlayPhase == 1 ? kStatusPlayerTakes : kStatusPlayerPlays);
        if (AutoState().AutoActive) GoDoEvents();
        if (AutoState().AutoStepPaused) GameNeighbours().autoModes->StepEnd();
        scope.Restore();

        if (online) {
            TheTableLayoutLink().ShowButtons(0);
            LinkState().MoveReceiving = false;
            if (DoIPActionsAndDropPending()) return false;
        }
        WriteTurnFile();
        return true;
    } catch (...) {
        ReportCurrentError(Where("Oppnent:OpponentsTurn"));
    }
    return false;
}

void PlayOpponentTurn(int kind) {
    try {
        const GameState& g = Game();
        MeldSearchState& s = MeldSearch();
        if (g.PlayPhase == 1) {
            SetTestOpponent();
            s.FourOfAKindPoints = 0;
            for (const FourOfAKind& four : kFours) {
                if (FoundSet(four.value, kAnyMeld)) {
                    s.FourOfAKindPoints = four.points;
                    break;
                }
            }
            SetTestOpponent();
            ResetTestMeldCheck();
            ResetTestNoRecheck();
            s.FlushUsable = kNotJudged;
            // Near the end of the stock the top skills prepare the search state with a first choice.
            if (kind != kMeldTurn && StockCount() < 5 && s.SkillInEffect > 3) SelectPlayCard();
            Phase1PrepareStrategy(kOpponentSide);
        }
        SetTestOpponent();
        s.BlockerValue = SetBlocker();
        ResetTestMeldCheck();
        ResetTestNoRecheck();
        HoldOpponentScenario();

        if (kind == kMeldTurn) {
            // At skills 0 and 1 the computer melds only in every other meld turn.
            const bool meldsNow = (g.RoundNumber + g.TurnCounter) % 2 == 0 || s.SkillInEffect > 1;
            if (meldsNow && g.PlayPhase == 1) SeekScenarioMelds(1);
            HoldOpponentScenario();
        } else {
            const int card = SelectPlayCard();
            ActionRecord& play = Game().HeldScenario[1];
            play[kRecType] = kPlayCard;
            play[kRecCardCount] = 1;
            RecordCard(play, 1) = card;
        }
        RecoverOpponentScenario();
        PauseForOpponentMove();
        s.ScenarioSkipCount = 0;
        ExecuteOpponentSequence();
    } catch (...) {
        ReportCurrentError(Where("Oppnent:PlayOpponentTurn", kind));
    }
}

}  // namespace rvz
