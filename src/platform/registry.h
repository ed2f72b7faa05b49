// The settings store in place of the Windows registry: a tree of keys below the current user's
// root, each key holding named values (text or binary). Key paths join key names with "\", as
// "Software\Farrowdale Games\Rovavuzi\Fred"; a key name may hold any other character.
// Key and value names are matched ignoring letter case and keep the case they were created with.
//
// The whole tree lives in one file in the config folder, "Farrowdale Games/registry.json",
// readable by its owner only. Every change reaches the disk by writing a new file and renaming
// it over the old one, so a crash or a full disk leaves the old file intact. A file that cannot
// be read or parsed is moved aside (never overwritten), the store starts empty and a notice
// says so; when it cannot even be moved aside the store stays read-only for the run.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace rvz::registry {

// The stored form of a value. Reading a value as text gives the text of a binary value's bytes.
enum class ValueKind { Text, Binary };

bool KeyExists(const QString& path);
// Creates the key and every missing key above it (not deeper than 64 levels).
bool CreateKey(const QString& path);

// std::nullopt when the key or the value is missing; an empty value reads as "".
std::optional<QString> ReadText(const QString& path, const QString& name);
std::optional<QByteArray> ReadBinary(const QString& path, const QString& name);
std::optional<ValueKind> KindOf(const QString& path, const QString& name);

// Create the key when missing. False when the store could not be written (the change is then
// not kept in memory either), or when the key lies deeper than 64 levels, which the file does
// not hold.
bool WriteText(const QString& path, const QString& name, const QString& text);
bool WriteBinary(const QString& path, const QString& name, const QByteArray& data);

// False when there was nothing to delete or the store could not be written.
bool DeleteValue(const QString& path, const QString& name);
// Deletes a key with its values, but only when it has no subkeys.
bool DeleteKey(const QString& path);

QStringList ValueNames(const QString& path);
QStringList SubkeyNames(const QString& path);

// While a Batch lives, changes are collected in memory and written in one replace when the
// outermost Batch ends: a group of changes reaches the disk completely or not at all.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // Writes now; false when the write failed (the changes are then dropped and the store
    // reloaded from disk). Called by the destructor of the outermost Batch when not called before.
    bool Commit();
    // Drops every change made since the outermost Batch began: the store reads the file again
    // and no Batch of the group writes anything (for a group abandoned half-way).
    void Discard();

private:
    bool done_ = false;
};

// Writes at once what the batches under way hold (for a process that ends without leaving them);
// the batches go on as before.
void WriteHeldChanges();

// The file the store lives in.
QString StoreFile();
// A notice for the user about the store, its lines broken for a message box, taken once; "" when
// none: a file that was not an
// ordinary, readable settings file and was set aside, or the first write of the run that failed
// (with the reason; the later ones fail silently).
QString TakeNotice();
// Called whenever a notice arises (it may arise inside any access): the handler must not use
// the store at once, only note that a notice waits.
void SetNoticeHandler(std::function<void()> handler);
// Forgets what was loaded; the next access reads the file again (tests change roots).
void Reset();

}  // namespace rvz::registry
