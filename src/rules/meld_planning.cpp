#include "rules/meld_planning.h"

#include "core/error.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/parameters.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/card_choice.h"
#include "rules/meld_table.h"
#include "rules/recognisers.h"
#include "rules/scan_order.h"
#include "rules/scenario.h"
#include "rules/search_state.h"
#include "rules/test_hand.h"

namespace rvz {

namespace {

// The planned dix a side does not need is given up (it stays in the plan as a start-type entry
// worth nothing) when the other melds already bring it 10 or more past the goal. True when one was.
bool GiveUpNeedlessDix() {
    MeldSearchState& s = MeldSearch();
    if (Prefs().DixMeld || AnalysedSideScore() + PointsInScen() - Game().PointsGoal < 10) return false;
    for (int r = 1; r <= s.ScenarioCount; ++r) {
        ActionRecord& record = s.Scenario[r];
        if (record[kRecType] == kDix) {
            record[kRecType] = kPlanStart;
            record[kRecPoints] = 0;
            return true;
        }
    }
    return false;
}

// While it runs, dixes must be melded: a dix is found even with the other dix turned up.
class DixMeldForced {
public:
    DixMeldForced() : saved_(Prefs().DixMeld) { Prefs().DixMeld = true; }
    ~DixMeldForced() { Prefs().DixMeld = saved_; }
    DixMeldForced(const DixMeldForced&) = delete;
    DixMeldForced& operator=(const DixMeldForced&) = delete;

private:
    bool saved_;
};

}  // namespace

bool DoMeldSeek(int entry) {
    try {
        const MeldScanEntry e = MeldSearch().MeldScanOrder[entry];
        switch (e.MeldType) {
            case kDix: return FoundDix(e.SearchMode);
            case kRovavuzi: return FoundRovavuzi(e.SearchMode);
            case kDoubleRovavuzi: return FoundDoubleRovavuzi(e.SearchMode);
            case kGrandBinokel: return FoundGrandBinokel(e.SearchMode);
            case kMarriage:
            case kRoyalMarriage: return FoundMarriage(e.SuitOrValue, e.SuitKind, e.SearchMode);
            case kDoubleMarriage:
            case kDoubleRoyalMarriage: return FoundDoubleMarriage(e.SuitOrValue, e.SuitKind, e.SearchMode);
            case kFlush:
            case kSequence: return FoundFlushSeq(e.SuitOrValue, e.SuitKind, e.SearchMode);
            case kDoubleSequence:
            case kDoubleFlush: return FoundDoubleSequence(e.SuitOrValue, e.SuitKind, e.SearchMode);
            case kFourJacks:
            case kFourQueens:
            case kFourKings:
            case kFourAces: return FoundSet(e.SuitOrValue, e.SearchMode);
            case kEightJacks:
            case kEightQueens:
            case kEightKings:
            case kEightAces: return FoundDoubleSet(e.SuitOrValue, e.SearchMode);
            case kRoundhouse: return FoundRoundhouse(e.SearchMode);
            default: return false;
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:DoMeldSeek", entry));
    }
    return false;
}

int SeekScenarioMelds(int meldRequest) {
    try {
        MeldSearchState& s = MeldSearch();
        const GameState& g = Game();
        s.DixExchangeTaken = 0;
        s.TestTurnUpCard = g.Deck[g.DeckSize];
        ResetTestNoRecheck();
        if (s.SkillInEffect == 0) return 0;

        const bool oneWithCard = meldRequest > 1000;
        const int allowance = oneWithCard ? 1 : meldRequest;
        const int mode = oneWithCard ? meldRequest - 1000 : kAnyMeld;
        const bool dixFree = DicesAreFree();
        int count = 0;

        // The dix first. A free dix goes beside the turn's meld. Otherwise, at the top skill, an
        // exchange that brings a king, ten or ace into the hand early in the round is the meld.
        bool freeDixPlanned = false;
        int exchangeCard = 0;
        if (dixFree) {
            if (FoundDix(mode)) {
                freeDixPlanned = true;
                s.ScenarioHasDix = true;
                count = 1;
            }
        } else if (allowance == 1 && s.SkillInEffect == 5 && FoundDix(mode)) {
            exchangeCard = s.DixExchangeTaken;
            if (exchangeCard != 0 && ValueOf(exchangeCard) >= kKing && StockCount() > 6) {
                s.ScenarioHasDix = true;
                count = 1;
            } else {
                ReInitMeldSearch();
            }
        }

        s.MeldScanCount = 0;
        SetMeldScanOrder(mode, true);
        for (int i = 1; i <= s.MeldScanCount && !s.ScenarioFull; ++i) {
            const bool dixEntry = s.MeldScanOrder[i].MeldType == kDix;
            const bool run = count == 0 || (count == 1 && freeDixPlanned) || allowance == 4 || Prefs().MultiMeld ||
                             (dixEntry && dixFree);
            if (run && DoMeldSeek(i)) {
                ++count;
                if (dixEntry) s.ScenarioHasDix = true;
            }
        }

        // Near the goal the dix in hand is planned even with the other dix turned up.
        if (!s.ScenarioFull && g.PointsGoal - (AnalysedSideScore() + PointsInScen()) <= 10 && !Prefs().DixMeld) {
            const DixMeldForced forced;
            FoundDix(kAnyMeld);
        }
        if (s.ScenarioHasDix) GiveUpNeedlessDix();

        // A small meld is not worth as much as exchanging the dix for a jack or better: the plan
        // becomes the exchange alone.
        if (exchangeCard != 0 && count > 0 && !s.ScenarioFull) {
            const int lastType = s.Scenario[s.ScenarioCount][kRecType];
            if (lastType != kExchangedDix && MeldPointScore(lastType) <= 40 && ValueOf(exchangeCard) >= kJack) {
                ResetTestMeldCheck();  // loads the analysed side anew
                ResetTestNoRecheck();
                s.DixExchangeTaken = 0;
                s.TestTurnUpCard = g.Deck[g.DeckSize];
                FoundDix(mode);
                count = 1;
            }
        }
        return count;
    } catch (...) {
        ReportCurrentError(Where("Melding:SeekScenarioMelds", meldRequest));
    }
    return 0;
}

int SeekBestMeld(int searchMode) {
    int result = 0;
    try {
        MeldSearchState& s = MeldSearch();
        const GameState& g = Game();
        if (s.SkillInEffect == 0) return 0;
        s.DixExchangeTaken = 0;
        s.TestTurnUpCard = g.Deck[g.DeckSize];
        const bool found = FoundDix(searchMode);
        const int taken = s.DixExchangeTaken;
        const bool exchangePays = found && taken != 0 && ValueOf(taken) > DixValue() &&
                                  (ValueOf(taken) >= kJack || s.SkillInEffect < 5);
        const bool mayMeld = s.TestMayMeld == 1 || s.TestMayMeld == -1;
        const bool dixFree = DicesAreFree();
        if (!s.StatusMeldSearch) {
            if (exchangePays && mayMeld) {
                // The exchange is the meld, left recorded with the hand exchanged.
                if (!dixFree || s.SkillInEffect < 4) return kExchangedDix;
                s.DixExchangeApplied = true;
            } else if (exchangePays) {
                s.DixExchangeApplied = true;
            }
        } else if (dixFree && mayMeld && exchangePays) {
            s.DixExchangeApplied = true;
        }

        ResetTestMeldCheck();
        ResetTestNoRecheck();
        // The scan sees the hand after the exchange, with the turned-up card in place of the dix.
        if (s.DixExchangeApplied && s.DixExchangeTaken != 0) {
            for (int slot = 1; slot <= s.TestHandCount; ++slot) {
                if (s.TestHand[slot] / 10 == s.ExchangedDix / 10) {
                    s.TestHand[slot] = s.DixExchangeTaken;
                    break;
                }
            }
        }

        s.MeldScanCount = 0;
        SetMeldScanOrder(searchMode, false);
        for (int i = 1; i <= s.MeldScanCount && !s.ScenarioFull; ++i) {
            if (DoMeldSeek(i)) {
                const int type = s.MeldScanOrder[i].MeldType;
                result = searchMode == kAnyMeld && type == kDix && s.DixExchangeTaken != 0 ? kExchangedDix : type;
                break;
            }
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:SeekBestMeld", searchMode));
    }
    return result;
}

int SeekPlayerMelds(int searchMode) {
    int result = 0;
    MeldSearchState& s = MeldSearch();
    const int savedSkill = s.SkillInEffect;
    try {
        SetTestPlayer();
        s.SkillInEffect = 5;
        s.DixExchangeApplied = false;
        s.BlockerValue = SetBlocker();
        ResetTestMeldCheck();
        ResetTestNoRecheck();
        result = SeekBestMeld(searchMode);
    } catch (...) {
        ReportCurrentError(Where("Melding:SeekPlayerMelds", searchMode));
    }
    s.SkillInEffect = savedSkill;
    return result;
}

int SeekAllTestMeldables() {
    try {
        ResetTestMeldCheck();
        ResetTestNoRecheck();
        const int now = SeekMeldablesPass(kAnyMeld);
        return now + SeekMeldablesPass(kProspectPass);
    } catch (...) {
        ReportCurrentError(Where("Melding:SeekAllTestMeldables"));
    }
    return 0;
}

int SeekMeldablesPass(int searchMode) {
    try {
        MeldSearchState& s = MeldSearch();
        const GameState& g = Game();
        if (s.SkillInEffect == 0) return 0;
        int count = 0;
        int skipsLeft = s.ScenarioSkipCount;
        s.DixExchangeTaken = 0;
        s.TestTurnUpCard = g.Deck[g.DeckSize];
        ResetTestNoRecheck();

        // The melds given up in this decision are found again first; each time as many have been
        // found as remain to pass, the search starts over without them.
        const auto skipCheck = [&] {
            if (skipsLeft > 0 && skipsLeft == count) {
                ResetTestMeldCheck();
                ResetTestNoRecheck();
                count = 0;
                --skipsLeft;
            }
        };
        if (DicesAreFree() && FoundDix(searchMode)) {
            ++count;
            skipCheck();
        }
        s.MeldScanCount = 0;
        SetMeldScanOrder(searchMode, false);
        for (int i = 1; i <= s.MeldScanCount && !s.ScenarioFull; ++i) {
            if (DoMeldSeek(i)) {
                ++count;
                skipCheck();
            }
        }
        if (GiveUpNeedlessDix()) --count;
        return count;
    } catch (...) {
        ReportCurrentError(Where("Melding:SeekMeldablesPass", searchMode));
    }
    return 0;
}

}  // namespace rvz
