/*
 * Moves catalogue rows between their variables and the settings store. The owner-wide loops pick
 * the rows and ask for each one's section; the single-row functions then choose the store call by
 * the row's kind. The section follows the player name current at that moment, so changing that
 * name redirects later reads and writes.
 */
#include "prefs/pref_io.h"

#include "core/state.h"
#include "prefs/store.h"
#include "prefs/typed_access.h"

namespace rvz {

namespace {

IniValue NotStoredNumber(const PrefEntry& e) {
    if (e.storeRule == StoreRule::UnlessDefault) return DefaultNumber(e);
    return e.notStoredNumber;
}

// The text is compared with the value about to be written, so a rule that always stores needs one
// that differs from it: "abc" gives "abcX".
QString NotStoredText(const PrefEntry& e, const QString& value) {
    switch (e.storeRule) {
        case StoreRule::UnlessDefault:
            return DefaultText(e);
        case StoreRule::Always:
            return value + QStringLiteral("X");  // never equal: always stored
        default:
            return QString::fromUtf8(e.notStoredText);
    }
}

}  // namespace

// For a player named "Ann" a PreSafe row lives in "Ann-PreSafe" and a Player row in "Ann".
QString SectionOf(const PrefEntry& e) {
    switch (e.section) {
        case PrefSection::Program:
            return QString::fromLatin1(kProgramSection);
        case PrefSection::PreSafe:
            return Core().PlayerName + QStringLiteral("-PreSafe");
        case PrefSection::Player:
            break;
    }
    return Core().PlayerName;
}

void ReadPref(const PrefEntry& e, const QString& section) {
    const QString name = QString::fromUtf8(e.name);
    const bool derived = e.defaultRule == DefaultRule::Derived;
    switch (e.kind) {
        case PrefKind::YesNo:
        case PrefKind::Integer: {
            // The fallback serves twice, for a missing number and for one out of range. A derived
            // row takes it from its variable, which must therefore be set before the read.
            const int fallback = derived ? PrefNumber(e) : DefaultNumber(e);
            SetPrefNumber(e, NumberInRange(e, IniReadInteger(section, name, fallback), fallback));
            break;
        }
        case PrefKind::Long:
        case PrefKind::Colour: {
            const int fallback = derived ? PrefNumber(e) : DefaultNumber(e);
            SetPrefNumber(e, NumberInRange(e, IniReadLong(section, name, fallback), fallback));
            break;
        }
        case PrefKind::Text:
            SetPrefText(e, IniReadString(section, name, derived ? PrefText(e) : DefaultText(e)));
            break;
        case PrefKind::File:
        case PrefKind::SoundFile:
            // File rows take the fixed default even when their rule is derived.
            SetPrefText(e, IniReadFilename(section, name, DefaultText(e)));
            break;
    }
}

void WritePref(const PrefEntry& e, const QString& section) {
    const QString name = QString::fromUtf8(e.name);
    switch (e.kind) {
        case PrefKind::YesNo:
        case PrefKind::Integer:
        case PrefKind::Long:
        case PrefKind::Colour:
            IniWrite(section, name, PrefNumber(e), NotStoredNumber(e));
            break;
        case PrefKind::Text:
        case PrefKind::File: {
            const QString value = PrefText(e);
            IniWriteString(section, name, value, NotStoredText(e, value));
            break;
        }
        case PrefKind::SoundFile:
            // Sound files are compared with their default text, whatever the row's store rule.
            IniWriteSoundFile(section, name, PrefText(e), DefaultText(e));
            break;
    }
}

// Rows without a variable (index 0) are skipped, as there is nowhere to put the value. Store rules
// play no part here, so a row that is never written back is still read.
void ReadPrefs(PrefOwner owner) {
    for (const PrefEntry& e : Catalogue())
        if (e.owner == owner && e.field.index() != 0) ReadPref(e, SectionOf(e));
}

void WritePrefs(PrefOwner owner) {
    for (const PrefEntry& e : Catalogue())
        if (e.owner == owner && e.field.index() != 0 && e.storeRule != StoreRule::Never &&
            e.storeRule != StoreRule::OwnWriter && e.storeRule != StoreRule::Carried)
            WritePref(e, SectionOf(e));
}

}  // namespace rvz
