#include "game/action_message.h"

#include "core/error.h"
#include "core/state.h"
#include "display/animation/animation_state.h"
#include "display/table/table_link.h"
#include "game/play_status.h"
#include "model/link_state.h"
#include "model/state.h"
#include "online/frames.h"
#include "online/state.h"
#include "online/waits.h"
#include "rules/meld_table.h"

#include <QStringList>

namespace rvz {

namespace {

// How long one wait for the peer's readiness lasts at most; it ends early when the peer's state
// changes.
constexpr int kReadinessWaitMs = 500;

QString ActionText(const ActionRecord& record) {
    const int type = record[kRecType];
    QString text = ConvertToOnlinePlayType(type);
    for (int i = 1; i <= record[kRecCardCount]; ++i) text += QString::number(RecordCard(record, i)) + QLatin1Char('/');
    if (type != kPlayCard && type != kKnock) text += QString::number(record[kRecPoints]) + QLatin1Char('/');
    return text;
}

// What the sending changes while it waits, put back on every way out: input waits and the status
// bar is disabled meanwhile.
class SendingState {
public:
    SendingState()
        : mustWait_(Core().MustWait),
          statusBarEnabled_(StatusBar().Enabled()),
          mouseDownRejected_(AnimState().MouseDownRejected) {
        Core().MustWait = true;
        StatusBar().SetEnabled(false);
    }
    // After a lost link the link's own service has already ended the busy state.
    void LinkLost() { restoreMustWait_ = false; }
    ~SendingState() {
        if (restoreMustWait_) Core().MustWait = mustWait_;
        StatusBar().SetEnabled(statusBarEnabled_);
        AnimState().MouseDownRejected = mouseDownRejected_;
    }
    SendingState(const SendingState&) = delete;
    SendingState& operator=(const SendingState&) = delete;

private:
    bool mustWait_;
    bool statusBarEnabled_;
    bool mouseDownRejected_;
    bool restoreMustWait_ = true;
};

}  // namespace

QString ActionMessageBody(const ActionList& actions, int count) {
    QStringList parts;
    for (int i = 1; i <= count; ++i) parts << ActionText(actions[i]);
    return parts.join(QLatin1Char('#'));
}

void TransmitPlayerActions() {
    try {
        GameState& g = Game();
        if (!LinkState().OnlineGame || g.PlayerActionCount == 0) return;
        SendingState sending;
        // The move is made but the peer is not ready to take it yet (a box of its own may hold it
        // for long): meanwhile the status says this side waits for the opponent, not what the move
        // just made asked for.
        if (!Online().PeerAwaitingMove && !Online().MoveReceiptReceived) ShowStatusDisplay(kCodeOpponentThinking);
        while (!Online().PeerAwaitingMove && !Online().MoveReceiptReceived) {
            if (DoIPActionsAndDropPending()) {
                sending.LinkLost();
                return;
            }
            IPWaitAMoment(kWaitForMoveState, kReadinessWaitMs);
        }
        LinkState().MoveTransmitting = true;
        Online().OutgoingActions = ActionMessageBody(g.PlayerActions, g.PlayerActionCount);
        // The actions stay queued until they went out, so a failed send loses none of them.
        if (!IPSend(QStringLiteral("OR"), Online().OutgoingActions)) return;
        g.PlayerActionCount = 0;
        // Below level 2 the move waits for the peer's answer.
        if (!WaitOnPeer([] { return !Online().AwaitingAck; })) sending.LinkLost();
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:TransmitPlayerActions"));
    }
}

}  // namespace rvz
