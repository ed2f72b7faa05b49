// The check of the human's meld. The player highlights cards (in the hand or in meld groups on
// the table) and drops them on the table; the drop asks CheckPlayerMeld whether they, with the
// incomplete meld laid earlier in the turn, are one whole meld the rules allow and the remeld
// rules let through, and when they are not yet a meld, CheckPlayerPartial whether they can still
// grow into one. Both answer a refusal as one of the negative codes below, which DispMeldError
// turns into the player's message.
//
// Meld classes are read per card from PlayerMeldUse: a card serves one meld of each class, and
// each new meld refuses cards already in certain other classes unless LiberalReMelding waives it.
#pragma once

#include "model/state.h"

#include <span>

namespace rvz {

// Refusals of the meld check.
inline constexpr int kCardAlreadyRovavuzid = -1;      // in a rovavuzi, double rovavuzi or grand binokel
inline constexpr int kCardAlreadyInSet = -2;          // in a four or eight of a kind
inline constexpr int kCardAlreadyMarried = -3;        // in a marriage or double marriage
inline constexpr int kMarriageCardInSequence = -4;    // a marriage's card in a flush or sequence
inline constexpr int kCardAlreadyInSequence = -5;     // in a flush, sequence or their doubles
inline constexpr int kSetCardInRoundhouse = -7;       // a four or eight of a kind's card in a roundhouse
inline constexpr int kMarriageCardInRoundhouse = -8;  // a marriage's card in a roundhouse
inline constexpr int kRoundhouseCardReused = -10;     // a roundhouse's card in a roundhouse
inline constexpr int kCannotMeld = -11;               // neither a meld nor the start of one

// The meld type of the highlighted cards with the incomplete meld (3 .. 26), 0 when they are not
// (yet) a meld, or a refusal. Fills SelectedMeldCards (in rising value, then suit, the odd copy
// first; at most 11), SelectedMeldCount and FirstSelectedSlot. A single dix of trumps while the
// turned-up card is not of the dix value is exchanged with it here (type 4). A whole meld ends
// the incomplete one (PlayerMeldGroupCount 0).
int CheckPlayerMeld();
// The meld these cards make as one whole meld under the rule options in force (the same rules as
// the player's meld), judged against the classes each card number has served this round
// (meldUse): its type (3 .. 26), 0 when they make none (a card given twice makes none), or a
// refusal of the remeld rules. A dix of trumps is 3 while the turned-up card is of the dix value,
// else 4. Changes nothing.
int JudgeMeld(std::span<const int> cards, const CardSlots& meldUse);
// After CheckPlayerMeld answered 0: the group the cards go into when they can still grow into a
// meld (the pending group when there is one, else the first free group), or a refusal.
int CheckPlayerPartial(int pendingGroup);
// Could the card in that slot of the player's cards still take part in a meld.
bool DiscardMeldable(int slot);

// The card in that slot of the player's cards and the turned-up card change places; the stock is
// redrawn.
void ExchangeWithTurnUp(int slot);

}  // namespace rvz
