#include "audio/speech_output.h"
#include "display/animation/animation_state.h"
#include "display/animation/float_card.h"
#include "game/hint_action.h"
#include "game/game_flow.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/state.h"
#include "core/system.h"
#include "core/waiting.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/table/boxes.h"
#include "display/table/table_link.h"
#include "game/neighbours.h"
#include "game/play_card.h"
#include "game/undo.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/hands.h"
#include "model/link_state.h"
#include "model/score_records.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/hint.h"
#include "rules/meld_table.h"
#include "rules/scenario.h"
#include "rules/search_state.h"

#include <optional>
#include <vector>

namespace rvz {

namespace {

// The skill a hint analyses at outside automatic play (HintSkill): the top one.
constexpr int kHintSkill = 5;
// The message box's kind with the program's picture, and its "Do It" button.
constexpr int kHintBoxKind = 5;
constexpr int kDoIt = 1;
constexpr int kNoThanks = 2;
// The release that plays the card in PlayerSelect.
constexpr int kReleaseOnTrick = 3;

// The skill the hint analyses at: the auto player's while an automatic mode plays the human's
// hand offline (not the tutorial), else the top one.
int HintSkill() {
    const AutoModeState& a = AutoState();
    if (a.AutoActive && !LinkState().OnlineGame && !a.TutorialMode) return a.AutoPlayerSkill;
    return kHintSkill;
}

int ShowAdvice(const HintAdvice& advice) {
    CoreState& core = Core();
    core.MessageVoice = 0;
    core.SpeechText = advice.speech;
    if (advice.mode == kHintAnalysis) {
        return ShowMessage(advice.text, kHintBoxKind, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Player Hand Analysis"));
    }
    // Return carries the advice out; a box closed without a button leaves the game as it was.
    return ShowMessage(advice.text, kHintBoxKind, QStringLiteral("Do It"), QStringLiteral("No Thanks"), {}, {}, 1,
                       QStringLiteral("Zodazoda & Ruvuduz Hint"), kNoThanks);
}

// Press and release of the left button at x in the player's area. The click is the program's
// own: a press the window refused while this move runs (a click on the table or on the hint
// button) leaves MouseDownRejected set for the release that goes with it, and that mark must not
// swallow this release, or the meld under way stops half made. The mark stays for the window's
// release.
void ClickPlayerArea(int x, int y) {
    GameInputNeighbour& mouse = *GameNeighbours().input;
    bool& rejected = AnimState().MouseDownRejected;
    const bool windowRefusedAPress = rejected;
    rejected = false;
    mouse.PlayerMouseDown(1, 0, x, y);
    mouse.PlayerMouseUp(1, 0, x, y);
    rejected = rejected || windowRefusedAPress;
}

// The cards of a meld the player began and left unfinished (or that a plan left so) go back
// where they were, one laid step after another, as the undo button takes them back, and nothing
// stays selected: "Do It" carries its advice out from a hand without an unfinished meld, and never
// leaves one. No when one is still left (nothing more to undo).
bool TakeBackUnfinishedMeld() {
    GameState& g = Game();
    while (g.PlayerMeldGroupCount != 0 && AutoState().UndoDepth > 0) UndoPlayer(AutoState().UndoDepth);
    // A card selected and never laid (its drop refused) is let go too.
    if (g.HiliteCount > 0) {
        ClearPlayerHilites();
        ShowPlayer(true, 1);
    }
    return g.PlayerMeldGroupCount == 0;
}

// Whether the player may play the card of a slot now: in the play-out, following, only under the
// follow rules (as PlayerDiscard checks it).
bool MayPlay(int slot) {
    const GameState& g = Game();
    if (g.PlayPhase != 2 || g.PlayedCount % 2 == 0) return true;
    return FollowRuleBreach(g.PlayerCards, g.PlayerCardCount, slot, g.PlayedCards[g.PlayedCount]) == 0;
}

// The advice names a move the player has: a card he may play, or a card to take. Otherwise (his
// hand is empty, the stock is, it is not his move) there is nothing to advise.
bool AdvisesAMove(const HintAdvice& advice) {
    if (advice.mode != kHintAdvice) return true;
    const GameState& g = Game();
    if (g.PlayStatus == kStatusPlayerPlays) return advice.card != kEmptySlot;
    if (g.PlayStatus == kStatusPlayerTakes) return StockCount() > 0;
    return true;
}

// What the advice was made for: the game in memory, the deal and the move due, the trick and the
// stock as they stand, and the player's cards. The box leaves the program at rest, and what runs
// meanwhile may change them before "Do It" is pressed: online, the peer's departure, which brings
// the offline game back as the box closes.
struct AdvisedPosition {
    bool online = false;
    std::int32_t deal = 0;
    int game = 0;
    int round = 0;
    int status = 0;
    int turn = 0;
    int played = 0;
    int stock = 0;
    int mayMeld = 0;
    std::vector<int> cards;
    bool operator==(const AdvisedPosition&) const = default;
};

AdvisedPosition PositionNow() {
    const GameState& g = Game();
    AdvisedPosition p{LinkState().OnlineGame, g.DealCounter, g.GameNumber, g.RoundNumber, g.PlayStatus, g.TurnCounter,
                      g.PlayedCount, g.StockPointer, g.PlayerMayMeld, {}};
    for (int slot = 1; slot <= g.PlayerCardCount; ++slot) p.cards.push_back(g.PlayerCards[slot]);
    return p;
}

// The x just right of the hand's last card, where a selection is dropped to lay a meld.
int RightOfLastCard() {
    return PlayerSlotX(Game().PlayerCardCount) + TheTableLayoutLink().cardSize + 4;
}

// The card of record 1 is played; the melds follow only when the player won the trick. A card
// that stayed in the hand (the player answered a warning "No", or no card was chosen) wins
// nothing: the trick winner is then still the last trick's. A card whose trick ended the round
// counts as played: the plan then stops, as its position is gone.
bool PlayPlannedCard(const ActionRecord& record, const PositionMark& position) {
    GameState& g = Game();
    const int card = RecordCard(record, 1);
    g.PlayerSelect = PlayerSeq(card);
    if (g.PlayerSelect == 0) return false;
    g.DraggedCardSlot = g.PlayerSelect;
    AnimState().MouseDownCard = card;
    GameNeighbours().input->MouseOnPlayer(kReleaseOnTrick, 0, 0);
    const bool played = PositionGone(position) || PlayerSeq(card) == 0;
    return played && g.LastTrickWinner == kPlayerSide;
}

// The take of record 1 (automatic play): the card it will bring is noted for the tutorial.
void TakePlannedCard() {
    GameState& g = Game();
    MeldSearchState& s = MeldSearch();
    const int card = g.Deck[g.StockPointer];
    for (ActionList* plan : {&s.Scenario, &s.FinalScenario}) {
        (*plan)[1][kRecCardCount] = 1;
        RecordCard((*plan)[1], 1) = card;
    }
    GameNeighbours().autoModes->AddScenarioTrack(kPlayerSide, 1);
    g.PlayerSelect = 0;
    GameInputNeighbour& mouse = *GameNeighbours().input;
    mouse.DeckMouseDown(1, 0, 5, TheTableLayoutLink().cardHeight);
    mouse.MouseOnDeck();
}

// Whether the meld's cards include every card of the player's hand part.
bool TakesTheWholeHand(const ActionRecord& record) {
    const GameState& g = Game();
    const int handEnd = g.PlayerMeldStart[1] == kNoGroup ? g.PlayerCardCount : g.PlayerMeldStart[1] - 1;
    for (int slot = 1; slot <= handEnd; ++slot) {
        const int card = g.PlayerCards[slot];
        if (card == kEmptySlot) continue;
        bool inMeld = false;
        for (int j = 1; j <= record[kRecCardCount] && !inMeld; ++j) inMeld = RecordCard(record, j) / 10 == card / 10;
        if (!inMeld) return false;
    }
    return true;
}

// Lays meld `index` of the plan card by card as a player would: each card selected, then (with
// animation) the first dropped right of the hand and every further one dropped on the meld's
// first card. A meld that takes every card of the hand part is selected whole and dropped once,
// as without animation: card by card it would empty the hand part before its last card, and the
// meld area dissolves as the hand part empties, the meld under way with it. No when the round
// ended meanwhile (a knock at the goal) and play went on from another position.
bool LayPlannedMeld(int index, const PositionMark& position) {
    GameState& g = Game();
    MeldSearchState& s = MeldSearch();
    GameAutoModeNeighbour& autoModes = *GameNeighbours().autoModes;
    const TableLayoutLink& table = TheTableLayoutLink();
    const PrefsState& p = Prefs();

    autoModes.AddScenarioTrack(kPlayerSide, index);
    CheckFirstInHand(index);
    const ActionRecord& record = s.FinalScenario[index];
    int type = record[kRecType];
    if (type == kDix && g.Deck[g.DeckSize] == g.TurnUpCard && ValueOf(g.TurnUpCard) != DixValue()) type = kExchangedDix;
    const int target = type == kExchangedDix ? g.TurnUpCard : RecordCard(record, 1);
    Core().SkipNextWait = true;

    const bool oneDrop = p.NoAnimation || TakesTheWholeHand(record);
    const int y = table.cardHeight - 2;
    for (int j = 1; j <= record[kRecCardCount]; ++j) {
        const int card = RecordCard(record, j);
        const int x = GetPlayerX(card);
        const int tableStart = s.TestMeldStart[1];
        if (AutoState().TutorialMode && tableStart != kNoGroup && !g.TutorialRemeldNoted &&
            x >= PlayerSlotX(tableStart)) {
            g.TutorialRemeldNoted = true;  // the meld reuses a card on the table
        }
        ClickPlayerArea(x, y);
        if (oneDrop) continue;
        const int dropX = j == 1 ? RightOfLastCard() : PlayerSlotX(PlayerSeq(RecordCard(record, 1))) + 1;
        ClickPlayerArea(dropX, y);
        if (PositionGone(position)) return false;
        if (FloatCard().Visible()) PositionFloatCard(GetPlayerX(target) + PlayerArea().Left(), PlayerArea().Top());
        ShowPlayer(true, 1);
        HideFloatCard();
    }
    if (oneDrop) ClickPlayerArea(RightOfLastCard(), y);
    if (PositionGone(position)) return false;

    if (g.PlayerMeldGroupCount != 0 || g.HiliteCount > 0) {
        // A step was refused: the meld is laid whole or not at all, and the plan stops here.
        TakeBackUnfinishedMeld();
        return false;
    }

    if (!Game().RemarkMeldText.isEmpty()) {
        SpeakOut(Core().MessageVoice, Game().RemarkMeldText);
        Game().RemarkMeldText.clear();
    }
    return true;
}

}  // namespace

void DoHint(int mode) {
    try {
        const bool automatic = AutoState().AutoActive;
        HintAdvice advice = PrepareHint(mode, HintSkill(), automatic, MayPlay);
        if (!AdvisesAMove(advice)) {
            // A box that advises nothing is not shown, and "Do It" has nothing to do.
            MeldSearch().ScenarioSkipCount = 0;
            if (!automatic) SoundBell();
            return;
        }
        int answer = 0;
        if (!automatic) {
            ComposeHint(advice);
            const AdvisedPosition advised = PositionNow();
            answer = ShowAdvice(advice);
            // Advice for a position that changed while the box was up is not carried out.
            if (answer == kDoIt && !(PositionNow() == advised)) answer = 0;
        }
        MeldSearch().ScenarioSkipCount = 0;
        if (mode != kHintAdvice || (answer != kDoIt && !automatic)) return;

        // The advice is carried out as one action: the program stays busy until the whole move
        // is made (the opponent's answer, the trick, the melds, the remarks), so that a command
        // given meanwhile (the next hint, a click on the table) cannot start a second move inside
        // this one. An automatic mode keeps the program busy itself.
        std::optional<BusyHold> busy;
        if (!automatic) busy.emplace();
        GameState& g = Game();
        if (g.TakenCardHilite) {
            g.TakenCardHilite = false;
            g.TakenCardSlot = 0;
            ShowPlayer(true, 1);
        }
        // The advice stands for the hand with an unfinished meld taken back: its melds are laid
        // whole from there, and the take is not refused for it.
        if (g.PlayerMeldGroupCount != 0 && !TakeBackUnfinishedMeld()) return;
        if (!automatic && advice.onlyTake) {
            ClearMustWait();
            ClearPlayerHilites();
            const int y = TheTableLayoutLink().cardHeight;
            GameInputNeighbour& mouse = *GameNeighbours().input;
            mouse.DeckMouseDown(1, 0, 2, y);
            mouse.DeckMouseUp(1, 0, 2, y);
        } else {
            DoPlayerScenario();
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:DoHint", mode));
    }
}

void DoPlayerScenario() {
    try {
        MeldSearchState& s = MeldSearch();
        GameAutoModeNeighbour& autoModes = *GameNeighbours().autoModes;
        SetFinalScenario();
        const PositionMark position = PositionInPlay();
        // The searches of the checks on the way change ScenarioCount; the plan's count is fixed here.
        const int count = s.ScenarioCount;
        if (count < 1) return;
        ClearPlayerHilites();
        for (int i = 1; i <= count; ++i) {
            if (AutoSessionFinishing()) return;
            if (AutoState().AutoActive && !AutoState().AutoPlayMode) WaitAMoment(Prefs().AutoPlaySpeed);
            if (PositionGone(position)) break;
            const ActionRecord& record = s.FinalScenario[i];
            if (i == 1) {
                if (record[kRecType] == kPlayCard) {
                    autoModes.AddScenarioTrack(kPlayerSide, i);
                    if (!PlayPlannedCard(record, position)) return;
                } else if (record[kRecType] == kTakeCard) {
                    // Melds planned behind a take are not laid.
                    TakePlannedCard();
                    return;
                }
            } else if (!LayPlannedMeld(i, position)) {
                return;
            }
            WaitForSilence();
        }
        if (AutoState().TutorialMode) autoModes.DescribeScenarioTrack(kNarrateAndPause);
    } catch (...) {
        ReportCurrentError(Where("Melding:DoPlayerScenario"));
    }
}

void ClickmenuAnalyzePlayer() {
    MeldSearch().AnalysisOnly = true;
    DoHint(kHintAnalysis);
    MeldSearch().AnalysisOnly = false;
}

}  // namespace rvz
