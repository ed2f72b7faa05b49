// The layer through which every stored setting is touched: keys below the maker's key
// "Software\Farrowdale Games" of the settings store, and the sections of the game mapped to them:
//
//   ""                      the maker's key: values shared by the maker's programs
//   "Rovavuzi"              the program key: program-wide values
//   <player>                "Rovavuzi\<player>": the player's preferences
//   <player> & "-PreSafe"   "Rovavuzi\<player>-PreSafe": the copy kept for safe mode
//
// Older versions kept sections in a settings store of their own; this platform never had one, so
// that older store is an empty source: a section whose key is missing reads as all defaults.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace rvz {

inline constexpr const char* kMakerKey = "Software\\Farrowdale Games";
inline constexpr const char* kProgramSection = "Rovavuzi";

// A key path relative to the maker key ("" the maker key itself). Values are text.

// The stored text, or `defaultText` when the value cannot be read. An empty value reads as "".
QString RegistryRead(const QString& path, const QString& valueName, const QString& defaultText);
// Stores the text, creating the key; a write that fails is lost without a message.
void RegistryWrite(const QString& path, const QString& valueName, const QString& text);
// Deletes the key; a missing key or one with keys below it is left alone.
void RegistryDelete(const QString& path);
void RegistryDeleteValue(const QString& path, const QString& valueName);
bool RegistryExists(const QString& path);
// The names of the keys directly below the key.
QStringList RegistrySubkeys(const QString& path);
// Makes the key at `to` hold exactly the values of the key at `from`, each in its stored form
// (none when `from` is missing); the keys below either are left alone. False when the store could
// not be written.
bool RegistryCopyValues(const QString& from, const QString& to);

// The key path of a section: "" for "", the application itself for a section equal to it (case
// matters), else application & "\" & section.
QString ResolveSection(const QString& application, const QString& section);

// Notes whether the section at `path` lives only in the older settings store (its key is
// missing). The answer stands until a different path is tested.
void CheckWhichRegSect(const QString& path);

// The older settings store: an empty source here. A value it does not hold is std::nullopt.
namespace legacy {
std::optional<QString> Read(const QString& section, const QString& valueName);
void DeleteSection(const QString& section);
void DeleteValue(const QString& section, const QString& valueName);
}  // namespace legacy

}  // namespace rvz
