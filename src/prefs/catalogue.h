// The catalogue of preferences: one row per stored value with its kind, its variable, the
// default it reads as when missing, the value for which a save leaves it out, and where the
// preferences window and the online rule masks show it. Reading all preferences, saving them,
// the preferences window, the rule masks and the export all work from this one table.
#pragma once

#include "prefs/state.h"

#include <QString>

#include <span>
#include <variant>

namespace rvz {

enum class PrefKind {
    YesNo,      // bool; stored -1 / 0; "True..." reads as -1
    Integer,    // 16-bit
    Long,       // 32-bit
    Colour,     // 32-bit &HBBGGRR, or &H80000000 + a system colour's index
    Text,       // read and written trimmed of nothing but surrounding blanks
    File,       // a full path; "[none]" names no file
    SoundFile,  // as File, and an emptied path is stored as "[none]"
};

enum class PrefSection {
    Player,   // the player's section
    Program,  // "Rovavuzi", the program-wide values
    PreSafe,  // the player's name & "-PreSafe"
};

// Which routines read the value with the rest and write it back.
enum class PrefOwner {
    Options,  // reading all preferences and the full save
    Speech,   // the speech settings' own reader and writer
    Online,   // the online settings' own reader and writer
    Single,   // written on its own where it changes (knock prompt, shut-down, player window...)
};

enum class DefaultRule {
    Fixed,          // defaultNumber / defaultText as given
    ProgramFile,    // the program folder and defaultText
    FactoryColour,  // DefaultColors(defaultNumber)
    Derived,        // worked out while reading: defaultNumber is the "not yet set" marker read
                    // first, derivedNumber the usual outcome
};

enum class StoreRule {
    UnlessDefault,  // left out when equal to the read default
    UnlessValue,    // left out when equal to notStoredNumber / notStoredText
    Always,         // stored at every save; notStoredNumber is a value the variable never holds
    OwnWriter,      // stored by a routine of its own during the save (window size, card size, music)
    Carried,        // taken from the stored section and written back as it was
    Never,          // not written by the save
};

using PrefField = std::variant<std::monostate, bool PrefsState::*, int PrefsState::*, QString PrefsState::*,
                               SecretText PrefsState::*>;

// The numbers a stored value may hold. A number outside is none the game ever stored (a file
// edited by hand, a damaged one): it reads as the value's read default, as a missing value does,
// so that no later step meets it and no save writes it back. A marker ("not yet set", 99 or -999)
// needs no place in a range: read as the default, it is the marker again.
using PrefRange = bool (*)(int);

struct PrefEntry {
    const char* name = "";
    PrefKind kind = PrefKind::YesNo;
    PrefField field{};  // empty for values that no variable holds

    DefaultRule defaultRule = DefaultRule::Fixed;
    int defaultNumber = 0;
    const char* defaultText = "";
    int derivedNumber = 0;
    // nullptr: every number is good (a yes/no value is on for any number but 0).
    PrefRange range = nullptr;

    StoreRule storeRule = StoreRule::UnlessDefault;
    int notStoredNumber = 0;
    const char* notStoredText = "";

    PrefSection section = PrefSection::Player;
    PrefOwner owner = PrefOwner::Options;

    // The preferences window's check box `optnum`(box) that edits it, -1 when none.
    int box = -1;
    const char* caption = "";

    // The online rule mask bit carrying the option ('A' or 'B', 0 for none) and its caption in
    // the list of rule differences.
    char mask = 0;
    int bit = -1;
    const char* maskCaption = "";

    // One of the rule and play options put aside for the length of an online game.
    bool offline = false;
};

// Every row, in the order of the catalogue's groups.
std::span<const PrefEntry> Catalogue();
// The row of a value name (letter case ignored), nullptr when none.
const PrefEntry* FindPref(const QString& name);
// The row of a variable, nullptr when none.
template <class T>
const PrefEntry* FindPref(T PrefsState::*field) {
    for (const PrefEntry& e : Catalogue())
        if (const auto* f = std::get_if<T PrefsState::*>(&e.field); f && *f == field) return &e;
    return nullptr;
}

// The factory colours, in the order of the colour preferences (MainTableColor first).
extern const int kFactoryColors[kColourCount];
// Fills DefaultColors with the factory colours and makes them the current colour preferences.
void ApplyFactoryColors(PrefsState& s = Prefs());

// A number-kind value in its stored form: a yes/no value as -1 or 0.
int PrefNumber(const PrefEntry& e, const PrefsState& s = Prefs());
// Sets a number-kind value from its stored form: for a yes/no value any number but 0 is on.
void SetPrefNumber(const PrefEntry& e, int value, PrefsState& s = Prefs());
QString PrefText(const PrefEntry& e, const PrefsState& s = Prefs());
void SetPrefText(const PrefEntry& e, const QString& value, PrefsState& s = Prefs());

bool IsTextKind(PrefKind kind);

// A number read for a row: itself when the row's range holds it, else `fallback` (the default the
// reading gives the row when the value is missing).
int NumberInRange(const PrefEntry& e, int number, int fallback);

// The read default of a number-kind or text-kind row (derived rows give their marker or their
// fixed text; a program file is joined to the program folder).
int DefaultNumber(const PrefEntry& e, const PrefsState& s = Prefs());
QString DefaultText(const PrefEntry& e);

// Gives every value that a variable holds its read default (derived ones their usual outcome:
// rovavuzi, a multi-meldable dix, the effects on, the window size 480).
void ApplyCatalogueDefaults(PrefsState& s);

}  // namespace rvz
