#include "ui/menu_explore.h"

#include "automode/card_dist.h"
#include "automode/state.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/rule_messages.h"
#include "core/state.h"
#include "display/cards/card_areas.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/table/status_bar_draw.h"
#include "game/hint_action.h"
#include "game/play_status.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/hands.h"
#include "model/sorting.h"
#include "model/state.h"
#include "ui/command_items.h"
#include "ui/menu_bar.h"

#include <utility>

namespace rvz {

namespace {

constexpr int kClearMap = 1;
constexpr int kAddToMap = 4;
constexpr int kSuggestHint = 1;

// One section of the report: its heading, then a line per suit that has a marked card, the
// suit's ranks in the map's order (7 .. A, a rank held twice listed twice). The opponent's melds
// open the report; every other section starts with a line feed, so that an empty line stands
// before it even when the sections before it had nothing to show.
void AppendSection(QString& report, const QString& heading, bool opening = false) {
    report += (opening ? QString() : NewLine) + heading + NewLine;
    const auto& map = Autoplay().CardMap;
    for (int suit = 1; suit <= 4; ++suit) {
        QString line;
        for (int position = 1; position <= 16; ++position) {
            if (map(suit, position) == 0) continue;
            if (line.isEmpty()) line = QString(10, QLatin1Char(' ')) + SuitName(suit) + QStringLiteral(": ");
            line += CardName(position) + QStringLiteral(", ");
        }
        if (!line.isEmpty()) report += line.left(line.size() - 2) + NewLine;
    }
}

}  // namespace

void ClickmenuAssistant() {
    try {
        OpenMenuGuarded();
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuAssistant"));
    }
}

void CheckExploreMenu() {
    try {
        OpenMenuGuarded();
        if (!MenusRegistered()) return;
        MainMenus& m = Menus();
        const GameState& g = Game();
        for (Menu* item : {&m.menuRecall, &m.menudeduce, &m.menurecded, &m.menuShowDistribution})
            item->SetEnabled(!g.NoRoundInPlay);
        m.menuswitch.SetEnabled(SwapCardsOffered());
    } catch (...) {
        ReportCurrentError(Where("Menus:CheckExploreMenu"));
    }
}

bool SwapCardsOffered() {
    // Between rounds there are no hands to swap; a card led and not yet answered cannot change
    // sides either, nor a hand that holds the take the other is still owed.
    const GameState& g = Game();
    return !g.NoRoundInPlay && g.PlayedCount % 2 == 0 && g.PlayerHandCount == g.OpponentHandCount;
}

void ClickmenuAssist() {
    try {
        if (MenuCommandRefused()) return;
        ShowWizard();
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuAssist"));
    }
}

void ClickmenuHint() {
    try {
        if (MenuCommandRefused()) return;
        if (AutoState().AutoActive || Game().StockPointer == -1) return;
        DoHint(kSuggestHint);
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuHint"));
    }
}

void ClickmenuSwitch() {
    try {
        if (MenuCommandRefused() || !SwapCardsOffered()) return;
        SwapCards();
        // A side's meld groups, their types and the meld classes each card has served describe
        // its own cards: they go with the cards, or the opponent's old groups would cut the
        // player's cards at slots of another layout (hand cards shown as melded, melds in hand)
        // and the counts would no longer match what is shown. The melds the player takes over
        // are forgotten and come into the hand, though their cards keep the classes they served.
        GameState& g = Game();
        std::swap(g.PlayerMeldStart, g.OpponentMeldStart);
        std::swap(g.PlayerMeldType, g.OpponentMeldType);
        std::swap(g.PlayerMeldUse, g.OpponentMeldUse);
        g.PlayerMeldStart[1] = kNoGroup;
        // The selection and the tint of the card just taken marked slots of the cards the player
        // gave away: they would follow whatever card the new hand holds there.
        const bool selected = g.HiliteCount > 0;
        ClearPlayerHilites();
        g.TakenCardHilite = false;
        g.TakenCardSlot = 0;
        ClearPlayer(true);
        ClearOpponent();
        RefreshOpponent();
        SortOpponent();
        SortPlayer(1);
        ShowOpponent(1);
        AdjustPlayerDisplay(1, true);
        ShowPlayer(true, 1);
        DrawButtonDown(kMeldCounter);
        // A status that counted the selected cards says again what the turn asks for.
        if (selected) SetPlayStatus(g.PlayStatus);
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuSwitch"));
    }
}

QString RecallReport(int mode) {
    QString report;
    if (mode == kRecall || mode == kRecallAndDeduce) {
        if (InitCardMap(kMapOpponentMelds, kClearMap) > 0) AppendSection(report, QStringLiteral("You know that the opponent holds:"), true);
        if (InitCardMap(kMapPlayerMelds, kClearMap) > 0) AppendSection(report, QStringLiteral("The opponent knows you hold:"));
        if (InitCardMap(kMapPlayed, kClearMap) > 0) AppendSection(report, QStringLiteral("You know that the tricks contain:"));
    }
    if (mode == kDeduce || mode == kRecallAndDeduce) {
        int unseen = InitCardMap(kMapStock, kClearMap);
        // The stock's last card lies face up as the trump card: seen, as the distribution shows it.
        if (unseen > 0) {
            const GameState& g = Game();
            const int turnUp = g.Deck[g.DeckSize];
            Autoplay().CardMap(SuitOf(turnUp), GetCardSortValue(turnUp)) = 0;
            --unseen;
        }
        unseen += InitCardMap(kMapOpponentHand, kAddToMap);
        if (unseen > 0) AppendSection(report, QStringLiteral("You have not yet seen:"));
    }
    if (report.isEmpty()) {
        report = mode == kRecall   ? QStringLiteral("Nothing seen to recall.")
                 : mode == kDeduce ? QStringLiteral("Nothing to deduce.")
                                   : QStringLiteral("Nothing seen yet.");
    }
    return report;
}

void ClickmenuRecall(int mode) {
    try {
        if (MenuCommandRefused()) return;
        ShowMessage(RecallReport(mode), 5, QStringLiteral("OK"), {}, {}, {}, 1, GameTitle + QStringLiteral("  Assistant"));
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuRecall", mode));
    }
}

}  // namespace rvz
