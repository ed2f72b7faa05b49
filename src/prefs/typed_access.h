// The normal way in to every stored setting: typed reads that never fail (a missing or
// unreadable value gives the caller's default), writes that store nothing when the value equals
// the caller's not-stored value, and the deletion of a section or of one value.
//
// A section is named as the game names it: "" the maker's values, "Rovavuzi" the program-wide
// values, the player's name, the player's name & "-PreSafe" (see store.h). Once the shut-down has
// set the player name to the finishing sentinel, IniWrite and IniWriteString store nothing more
// under that name; the program-wide and maker's values are still written.
#pragma once

#include <QString>

#include <variant>

namespace rvz {

// The text stored for a file value that names no file.
inline constexpr const char* kNoFile = "[none]";

// A value handed to IniWrite: a number or a text. A yes/no value is the number -1 or 0. Two
// values are equal when both are numbers of equal value or both texts of equal characters; a
// text never equals a number (so " 2" is stored even where 2 is not).
class IniValue {
public:
    IniValue(int n) : v_(static_cast<double>(n)) {}
    IniValue(double n) : v_(n) {}
    IniValue(bool b) : v_(b ? -1.0 : 0.0) {}
    IniValue(const QString& t) : v_(t) {}
    IniValue(const char* t) : v_(QString::fromUtf8(t)) {}

    bool IsText() const { return std::holds_alternative<QString>(v_); }
    // The stored form: a number in its plain text form ("-1", "54001", "2.5").
    QString Text() const;
    bool operator==(const IniValue&) const = default;

private:
    std::variant<double, QString> v_;
};

// A 16-bit integer: a number rounded halves to even, a text beginning "True" -1, anything else 0;
// a number outside -32768..32767 gives the default.
int IniReadInteger(const QString& section, const QString& valueName, int defaultValue);
// A 32-bit integer: a number rounded halves to even, anything else 0; out of range the default.
int IniReadLong(const QString& section, const QString& valueName, int defaultValue);
// The text without surrounding blanks.
QString IniReadString(const QString& section, const QString& valueName, const QString& defaultValue);
// The path of an existing file, or "": "[none]" gives ""; a path whose file is gone gives the
// default when that file exists, else "" (a path whose file name is "[none]" stays as stored).
QString IniReadFilename(const QString& section, const QString& valueName, const QString& defaultPath);

void IniWrite(const QString& section, const QString& valueName, const IniValue& value, const IniValue& notWrittenIf);
// Not stored when the texts differ only in surrounding blanks or letter case; stored unchanged.
void IniWriteString(const QString& section, const QString& valueName, const QString& text, const QString& notWrittenIf);
// As IniWriteString, without the finishing test; an empty path is stored as "[none]".
void IniWriteSoundFile(const QString& section, const QString& valueName, const QString& path,
                       const QString& notWrittenIf);

// Deletes a player's section (or its "-PreSafe" copy). The maker's key and the program key are
// never deleted this way: they hold other programs' and every player's values.
void IniDelete(const QString& section);
// Deletes one value of application & "\" & section.
void IniDeleteValue(const QString& application, const QString& section, const QString& valueName);

// True for the finishing sentinel in any letter case.
bool IsFinishingSection(const QString& section);

}  // namespace rvz
