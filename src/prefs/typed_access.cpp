#include "prefs/typed_access.h"

#include "core/error.h"
#include "core/files.h"
#include "core/state.h"
#include "platform/basic.h"
#include "prefs/state.h"
#include "prefs/store.h"

namespace rvz {

namespace {

const QString kApplication = QString::fromLatin1(kProgramSection);

// The raw text of a value: from the older store while the section lives there and holds it;
// otherwise from the settings store, where a value written meanwhile (a migration creating the
// section's key) is found at once.
QString Lookup(const QString& section, const QString& valueName, const QString& defaultText) {
    const QString path = ResolveSection(kApplication, section);
    CheckWhichRegSect(path);
    if (Prefs().LegacySettingsSection)
        if (std::optional<QString> older = legacy::Read(section, valueName)) return *older;
    return RegistryRead(path, valueName, defaultText);
}

// Where a section lives now, not as last noted (which the reading of the preferences keeps): a
// section that was missing then, and so counted as the older store's, may have been written since,
// and a delete must reach it.
bool LivesInOlderStore(const QString& path) { return !RegistryExists(path); }

bool SameText(const QString& a, const QString& b) { return LCase(Trim(a)) == LCase(Trim(b)); }

}  // namespace

QString IniValue::Text() const {
    if (const auto* t = std::get_if<QString>(&v_)) return *t;
    return CStr(std::get<double>(v_));
}

bool IsFinishingSection(const QString& section) { return section.compare(FinishingSentinel, Qt::CaseInsensitive) == 0; }

int IniReadInteger(const QString& section, const QString& valueName, int defaultValue) {
    try {
        const QString s = Trim(Lookup(section, valueName, CStr(defaultValue)));
        double number = 0;
        if (ParseNumber(s, &number)) return CInt(number);
        if (s.startsWith(QLatin1String("True"))) return -1;
        return 0;
    } catch (...) {
        return defaultValue;  // a number too large for the value: the default
    }
}

int IniReadLong(const QString& section, const QString& valueName, int defaultValue) {
    try {
        const QString s = Lookup(section, valueName, CStr(defaultValue));
        double number = 0;
        if (ParseNumber(s, &number)) return CLng(number);
        return 0;
    } catch (...) {
        return defaultValue;
    }
}

QString IniReadString(const QString& section, const QString& valueName, const QString& defaultValue) {
    QString result;
    try {
        result = Trim(Lookup(section, valueName, defaultValue));
    } catch (...) {
        ReportCurrentError(Where("Options:IniReadString", section, valueName, defaultValue));
    }
    return result;
}

QString IniReadFilename(const QString& section, const QString& valueName, const QString& defaultPath) {
    try {
        QString s = Trim(Lookup(section, valueName, defaultPath));
        if (s == QLatin1String(kNoFile)) return {};
        if (!FileExists(s) && PathFile(s) != QLatin1String(kNoFile)) {
            s = defaultPath;
            if (!FileExists(s)) s.clear();
        }
        return s;
    } catch (...) {
        return defaultPath;
    }
}

void IniWrite(const QString& section, const QString& valueName, const IniValue& value, const IniValue& notWrittenIf) {
    try {
        if (IsFinishingSection(section) || value == notWrittenIf) return;
        RegistryWrite(ResolveSection(kApplication, section), valueName, value.Text());
    } catch (...) {
        ReportCurrentError(Where("Options:IniWrite", section, valueName, value.Text(), notWrittenIf.Text()));
    }
}

void IniWriteString(const QString& section, const QString& valueName, const QString& text,
                    const QString& notWrittenIf) {
    try {
        if (IsFinishingSection(section) || SameText(text, notWrittenIf)) return;
        RegistryWrite(ResolveSection(kApplication, section), valueName, text);
    } catch (...) {
        ReportCurrentError(Where("Options:IniWriteString", section, valueName, text, notWrittenIf));
    }
}

void IniWriteSoundFile(const QString& section, const QString& valueName, const QString& path,
                       const QString& notWrittenIf) {
    try {
        if (SameText(path, notWrittenIf)) return;
        const QString text = path.isEmpty() ? QString::fromLatin1(kNoFile) : path;
        RegistryWrite(ResolveSection(kApplication, section), valueName, text);
    } catch (...) {
        ReportCurrentError(Where("Options:IniWriteSoundFile", section, valueName, path, notWrittenIf));
    }
}

void IniDelete(const QString& section) {
    try {
        // Only a key of its own directly below the program key: never the maker's or the
        // program's key, never a section below another.
        if (section.isEmpty() || section.contains(QLatin1Char('\\')) ||
            section.compare(kApplication, Qt::CaseInsensitive) == 0)
            return;
        const QString path = ResolveSection(kApplication, section);
        if (LivesInOlderStore(path))
            legacy::DeleteSection(section);
        else
            RegistryDelete(path);
    } catch (...) {
        // A section that cannot be deleted stays as it is.
    }
}

void IniDeleteValue(const QString& application, const QString& section, const QString& valueName) {
    try {
        const QString path = application + QLatin1Char('\\') + section;
        if (LivesInOlderStore(path))
            legacy::DeleteValue(section, valueName);
        else
            RegistryDeleteValue(path, valueName);
    } catch (...) {
    }
}

}  // namespace rvz
