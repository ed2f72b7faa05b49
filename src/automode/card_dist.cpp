/*
 * Shows where the cards of the round are as a text grid of four suits by up to sixteen positions.
 * InitCardMap writes the raw slots or indexes of one source into the shared map
 * Autoplay().CardMap, and CardDist::Form_Load turns those raw numbers into marks of 10000 and more
 * before it enters the next source. Entering overwrites whatever the cell held, so the order of
 * the sources decides which mark is seen. MarkOf then gives each cell its three characters and
 * colour, both for the window and for DistributionRow, which reads the map as it was last left.
 */
#include "automode/card_dist.h"

#include "automode/state.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/state.h"
#include "display/animation/auto_pointer.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/parameters.h"
#include "model/state.h"
#include "platform/color.h"
#include "platform/fonts.h"
#include "prefs/state.h"
#include "scoring/window_layout.h"

#include <QFontMetrics>
#include <QStringList>

#include <algorithm>

namespace rvz {

namespace {

// The view's codes: a card played to a trick (plus the side's digit), in the player's hand, melded
// by the player (plus the card's digit), melded by the opponent, the turned-up trump card.
constexpr int kPlayedMark = 10000;
constexpr int kHandMark = 12000;
constexpr int kPlayerMeldMark = 13000;
constexpr int kOpponentMeldMark = 14000;
constexpr int kTrumpMark = 15000;
// The stock's cards are entered as a non-zero number made from their place in the pack.
constexpr int kStockFactor = 100;

// The design, in pixels: the map's box, the headings, the buttons; the map's font.
constexpr int kPictureLeft = 36;
constexpr int kPictureTop = 28;
constexpr int kPictureWidth = 304;
constexpr int kPictureHeight = 136;
constexpr int kButtonsTop = kPictureTop + kPictureHeight + 12;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
// The inside of the form comes to 36 + 304 + 14 = 354 by 176 + 25 + 12 = 213 pixels before
// Form_Load adapts the width.
constexpr int kInsideWidth = kPictureLeft + kPictureWidth + 14;
constexpr int kInsideHeight = kButtonsTop + kButtonHeight + 12;
constexpr double kMapFontSize = 10;
// What the 64-card pack's two further card values add.
constexpr int kWiderWindow = 110;
constexpr int kWiderPicture = 88;
constexpr int kWiderHeading = 40;
constexpr int kLegendRight = 20;
constexpr int kDoneRight = 68;
constexpr int kWiderStill = 10;

VbArray2<int, 0, 4, 0, 16>& Map() { return Autoplay().CardMap; }

// Every cell of suits 1..4 for which `pick` holds gets `value(cell)`.
template <class Pick, class Value>
void Recode(Pick pick, Value value) {
    VbArray2<int, 0, 4, 0, 16>& map = Map();
    for (int suit = 1; suit <= 4; ++suit) {
        for (int p = 1; p <= 16; ++p) {
            // The old cell value is handed to `value` before it is overwritten, which is how a raw
            // slot can still be used to look up its card.
            if (pick(map(suit, p))) map(suit, p) = value(map(suit, p));
        }
    }
}

// The last decimal digit of a card code: it tells the side in the played cards and sets apart the
// hand cards InitCardMap enters.
int Units(int code) { return code % 10; }

// The first position the view shows: the sevens of the 64-card pack, else the nines.
int FirstPositionShown() { return Prefs().Stock64 ? 1 : 5; }

// A side's hand part: slots 1 to the slot before its first meld group (all of them without one).
int HandEnd(int meldStart, int count) { return meldStart == kNoGroup ? count : meldStart - 1; }

}  // namespace

// The cell follows from the card alone, by suit and sort value, while the number stored tells
// where the card was found. An unknown source enters nothing, but with clear 1 it still empties
// the map. An error is reported and answered with 0.
int InitCardMap(int source, int clear) {
    int entered = 0;
    try {
        const GameState& g = Game();
        VbArray2<int, 0, 4, 0, 16>& map = Map();
        // Only 1 empties the map; with any other value the cells of earlier calls stay, so sources
        // can be laid over one another.
        if (clear == 1) {
            for (int suit = 1; suit <= 4; ++suit)
                for (int p = 1; p <= 16; ++p) map(suit, p) = 0;
        }
        const auto enter = [&](int card, int value) {
            map(SuitOf(card), GetCardSortValue(card)) = value;
            ++entered;
        };
        // A side's melded cards: from its first meld group to its last slot, empty slots passed.
        const auto melds = [&](const CardSlots& cards, int meldStart, int count) {
            // A side without a meld group or without cards has nothing on the table to enter.
            if (meldStart == kNoGroup || count <= 0) return;
            for (int slot = meldStart; slot <= count; ++slot)
                if (cards[slot] != kEmptySlot) enter(cards[slot], slot);
        };
        switch (source) {
            case kMapPlayed:
                for (int i = 1; i <= g.PlayedCount; ++i) enter(g.PlayedCards[i], i);
                break;
            case kMapPlayerMelds: melds(g.PlayerCards, g.PlayerMeldStart[1], g.PlayerCardCount); break;
            case kMapOpponentMelds: melds(g.OpponentCards, g.OpponentMeldStart[1], g.OpponentCardCount); break;
            case kMapPlayerHand:
                // With the first meld group at slot 9 the loop covers slots 1 to 8; without a
                // group it runs through all the player's slots.
                for (int slot = 1; slot <= HandEnd(g.PlayerMeldStart[1], g.PlayerCardCount); ++slot) {
                    const int card = g.PlayerCards[slot];
                    // A hand card with another units digit is passed over and not counted; the
                    // opponent's hand below has no such test.
                    if (card != kEmptySlot && Units(card) == 0) enter(card, slot);
                }
                break;
            case kMapOpponentHand:
                for (int slot = 1; slot <= HandEnd(g.OpponentMeldStart[1], g.OpponentCardCount); ++slot)
                    if (g.OpponentCards[slot] != kEmptySlot) enter(g.OpponentCards[slot], slot);
                break;
            case kMapStock:
                // Once the pointer has reached the end of the pack nothing is entered. A pointer
                // below 1 is raised to 1, because the pack is read from index 1; the card at place
                // 48 is entered as 4800.
                if (g.StockPointer < g.DeckSize) {
                    for (int i = std::max(g.StockPointer, 1); i <= g.DeckSize; ++i) enter(g.Deck[i], kStockFactor * i);
                }
                break;
            default: break;
        }
    } catch (...) {
        ReportCurrentError(Where("Oppnent:InitCardMap", source, clear));
        return 0;
    }
    return entered;
}

QString CardName(int sortValue) {
    try {
        static const char* const kNames[] = {"7", "8", "9", "J", "Q", "K", "10", "A"};
        // Two neighbouring sort values are the two copies of one card: 1 and 2 give index 0, "7",
        // while 13 and 14 give index 6, "10", which ranks above the king here.
        if (sortValue >= 1 && sortValue <= 16) return QString::fromLatin1(kNames[(sortValue - 1) / 2]);
        return QString::number(sortValue);
    } catch (...) {
        ReportCurrentError(Where("Autoplay:CardName", sortValue));
    }
    return {};
}

QString SuitName(int suit) {
    try {
        static const char* const kSuits[] = {"Clubs", "Diamonds", "Spades", "Hearts"};
        if (suit >= 1 && suit <= 4) return QString::fromLatin1(kSuits[suit - 1]);
    } catch (...) {
        ReportCurrentError(Where("Autoplay:SuitName", suit));
    }
    return {};
}

CardMark MarkOf(int code) {
    // The exact marks are tested before the comparison with kHandMark, since 13000, 14000 and
    // 15000 are greater than it too and would otherwise all come out as "Ps".
    if (code == kTrumpMark) return {QStringLiteral("Tr "), 12};
    if (code == kOpponentMeldMark) return {QStringLiteral("Mo "), 4};
    if (code == kPlayerMeldMark) return {QStringLiteral("Mp "), 4};
    // Reached by a hand or player meld mark with a digit added: 13000 was caught above as "Mp",
    // but 13003 ends here.
    if (code > kHandMark) return {QStringLiteral("Ps "), 2};
    if (code == kHandMark) return {QStringLiteral("Up "), 2};
    if (code == kPlayedMark + kPlayedByPlayer) return {QStringLiteral("Pp "), 9};
    if (code == kPlayedMark + kPlayedByOpponent) return {QStringLiteral("Po "), 9};
    if (code == kPlayedMark) return {QStringLiteral("Di "), 9};
    // An empty cell, and also a raw slot or index that was not recoded, is shown as unseen.
    return {QStringLiteral(" - "), 0};
}

QString DistributionRow(int suit) {
    QString row;
    // Twelve positions give a row of 36 characters, the sixteen of the larger pack one of 48.
    for (int p = FirstPositionShown(); p <= 16; ++p) row += MarkOf(Map()(suit, p)).text;
    return row;
}

QString CardDistLegend() {
    return QStringList{QStringLiteral("Tr:  Upturned trump card"),
                       QString(),
                       QStringLiteral("Po: Played by opponent"),
                       QStringLiteral("Pp: Played by player"),
                       QString(),
                       QStringLiteral("Up: Unseen in player hand"),
                       QString(),
                       QStringLiteral("Mo: Melded by opponent"),
                       QStringLiteral("Mp: Melded by player"),
                       QString(),
                       QStringLiteral(" -  Unseen (in stock or opponent hand)")}
        .join(NewLine);
}

CardDist::CardDist() {
    SetCaption(QStringLiteral("Card Distribution"));
    SetBorderStyle(BorderStyle::FixedDialog);
    const QFont map = fonts::Make(QStringLiteral("Courier"), kMapFontSize);
    Picture1.SetCanvasFont(map);
    Picture1.Move(kPictureLeft, kPictureTop, kPictureWidth, kPictureHeight);
    Label1.SetFont(map);
    Label1.SetAutoSize(true);
    // The column heading stands its own text height plus four pixels above the picture.
    Label1.Move(kPictureLeft, kPictureTop - QFontMetrics(map).height() - 4);
    // The row heading: one letter a line, its lines as tall as two of the map's (the rows are an
    // empty line apart), each letter level with its row.
    const int row = QFontMetrics(map).height();
    QFont rows = fonts::Make(QStringLiteral("Courier"), kMapFontSize, true);
    // Starts with a pixel size of two map rows and shrinks until the real font height fits,
    // because a font's height is usually more than its pixel size. The loop ends at 2 pixels at
    // the latest.
    for (int pixels = 2 * row; pixels > 1; --pixels) {
        rows.setPixelSize(pixels);
        if (QFontMetrics(rows).height() <= 2 * row) break;
    }
    Label2.SetFont(rows);
    Label2.SetWordWrap(true);
    Label2.SetAlignment(2);
    // Half the difference between the two heights centres each tall letter on its row: with a row
    // of 16 and a letter of 32 pixels the label starts 8 pixels above the picture.
    Label2.Move(6, kPictureTop + (row - QFontMetrics(rows).height()) / 2, kPictureLeft - 10, kPictureHeight);
    Command2.Move(kPictureLeft + 30, kButtonsTop, kButtonWidth, kButtonHeight);
    Command1.Move(kPictureLeft + kPictureWidth - kButtonWidth - 30, kButtonsTop, kButtonWidth, kButtonHeight);
    Command1.SetDefault(true);
    Command1.SetCancel(true);
    Command1.OnClick = [this] { Command1_Click(); };
    Command2.OnClick = [this] { Command2_Click(); };
}

// First fits the sizes to the screen and the pack, then builds the map source by source, shifts
// the marks to the left and prints them. The map has to be complete before the shifting, which
// looks at both cells of a pair.
void CardDist::Form_Load() {
    try {
        const CoreState& core = Core();
        const GameState& g = Game();
        const PrefsState& p = Prefs();
        VbArray2<int, 0, 4, 0, 16>& map = Map();

        SizeInsideTwips(*this, kInsideWidth * core.TwipsPerPixelX, kInsideHeight * core.TwipsPerPixelY);
        // With a PixelScaleX of 1 nothing changes; with 0.8 the picture of 304 pixels loses
        // CInt(30.4) = 30. The form loses the same amount, converted because its width is in twips
        // while the picture's is in pixels.
        const int narrower = CInt((1 - core.PixelScaleX) * Picture1.Width() / 2.0);
        Picture1.SetWidth(Picture1.Width() - narrower);
        SetWidth(Width() - narrower * core.TwipsPerPixelX);
        // Room for the sevens and eights: the constants are pixels, so the form's share is
        // multiplied by the twips per pixel and those of the controls are not.
        if (p.Stock64) {
            SetWidth(Width() + kWiderWindow * core.TwipsPerPixelX);
            Picture1.SetWidth(Picture1.Width() + kWiderPicture);
            Label1.SetWidth(Label1.Width() + kWiderHeading);
            Command2.SetLeft(Command2.Left() + kLegendRight);
            Command1.SetLeft(Command1.Left() + kDoneRight);
        }
        PlaceOverMainWindow(*this);
        Picture1.SetBackColor(static_cast<Color>(p.DialogBackColor));
        // The prefix is twelve characters long, three for each of the four added positions, so the
        // old heading stays above its own marks.
        if (GetStockSize() == 64) Label1.SetCaption(QStringLiteral(" 7  7  8  8 ") + Label1.Caption());

        // True only for a number InitCardMap has just written. Marks start at 10000, so those set
        // by earlier passes are left as they are.
        const auto entered = [](int code) { return code != 0 && code < kPlayedMark; };
        // The map was just emptied, so each filled cell holds an index into the played cards. The
        // units digit of that card is kept in the mark and lets MarkOf tell "Pp", "Po" and "Di"
        // apart.
        if (InitCardMap(kMapPlayed, 1) > 0) Recode([](int code) { return code != 0; }, [&g](int i) { return kPlayedMark + Units(g.PlayedCards[i]); });
        // Each source is recoded before the next is entered. Raw slot numbers of the two sides
        // look alike, and a slot looked up in the wrong side's cards would give a wrong digit.
        if (InitCardMap(kMapOpponentMelds, 4) > 0) Recode(entered, [](int) { return kOpponentMeldMark; });
        if (InitCardMap(kMapPlayerMelds, 4) > 0) Recode(entered, [&g](int slot) { return kPlayerMeldMark + Units(g.PlayerCards[slot]); });
        // InitCardMap let through only hand cards with units digit 0, so the mark comes out as
        // exactly 12000, which is "Up".
        if (InitCardMap(kMapPlayerHand, 4) > 0) Recode(entered, [&g](int slot) { return kHandMark + Units(g.PlayerCards[slot]); });
        // In phase 1 the last card of the pack is the upturned one. It is written last and so
        // replaces any other mark in its cell.
        if (g.PlayPhase == 1) map(SuitOf(g.Deck[g.DeckSize]), GetCardSortValue(g.Deck[g.DeckSize])) = kTrumpMark;

        if (p.Stock64) {
            SetWidth(Width() + kWiderStill * core.TwipsPerPixelX);
            Picture1.SetWidth(Picture1.Width() + kWiderStill);
        }
        const int first = FirstPositionShown();
        // Within the two copies of a card a mark always stands in the left column.
        for (int suit = 1; suit <= 4; ++suit) {
            for (int pos = first; pos <= 15; pos += 2) {
                // With cell 5 empty and 12000 in cell 6, the mark moves to 5 and 6 becomes empty.
                // The pairs start at odd positions, which holds for both possible values of
                // `first`. The shared map itself is changed, so DistributionRow sees the shifted
                // marks too.
                if (map(suit, pos) == 0 && map(suit, pos + 1) != 0) {
                    map(suit, pos) = map(suit, pos + 1);
                    map(suit, pos + 1) = 0;
                }
            }
        }

        Picture1.Cls();
        for (int suit = 1; suit <= 4; ++suit) {
            for (int pos = first; pos <= 16; ++pos) {
                const CardMark mark = MarkOf(map(suit, pos));
                Picture1.SetForeColor(QBColor(mark.colour));
                Picture1.Print(mark.text, false);
            }
            // The first call ends the row, whose marks were printed without a line break; the
            // second adds the empty line that the tall row heading counts on.
            Picture1.Print({});
            Picture1.Print({});
        }
        PointAtDone();
    } catch (...) {
        ReportCurrentError(Where("Cardmap:Form_Load"));
    }
}

// With the preference AutoDialog the pointer goes to "Done", unless an automatic mode plays.
void CardDist::PointAtDone() {
    if (!Prefs().AutoDialog || AutoState().AutoActive) return;
    MovePointerOntoOnceShown(Command1, Command1.Width() / 2.0, Command1.Height() / 2.0);
}

void CardDist::Command1_Click() {
    try {
        if (!TableLayout().ModalFormOpen) CheckMousePosition();
        Unload();
    } catch (...) {
        ReportCurrentError(Where("Cardmap:Command1_Click"));
    }
}

void CardDist::Command2_Click() {
    try {
        TableLayoutLink& table = TheTableLayoutLink();
        table.SetModalFormOpen(true);
        // Taken before the box opens, so that afterwards it can be asked whether this window is
        // still shown; the pointer is moved to "Done" only then.
        const FormHold self(*this);
        ShowMessage(CardDistLegend(), 5, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Card Distribution Legend"));
        table.SetModalFormOpen(false);
        if (self.Shown()) PointAtDone();
    } catch (...) {
        ReportCurrentError(Where("Cardmap:Command2_Click"));
    }
}

}  // namespace rvz
