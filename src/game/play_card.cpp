#include "audio/sound_effects.h"
#include "core/neighbours.h"
#include "display/animation/flights_play.h"
#include "display/animation/animation_state.h"
#include "display/animation/float_card.h"
#include "display/animation/hand_slide.h"
#include "game/game_flow.h"
#include "game/play_card.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/pointer.h"
#include "core/rule_messages.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/cards/card_areas.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/cards/player_knock.h"
#include "display/cards/player_moves.h"
#include "display/cards/trick_display.h"
#include "display/table/boxes.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_link.h"
#include "game/action_message.h"
#include "game/announce.h"
#include "game/neighbours.h"
#include "game/play_status.h"
#include "game/trick.h"
#include "model/action_queue.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/hands.h"
#include "model/link_state.h"
#include "model/score_records.h"
#include "model/sorting.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_check.h"
#include "rules/meld_register.h"
#include "rules/meld_table.h"

namespace rvz {

namespace {

// Rule-violation messages.
constexpr int kPlayHigher = 9;
constexpr int kDeselectFirst = 11;
constexpr int kPlayTrump = 13;
constexpr int kFollowSuit = 15;
// The trick position of the player's card.


// Some card of the side's other than the one in `slot` answers the test.
template <typename Test>
bool OtherCard(const CardSlots& cards, int count, int slot, Test test) {
    for (int other = 1; other <= count; ++other) {
        const int card = cards[other];
        if (other != slot && card != kEmptySlot && test(card)) return true;
    }
    return false;
}

// The last slot of the hand part.
int HandPartEnd() {
    const GameState& g = Game();
    return g.PlayerMeldStart[1] == kNoGroup ? g.PlayerCardCount : g.PlayerMeldStart[1] - 1;
}

// Asks before the play; yes when the player answers "Yes".
bool ConfirmPlay(const QString& text) {
    Core().MessageVoice = 0;
    Core().SpeechText = QStringLiteral("You are sure?");
    return ShowMessage(text, 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                       QStringLiteral("Zodazoda & Ruvuduz - Assistant")) == 1;
}

// In the stock phase, with CheckMeldablePlay: the player confirms giving up a card that could
// still serve a meld, or, before the stock's last trick, a dix of trumps left undeclared in the
// hand. Yes when the card may go.
bool ConfirmWarnings(int card, int handEnd) {
    const GameState& g = Game();
    const PrefsState& p = Prefs();
    if (g.PlayPhase != 1 || AutoState().AutoActive || !p.CheckMeldablePlay) return true;
    if (DiscardMeldable(g.PlayerSelect)) {
        const bool bezique = p.GameType == 1;
        QString wording = QStringLiteral("is meldable");
        if (IsTrumpDix(card)) {
            if (ValueOf(g.Deck[g.DeckSize]) != DixValue()) {
                wording = bezique ? QStringLiteral("is exchangeable") : QStringLiteral("is an exchangeable Dix");
            } else {
                wording = bezique ? QStringLiteral("is meldable") : QStringLiteral("is a meldable Dix");
            }
        }
        return ConfirmPlay(QStringLiteral("The ") + DescribeCard(card) + QLatin1Char(' ') + wording + NewLine + NewLine +
                           QStringLiteral("Are you sure you want to play it?"));
    }
    if (IsTrumpDix(card) || StockCount() != 2 || p.DixMeld) return true;
    bool dixInHand = false;
    for (int slot = 1; slot <= handEnd; ++slot) dixInHand = dixInHand || (g.PlayerCards[slot] != kEmptySlot && IsTrumpDix(g.PlayerCards[slot]));
    if (!dixInHand) return true;
    return ConfirmPlay(QStringLiteral("You will fail to score the undeclared Dix") + NewLine + NewLine +
                       QStringLiteral("Are you sure that you don't want to play it?"));
}

// The card leaves the hand for the trick area: lifted when it was clicked, the row closed behind
// it (composed around it while the hand slide runs), and the flight to the player's place.
void MoveCardToTrick(int card) {
    GameState& g = Game();
    const TableLayoutLink& table = TheTableLayoutLink();
    const PictureBox& floatCard = FloatCard();
    if (!floatCard.Visible()) FloatCardToPlayer(card, GetPlayerX(card), false);
    const bool sliding = AnimState().SuperSlideActive;
    if (sliding) {
        WaitForSilence();
        SuperSlidePrepare(g.DraggedCardSlot, floatCard.Left(), floatCard.Top());
        SuperSlideApply(4, false);
    } else {
        RemovePlayer(g.PlayerSelect);
        WaitForSilence();
        UpdatePlayer(g.PlayerSelect, true);
    }
    AdjustPlayerWidth();
    const PictureBox& area = DiscardArea();
    MoveFloatCard(kFlightPlay, false, area.Left() + area.Width() - table.cardWidth, area.Top() + table.cardHeight + 2);
    if (sliding) {
        RemovePlayer(g.PlayerSelect);
        WaitForSilence();
        UpdatePlayer(g.PlayerSelect, true);
    }
}

// The player's played dix scored as if declared, where it scores.
void ScorePlayedDix(int card, bool fromHand) {
    if (!PlayedDixScores(card, fromHand)) return;
    GameState& g = Game();
    g.DixPlayScoring = true;
    g.FirstSelectedSlot = kEmptySlot;
    RegisterPlayerMeld(kDix);
    // The card is played: no further meld in this trick, whatever the registration allows.
    g.PlayerMayMeld = 0;
    AnnounceMeld(0, kDix);
    g.DixPlayScoring = false;
}

// The hand after the card left it: emptied meld groups go, and when no group remains the hand is
// laid out again.
void TidyHand() {
    GameState& g = Game();
    if (g.PlayerMeldStart[1] != kNoGroup) {
        DefragPlayerMelds();
        CheckPlayerLayout();
        if (g.PlayerMeldStart[1] == kNoGroup) {
            AdjustPlayerDisplay(4, false);
            SortPlayer(1);
            AdjustPlayerDisplay(ShowPlayerRepaintsArea(1) ? 4 : 1, false);
            ShowPlayer(true, 1);
            return;
        }
    }
    PlayerRefresh();
}

// Once the player's total reaches the goal while the opponent's is below it, the stock phase
// offers the knock. Yes when the player knocked (the round is over).
bool KnockedAtGoal() {
    GameState& g = Game();
    if (g.PlayerRoundScore + g.PlayerGameTotal < g.PointsGoal || g.OpponentRoundScore + g.OpponentGameTotal >= g.PointsGoal)
        return false;
    PlaySoundEffect(Prefs().SoundCardPlace, false, false);
    SpeakWaitingMeldRemark();
    // The knock sends the turn's actions itself before the round ends.
    return g.PlayPhase == 1 && !Prefs().NoKnock && DoPlayerKnock();
}

}  // namespace

int FollowRuleBreach(const CardSlots& cards, int count, int slot, int led) {
    const GameState& g = Game();
    const PrefsState& p = Prefs();
    const int card = cards[slot];
    const int suit = SuitOf(card);
    const int ledSuit = SuitOf(led);
    const int ledValue = ValueOf(led);
    const auto other = [&](auto test) { return OtherCard(cards, count, slot, test); };
    if (suit == ledSuit) {
        if (ValueOf(card) > ledValue) return 0;
        const bool overplayDue = p.MustOverPlay && (suit == g.TrumpSuit || !p.MustOverTrump);
        if (!overplayDue) return 0;
        return other([&](int c) { return SuitOf(c) == ledSuit && ValueOf(c) > ledValue; }) ? kPlayHigher : 0;
    }
    if (other([&](int c) { return SuitOf(c) == ledSuit; })) return kFollowSuit;
    if (suit != g.TrumpSuit && !p.NeedNotTrump && other([&](int c) { return SuitOf(c) == g.TrumpSuit; })) return kPlayTrump;
    return 0;
}

bool ValidDiscard() {
    try {
        const GameState& g = Game();
        const int breach = FollowRuleBreach(g.PlayerCards, g.PlayerCardCount, g.PlayerSelect, g.PlayedCards[g.PlayedCount]);
        if (breach == 0) return true;
        ErrorMessage(int{breach});
        return false;
    } catch (...) {
        ReportCurrentError(Where("Cardctrl:ValidDiscard"));
    }
    return false;
}

void PlayerDiscard() {
    try {
        GameState& g = Game();
        TableLayoutLink& table = TheTableLayoutLink();
        const PrefsState& p = Prefs();
        GameAutoModeNeighbour& autoModes = *GameNeighbours().autoModes;

        GameNeighbours().menus->EnableDoctorHandMenu(false);
        const int card = g.PlayerCards[g.PlayerSelect];
        const int handEnd = HandPartEnd();
        const bool fromHand = g.PlayerSelect <= handEnd;
        g.DraggedCardSlot = 0;

        if (g.HiliteCount > 0) {
            ErrorMessage(int{kDeselectFirst});
            if (FloatCard().Visible()) ReturnFloatCardToPlayer(false);
            return;
        }
        if (g.PlayPhase == 2 && g.TrickLeader == kOpponentSide && !ValidDiscard()) {
            if (FloatCard().Visible()) ReturnFloatCardToPlayer(false);
            return;
        }
        if (!ConfirmWarnings(card, handEnd)) return;

        PlayerArea().SetEnabled(false);
        // A follow in the stock phase can be taken back until the trick's winner has taken (the
        // opponent's win ends it at once): the game as it stands is the turn's base.
        table.SetCanUndo(!LinkState().OnlineGame && g.PlayPhase == 1 && g.TrickLeader == kOpponentSide);

        g.PlayerMayMeld = 0;
        g.NoCardPlayedYet = false;
        g.PlayedCards[++g.PlayedCount] = card / 10 * 10 + kPlayedByPlayer;
        MoveCardToTrick(card);
        g.PlayerMeldedThisTurn = false;
        PlaySoundEffect(p.SoundCardPlace, false, false);
        g.SelectedMeldCount = 0;
        ScorePlayedDix(card, fromHand);
        TidyHand();

        ScoreState& scores = Scores();
        if (p.OpponentSkill > scores.RoundOpponentSkill || g.TurnCounter < 3) scores.RoundOpponentSkill = p.OpponentSkill;
        DrawButtonDown(kMeldCounter);
        AddToDiscardDisplay(kPlayerTrickPosition);
        HideFloatCard();
        if (AutoState().TutorialNarration > 0) autoModes.DescribeScenarioTrack(kNarrateTrack);

        if (LinkState().OnlineGame) {
            ActionRecord& record = QueuePlayerAction(kPlayCard);
            record[kRecCardCount] = 1;
            RecordCard(record, 1) = g.PlayedCards[g.PlayedCount];
        }
        if (KnockedAtGoal()) return;
        if (LinkState().OnlineGame) TransmitPlayerActions();

        if (g.TrickLeader == kOpponentSide) {
            SetMousePointer(pointercode::Wait);
            EndTrick();
            SetMousePointer(pointercode::Normal);
            return;
        }
        g.LastTrickWinner = kPlayerSide;
        const bool opponentFollows = g.PlayPhase == 1 ? g.PlayStatus != kStatusPlayerTakes
                                                      : g.OpponentHandCount > g.PlayerHandCount;
        if (opponentFollows) {
            SetMousePointer(pointercode::Wait);
            SetPlayStatus(kStatusOpponentMoves);
            g.OpponentAction = 3;
            GameFlow().opponent->OpponentsTurn();
        }
    } catch (...) {
        ReportCurrentError(Where("Cardctrl:PlayerDiscard"));
    }
}

}  // namespace rvz
