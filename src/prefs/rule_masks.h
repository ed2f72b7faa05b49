// The rule options that two online peers must agree on, packed into two masks: mask A (24 bits)
// and mask B (11 bits). Each option's bit and its caption in the list of differences are columns
// of the catalogue; the game played is spread over three bits of its own (binokel bit 14 of A,
// bezique bit 7 and rovavuzi bit 9 of B). Also the rule and play options put aside for the length
// of an online game.
#pragma once

#include <QString>

namespace rvz {

inline constexpr int kBinokelBitA = 14;
inline constexpr int kBeziqueBitB = 7;
inline constexpr int kRovavuziBitB = 9;

// The caption of a bit ('A' 0..23, 'B' 0..10) in the list of differences and on the online-rules
// window; "" for a bit that carries nothing. Without a game, four captions name the game they were
// written for (red and double rovavuzi, switched rorizid suits, grand binokel); with one (a name of
// RuleMaskGameName), those four name that game.
QString RuleMaskCaption(char mask, int bit);
QString RuleMaskCaption(char mask, int bit, const QString& gameName);
// The name of the game two masks are for ("Rovavuzi", "Rorizid" or "Binokel"), as the online-rules
// window settles it when it loads them: of several game bits the rovavuzi one wins over the
// bezique one and that over the binokel one; none at all is rovavuzi.
QString RuleMaskGameName(int maskA, int maskB);

// The masks of the current options.
int OnlinePrefsEncodeA();
int OnlinePrefsEncodeB();
// Sets the options of a mask; A first, since B decides the game from both (binokel before
// bezique; neither is rovavuzi).
void OnlinePrefsDecodeA(int mask);
void OnlinePrefsDecodeB(int mask);
// One line per option in which the peer's masks differ from the player's own online masks,
// "     Disabled: " or "     Enabled: " and the option's caption for the game of the player's
// masks, each after a line break; "" when they agree.
QString OnlinePrefsDiscrepencies();
// Mode 1 puts the rule and play options aside; any other mode brings them back (and nothing
// happens when none were put aside).
void OfflineOptions(int mode);
// How many of the options put aside for online play are set, the game played apart. A
// tournament code counts only when one is chosen (above 0).
int CountSetOptions();

}  // namespace rvz
