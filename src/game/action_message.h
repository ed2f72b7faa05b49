// The player's actions of a turn sent to the online peer as one "OR" message.
//
// The body lists the queued actions in order, joined by "#". One action is its two-letter code,
// then each of its cards in decimal followed by "/", then, except for a play and a knock, its
// points followed by "/": a rovavuzi of the queen of spades and the jack of diamonds worth 40
// followed by a take is "MP410/230/40/#TS0/"; a play of the card 182 is "PC182/".
#pragma once

#include "model/action_record.h"

#include <QString>

namespace rvz {

// The body of the "OR" message for records 1..count.
QString ActionMessageBody(const ActionList& actions, int count);
// Sends the queued actions when the game is online and the queue is not empty: waits until the
// peer awaits this side's move, sends them, and waits for the acknowledgement. The queue is
// emptied only once the message went out; a lost link ends the wait at once.
void TransmitPlayerActions();

}  // namespace rvz
