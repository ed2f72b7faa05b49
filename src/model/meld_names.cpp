/*
 * Turns meld codes into names and refusal codes into messages. The preferences are read afresh on
 * each call, so a change of game type or pack shows in the next name. The two public name
 * functions share MeldName and differ only in the call they report on an error, after which they
 * return an empty string.
 */
#include "model/meld_names.h"

#include "core/error.h"
#include "core/rule_messages.h"
#include "model/state.h"
#include "prefs/state.h"

namespace rvz {

namespace {

// Names that differ between rovavuzi, bezique and binokel; any other game type has none.
QString ByGame(const char* rovavuzi, const char* bezique, const char* binokel) {
    // Each of the three games has its own word, so an unknown game type gets an empty name here,
    // while RovavuziOrOther falls back to its first wording.
    switch (Prefs().GameType) {
        case 0: return QString::fromLatin1(rovavuzi);
        case 1: return QString::fromLatin1(bezique);
        case 2: return QString::fromLatin1(binokel);
        default: return {};
    }
}

// Names that only bezique and binokel word differently; every other game type uses rovavuzi's.
QString RovavuziOrOther(const char* rovavuzi, const char* other) {
    const int game = Prefs().GameType;
    return QString::fromLatin1(game == 1 || game == 2 ? other : rovavuzi);
}

// The case numbers are the values of the constants in meld_codes.h and must change with them.
// Codes without a case, such as 14, 25 or the play actions 1 and 2, give an empty name. Type 9
// reads "Hundred Aces" in game 0 and "Four Aces" in games 1 and 2.
QString MeldName(int meldType) {
    const bool seven = Prefs().Stock64;
    switch (meldType) {
        case 3: return seven ? QStringLiteral("Seven") : QStringLiteral("Dix");
        case 4: return seven ? QStringLiteral("Exchanged Seven") : QStringLiteral("Exchanged Dix");
        case 5: return ByGame("Rovavuzi", "Rorizid", "Binokel");
        case 6: return RovavuziOrOther("Forty Jacks", "Four Jacks");
        case 7: return RovavuziOrOther("Sixty Queens", "Four Queens");
        case 8: return RovavuziOrOther("Eighty Kings", "Four Kings");
        case 9: return RovavuziOrOther("Hundred Aces", "Four Aces");
        case 10: return RovavuziOrOther("Marriage", "Common Marriage");
        case 11: return QStringLiteral("Royal Marriage");
        case 12: return ByGame("Flush", "Royal Sequence", "Trump Family");
        case 13: return QStringLiteral("Roundhouse");
        case 15: return ByGame("Double Rovavuzi", "Double Rorizid", "Double Binokel");
        case 16: return ByGame("Sequence", "Common Sequence", "Family");
        case 17: return RovavuziOrOther("Double Marriage", "Double Common Marriage");
        case 18: return QStringLiteral("Double Royal Marriage");
        case 19: return ByGame("Double Sequence", "Double Common Sequence", "Double Family");
        case 20: return ByGame("Double Flush", "Double Royal Sequence", "Double Trump Family");
        case 21: return QStringLiteral("Eight Jacks");
        case 22: return QStringLiteral("Eight Queens");
        case 23: return QStringLiteral("Eight Kings");
        case 24: return QStringLiteral("Eight Aces");
        case 26: return QStringLiteral("Grand Binokel");
        default: return {};
    }
}

// The message code of a refusal; 0 when the refusal has none.
int RefusalMessage(int refusal) {
    // The message codes do not follow the refusals in order (-1 gives 144, -3 gives 143), so they
    // are listed instead of calculated.
    switch (refusal) {
        case -1: return 144;
        case -2: return 145;
        case -3: return 143;
        case -4: return 146;
        case -5: return 147;
        case -6: return 148;
        case -7: return 149;
        case -8: return 1491;
        case -9: return 1492;
        case -10: return 1493;
        // The one refusal that depends on the selection: one highlighted card gives 21, two give
        // 22. HiliteCount must be current, as CheckPlayerHiliteCount leaves it.
        case -11: return Game().HiliteCount < 2 ? 21 : 22;
        default: return 0;
    }
}

}  // namespace

QString DescribeMeld(int meldType) {
    try {
        return MeldName(meldType);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:DescribeMeld", meldType));
    }
    return {};
}

QString SpokenMeld(int meldType) {
    try {
        return MeldName(meldType);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:SpokenMeld", meldType));
    }
    return {};
}

void DispMeldError(int refusal) {
    try {
        // 0 means there is no message, so an unknown refusal shows nothing.
        if (int message = RefusalMessage(refusal); message != 0) ErrorMessage(message);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:DispMeldError", refusal));
    }
}

}  // namespace rvz
