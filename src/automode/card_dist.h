// Where every card of the round is, as far as the human player may know it: in the own hand,
// melded by either side, played to a trick, the turned-up trump card, or unseen. The card map
// (Autoplay().CardMap, by suit 1..4 and sort value 1..16, so the two copies of a card have a cell
// each) serves the window CardDist and the menu's "&Recall".
#pragma once

#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/picturebox.h"

#include <QString>

namespace rvz {

// The sources InitCardMap enters: the played cards, the player's melded cards and hand, the
// opponent's melded cards and hand, the stock.
inline constexpr int kMapPlayed = 20;
inline constexpr int kMapPlayerMelds = 50;
inline constexpr int kMapPlayerHand = 55;
inline constexpr int kMapOpponentMelds = 60;
inline constexpr int kMapOpponentHand = 65;
inline constexpr int kMapStock = 70;

// Enters every card of a source into the card map at its suit and sort value (clear 1 empties the
// map first): the index in the played cards, the slot of a side's cards, a non-zero number for the
// stock. Answers how many cards were entered; only the player's hand cards with units digit 0 are.
int InitCardMap(int source, int clear);
// The card value of a sort value ("7" .. "A"); any other number as its own text.
QString CardName(int sortValue);
// "Clubs" .. "Hearts" for 1..4; "" otherwise.
QString SuitName(int suit);

// A cell's mark in the view (three characters) and its colour in the 16-colour palette.
struct CardMark {
    QString text;
    int colour = 0;
};
CardMark MarkOf(int code);
// The marks of one suit's row as the view prints them, from the first position shown.
QString DistributionRow(int suit);

// The window "Card Distribution": the map drawn one row a suit under the column heading, "Done"
// and "Legend".
class CardDist final : public Form {
public:
    CardDist();

    PictureBox Picture1{*this};
    Label Label1{*this, QStringLiteral(" 9  9  J  J  Q  Q  K  K 10 10  A  A")};
    Label Label2{*this, QStringLiteral("C  D  S  H")};
    CommandButton Command1{*this, QStringLiteral("Done")};
    CommandButton Command2{*this, QStringLiteral("Legend")};

    void Command1_Click();
    void Command2_Click();

protected:
    void Form_Load() override;

private:
    void PointAtDone();
};

// The text of the legend's box.
QString CardDistLegend();

}  // namespace rvz
