// The meld recognisers. Each looks for one meld family in the test hand of the side under
// analysis (search_state.h) and either records the meld it finds in the plan, locking its cards,
// or, when the meld still lacks cards, weighs the chance of drawing them into the keep values of
// the cards held. The steps they share are described in recogniser_frame.h.
//
// The last argument of each is the search mode: kAnyMeld records any meld found; a test-hand slot
// records only a meld with that card; kProspectPass records nothing and only weighs prospects.
// Each answers whether it recorded a meld; in the prospect pass the double marriage, the double
// rovavuzi and the roundhouse also answer yes when holding out for their meld is worthwhile.
// trumpOrPlain: 1 accepts the suit only as trumps, 2 only as a plain suit, anything else either.
#pragma once

namespace rvz {

// The dix: the trump of the dix value in the hand part; exchanged for the turned-up card when
// that ranks above it (the exchange is then made in the test hand).
bool FoundDix(int mode);
// The rovavuzi: the jack of PinJackSuit with the queen of PinQueenSuit.
bool FoundRovavuzi(int mode);
// Four of a kind of a value (4 jack, 5 queen, 6 king, 8 ace): one of each suit, any suits in
// bezique.
bool FoundSet(int value, int mode);
// The marriage of a suit (king and queen), royal in trumps.
bool FoundMarriage(int suit, int trumpOrPlain, int mode);
// Both kings and both queens of a suit.
bool FoundDoubleMarriage(int suit, int trumpOrPlain, int mode);
// Both rovavuzi jacks and both rovavuzi queens.
bool FoundDoubleRovavuzi(int mode);
// All eight cards of a value.
bool FoundDoubleSet(int value, int mode);
// Ace, ten, king, queen and jack of a suit: the flush in trumps, the sequence in a plain suit.
bool FoundFlushSeq(int suit, int trumpOrPlain, int mode);
// Both copies of the five cards of the flush or the sequence.
bool FoundDoubleSequence(int suit, int trumpOrPlain, int mode);
// A king and a queen of trumps are still free for a marriage, one of them from the hand. Reads
// only.
bool FoundRoyalScan();
// The king and queen of every suit. Leaves RoundhouseCardsMissing.
bool FoundRoundhouse(int mode);
// The king and queen of PinQueenSuit with the jack of PinJackSuit.
bool FoundGrandBinokel(int mode);

}  // namespace rvz
