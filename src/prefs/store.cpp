/*
 * Turns relative key paths into full ones below the maker's key and passes the work to the
 * registry layer. Callers first map a section to a path with ResolveSection, then hand that path
 * to the Registry functions, which add the maker's key through FullPath. Exceptions there end in
 * ReportCurrentError and a plain fallback result. CheckWhichRegSect keeps its last answer in
 * Prefs(), where the typed reads look it up before choosing a store.
 */
#include "prefs/store.h"

#include "core/error.h"
#include "platform/registry.h"
#include "prefs/state.h"

namespace rvz {

namespace {

// An empty path must not leave a trailing backslash, so it gives the maker's key itself.
QString FullPath(const QString& path) {
    const QString maker = QString::fromLatin1(kMakerKey);
    return path.isEmpty() ? maker : maker + QLatin1Char('\\') + path;
}

}  // namespace

QString RegistryRead(const QString& path, const QString& valueName, const QString& defaultText) {
    try {
        // The machine-wide voice registrations of another platform do not exist here.
        if (path.contains(QStringLiteral("Voices\\Tokens"))) return defaultText;
        std::optional<QString> text = registry::ReadText(FullPath(path), valueName);
        if (!text) return defaultText;
        // A value written by another tool may carry its terminating NUL.
        if (!text->isEmpty() && text->back() == QChar(0)) text->chop(1);
        return *text;
    } catch (...) {
        ReportCurrentError(Where("Registry:RegistryRead", path, valueName, defaultText));
    }
    return {};
}

void RegistryWrite(const QString& path, const QString& valueName, const QString& text) {
    try {
        // The success result is dropped here; only an exception is reported.
        registry::WriteText(FullPath(path), valueName, text);
    } catch (...) {
        ReportCurrentError(Where("Registry:RegistryWrite", path, valueName, text));
    }
}

void RegistryDelete(const QString& path) {
    try {
        registry::DeleteKey(FullPath(path));
    } catch (...) {
        ReportCurrentError(Where("Registry:RegistryDelete", path));
    }
}

void RegistryDeleteValue(const QString& path, const QString& valueName) {
    try {
        registry::DeleteValue(FullPath(path), valueName);
    } catch (...) {
        ReportCurrentError(Where("Registry:RegistryDeleteValue", path, valueName));
    }
}

bool RegistryExists(const QString& path) {
    try {
        return registry::KeyExists(FullPath(path));
    } catch (...) {
        ReportCurrentError(Where("Registry:RegistryExists", path));
    }
    return false;
}

QStringList RegistrySubkeys(const QString& path) {
    try {
        return registry::SubkeyNames(FullPath(path));
    } catch (...) {
        ReportCurrentError(Where("Registry:RegistrySubkeys", path));
    }
    return {};
}

bool RegistryCopyValues(const QString& from, const QString& to) {
    try {
        const QString source = FullPath(from);
        const QString target = FullPath(to);
        bool written = registry::CreateKey(target);
        // The target is emptied before the source is read, so the two paths must name different
        // keys. The call stands before "&& written" so that one failure does not stop the
        // remaining deletions.
        for (const QString& name : registry::ValueNames(target)) written = registry::DeleteValue(target, name) && written;
        for (const QString& name : registry::ValueNames(source)) {
            const bool copied = registry::KindOf(source, name) == registry::ValueKind::Binary
                                    ? registry::WriteBinary(target, name, registry::ReadBinary(source, name).value_or(QByteArray()))
                                    : registry::WriteText(target, name, registry::ReadText(source, name).value_or(QString()));
            written = copied && written;
        }
        return written;
    } catch (...) {
        ReportCurrentError(Where("Registry:RegistryCopyValues", from, to));
    }
    return false;
}

// With application "Rovavuzi", "" stays "", "Rovavuzi" stays as it is, and "rovavuzi" becomes
// "Rovavuzi\rovavuzi".
QString ResolveSection(const QString& application, const QString& section) {
    if (section.isEmpty()) return {};
    if (section == application) return application;
    return application + QLatin1Char('\\') + section;
}

void CheckWhichRegSect(const QString& path) {
    PrefsState& p = Prefs();
    // In a fresh state the noted path is "", so a first test of "" returns here with the flag
    // still false.
    if (path == p.LegacySectionPath) return;
    p.LegacySectionPath = path;
    p.LegacySettingsSection = !RegistryExists(path);
}

namespace legacy {
// Finding nothing sends Lookup on to the settings store even while LegacySettingsSection is set.
std::optional<QString> Read(const QString&, const QString&) { return std::nullopt; }
void DeleteSection(const QString&) {}
void DeleteValue(const QString&, const QString&) {}
}  // namespace legacy

}  // namespace rvz
