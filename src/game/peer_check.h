// The check of the online peer's actions against this side's copy of the game, with the rules the
// player's own moves obey: a take only when the opponent's take is due; a play only when it is the
// opponent's lead or follow, of a card it holds, under the follow rules of the play-out; a meld
// only in the opponent's melding turn (it won the stock-phase trick and has not drawn yet, before
// any take or play of the list), of cards it holds, at least one from the hand (unless
// NoHandReq), that make that meld under the rule options and the remeld rules, and only a dix
// after the turn's meld unless MultiMeld; a knock only in the stock phase with the opponent at the
// goal and the player below it (never under NoKnock), and nothing after it.
#pragma once

#include "model/action_record.h"

#include <QString>

namespace rvz {

// Why the received list (records 1..count) is in no order the player's own turn could produce;
// empty when it is: a play only as the first action, melds only before any take or play, one take
// at most, a knock only as the last action. Checked before anything of the list is carried out.
// The reason is the list's first fault: an action before the one out of order that breaks a rule
// of its own (judged as PeerActionBreach judges it, while nothing before it changed the hand) is
// named instead of the order.
QString PeerListBreach(const ActionList& list, int count);
// Why record `index` of the received list (records 1..count) may not be carried out now; empty
// when it may. Reads the game as it stands just before the action.
QString PeerActionBreach(const ActionList& list, int count, int index);

// The peer's move broke the rules or the message format: the player is told why and the link is
// dropped (a drop is made pending; the waits end on it and the busy state's end completes it).
void RefusePeerMove(const QString& reason);

}  // namespace rvz
