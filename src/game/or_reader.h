// The reader of the peer's "OR" message: the peer's actions of one turn, as the writer
// (game/action_message.h) makes them. Each action is its two-letter code followed by numbers, each
// ended by "/": a play ("PC") one card code, a knock ("KN") none, a take ("TS") one number (not
// used: the take draws the next card of this side's own pack), a meld its card codes and then its
// points. Actions are joined by "#".
//
// The message comes from outside, so it is read strictly: known codes only, every number whole
// and within 16 bits, card codes of cards 1..64, one to ten cards and the points for a meld, at
// most 25 actions, nothing else in the text. Anything else refuses the whole message.
#pragma once

#include "model/action_record.h"

#include <QString>

namespace rvz {

inline constexpr int kMaxMoveText = 4096;

struct OnlineActions {
    // Records 1..count: the action's code, the number of cards, the cards, the points.
    ActionList actions{};
    int count = 0;
    // Why the message was refused; empty when it was read whole.
    QString refusal;
};

// Reads the body of an "OR" message without looking at the game.
OnlineActions ParseOnlineActions(const QString& body);

// Reads the peer's move into the opponent's action list (Scenario, records 1..ScenarioCount), each
// card the opponent holds as its own copy of it (any other card as sent: the actions are checked
// one by one as they come). Answers why a malformed move is refused; empty when it was read.
QString ReadOpponentMove(const QString& body);

}  // namespace rvz
