#include "game/peer_check.h"

#include "core/message_box.h"
#include "core/state.h"
#include "game/opponent_melds.h"
#include "game/play_card.h"
#include "model/parameters.h"
#include "model/state.h"
#include "online/state.h"
#include "prefs/state.h"
#include "rules/meld_check.h"
#include "rules/meld_table.h"

#include <QtGlobal>

#include <vector>

namespace rvz {

namespace {

// Every record before `index` is a meld: no take or play has ended the melding yet.
bool OnlyMeldsBefore(const ActionList& list, int index) {
    for (int i = 1; i < index; ++i) {
        if (!IsMeldType(list[i][kRecType])) return false;
    }
    return true;
}

// The opponent has still to draw after the stock-phase trick: the trick's winner draws first.
bool OpponentTakeDue() {
    const GameState& g = Game();
    if (g.PlayPhase != 1 || g.StockPointer > g.DeckSize || g.PlayedCount == 0 || g.PlayedCount % 2 != 0) return false;
    if (g.OpponentHandCount >= GetDealSize()) return false;
    // After the deal the stock pointer is odd, and the winner's draw makes it even.
    const bool winnerDraws = g.StockPointer % 2 != 0;
    return winnerDraws == (g.LastTrickWinner == kOpponentSide);
}

QString TakeBreach() { return OpponentTakeDue() ? QString() : QStringLiteral("a card taken when no take was due"); }

QString KnockBreach(int count, int index) {
    const GameState& g = Game();
    if (index != count) return QStringLiteral("actions after a knock");
    const bool allowed = g.PlayPhase == 1 && !Prefs().NoKnock && g.OpponentRoundScore + g.OpponentGameTotal >= g.PointsGoal &&
                         g.PlayerRoundScore + g.PlayerGameTotal < g.PointsGoal;
    return allowed ? QString() : QStringLiteral("a knock that is not allowed");
}

QString PlayBreach(const ActionRecord& record, int index) {
    const GameState& g = Game();
    if (index != 1 || record[kRecCardCount] != 1) return QStringLiteral("a card played out of turn");
    const int slot = FindOppCardSeq(RecordCard(record, 1));
    if (slot < 1) return QStringLiteral("a card played that the opponent does not hold");
    const bool leads = g.PlayedCount % 2 == 0 && g.TrickLeader == kOpponentSide && g.OpponentHandCount == g.PlayerHandCount &&
                       !OpponentTakeDue();
    const bool follows = g.PlayedCount % 2 != 0 && g.PlayedCards[g.PlayedCount] % 10 == kPlayedByPlayer &&
                         g.OpponentHandCount == g.PlayerHandCount + 1;
    if (!leads && !follows) return QStringLiteral("a card played out of turn");
    if (follows && g.PlayPhase == 2 && FollowRuleBreach(g.OpponentCards, g.OpponentCardCount, slot, g.PlayedCards[g.PlayedCount]) != 0) {
        return QStringLiteral("a card played against the follow rules");
    }
    return {};
}

QString MeldBreach(const ActionList& list, int index) {
    const GameState& g = Game();
    const PrefsState& p = Prefs();
    const ActionRecord& record = list[index];
    const int type = record[kRecType];
    const bool dix = type == kDix || type == kExchangedDix;
    const bool turnOpen = g.PlayPhase == 1 && g.LastTrickWinner == kOpponentSide && OpponentTakeDue() && OnlyMeldsBefore(list, index);
    const bool mayMeld = p.MultiMeld || g.OpponentMayMeld == -1 || (g.OpponentMayMeld == 1 && dix);
    if (!turnOpen || !mayMeld) return QStringLiteral("a meld out of turn");

    const int count = record[kRecCardCount];
    if (count < 1 || count > kMaxMeldCards) return QStringLiteral("a meld of no cards");
    std::vector<int> cards;
    const int handEnd = g.OpponentMeldStart[1] == kNoGroup ? g.OpponentCardCount : g.OpponentMeldStart[1] - 1;
    bool fromHand = false;
    for (int i = 1; i <= count; ++i) {
        const int slot = FindOppCardSeq(RecordCard(record, i));
        if (slot < 1) return QStringLiteral("a meld of cards the opponent does not hold");
        fromHand = fromHand || slot <= handEnd;
        cards.push_back(g.OpponentCards[slot]);
    }
    if (!fromHand && !p.NoHandReq) return QStringLiteral("a meld without a card from the hand");
    const int judged = JudgeMeld(cards, g.OpponentMeldUse);
    if (judged < 0) return QStringLiteral("a meld of cards already used in such a meld");
    if (judged != type) return QStringLiteral("cards that do not make the meld claimed");
    return {};
}

}  // namespace

QString PeerListBreach(const ActionList& list, int count) {
    int takes = 0;
    int outOfOrder = 0;
    QString reason;
    for (int index = 1; index <= count && outOfOrder == 0; ++index) {
        const int type = list[index][kRecType];
        if (type == kPlayCard && index != 1) reason = QStringLiteral("a card played out of turn");
        if (IsMeldType(type) && !OnlyMeldsBefore(list, index)) reason = QStringLiteral("a meld out of turn");
        if (type == kTakeCard && ++takes > 1) reason = QStringLiteral("a card taken when no take was due");
        if (type == kKnock && index != count) reason = QStringLiteral("actions after a knock");
        if (!reason.isEmpty()) outOfOrder = index;
    }
    // The player is told the list's first fault: an action before the one out of order may break a
    // rule of its own (a meld of cards not held, then a play). It is judged on the game as it
    // stands while nothing before it changes the hand; from a take or an exchange of the dix on,
    // what follows could only be judged by carrying it out, and the order is the reason.
    for (int index = 1; index < outOfOrder; ++index) {
        const int type = list[index][kRecType];
        if (type == kTakeCard || type == kExchangedDix || type == kKnock) break;
        if (const QString own = PeerActionBreach(list, count, index); !own.isEmpty()) return own;
        if (type == kPlayCard) break;
    }
    return reason;
}

QString PeerActionBreach(const ActionList& list, int count, int index) {
    const ActionRecord& record = list[index];
    const int type = record[kRecType];
    if (type == kTakeCard) return TakeBreach();
    if (type == kKnock) return KnockBreach(count, index);
    if (type == kPlayCard) return PlayBreach(record, index);
    if (IsMeldType(type)) return MeldBreach(list, index);
    return QStringLiteral("an unknown action");
}

void RefusePeerMove(const QString& reason) {
    qWarning("Online opponent's move refused: %s", qUtf8Printable(reason));
    Core().MessageVoice = 0;
    Core().SpeechText.clear();
    ShowMessage(QStringLiteral("Protocol error: the online opponent's move was refused (") + reason + QStringLiteral(").") +
                    NewLine + NewLine + QStringLiteral("The link to the opponent is dropped."),
                1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Zodazoda & Ruvuduz - Online Game"));
    if (Online().PendingDrop == 0) Online().PendingDrop = 1;
}

}  // namespace rvz
