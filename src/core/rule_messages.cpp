/*
 * Tells the player why a move is refused and what he may do instead. A rule code is looked up in
 * one table for two wordings: ErrorMessage puts the shown one on the table or in a box and keeps
 * the spoken one in the core state. The box's Assist button leads to ShowWizard, which picks its
 * advice from the state of play. LastRuleCode links one call to the next: a code equal to it does
 * not ring the bell, and code 0 resets it.
 */
#include "core/rule_messages.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "core/system.h"

#include <optional>

namespace rvz {

namespace {

// A shown wording of nullptr marks a code that ErrorMessage replaces before looking up its text,
// as it does with 14.
struct RuleText {
    int code;
    const char* shown;
    const char* spoken;
};

// The spoken wording is written for the ear ("high er", "deece").
constexpr RuleText kRuleTexts[] = {
    {1, "Wait for your turn.", "Please wait for your turn."},
    {2, "Play a card.", "You must play a card."},
    {3, "No more cards.", "No more cards."},
    {4, "Complete meld or undo.", "Complete the unfinished meld."},
    {6, "Select meld cards first.", "Select cards first."},
    {7, "Must take a trick first.", "You cannot meld yet."},
    {71, "Cannot play more than one meld.", "You have already melded."},
    {72, "Cannot meld when stock exhausted.", ""},
    {8, "Take a card first.", "Take a card."},
    {9, "You must play a higher card.", "Play a high er card."},
    {10, "You haven't taken a card yet.", "Take a card."},
    {11, "Deselect cards before taking.", "Dee select cards first."},
    {12, "Cannot meld more than five cards.", "Too many cards."},
    {121, "Cannot meld more than eight cards.", "Too many cards."},
    {122, "Cannot meld more than ten cards.", "Too many cards."},
    {13, "You must play a trump.", "You must trump."},
    {14, nullptr, "In valid meld."},
    {141, "These cards do not meld together.", "In valid meld."},
    {142, "This card is not a dix.", "This is not a deece."},
    {143, "Meld card is already married.", "Cannot remarry."},
    {144, "Meld card already rovavuzid.", "In valid meld."},
    {145, "Meld card already used in set.", "In valid meld."},
    {146, "Cannot reuse sequence card.", "In valid meld."},
    {147, "Cannot reuse sequence card.", "In valid meld."},
    {148, "Cannot reuse roundhouse card.", "In valid meld."},
    {149, "Cannot reuse roundhouse card.", "In valid meld."},
    {1491, "Cannot reuse roundhouse card.", "In valid meld."},
    {1492, "Cannot reuse sequence card.", "In valid meld."},
    {1493, "Cannot reuse roundhouse card.", "In valid meld."},
    {15, "You must follow suit.", "You must follow suit."},
    {16, "You cannot adjust an existing meld.", "You cannot adjust a meld."},
    {17, "Nothing to undo (took a new card).", "Nothing to undo."},
    {171, "Nothing to undo (play off).", "Nothing to undo."},
    {172, "Nothing to undo.", "Nothing to undo."},
    {18, "Double-click right button to discard.", "Double-click right button to discard."},
    {19, "You must use a card from your hand.", "Select a card from your hand."},
    {20, "Insufficient points to knock.", "You cannot knock yet."},
    {21, "Cannot meld this card.", "Unmeldable card."},
    {22, "Cannot meld these cards.", "These cards cannot meld."},
};

// The table is not in numeric order (71 stands before 8), so the search goes row by row.
const RuleText* FindRule(int code) {
    for (const RuleText& r : kRuleTexts)
        if (r.code == code) return &r;
    return nullptr;
}

// Gives nothing for an unknown code or one without a shown wording; ErrorMessage then leaves the
// status text as it was.
std::optional<QString> ShownText(int code) {
    const RuleText* r = FindRule(code);
    if (!r || !r->shown) return std::nullopt;
    return QString::fromUtf8(r->shown);
}

}  // namespace

QString ErrorSpeak(int code) {
    const RuleText* r = FindRule(code);
    return r ? QString::fromUtf8(r->spoken) : QString();
}

// Takes a plain number, as in ErrorMessage(7), which cannot bind to int&. The copy has a name, so
// the call below reaches the int& version and not this one again; a code replaced there is lost
// with the copy.
void ErrorMessage(int&& code) {
    int value = code;
    ErrorMessage(value);
}

void ErrorMessage(int& code) {
    // Kept for the error report, because code may be replaced below, and with it the caller's
    // variable.
    const int asked = code;
    try {
        const NeighbourSet& n = Neighbours();
        CoreState& s = Core();
        if (n.autoModes->AutoActive() && n.autoModes->AutoNoPause()) return;
        // Code 0 takes the message back. While a voice action runs the text is left standing, but
        // the last code is forgotten either way, so breaking the same rule again rings the bell.
        if (code == 0) {
            if (!n.table->StatusErrorText().isEmpty() && !n.sound->VoiceActionRunning()) {
                n.gameFlow->ShowStatusDisplay(n.gameFlow->StatusCode());
                n.table->SetStatusErrorText({});
            }
            s.LastRuleCode = 0;
            return;
        }
        if (code != s.LastRuleCode) SoundBell();
        if (n.sound->SpeechModeType() > 0) {
            s.MessageVoice = 0;
            s.SpeechText = ErrorSpeak(code);
        } else {
            s.SpeechText.clear();
        }
        QString second = QStringLiteral("Assist");
        // Done after the spoken wording was fetched: 14 is spoken as "In valid meld." but shown as
        // 142 with one highlighted card, and as 143 with none or several.
        if (code == 14) code = n.gameFlow->HiliteCount() == 1 ? 142 : 143;
        if (const auto shown = ShownText(code)) n.table->SetStatusErrorText(*shown);
        // Code 1 leaves the player nothing to do but wait, so its box has no second button and
        // does not lead to the advice.
        if (code == 1) second.clear();
        s.LastRuleCode = code;
        // With the box, the text is cleared once the player has answered. Without it the text
        // stays on the table, and a later call with code 0 can take it away.
        if (n.prefs->DisplayErrorBox()) {
            const int answer = ShowMessage(n.table->StatusErrorText(), 2, QStringLiteral("OK"), second, {}, {}, 1,
                                           QStringLiteral("You Can't Do That"));
            if (!second.isEmpty() && answer == 2) ShowWizard();
            n.table->SetStatusErrorText({});
        } else {
            n.table->DrawButtonDown(11);
            n.sound->SpeakOut(0, s.SpeechText);
        }
    } catch (...) {
        ReportCurrentError(Where("Message:ErrorMessage", asked));
    }
}

void ShowWizard() {
    try {
        const GameFlowNeighbour& g = *Neighbours().gameFlow;
        QString title, first, second;
        const QString nl = NewLine;
        // In status 2, highlighted cards are looked at first, even when PlayerMayMeld holds as
        // well; then comes the offer to meld, and last the plain advice to take a card. Status 3
        // asks for a card to be played, and other statuses need no action.
        switch (g.PlayStatus()) {
        case 2:
            if (g.HiliteCount() != 0) {
                title = QStringLiteral("You Won The Trick");
                first = QStringLiteral("If required, select more of your cards for melding.") + nl +
                        QStringLiteral("Then click on the space to the right of your cards") + nl +
                        QStringLiteral("to execute the meld.");
                second = QStringLiteral("Or click on each of the highlighted cards to") + nl +
                         QStringLiteral("deselect them, and then take a new card from") + nl +
                         QStringLiteral("the stock.");
            } else if (g.PlayerMayMeld()) {
                title = QStringLiteral("You Won The Trick");
                first = QStringLiteral("If there are meldable cards in your hand, you may now") + nl +
                        QStringLiteral("play a meld by clicking on each meldable card to select it.") + nl +
                        QStringLiteral("Then click on the space to the right of your cards to") + CrLf +
                        QStringLiteral("execute the meld.");
                second = QStringLiteral("End your turn by clicking on the stock to take a new card.");
                if (g.PlayerMeldedThisTurn())
                    second += nl + QStringLiteral("(Or \"Undo\" if you would prefer to play a different meld.)");
            } else {
                title = QStringLiteral("Take A Card");
                first = QStringLiteral("Click on the stock to take a new card.");
                // Undo is mentioned when a meld was made this turn; otherwise second stays empty
                // and the box shows a single paragraph.
                if (g.PlayerMeldedThisTurn())
                    second = QStringLiteral("Alternatively, you may \"Undo\" if you") + nl +
                             QStringLiteral("would prefer to play a different meld.");
            }
            break;
        case 3:
            title = QStringLiteral("Your Turn To Play");
            first = QStringLiteral("Play a card from your hand by right-clicking on it.");
            break;
        default:
            first = QStringLiteral("No action required at this time");
            break;
        }
        const QString text = second.isEmpty() ? first : first + nl + nl + second;
        // Set before the box opens, replacing the wording that ErrorMessage may have left there
        // for the refused move.
        Core().MessageVoice = 0;
        Core().SpeechText = QStringLiteral("These are your options");
        ShowMessage(text, 1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Explaining - ") + title);
    } catch (...) {
        ReportCurrentError(Where("Message:ShowWizard"));
    }
}

}  // namespace rvz
