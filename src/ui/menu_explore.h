// The Assist and Explore menus: their opening, the turn assistant and the hint, the card swap
// between the two hands and the report of what the player has seen of the cards and what is still
// unseen ("&Recall", "Ded&uce", "Re&call && Deduce"). The tutorial, AutoStep, AutoPlay and the card
// distribution are the automatic modes' commands (automode/menu_commands.h); "&Analyze Hand" is the
// game flow's. Every command here but the openings rings the bell instead of acting while menu
// commands are blocked.
#pragma once

#include <QString>

namespace rvz {

// The report's parts: what was seen (the melds on the table, the tricks), what is unseen (the
// stock but its face-up trump card, and the opponent's cards outside its melds), both.
inline constexpr int kRecall = 1;
inline constexpr int kDeduce = 2;
inline constexpr int kRecallAndDeduce = 3;

// The Assist menu opens.
void ClickmenuAssistant();
// The Explore menu opens: the report's items, the distribution and the swap off between rounds,
// the swap also where SwapCardsOffered says no.
void CheckExploreMenu();
// Whether the hands may change sides now: a round in play, no card led and not yet answered, and
// both sides holding as many cards. Between the two takes after a stock-phase trick the winner holds
// a card more: swapped, the player would be owed a take with the fuller hand, a game that cannot go
// on (the saved game's reader refuses it).
bool SwapCardsOffered();
// "&Explain Options": the turn assistant.
void ClickmenuAssist();
// "&Suggest Hint": the hint for the player's turn (nothing before the first deal or while an
// automatic mode plays).
void ClickmenuHint();
// "S&wap Cards": the two hands change sides and are drawn again (nothing where it is not offered).
void ClickmenuSwitch();
// The report by mode, in its box.
void ClickmenuRecall(int mode);
// The report's text as the box shows it.
QString RecallReport(int mode);

}  // namespace rvz
