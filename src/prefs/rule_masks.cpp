/*
 * Packs the rule options into two integers and unpacks them by walking the catalogue, whose
 * entries name the mask and bit an option belongs to. The game played is no such entry: it is
 * added from GameType when packing and settled from both masks when unpacking, with DecodedBinokel
 * carrying mask A's part over to the decoding of mask B. Two peers' masks are compared bit by bit
 * to word their differences. The same catalogue, filtered by its offline mark instead, serves to
 * put options aside, bring them back and count them.
 */
#include "prefs/rule_masks.h"

#include "core/error.h"
#include "prefs/catalogue.h"
#include "prefs/neighbours.h"
#include "prefs/state.h"

namespace rvz {

namespace {

constexpr int kMaskABits = 24;
constexpr int kMaskBBits = 11;

bool HasBit(int mask, int bit) { return (mask >> bit) & 1; }

// The bits of the game played, which no single option carries.
int GameBits(char mask) {
    // A GameType of 0, 1 or 2 sets one game bit across the two masks: 2 gives 1 << 14 = 16384 in
    // A, 1 gives 128 in B and 0 gives 512 in B.
    const int game = Prefs().GameType;
    if (mask == 'A') return game == 2 ? 1 << kBinokelBitA : 0;
    return (game == 1 ? 1 << kBeziqueBitB : 0) | (game == 0 ? 1 << kRovavuziBitB : 0);
}

int Encode(char mask) {
    int result = 0;
    // Whatever is not zero counts as on, so 1 and -1 both set the bit.
    for (const PrefEntry& e : Catalogue())
        if (e.mask == mask && PrefNumber(e) != 0) result |= 1 << e.bit;
    return result | GameBits(mask);
}

void Decode(char mask, int bits) {
    // Options whose bit is clear are written too, as 0, so nothing of the earlier choice survives
    // in this mask. The game bits are left to the callers.
    for (const PrefEntry& e : Catalogue())
        if (e.mask == mask) SetPrefNumber(e, HasBit(bits, e.bit) ? -1 : 0);
}

void AppendDifferences(QString& text, char mask, int bitCount, int peer, int own, const QString& gameName) {
    for (int bit = 0; bit < bitCount; ++bit) {
        if (HasBit(peer, bit) == HasBit(own, bit)) continue;
        text += QStringLiteral("\r\n");
        // Worded from the peer's side: with own 2 and peer 1, bit 0 reads "Enabled" and bit 1
        // "Disabled".
        text += HasBit(own, bit) ? QStringLiteral("     Disabled: ") : QStringLiteral("     Enabled: ");
        text += RuleMaskCaption(mask, bit, gameName);
    }
}

// The captions that name a game, with the place of the name.
struct GameNamedCaption {
    char mask;
    int bit;
    const char* pattern;
};
constexpr GameNamedCaption kGameNamedCaptions[] = {
    {'A', 6, "Red %1 (P)"},
    {'A', 18, "Switch %1 Suits (B)"},
    {'A', 9, "Double %1 (P/K/B)"},
    {'B', 5, "Grand %1 (K)"},
};

}  // namespace

QString RuleMaskCaption(char mask, int bit) {
    if (mask == 'A' && bit == kBinokelBitA) return QStringLiteral("Binokel");
    if (mask == 'B' && bit == kBeziqueBitB) return QStringLiteral("Rorizid");
    if (mask == 'B' && bit == kRovavuziBitB) return QStringLiteral("Rovavuzi");
    for (const PrefEntry& e : Catalogue())
        if (e.mask == mask && e.bit == bit) return QString::fromUtf8(e.maskCaption);
    return {};
}

QString RuleMaskCaption(char mask, int bit, const QString& gameName) {
    // These patterns come before the catalogue's fixed captions: 'A', bit 6 and "Binokel" give
    // "Red Binokel (P)".
    for (const GameNamedCaption& c : kGameNamedCaptions)
        if (c.mask == mask && c.bit == bit) return QString::fromLatin1(c.pattern).arg(gameName);
    return RuleMaskCaption(mask, bit);
}

QString RuleMaskGameName(int maskA, int maskB) {
    if (HasBit(maskB, kRovavuziBitB)) return RuleMaskCaption('B', kRovavuziBitB);
    if (HasBit(maskB, kBeziqueBitB)) return RuleMaskCaption('B', kBeziqueBitB);
    if (HasBit(maskA, kBinokelBitA)) return RuleMaskCaption('A', kBinokelBitA);
    return RuleMaskCaption('B', kRovavuziBitB);
}

int OnlinePrefsEncodeA() {
    try {
        return Encode('A');
    } catch (...) {
        ReportCurrentError(Where("Options:OnlinePrefsEncodeA"));
    }
    return 0;
}

int OnlinePrefsEncodeB() {
    try {
        return Encode('B');
    } catch (...) {
        ReportCurrentError(Where("Options:OnlinePrefsEncodeB"));
    }
    return 0;
}

void OnlinePrefsDecodeA(int mask) {
    try {
        Decode('A', mask);
        // GameType stays as it was until OnlinePrefsDecodeB reads this flag.
        Prefs().DecodedBinokel = HasBit(mask, kBinokelBitA);
    } catch (...) {
        ReportCurrentError(Where("Options:OnlinePrefsDecodeA", mask));
    }
}

void OnlinePrefsDecodeB(int mask) {
    try {
        PrefsState& p = Prefs();
        Decode('B', mask);
        p.DecodedBezique = HasBit(mask, kBeziqueBitB);
        p.GameType = p.DecodedBinokel ? 2 : p.DecodedBezique ? 1 : 0;
    } catch (...) {
        ReportCurrentError(Where("Options:OnlinePrefsDecodeB", mask));
    }
}

QString OnlinePrefsDiscrepencies() {
    try {
        const OnlinePrefsNeighbour& online = *PrefsNeighbours().online;
        const int ownA = online.DefaultRuleMaskA();
        const int ownB = online.DefaultRuleMaskB();
        // The captions as the online-rules window shows them for the player's masks.
        const QString gameName = RuleMaskGameName(ownA, ownB);
        QString text;
        AppendDifferences(text, 'A', kMaskABits, online.PeerRuleMaskA(), ownA, gameName);
        AppendDifferences(text, 'B', kMaskBBits, online.PeerRuleMaskB(), ownB, gameName);
        return text;
    } catch (...) {
        ReportCurrentError(Where("Options:OnlinePrefsDiscrepencies"));
    }
    return {};
}

void OfflineOptions(int mode) {
    try {
        PrefsState& p = Prefs();
        if (mode == 1) {
            // Putting aside a second time replaces the first set instead of adding to it.
            p.OfflineOptionSave.clear();
            for (const PrefEntry& e : Catalogue())
                if (e.offline) p.OfflineOptionSave.push_back(PrefNumber(e));
            return;
        }
        if (p.OfflineOptionSave.empty()) return;  // nothing was put aside: nothing to bring back
        // The saved values carry no names and are matched by position, so this loop must keep the
        // order and the filter of the one that saved them.
        std::size_t i = 0;
        for (const PrefEntry& e : Catalogue())
            if (e.offline && i < p.OfflineOptionSave.size()) SetPrefNumber(e, p.OfflineOptionSave[i++]);
        // Comes after the loop, so that the card display gets the value as restored.
        PrefsNeighbours().cardDisplay->SetOpponentFaceUp(p.ShowOpponent);
    } catch (...) {
        ReportCurrentError(Where("Options:OfflineOptions", mode));
    }
}

int CountSetOptions() {
    int count = 0;
    try {
        for (const PrefEntry& e : Catalogue()) {
            // GameType is a choice among games, not a switch: counted, games 1 and 2 would each
            // look like one more option set.
            if (!e.offline || e.field == PrefField(&PrefsState::GameType)) continue;
            const int value = PrefNumber(e);
            const bool tournament = e.field == PrefField(&PrefsState::TournamentSequenceCode);
            // A tournament code of -1 is not counted, while -1 in another option is.
            if (tournament ? value > 0 : value != 0) ++count;
        }
    } catch (...) {
        ReportCurrentError(Where("Options:CountSetOptions"));
    }
    return count;
}

}  // namespace rvz
