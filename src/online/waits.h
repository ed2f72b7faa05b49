// The game link's waits. The link never blocks: when it must wait for the peer it sleeps in the
// event loop until the awaited answer has arrived, a time has passed, the link is gone or the
// program shuts down, and every socket event, timer and click is handled meanwhile.
//
// At level 4 a data frame waits for its receipt and a receipt for its confirmation; what stays
// unanswered is sent again every 2a milliseconds after a first wait of 4a, where a is the
// measured round trip kept within 200..500, and after 60000 \ 2a rounds (about a minute) the link
// is given up. At level 1 the next message after "DF", "OR" or "CV" waits for any answer, and the
// user is asked every 15 seconds whether to go on waiting.
//
// One stopwatch serves every wait (IPElapsedTime), on the platform's tick count: a wait that
// starts inside another restarts it and so lengthens the outer wait's current interval.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace rvz {

// The link stopwatch: mode 1 restarts it and answers 0; any other mode answers the milliseconds
// since the last restart. Yields once first.
std::int64_t IPElapsedTime(int mode);

// Kinds of IPWaitAMoment: only the time (or the link's end); the receipt came; the confirmation
// came; the peer waits for this side's move, whose receipt has not come yet.
inline constexpr int kWaitTimeOnly = 0;
inline constexpr int kWaitForReceipt = 1;
inline constexpr int kWaitForConfirmation = 2;
inline constexpr int kWaitForMoveState = 3;
// Sleeps until more than the given milliseconds have passed on the link stopwatch, the kind's
// condition holds, the link drops, the online game ends or the program shuts down.
void IPWaitAMoment(int kind, int milliseconds);

// Level 4: waits for the receipt of this side's last data frame, resending it; gives the link up
// after the round limit. Returns at once when such a wait already runs further out.
void IPAwaitingReceipt();
// The same wait, also when one runs further out: a frame sent from inside that wait (a chat line, a
// reply to the peer) waits here, since the wait further out cannot go on, nor resend, until this
// one returns.
void IPAwaitingReceiptHere();
// Level 4: waits for the confirmation of this side's last receipt, resending the receipt.
void IPAwaitingConfirm();
// Level 1: sleeps until the peer answered (AwaitingAck clear), reminding the user every 15 s;
// from level 2 on it only clears AwaitingAck.
void IPWaitForAck();
// Tells the user the link timed out and disconnects, once per link: a second give-up (a wait run
// inside the first one's box) returns at once.
void IPGiveUpWait();
// The service of every loop that waits on the peer: opens a chat asked for meanwhile when the
// game allows it, and answers yes (after putting the play status, the pointer and the busy state
// right) when the link is gone or a drop is pending, so that the loop stops. Yields once.
bool DoIPActionsAndDropPending();
// The waiting loops of the game flow: sleeps until ready() holds, calling DoIPActionsAndDropPending
// once a pass; no when that stopped the wait (the link gone, a drop pending) or the program shuts
// down before ready() held.
bool WaitOnPeer(const std::function<bool()>& ready);
// Sends "MA" with "TRUE" (this side now waits for the peer's move; first sleeps until the peer no
// longer waits for this side's) or "FALSE" (the peer's move came).
void IPSendMCA(const QString& flag);

// A move of the peer is at hand, not taken yet (its text may be empty, which its reader refuses).
bool OpponentMoveHere();
// The peer's move the game flow takes now (empty when none came); the next one that came
// meanwhile becomes the one at hand.
QString TakeOpponentMove();

// How long the link waits for its peer before it gives the link up: the level-4 waits for an
// answer, and a send held back while the peer's frame is only half come.
inline constexpr std::int64_t kLinkGiveUpMs = 60000;

// The timing of the level-4 waits for a measured round trip: the unit a (the round trip kept
// within 200..500 ms), the first wait 4a, the resend interval 2a and the round limit 60000 \ 2a.
struct LinkWaitTiming {
    std::int64_t unit;
    std::int64_t firstWait;
    std::int64_t interval;
    int roundLimit;
};
LinkWaitTiming WaitTiming(std::int64_t roundTrip);

// The texts of the link's boxes.
QString GiveUpText();
QString AckReminderText(bool dealStart);

}  // namespace rvz
