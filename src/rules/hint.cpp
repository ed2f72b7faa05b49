#include "rules/hint.h"

#include "audio/chat_lines.h"
#include "core/error.h"
#include "core/state.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/hands.h"
#include "model/meld_names.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/card_choice.h"
#include "rules/meld_planning.h"
#include "rules/meld_table.h"
#include "rules/play_helpers.h"
#include "rules/recognisers.h"
#include "rules/scenario.h"
#include "rules/search_state.h"
#include "rules/test_hand.h"
#include "rules/win_chance.h"

#include <algorithm>
#include <array>
#include <utility>

namespace rvz {

namespace {

// The indent of the lines that name a card or a meld.
const QString kLineIndent(10, QLatin1Char(' '));
// The indent of the further lines of a category of the hand listing.
const QString kListIndent(24, QLatin1Char(' '));
// The host's remark that goes with a hint.
constexpr int kHintRemark = 20;
// The phrase the winning line replaces.
const QString kNothingToMeld = QStringLiteral("Nothing to meld.");

// The player's right to meld as it stood before the hint, given back however the hint ends.
class MayMeldKept {
public:
    MayMeldKept() : kept_(Game().PlayerMayMeld) {}
    ~MayMeldKept() { Game().PlayerMayMeld = kept_; }
    MayMeldKept(const MayMeldKept&) = delete;
    MayMeldKept& operator=(const MayMeldKept&) = delete;

private:
    int kept_;
};


// The human's turn to lead (an even number of cards lies in the trick area).
bool HumanLeads() { return Game().PlayedCount % 2 == 0; }

// The card the choice named when the player holds it and may play it; else (a position the choice
// misread: its card is none of his, or one he may not play) the first card of his he may play;
// 999 when he has none.
int PlayableCard(int chosen, const HintPlayTest& mayPlay) {
    const GameState& g = Game();
    const auto playable = [&](int slot) { return g.PlayerCards[slot] != kEmptySlot && (!mayPlay || mayPlay(slot)); };
    if (const int slot = PlayerSeq(chosen); slot != 0 && playable(slot)) return chosen;
    for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
        if (playable(slot)) return g.PlayerCards[slot];
    }
    return kEmptySlot;
}

// The human's side loaded afresh into the test hand.
void LoadHumanSide() {
    ResetTestMeldCheck();
    ResetTestNoRecheck();
    SetTestPlayer();
}

// The points of the first four of a kind the loaded hand holds, jacks first; 0 none.
int FirstFourOfAKindPoints() {
    static constexpr std::array<std::pair<int, int>, 4> kFours{{{kJack, 40}, {kQueen, 60}, {kKing, 80}, {kAce, 100}}};
    for (const auto& [value, points] : kFours) {
        if (FoundSet(value, kAnyMeld)) return points;
    }
    return 0;
}

// "Clubs" becomes "Club".
QString ShortSuit(int card) {
    QString suit = DescribeSuit(card);
    suit.chop(1);
    return suit;
}

// The suit a marriage line names: spades for any suit but clubs, diamonds and hearts.
QString MarriageSuit(int card) {
    const int suit = SuitOf(card);
    return suit == kClubs || suit == kDiamonds || suit == kHearts ? ShortSuit(card) : QStringLiteral("Spade");
}

// The name of a meld line up to its points; empty for a type that gets no line.
QString MeldLineName(int type, int firstCard) {
    const int game = Prefs().GameType;
    const bool rovavuzi = game != 1 && game != 2;
    switch (type) {
        case kRovavuzi: return DescribeGameType() + QStringLiteral("  (");
        case kFourJacks: return rovavuzi ? QStringLiteral("Forty Jacks (") : QStringLiteral("Four Jacks (");
        case kFourQueens: return rovavuzi ? QStringLiteral("Sixty Queens (") : QStringLiteral("Four Queens (");
        case kFourKings: return rovavuzi ? QStringLiteral("Eighty Kings (") : QStringLiteral("Four Kings (");
        case kFourAces: return rovavuzi ? QStringLiteral("Hundred Aces (") : QStringLiteral("Four Aces (");
        case kMarriage: return MarriageSuit(firstCard) + QStringLiteral(" Marriage (");
        case kRoyalMarriage: return QStringLiteral("Royal Marriage (");
        case kFlush:
            return game == 1 ? QStringLiteral("Royal Sequence (") : game == 2 ? QStringLiteral("Royal Family (") : QStringLiteral("Flush (");
        case kRoundhouse: return QStringLiteral("RoundHouse (");
        case kDoubleRovavuzi: return QStringLiteral("Double ") + DescribeGameType() + QStringLiteral(" (");
        case kSequence: return ShortSuit(firstCard) + (game == 2 ? QStringLiteral(" Family (") : QStringLiteral(" Sequence ("));
        case kDoubleMarriage: return QStringLiteral("Double ") + MarriageSuit(firstCard) + QStringLiteral(" Marriage (");
        case kDoubleRoyalMarriage: return QStringLiteral("Double Royal Marriage (");
        case kDoubleSequence:
            return ShortSuit(firstCard) + (game == 2 ? QStringLiteral(" Double Family (") : QStringLiteral(" Double Sequence ("));
        case kDoubleFlush:
            return game == 1   ? QStringLiteral("Double Royal Sequence (")
                   : game == 2 ? QStringLiteral("Double Royal Family (")
                               : QStringLiteral("Double Flush (");
        case kEightJacks: return QStringLiteral("Eight Jacks (");
        case kEightQueens: return QStringLiteral("Eight Queens (");
        case kEightKings: return QStringLiteral("Eight Kings (");
        case kEightAces: return QStringLiteral("Eight Aces (");
        case kGrandBinokel: return QStringLiteral("Grand Binokel (");
        default: return {};
    }
}

// The points of a planned meld; a meld over cards that scored before shows what it lacks of its
// full points ("150-40=110").
QString PointsText(int type, int points) {
    const int full = MeldPointScore(type);
    if (points >= full) return QString::number(points);
    return QString::number(full) + QLatin1Char('-') + QString::number(full - points) + QLatin1Char('=') + QString::number(points);
}

// One line of the meld text without its indent; empty for a type that gets none. A dix reads as
// a dix whatever the pack.
QString MeldLine(const ActionRecord& record) {
    const int type = record[kRecType];
    if (type == kDix) return QStringLiteral("Dix (10 points)");
    if (type == kExchangedDix) return QStringLiteral("Exchanged Dix (10 points)");
    const QString name = MeldLineName(type, RecordCard(record, 1));
    if (name.isEmpty()) return {};
    return name + PointsText(type, record[kRecPoints]) + QStringLiteral(" points)");
}

// The closing line of melds that reach the goal.
QString WinningLine() {
    return NewLine + NewLine + (Prefs().AutoKnock ? QStringLiteral("... and win the game!") : QStringLiteral("... and knock!"));
}

// The word of the four of a kind to meld after the marriages, as the blocker found it; empty when
// the card to play is of that value (or nothing blocks).
QString LaterFourWord(int blockerValue, int card) {
    const int value = ValueOf(card);
    if (blockerValue == kJack && value != kJack) return QStringLiteral("jacks");
    if (blockerValue == kQueen && value != kQueen) return QStringLiteral("queens");
    if (blockerValue == kKing && value != kKing) return QStringLiteral("kings");
    return {};
}

// A side note on the order of the melds, or on the meld the play gives up.
void AddSideNote(HintAdvice& a) {
    const MeldSearchState& s = MeldSearch();
    const GameState& g = Game();
    if (s.HintMeldsWinGame) return;
    const QString& melds = a.meldText;
    const bool marriage = melds.contains(QLatin1String("Marriage"));
    if (marriage && !s.AnalysisOnly && PinPriorityOverMarriage()) {
        a.note = CrLf + QStringLiteral("(and meld the Rovavuzi later)");
        return;
    }
    const bool fourNamed = melds.contains(QLatin1String("Kings")) || melds.contains(QLatin1String("Queens")) ||
                           melds.contains(QLatin1String("Jacks"));
    if ((melds.contains(QLatin1String("Rovavuzi")) || marriage) && !fourNamed && s.BlockerValue > 0 && !s.AnalysisOnly) {
        const QString word = LaterFourWord(s.BlockerValue, a.card);
        if (!word.isEmpty()) a.note = CrLf + QStringLiteral("(and meld the four ") + word + QStringLiteral(" later)");
        return;
    }
    if (!HumanLeads() && s.SkippedMeldType > 0 && g.PlayStatus == kStatusPlayerPlays) {
        a.note = CrLf + QStringLiteral("(you cannot win the trick and also meld the ") + DescribeMeld(s.SkippedMeldType) +
                 QLatin1Char(')');
    }
}

// The meld text of the stock phase: a heading for the melds found, or what to do without them.
void ComposeMeldText(HintAdvice& a) {
    const MeldSearchState& s = MeldSearch();
    const PrefsState& p = Prefs();
    const bool takes = Game().PlayStatus == kStatusPlayerTakes;
    if (a.meldsFound == 0) {
        const bool roundhouseAdvice = s.RoundhouseProspect && !p.LiberalReMelding && !s.HintMeldsWinGame;
        if (takes) {
            a.meldText = roundhouseAdvice ? QStringLiteral("You could hold out for a possible Roundhouse. Take a card.")
                                          : QStringLiteral("Nothing to meld. Take a card.");
            a.onlyTake = true;
        } else {
            a.meldText = roundhouseAdvice ? QStringLiteral("You could hold out for a possible Roundhouse.") : kNothingToMeld;
        }
        return;
    }
    if (a.mode == kHintAnalysis) {
        a.meldText = QStringLiteral("Melding Opportunities:") + a.meldText;
        return;
    }
    if (takes) {
        a.meldText = QStringLiteral("You could meld:") + a.meldText;
    } else if (a.sureWinner || s.PlayIntent == kIntentTake) {
        a.meldText = QStringLiteral("And then meld:") + a.meldText;
    } else if (s.PlayIntent == kIntentLeadToWin) {
        a.meldText = QStringLiteral("You might then be able to meld:") + a.meldText;
    } else if (s.PlayIntent == kIntentGiveAway && HumanLeads() && !a.meldText.isEmpty()) {
        a.meldText = QStringLiteral("You might then possibly meld:") + a.meldText;
    } else {
        a.meldText = QStringLiteral("... losing the trick");
        a.note.clear();
    }
    if (a.note.isEmpty() && s.RoundhouseProspect && !s.MarriageHeldForFlush && !p.LiberalReMelding && !s.HintMeldsWinGame) {
        a.note = CrLf + QStringLiteral("(a future Roundhouse is a possibility.)");
    } else if (s.MarriageHeldForFlush) {
        a.note = CrLf + QStringLiteral("(you will win the game with a marriage followed by a flush.)");
    }
}

// The card to play with its heading; empty while the player is to take a card.
QString PlayText(HintAdvice& a) {
    const GameState& g = Game();
    const MeldSearchState& s = MeldSearch();
    if (g.PlayStatus == kStatusPlayerTakes) return {};
    const QString cardLine = a.card == kEmptySlot ? QString() : NewLine + kLineIndent + DescribeCard(a.card);
    QString heading;
    bool namesDixPoints = true;
    if (HumanLeads() && s.PlayIntent != kIntentGiveAway && a.sureWinner) {
        heading = QStringLiteral("You could play (ensuring trick): ");
    } else if (s.PlayIntent >= kIntentLeadToWin) {
        heading = QStringLiteral("You could play: ");
        namesDixPoints = false;
    } else {
        heading = QStringLiteral("You could play (taking trick): ");
    }
    QString text = heading + cardLine;
    if (namesDixPoints && ScoreableDixPlay(a.card)) {
        text += QStringLiteral(" (10 points)");
        a.dixScored = true;
    }
    if (g.PlayPhase == 1) text += NewLine;
    return text;
}

// The cards of the test hand in one hold state: three on the first line, four on each further
// one; "[none]" when there are none.
QString CardList(int holdState) {
    const MeldSearchState& s = MeldSearch();
    QString list;
    int listed = 0;
    for (int slot = 1; slot <= s.TestHandCount; ++slot) {
        const int card = s.TestHand[slot];
        if (card == kEmptySlot || s.CardHoldState[slot] != holdState) continue;
        ++listed;
        if (listed > 1) list += listed % 4 == 0 ? NewLine + kListIndent : QStringLiteral(", ");
        list += DescribeCard(card);
    }
    return listed == 0 ? QStringLiteral("[none]") : list;
}

// The hand analysis: every card of the hand as meldable, holdable or playable.
QString HandListing() {
    return QStringLiteral("Cards in Hand: ") + NewLine + QStringLiteral("        Meldable: ") + CardList(kHoldLocked) + NewLine +
           QStringLiteral("        Holdable: ") + CardList(kHoldKept) + NewLine + QStringLiteral("        Playable:  ") +
           CardList(kHoldFree) + NewLine;
}

// The play text and the meld text joined, or the plain instruction to take a card.
QString JoinedText(HintAdvice& a, const QString& play) {
    const GameState& g = Game();
    if (a.mode == kHintAdvice && g.PlayStatus == kStatusPlayerTakes) {
        if (g.LastTrickWinner != kPlayerSide) {
            a.note.clear();
            a.onlyTake = true;
            return QStringLiteral("Opponent won trick.  Take a card.");
        }
        const bool mayMeld = g.PlayerMayMeld == -1 || (g.PlayerMayMeld == 1 && MeldSearch().ScenarioHasDix);
        if (!mayMeld) {
            a.note.clear();
            a.onlyTake = true;
            return QStringLiteral("Nothing meldable now. Take a card.");
        }
    }
    return play + NewLine + a.meldText;
}

// A dix played for its 10 points that, with the melds, reaches the goal: the advice ends with the
// knock (or the win), in place of the remark that there is nothing to meld. Only a card chosen
// now counts: while the player is to take a card, PlayIntent is an earlier choice's.
void AddWinningDixPlay(HintAdvice& a, QString& text) {
    MeldSearchState& s = MeldSearch();
    const GameState& g = Game();
    const PrefsState& p = Prefs();
    const bool dixPlay = g.PlayStatus == kStatusPlayerPlays && (s.PlayIntent == kIntentDixForGoal || a.dixScored);
    const bool reachesGoal = g.PlayerRoundScore + g.PlayerGameTotal + s.HintMeldPoints + 10 >= g.PointsGoal;
    if (a.mode != kHintAdvice || !dixPlay || !reachesGoal || a.meldText.contains(QLatin1String("... "))) {
        s.HintMeldsWinGame = false;
        return;
    }
    s.HintMeldsWinGame = true;
    // The phrase goes with the line breaks before it, as many as there are.
    if (const int at = static_cast<int>(text.indexOf(kNothingToMeld)); at >= 0) text.truncate(std::max(0, at - 2));
    if (!p.NoKnock) text += WinningLine();
}

}  // namespace

HintAdvice PrepareHint(int mode, int skill, bool automatic, const HintPlayTest& mayPlay) {
    GameState& g = Game();
    MeldSearchState& s = MeldSearch();
    const MayMeldKept mayMeldKept;
    HintAdvice a;
    a.mode = mode;

    s.SkippedMeldType = -1;
    g.WhoseTurn = kPlayerSide;
    s.SkillInEffect = skill;

    LoadHumanSide();
    s.FourOfAKindPoints = FirstFourOfAKindPoints();
    LoadHumanSide();
    s.FlushUsable = kNotJudged;
    s.BlockerValue = SetBlocker();
    ResetTestMeldCheck();
    ResetTestNoRecheck();

    // The card choice runs as after a won trick: the melds it plans are those the player could
    // lay then.
    const bool choosesCard = mode == kHintAdvice && g.PlayStatus != kStatusPlayerTakes && !s.AnalysisOnly;
    if (g.PlayPhase == 1) {
        Phase1PrepareStrategy(kPlayerSide);
        s.DixSearchBlocked = 0;
        if (choosesCard && s.SkillInEffect > 3) {
            // A first choice only prepares the search state; the card is chosen again below.
            g.PlayerMayMeld = -1;
            SelectPlayCard();
            if (StockCount() > 4 || s.DixSearchBlocked != -1) ResetTestNoRecheck();
        }
    }
    const int dixBlocked = s.DixSearchBlocked;
    ResetTestMeldCheck();
    s.DixSearchBlocked = dixBlocked;

    const bool meldTurn = (g.RoundNumber + g.TurnCounter) % 2 == 0 || s.SkillInEffect > 1;
    a.meldsFound = g.PlayPhase == 1 && meldTurn ? SeekScenarioMelds(mode) : 0;

    a.meldText = HintMeldString(mode);
    HoldPlayerScenario();
    if (choosesCard) {
        g.PlayerMayMeld = -1;
        a.card = PlayableCard(SelectPlayCard(), mayPlay);
    }
    AddSideNote(a);
    if (choosesCard && a.card != kEmptySlot && IsTrump(a.card)) {
        a.sureWinner = ValueOf(a.card) == kAce || (HumanLeads() && ValueOf(a.card) >= GetHighestUnseenTrump());
    }

    // The plan "Do It" carries out begins with the move: the take (automatic play only; the
    // player takes the card himself), or the play of the card, after which the melds follow.
    ActionRecord& first = s.HeldPlayerScenario[1];
    if (g.PlayStatus == kStatusPlayerTakes) {
        first[kRecType] = automatic ? kTakeCard : kPlanStart;
    } else {
        first[kRecType] = kPlayCard;
        first[kRecCardCount] = 1;
        RecordCard(first, 1) = a.card;
    }
    RecoverPlayerScenario();
    return a;
}

void ComposeHint(HintAdvice& a) {
    const bool analysis = a.mode == kHintAnalysis;
    if (Game().PlayPhase == 1) {
        ComposeMeldText(a);
    } else if (!analysis && Game().PlayStatus == kStatusPlayerTakes) {
        // A take outside the stock phase plans no melds: the advice is the take.
        a.meldText = QStringLiteral("Nothing to meld. Take a card.");
        a.onlyTake = true;
    }
    const QString play = analysis ? HandListing() : PlayText(a);
    Game().LastHandSlot = FirstPlayerLiveCard() - 1;
    QString text = analysis ? play + NewLine + a.meldText : JoinedText(a, play);
    AddWinningDixPlay(a, text);
    if (text.endsWith(NewLine)) text.chop(1);
    if (analysis) {
        a.speech = QStringLiteral("Hand analysis");
    } else if (a.onlyTake) {
        a.speech = QStringLiteral("You can only take a card");
    } else {
        a.speech = GetRandomText(kHintRemark);
    }
    a.text = text + a.note;
}

QString HintMeldString(int mode) {
    QString text;
    try {
        MeldSearchState& s = MeldSearch();
        const GameState& g = Game();
        const bool forStatusBar = s.StatusMeldHint;
        const QString indent = forStatusBar ? QString() : kLineIndent;
        s.HintMeldPoints = 0;
        if (s.ScenarioCount < 2) return {};
        for (int i = 2; i <= s.ScenarioCount; ++i) {
            const ActionRecord& record = s.Scenario[i];
            if (const QString line = MeldLine(record); !line.isEmpty()) text += NewLine + indent + line;
            const int type = record[kRecType];
            if (type >= kDix && type <= kGrandBinokel) s.HintMeldPoints += record[kRecPoints];
        }
        s.HintMeldsWinGame = mode == kHintAdvice && !Prefs().NoKnock &&
                             g.PlayerRoundScore + g.PlayerGameTotal + s.HintMeldPoints >= g.PointsGoal;
        if (s.HintMeldsWinGame) text += WinningLine();
        if (forStatusBar && !text.isEmpty()) text.remove(0, 1);
    } catch (...) {
        ReportCurrentError(Where("Melding:HintMeldString", mode));
        return {};
    }
    return text;
}

}  // namespace rvz
