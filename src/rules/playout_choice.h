// The computer's card choice once the stock is gone (the play-out), where suit must be followed.
// At the penultimate trick skills 4 and 5 play the last two tricks through (lookahead.h); below
// that fixed rules decide: per-suit profiles of both sides, a rule for following at the top skill,
// an ordered list of lead rules at skills 4 and 5, and lowest-card and highest-card rules below.
#pragma once

namespace rvz {

// The card the analysed side plays now; sets PlayIntent.
int Phase2SelectPlayCard();
// Fills the hand profiles of both sides per suit for a lead (`leading`) or a follow.
void Phase2SetHandProfiles(bool leading);
// The top skill's card to follow the led card; 999 leaves the choice to the general rules.
int Phase2BestFollow();
// The card to lead at skills 4 and 5 (sets PlayIntent with the rule that finds it); 999 none.
int Phase2BestLead();
// Whatever suit the other side leads next, the side can win the lead back.
bool Phase2ComeBackCovered();
// Playing the card would leave the side's top card of a two-card suit alone against the other
// side's equal top card.
bool WouldBlank(int card);

}  // namespace rvz
